#pragma once

#include "common/DataSet.h"
#include "records/ObjectList.h"
#include "records/RecordModel.h"

// One row of table Room.
class TRoom {
 public:
  QString ID;
  QString BlockNo;
  QString RoomNo;
  int BedNum = 0;
  QString RoomTypeID;
  QString RoomType;
  QString BedTypeID;
  QString BedType;
  TDateTime UpdateTime = 0;
  int IsDelete = 0;

  void Clone(const TRoom& ARoom) { *this = ARoom; }
  void LoadData(const TDataSet& AQuery);
};

// "A-101"; just the one that is set when the other is empty.
QString RoomName(const QString& ABlockNo, const QString& ARoomNo);

using TRoomList = TObjectList<TRoom>;

class TRoomDataSource : public TRecordModel<TRoom> {
 public:
  explicit TRoomDataSource(TRoomList* ARecords, QObject* AParent = nullptr);
};
