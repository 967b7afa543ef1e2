#pragma once

#include "records/ObjectList.h"
#include "records/RecordModel.h"

// One day of one bed; all fields at their initial values means the bed is free that day.
class TSearchCell {
 public:
  QString GuestName;
  QString ReservationID;
  int ReservationStatus = 0;
};

// Cells are owned; no one listens to this list.
using TSearchCellList = TObjectList<TSearchCell>;

// One bed row of the occupancy matrix: cell k is the k-th day of the period.
class TRoomSearch {
 public:
  QString BedID;
  QString RoomID;
  QString Bed;
  QString BlockNo;
  QString RoomNo;
  TSearchCellList Cells;
};

using TRoomSearchList = TObjectList<TRoomSearch>;

// Name, a carriage return and the status word; empty when the cell has no lodger name.
QString SearchCellText(const TSearchCell& ACell);

// Column 0 is the bed name ("colRoom"), then one column per day.
class TRoomSearchDataSource : public TRecordModel<TRoomSearch> {
 public:
  explicit TRoomSearchDataSource(TRoomSearchList* ARecords, QObject* AParent = nullptr);
  void SetDayCount(int ADays);
};
