/*
 * Reads crew list bookings from a query into records and shows them as a grid. LoadData fills one
 * record from the query's row by column name, so the order of the query's columns is free. The
 * data source works out each cell from its record when the view asks for it, and the list tells
 * the model when records come or go.
 */
#include "records/CrewImportDSClasses.h"

void TCrewImport::LoadData(const TDataSet& AQuery) {
  ID = AQuery.FieldByName(QStringLiteral("ID")).AsString();
  FileName = AQuery.FieldByName(QStringLiteral("FileName")).AsString();
  ImportTime = AQuery.FieldByName(QStringLiteral("ImportTime")).AsDateTime();
  Insertor = AQuery.FieldByName(QStringLiteral("Insertor")).AsString();
  Lines = AQuery.FieldByName(QStringLiteral("Lines")).AsInteger();
  Stays = AQuery.FieldByName(QStringLiteral("Stays")).AsInteger();
  NotArrived = AQuery.FieldByName(QStringLiteral("NotArrived")).AsInteger();
  WithdrawTime = AQuery.FieldByName(QStringLiteral("WithdrawTime")).AsDateTime();
}

// The model registers itself on ARecords and takes itself off again when destroyed, so the list
// must outlive it.
TCrewImportDataSource::TCrewImportDataSource(TCrewImportList* ARecords, QObject* AParent)
    : TRecordModel<TCrewImport>(
          ARecords,
          {
              {QStringLiteral("colImportTime"), QStringLiteral("Booked"),
               [](const TCrewImport& r) { return QVariant(DateTimeToQDateTime(r.ImportTime)); }},
              {QStringLiteral("colFileName"), QStringLiteral("List"),
               [](const TCrewImport& r) { return QVariant(r.FileName); }},
              {QStringLiteral("colInsertor"), QStringLiteral("By"),
               [](const TCrewImport& r) { return QVariant(r.Insertor); }},
              {QStringLiteral("colLines"), QStringLiteral("Lines"),
               [](const TCrewImport& r) { return QVariant(r.Lines); }},
              {QStringLiteral("colStays"), QStringLiteral("Stays"),
               [](const TCrewImport& r) { return QVariant(r.Stays); }},
              {QStringLiteral("colNotArrived"), QStringLiteral("Not yet arrived"),
               [](const TCrewImport& r) { return QVariant(r.NotArrived); }},
              {QStringLiteral("colWithdrawTime"), QStringLiteral("Withdrawn"),
               [](const TCrewImport& r) {
                 // A booking that still stands has WithdrawTime 0 and gives an empty variant, so
                 // its cell stays blank instead of showing 0 as a date.
                 return r.WithdrawTime > 0 ? QVariant(DateTimeToQDateTime(r.WithdrawTime))
                                           : QVariant();
               }},
          },
          AParent) {}
