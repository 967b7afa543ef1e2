#pragma once

#include "common/DataSet.h"
#include "records/ObjectList.h"
#include "records/RecordModel.h"

// One row of table Bed: a bed of a room, named block-room-number.
class TBed {
 public:
  QString ID;
  QString Name;
  QString RoomID;
  QString BlockNo;
  QString RoomNo;
  QString BedNo;
  QString RoomTypeID;
  QString RoomType;
  QString BedTypeID;
  QString BedType;
  QString ReservationID;
  QString GuestID;
  QString GuestName;
  int Status = 0;
  TDateTime UpdateTime = 0;
  int IsDelete = 0;

  void Clone(const TBed& ABed) { *this = ABed; }
  void LoadData(const TDataSet& AQuery);
};

// Both hyphens always: block "", room 101, bed 2 gives "-101-2".
QString BedName(const QString& ABlockNo, const QString& ARoomNo, int ABedNo);

using TBedList = TObjectList<TBed>;

class TBedDataSource : public TRecordModel<TBed> {
 public:
  explicit TBedDataSource(TBedList* ARecords, QObject* AParent = nullptr);
};
