/*
 * Loads stored settings and finds one by section and name.
 */
#include "records/SysConfigDSClasses.h"

void TSysConfig::LoadData(const TDataSet& AQuery) {
  ID = AQuery.FieldByName(QStringLiteral("ID")).AsString();
  Section = AQuery.FieldByName(QStringLiteral("Section")).AsString();
  Ident = AQuery.FieldByName(QStringLiteral("Ident")).AsString();
  Value = AQuery.FieldByName(QStringLiteral("Value")).AsString();
}

// Searches item by item; the result still belongs to the list, and null means the setting is not
// stored.
TSysConfig* TSysConfigList::FindItemBySectionIdent(const QString& ASection,
                                                   const QString& AIdent) const {
  for (const auto& item : *this)
    if (item->Section == ASection && item->Ident == AIdent) return item.get();
  return nullptr;
}
