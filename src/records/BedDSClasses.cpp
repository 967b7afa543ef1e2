/*
 * Fills bed records from query rows, builds bed names and lays out the bed grid's columns. A row
 * passes through LoadData into a TBed, and the grid's column functions later read the fields of
 * that record. The name shown is the stored one: neither loading nor display puts it together
 * again from block, room and bed number.
 */
#include "records/BedDSClasses.h"

// Fields are found by column name, so the order of the select's columns does not matter. Each
// field is overwritten, which lets one record be loaded again from another row.
void TBed::LoadData(const TDataSet& AQuery) {
  ID = AQuery.FieldByName(QStringLiteral("ID")).AsString();
  Name = AQuery.FieldByName(QStringLiteral("Name")).AsString();
  RoomID = AQuery.FieldByName(QStringLiteral("RoomID")).AsString();
  // Block, room and bed number are text here, while BedName takes the bed number as an int.
  BlockNo = AQuery.FieldByName(QStringLiteral("BlockNo")).AsString();
  RoomNo = AQuery.FieldByName(QStringLiteral("RoomNo")).AsString();
  BedNo = AQuery.FieldByName(QStringLiteral("BedNo")).AsString();
  RoomTypeID = AQuery.FieldByName(QStringLiteral("RoomTypeID")).AsString();
  RoomType = AQuery.FieldByName(QStringLiteral("RoomType")).AsString();
  BedTypeID = AQuery.FieldByName(QStringLiteral("BedTypeID")).AsString();
  BedType = AQuery.FieldByName(QStringLiteral("BedType")).AsString();
  ReservationID = AQuery.FieldByName(QStringLiteral("ReservationID")).AsString();
  GuestID = AQuery.FieldByName(QStringLiteral("GuestID")).AsString();
  GuestName = AQuery.FieldByName(QStringLiteral("GuestName")).AsString();
  Status = AQuery.FieldByName(QStringLiteral("Status")).AsInteger();
  UpdateTime = AQuery.FieldByName(QStringLiteral("UpdateTime")).AsDateTime();
  // Only copied, not tested: a row marked as deleted loads like any other.
  IsDelete = AQuery.FieldByName(QStringLiteral("IsDelete")).AsInteger();
}

// The bed number is written without padding, so block A, room 101, bed 10 gives "A-101-10", which
// sorts as text before "A-101-2".
QString BedName(const QString& ABlockNo, const QString& ARoomNo, int ABedNo) {
  return ABlockNo + u'-' + ARoomNo + u'-' + QString::number(ABedNo);
}

// Each column is an identifier, a caption and a function that turns a record into the cell's
// value. Bed No. yields text, not a number.
TBedDataSource::TBedDataSource(TBedList* ARecords, QObject* AParent)
    : TRecordModel<TBed>(ARecords,
                         {
                             {QStringLiteral("colBedName"), QStringLiteral("Bed"),
                              [](const TBed& r) { return QVariant(r.Name); }},
                             {QStringLiteral("colBlockNo"), QStringLiteral("Block No."),
                              [](const TBed& r) { return QVariant(r.BlockNo); }},
                             {QStringLiteral("colRoomNo"), QStringLiteral("Room No."),
                              [](const TBed& r) { return QVariant(r.RoomNo); }},
                             {QStringLiteral("colBedNo"), QStringLiteral("Bed No."),
                              [](const TBed& r) { return QVariant(r.BedNo); }},
                             {QStringLiteral("colRoomType"), QStringLiteral("Room Type"),
                              [](const TBed& r) { return QVariant(r.RoomType); }},
                             {QStringLiteral("colBedType"), QStringLiteral("Bed Type"),
                              [](const TBed& r) { return QVariant(r.BedType); }},
                         },
                         AParent) {}
