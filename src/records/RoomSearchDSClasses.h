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
// The status a cell is drawn and named with: any code the status list does not know reads as New.
int SearchCellStatus(const TSearchCell& ACell);

// Column 0 is the bed name ("colRoom"), then one column per day. A day cell displays
// SearchCellText and gives its stay typed through the roles below (invalid for a free day), so a
// view never reads a stay back out of the text.
class TRoomSearchDataSource : public TRecordModel<TRoomSearch> {
 public:
  static constexpr int ReservationIDRole = Qt::UserRole + 2;
  static constexpr int GuestNameRole = Qt::UserRole + 3;
  static constexpr int ReservationStatusRole = Qt::UserRole + 4;  // the status number

  explicit TRoomSearchDataSource(TRoomSearchList* ARecords, QObject* AParent = nullptr);
  void SetDayCount(int ADays);
  QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
};
