#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <optional>

#include "common/ManifestColumns.h"
#include "common/ManifestReader.h"

// One stay of a worker; day numbers as DateTimeDays(DateToDateTime(QDate)) gives them.
struct TCrewStay {
  int Arrival = 0;
  int Departure = 0;
};

// One worker of a crew list, with his stays or why his row cannot be taken.
struct TCrewRow {
  int Line = 0;
  QString Name, IDCard, Passport, Company, Position, Nationality, Phone, EmployeeNo, Remarks;
  int Gender = -1;         // 0 male, 1 female (as a guest's Gender), -1 not given
  QList<TCrewStay> Stays;  // one per swing, in date order; empty when Fault is set
  QString Fault;           // "" or why the row is bad: "line 77: no name"
};

// The rows of a sheet under a mapping. Bad rows are kept with their Fault. AScreenFormat is the
// screens' date format (DisplayDateFormat()).
QList<TCrewRow> CrewRowsOf(const TManifestSheet& ASheet, const QList<TCrewField>& AMapping,
                           const QString& AScreenFormat, const QLocale& ALocale = QLocale());
// One date cell as a day number: a spreadsheet serial, yyyy-mm-dd (a time may follow), the
// screens' format, or day first with any separator (a two-digit year is 20yy).
std::optional<int> ParseManifestDate(const QString& AText, bool ADate1904,
                                     const QString& AScreenFormat,
                                     const QLocale& ALocale = QLocale());
