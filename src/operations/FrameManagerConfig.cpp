/*
 * Keeps the settings and the translated captions in memory and answers lookups from there, so that
 * a read costs no statement. The getters fall back on the caller's default when the list has no
 * such item; the setters change or add an item in memory, and a section reaches the table when
 * UpdateSysConfigBySection is called for it. Captions depend on the configuration: LoadCaptions
 * takes the language from it, so the configuration has to be loaded first. The lookup type
 * captions are copies taken from the caption table and are renewed at the end of each caption
 * load.
 */
#include "common/AppError.h"
#include "common/Identifiers.h"
#include "common/Logging.h"
#include "common/SqlLiteral.h"
#include "operations/FrameManagerClasses.h"
#include "records/HashStrDSClasses.h"
#include "records/LookupDSClasses.h"
#include "storage/MainDM.h"

// The statement runs before FillList clears the list, so a failing statement leaves the list as it
// was. The getters then return their defaults for whatever is not in it.
void TFrameManager::LoadSysConfigList() {
  LogErrorAndGoOn(lcStartup, "Configuration not loaded, defaults apply:", [&] {
    OpenMainQuery(QStringLiteral("Select * From SysConfig "));
    FillList(*FSysConfigList);
  });
}

QString TFrameManager::GetConfigStr(const QString& ASection, const QString& AIdent,
                                    const QString& ADefault) {
  // The default stands for an absent item, not for an empty one: an item stored with an empty
  // value returns the empty text.
  const TSysConfig* item = FSysConfigList->FindItemBySectionIdent(ASection, AIdent);
  return item ? item->Value : ADefault;
}

int TFrameManager::GetConfigInt(const QString& ASection, const QString& AIdent, int ADefault) {
  const TSysConfig* item = FSysConfigList->FindItemBySectionIdent(ASection, AIdent);
  return item ? StrToIntOrZero(item->Value) : ADefault;
}

bool TFrameManager::GetConfigBool(const QString& ASection, const QString& AIdent, bool ADefault) {
  const TSysConfig* item = FSysConfigList->FindItemBySectionIdent(ASection, AIdent);
  // Exactly "1" is true. Another text, such as "true" or an empty one, reads as false even when
  // ADefault is true.
  return item ? item->Value == u"1" : ADefault;
}

// Finds the item or adds one with an empty value, so the setters need not care which. The new item
// gets no ID here; UpdateSysConfigBySection draws one when it inserts the row. The reference
// points into the record the list owns.
TSysConfig& TFrameManager::ConfigItem(const QString& ASection, const QString& AIdent) {
  if (TSysConfig* item = FSysConfigList->FindItemBySectionIdent(ASection, AIdent)) return *item;
  auto item = std::make_unique<TSysConfig>();
  item->Section = ASection;
  item->Ident = AIdent;
  return *FSysConfigList->Items(FSysConfigList->Add(std::move(item)));
}

void TFrameManager::SetConfigStr(const QString& ASection, const QString& AIdent,
                                 const QString& AValue) {
  ConfigItem(ASection, AIdent).Value = AValue;
}

void TFrameManager::SetConfigInt(const QString& ASection, const QString& AIdent, int AValue) {
  ConfigItem(ASection, AIdent).Value = QString::number(AValue);
}

void TFrameManager::SetConfigBool(const QString& ASection, const QString& AIdent, bool AValue) {
  ConfigItem(ASection, AIdent).Value = AValue ? QStringLiteral("1") : QStringLiteral("0");
}

// Goes item by item, and the guard spans the whole loop: the first failure ends it, and the items
// after it are not written. Rows of the section that are in the table but not in memory stay
// untouched.
void TFrameManager::UpdateSysConfigBySection(const QString& ASection) {
  LogErrorAndGoOn(lcStartup, "Configuration section not fully written:", [&] {
    for (const auto& item : *FSysConfigList) {
      if (item->Section != ASection) continue;
      OpenMainQuery(TSqlFormat(QStringLiteral(
                                   "Select ID From SysConfig Where [Section] = %s And Ident = %s "))
                        .Quoted({item->Section, item->Ident}));
      // The row is sought by section and ident, as an item added in memory carries no ID to update
      // by.
      if (FMainQuery.RecordCount() == 0)
        ExecMainQuery(TSqlFormat(QStringLiteral("Insert Into SysConfig(ID, [Section], Ident, "
                                                "[Value]) Values(%s, %s, %s, %s) "))
                          .Quoted({NewID(), item->Section, item->Ident, item->Value}));
      else
        ExecMainQuery(TSqlFormat(QStringLiteral("Update SysConfig Set [Value] = %s Where "
                                                "[Section] = %s And Ident = %s "))
                          .Quoted({item->Value, item->Section, item->Ident}));
    }
  });
}

QString TFrameManager::GetConfigStr(const TConfigKey& AKey) {
  return GetConfigStr(QString::fromUtf16(AKey.Section), QString::fromUtf16(AKey.Ident),
                      QString::fromUtf16(AKey.Default));
}

void TFrameManager::SetConfigStr(const TConfigKey& AKey, const QString& AValue) {
  SetConfigStr(QString::fromUtf16(AKey.Section), QString::fromUtf16(AKey.Ident), AValue);
}

void TFrameManager::UpdateSysConfigBySection(const TConfigKey& AKey) {
  UpdateSysConfigBySection(QString::fromUtf16(AKey.Section));
}

void TFrameManager::LoadCaptions() {
  // Cleared before the query and with no guard around it: a failing statement raises to the caller
  // and leaves no captions, so GetCaption then answers with its defaults.
  FCaptionTable->Clear();
  const int langIndex = GetConfigInt(QStringLiteral("Config"), QStringLiteral("LangIndex"), 1);
  OpenMainQuery(
      TSqlFormat(QStringLiteral("Select SectionName, CaptionName, Value From SysCaption Where "
                                "LangIndex = %d "))
          .Int(langIndex));
  const int section = FMainQuery.FieldIndex(QStringLiteral("SectionName"));
  const int name = FMainQuery.FieldIndex(QStringLiteral("CaptionName"));
  const int value = FMainQuery.FieldIndex(QStringLiteral("Value"));
  for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next()) {
    // The guard is inside the loop, so a row that fails costs its own caption and the load goes
    // on.
    LogErrorAndGoOn(lcCaption, "Caption row skipped:", [&] {
      // The key has the same form GetCaption builds: section "Lookup" and name "X" give
      // "Lookup_X". Change both together.
      FCaptionTable->UniqueInsert(FMainQuery.StringAt(section) + u'_' + FMainQuery.StringAt(name),
                                  std::make_unique<THashStr>(FMainQuery.StringAt(value)));
    });
  }
  // Has to follow the fill, as it looks its texts up in the caption table.
  RefreshLookupTypeNames();
}

QString TFrameManager::GetCaption(const QString& ASection, const QString& AName,
                                  const QString& ADefault) {
  QString result = ADefault;
  const QString key = ASection + u'_' + AName;
  // A caption found replaces the default even when its text is empty; that empty result is what
  // gets logged below.
  if (const auto* caption = static_cast<const THashStr*>(FCaptionTable->FindObjectByKey(key)))
    result = caption->Str();
  if (result.isEmpty()) qCDebug(lcCaption).noquote() << key;
  return result;
}

void TFrameManager::RefreshLookupTypeNames() {
  const QString section = QStringLiteral("Lookup");
  for (int i = 0; i < LookupTypeCount; ++i) {
    const QString key = QString::fromLatin1(LookupTypeTexts[size_t(i)].Key);
    const QString text = QString::fromLatin1(LookupTypeTexts[size_t(i)].Default);
    // The editor caption and the name-column caption take the same text.
    FLookupTypeCaptions[size_t(i)] = {GetCaption(section, key, text),
                                      GetCaption(section, key, text)};
  }
}

TLookupTypeCaption TFrameManager::GetLookupTypeCaption(int ALookupTypeID) const {
  // Types count from 1 while the array counts from 0: type 1 is at index 0, type LookupTypeCount
  // at the last.
  if (ALookupTypeID < 1 || ALookupTypeID > LookupTypeCount) return {};
  return FLookupTypeCaptions[size_t(ALookupTypeID - 1)];
}
