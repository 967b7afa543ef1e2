#pragma once

#include <QStringList>

#include "records/ObjectList.h"
#include "records/RecordModel.h"

// One line of the daily accommodation report: room, lodger, company, then "X" or "" per day.
class TReport {
 public:
  QStringList Fields;
};

using TReportList = TObjectList<TReport>;

// Columns colRoomNo, colName, colCompany, colDate1 ... colDate31.
class TDailyAccommodationReportDataSource : public TRecordModel<TReport> {
 public:
  explicit TDailyAccommodationReportDataSource(TReportList* ARecords, QObject* AParent = nullptr);
};
