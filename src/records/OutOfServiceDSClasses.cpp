/*
 * Fills a period out of service from a query row and shows such periods in a read-only grid. The
 * cells are computed from the records on demand, so a record changed in place shows up once the
 * model signals the change.
 */
#include "records/OutOfServiceDSClasses.h"

void TOutOfService::LoadData(const TDataSet& AQuery) {
  ID = AQuery.FieldByName(QStringLiteral("ID")).AsString();
  RoomID = AQuery.FieldByName(QStringLiteral("RoomID")).AsString();
  BedID = AQuery.FieldByName(QStringLiteral("BedID")).AsString();
  Bed = AQuery.FieldByName(QStringLiteral("Bed")).AsString();
  FromDate = AQuery.DateTimeAt(AQuery.FieldIndex(QStringLiteral("FromDate")));
  ToDate = AQuery.DateTimeAt(AQuery.FieldIndex(QStringLiteral("ToDate")));
  Reason = AQuery.FieldByName(QStringLiteral("Reason")).AsString();
  IsDelete = AQuery.FieldByName(QStringLiteral("IsDelete")).AsInteger();
}

// ARecords must outlive this model, whose destructor still detaches its handlers from the list.
TOutOfServiceDataSource::TOutOfServiceDataSource(TOutOfServiceList* ARecords, QObject* AParent)
    : TRecordModel<TOutOfService>(
          ARecords,
          {
              {QStringLiteral("colBeds"), QStringLiteral("Beds"),
               [](const TOutOfService& r) {
                 // An empty BedID stands for the whole room, whatever Bed holds; the bed's name is
                 // shown just for a period of one bed.
                 return QVariant(r.BedID.isEmpty() ? QStringLiteral("All beds") : r.Bed);
               }},
              {QStringLiteral("colFrom"), QStringLiteral("From"),
               [](const TOutOfService& r) { return QVariant(DisplayDate(r.FromDate)); }},
              {QStringLiteral("colTo"), QStringLiteral("To"),
               [](const TOutOfService& r) { return QVariant(DisplayDate(r.ToDate)); }},
              {QStringLiteral("colReason"), QStringLiteral("Reason"),
               [](const TOutOfService& r) { return QVariant(r.Reason); }},
          },
          AParent) {}
