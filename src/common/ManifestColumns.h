#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What a column of a crew list holds.
enum class TCrewField {
  Ignore,
  Name,
  FirstName,
  Surname,
  IDCard,
  Passport,
  Company,
  Gender,
  Position,
  Nationality,
  Phone,
  Arrival,
  Departure,
  DaysOn,
  DaysOff,
  FirstDay,
  Swings,
  LastDay,
  // Added after the others: a mapping is remembered by these numbers.
  EmployeeNo,
  Remarks,
  // Days on and off in one cell ("14/14", "21:7", "2/1 weeks"), from the first day.
  Roster,
  BirthDate,
};
constexpr TCrewField LastCrewField = TCrewField::BirthDate;

// What each heading is taken as, by its words blind to case, accents and spacing; a field is
// given to at most one column (the first that matches); others Ignore.
QList<TCrewField> MatchManifestColumns(const QStringList& AHeadings);
// The field's caption for the mapping panel ("Name", "ID card", "Days on", ...).
QString CrewFieldCaption(TCrewField AField);
// The field of a caption, blind to case, accents and spacing; nothing when no field has it.
std::optional<TCrewField> CrewFieldOfCaption(const QString& ACaption);
// A key naming the file's layout (its headings, normalized), under which a chosen mapping is
// remembered.
QString ManifestLayoutKey(const QStringList& AHeadings);
// A heading or a word as the matching sees it: lower case, no accents, letters and digits only
// ("Check-in" and "CHECKIN" are "checkin"); a hint in brackets ("Arrival (dd/mm/yyyy)") is dropped.
QString FoldedManifestText(const QString& AText);
