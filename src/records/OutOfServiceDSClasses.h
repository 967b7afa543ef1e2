#pragma once

#include <QString>

#include "common/DataSet.h"
#include "common/DateUtils.h"
#include "records/ObjectList.h"
#include "records/RecordModel.h"

// A room, or one of its beds, out of service from FromDate to ToDate, both days included (table
// OutOfService). BedID is empty for the whole room; Bed is the bed's name, read with the row.
class TOutOfService {
 public:
  QString ID;
  QString RoomID;
  QString BedID;
  QString Bed;
  TDateTime FromDate = 0;
  TDateTime ToDate = 0;
  QString Reason;
  int IsDelete = 0;

  void LoadData(const TDataSet& AQuery);
};

using TOutOfServiceList = TObjectList<TOutOfService>;

// The grid of a room's periods out of service: Beds, From, To, Reason.
class TOutOfServiceDataSource : public TRecordModel<TOutOfService> {
 public:
  explicit TOutOfServiceDataSource(TOutOfServiceList* ARecords, QObject* AParent = nullptr);
};
