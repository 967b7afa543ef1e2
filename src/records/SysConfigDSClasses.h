#pragma once

#include "common/DataSet.h"
#include "records/ObjectList.h"

// One row of table SysConfig; numbers and truth values are stored as text.
class TSysConfig {
 public:
  QString ID;
  QString Section;
  QString Ident;
  QString Value;

  void Clone(const TSysConfig& ASysConfig) { *this = ASysConfig; }
  void LoadData(const TDataSet& AQuery);
};

// A stored setting: where it lives in SysConfig and its value when none is stored.
struct TConfigKey {
  const char16_t* Section;
  const char16_t* Ident;
  const char16_t* Default;
};
// The currency symbol of amounts.
inline constexpr TConfigKey CurrencyMaskKey{u"Config", u"CurrencyMask", u"$"};
// Every how many days a checked-in lodger's bed is cleaned (0: never), and whether a check-in
// onto a bed that is not clean asks first (1) or not (0).
inline constexpr TConfigKey WeeklyCleanDaysKey{u"Housekeeping", u"WeeklyCleanDays", u"7"};
inline constexpr TConfigKey AskBeforeDirtyCheckInKey{u"Housekeeping", u"AskBeforeDirtyCheckIn",
                                                     u"1"};

class TSysConfigList : public TObjectList<TSysConfig> {
 public:
  // First item whose Section and Ident equal the arguments exactly, letter case included.
  TSysConfig* FindItemBySectionIdent(const QString& ASection, const QString& AIdent) const;
};
