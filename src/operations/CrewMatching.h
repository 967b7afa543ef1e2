#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <vector>

#include "operations/CrewImport.h"
#include "records/GuestDSClasses.h"
#include "records/LookupDSClasses.h"

// Who is who on a crew list, told from the camp's lodgers as read: no database here.

// A stay of a lodger the camp knows, not cancelled.
struct TKnownStay {
  QString ID;
  QString Code;
  QString BedID;
  int Arrival = 0;  // day numbers
  int Departure = 0;
  int Status = 0;
};

struct TKnownLodgers {
  // Each kind of document is compared with its own kind only, as DocumentKey folds it.
  QHash<QString, QString> ByIDCard;
  QHash<QString, QString> ByPassport;
  QHash<QString, QString> ByEmployee;             // EmployeeKey -> lodger
  QMultiHash<QString, QString> ByNameAndCompany;  // NameAndCompanyKey -> lodgers
  QHash<QString, TGuest> Details;                 // the details a list may change, as stored
  QMultiHash<QString, TKnownStay> Stays;          // lodger -> his stays
  void Add(const TGuest& ALodger);
};

// Two texts of a list and the camp are the same detail blind to case, accents and spacing: a list
// in capitals leaves a lodger as he is, and names a pick-list's value.
bool SameDetail(const QString& AText, const QString& AOther);
// What a crew list's position and nationality texts are as values of the pick-lists.
struct TCrewLookups {
  QList<TLookup> Values;
  QString ID(int AType, const QString& AName) const;
  QString Name(const QString& AID) const;
  void Add(const TLookup& AValue) { Values += AValue; }
};

// A document as it is compared: no spaces, dashes or dots, blind to case ("ab-12 34" is "AB1234").
QString DocumentKey(const QString& ADocument);
QString NameAndCompanyKey(const QString& AName, const QString& ACompany);
// An employee number as it is compared: his company's, "" when there is none.
QString EmployeeKey(const QString& ACompany, const QString& AEmployeeNo);

// Gives ALodger the details ARow lists, as a lodger's save does, and returns what changed,
// "before -> after".
QStringList TakeCrewDetails(TGuest& ALodger, const TCrewRow& ARow);

// Each row's lodger (matched, likely or new; a likely match is his only when his line is in
// ALikelyAccepted), the rows that name one person tied to the first of them, and each stay marked
// when it books nothing new: already booked, a change of the one live stay of his it overlaps,
// or a night the person holds on another line or on stays a change cannot take.
std::vector<TCrewProposalRow> MatchCrewRows(const QList<TCrewRow>& ARows,
                                            const TKnownLodgers& AKnown,
                                            const QSet<int>& ALikelyAccepted);
