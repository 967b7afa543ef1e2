#pragma once

#include "DataSet.h"
#include "ObjectList.h"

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

class TSysConfigList : public TObjectList<TSysConfig> {
 public:
  // First item whose Section and Ident equal the arguments exactly, letter case included.
  TSysConfig* FindItemBySectionIdent(const QString& ASection, const QString& AIdent) const;
};
