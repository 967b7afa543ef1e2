#pragma once

#include <QList>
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
  QString BirthDate;       // as written: it tells two workers of one name apart on the list
  int Gender = -1;         // 0 male, 1 female (as a guest's Gender), -1 not given
  QList<TCrewStay> Stays;  // one per swing, in date order; empty when Fault is set
  QString Fault;           // "" or why the row is bad: "line 77: no name"
};

// How a date written with numbers only ("03/02/2027") is read: one way for a whole column, told by
// a value whose first or second number is above 12, or by the user when none tells.
enum class TDateOrder { Unknown, DayFirst, MonthFirst };

// The rows of a sheet under a mapping. Bad rows are kept with their Fault. Each date column is
// read in AOrder, or when it is Unknown in the order its own values (else the other date columns')
// settle; a date that could be read both ways and is not settled is a fault of its row.
QList<TCrewRow> CrewRowsOf(const TManifestSheet& ASheet, const QList<TCrewField>& AMapping,
                           TDateOrder AOrder = TDateOrder::Unknown);
// True when some date of the mapped date columns reads as two days, day first or month first,
// and no value of the sheet settles which: the user must say.
bool ManifestDateOrderNeeded(const TManifestSheet& ASheet, const QList<TCrewField>& AMapping);
// One date cell as a day number: a spreadsheet serial, yyyy-mm-dd (a time may follow), day, month
// and year in numbers with any separator in AOrder (a two-digit year is 20yy), or with the
// month's English name or its abbreviation ("5 Feb 2027", "Feb 5, 2027"). Unknown reads a
// numeric date only when its numbers allow one reading.
std::optional<int> ParseManifestDate(const QString& AText, bool ADate1904,
                                     TDateOrder AOrder = TDateOrder::Unknown);
