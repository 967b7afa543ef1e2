/*
 * Loads rooms from query rows and shows them in a grid. The room's displayed name is not stored:
 * RoomName joins it from the block and room numbers each time a cell is read.
 */
#include "records/RoomDSClasses.h"

void TRoom::LoadData(const TDataSet& AQuery) {
  ID = AQuery.FieldByName(QStringLiteral("ID")).AsString();
  BlockNo = AQuery.FieldByName(QStringLiteral("BlockNo")).AsString();
  RoomNo = AQuery.FieldByName(QStringLiteral("RoomNo")).AsString();
  // Kept as a number, so the grid aligns it to the right, unlike the block and room numbers, which
  // are texts.
  BedNum = AQuery.FieldByName(QStringLiteral("BedNum")).AsInteger();
  RoomTypeID = AQuery.FieldByName(QStringLiteral("RoomTypeID")).AsString();
  RoomType = AQuery.FieldByName(QStringLiteral("RoomType")).AsString();
  BedTypeID = AQuery.FieldByName(QStringLiteral("BedTypeID")).AsString();
  BedType = AQuery.FieldByName(QStringLiteral("BedType")).AsString();
  UpdateTime = AQuery.FieldByName(QStringLiteral("UpdateTime")).AsDateTime();
  IsDelete = AQuery.FieldByName(QStringLiteral("IsDelete")).AsInteger();
}

// The dash is added just between two parts that are set: "" and "101" give "101", "A" and "" give
// "A", and two empty parts give an empty text.
QString RoomName(const QString& ABlockNo, const QString& ARoomNo) {
  if (ABlockNo.isEmpty()) return ARoomNo;
  if (ARoomNo.isEmpty()) return ABlockNo;
  return ABlockNo + u'-' + ARoomNo;
}

// The model refers to ARecords without owning it, so the list must live longer than the model.
TRoomDataSource::TRoomDataSource(TRoomList* ARecords, QObject* AParent)
    : TRecordModel<TRoom>(
          ARecords,
          {
              {QStringLiteral("colRoomName"), QStringLiteral("Room Name"),
               [](const TRoom& r) { return QVariant(RoomName(r.BlockNo, r.RoomNo)); }},
              {QStringLiteral("colBlockNo"), QStringLiteral("Block No."),
               [](const TRoom& r) { return QVariant(r.BlockNo); }},
              {QStringLiteral("colRoomNo"), QStringLiteral("Room No."),
               [](const TRoom& r) { return QVariant(r.RoomNo); }},
              {QStringLiteral("colBedNo"), QStringLiteral("Bed Num"),
               [](const TRoom& r) { return QVariant(r.BedNum); }},
              {QStringLiteral("colRoomType"), QStringLiteral("Room Type"),
               [](const TRoom& r) { return QVariant(r.RoomType); }},
              {QStringLiteral("colBedType"), QStringLiteral("Bed Type"),
               [](const TRoom& r) { return QVariant(r.BedType); }},
          },
          AParent) {}
