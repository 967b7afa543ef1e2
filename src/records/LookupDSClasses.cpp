/*
 * Loads lookup values, translates between their IDs and names, and shows them in the editor's
 * grid. Both translations are linear scans over the list as it stands, with no index to keep up to
 * date when items change.
 */
#include "records/LookupDSClasses.h"

void TLookup::LoadData(const TDataSet& AQuery) {
  ID = AQuery.FieldByName(QStringLiteral("ID")).AsString();
  LookupName = AQuery.FieldByName(QStringLiteral("LookupName")).AsString();
  LookupCode = AQuery.FieldByName(QStringLiteral("LookupCode")).AsString();
  Description = AQuery.FieldByName(QStringLiteral("Description")).AsString();
  LookupTypeID = AQuery.FieldByName(QStringLiteral("LookupTypeID")).AsInteger();
  IsDelete = AQuery.FieldByName(QStringLiteral("IsDelete")).AsInteger();
}

// A found item with an empty name gives the same "" as no match.
QString TLookupList::GetNameByID(const QString& AID) const {
  QString result;
  for (const auto& item : *this)
    if (item->ID == AID) result = item->LookupName;
  return result;
}

// LookupTypeID is not compared, so the list should hold one type only. The loop has no early exit:
// if IDs "3" and "7" share a name, "7" overwrites "3".
QString TLookupList::GetIDByName(const QString& AName) const {
  QString result;
  for (const auto& item : *this)
    if (item->LookupName == AName) result = item->ID;
  return result;
}

TLookupDataSource::TLookupDataSource(TLookupList* ARecords, QObject* AParent)
    : TRecordModel<TLookup>(ARecords,
                            {
                                {QStringLiteral("colName"), QStringLiteral("Name"),
                                 [](const TLookup& r) { return QVariant(r.LookupName); }},
                                {QStringLiteral("colCode"), QStringLiteral("Code"),
                                 [](const TLookup& r) { return QVariant(r.LookupCode); }},
                                {QStringLiteral("colDescription"), QStringLiteral("Description"),
                                 [](const TLookup& r) { return QVariant(r.Description); }},
                            },
                            AParent) {}
