#pragma once

#include <QDate>
#include <QString>

#include "records/ObjectList.h"
#include "records/RecordModel.h"

// One line of a crew list's preview: a stay of a worker, or the row itself when it has none.
class TCrewLine {
 public:
  int Line = 0;
  QString Name;
  QString Lodger;  // "new", "matched", "likely match"
  QString Company;
  QDate Arrival;
  QDate Departure;
  QString Bed;
  QString Partner;
  QString Note;  // why nothing is booked, or what to check
  // The proposal's row and stay this line shows (Stay -1 for a row without stays).
  int Row = -1;
  int Stay = -1;
};
using TCrewLineList = TObjectList<TCrewLine>;

// Line, Name, Lodger, Company, Arrival, Departure, Bed, Partner, Note.
class TCrewLineDataSource : public TRecordModel<TCrewLine> {
 public:
  explicit TCrewLineDataSource(TCrewLineList* ARecords, QObject* AParent = nullptr);
};
