#pragma once

#include <QString>
#include <memory>

#include "HashClasses.h"
#include "SysConfigDSClasses.h"
#include "SysUserDSClasses.h"

class TMainDataModule;
class TDataSet;

// The central manager: owns the logged-in user, the configuration and the captions, and alone
// composes SQL. Every statement goes through OpenMainQuery or ExecMainQuery.
class TFrameManager {
 public:
  // Creates the owned objects and opens the database of the data module.
  explicit TFrameManager(TMainDataModule& ADataModule);
  ~TFrameManager();
  TFrameManager(const TFrameManager&) = delete;
  TFrameManager& operator=(const TFrameManager&) = delete;

  // Loads users, configuration and captions; raises "database error" without a live user.
  void InitialInstance();
  TSysUser& GetSysUser() { return *FSysUser; }

  // Configuration (in memory until UpdateSysConfigBySection writes a section).
  QString GetConfigStr(const QString& ASection, const QString& AIdent, const QString& ADefault);
  int GetConfigInt(const QString& ASection, const QString& AIdent, int ADefault);
  bool GetConfigBool(const QString& ASection, const QString& AIdent, bool ADefault);
  void SetConfigStr(const QString& ASection, const QString& AIdent, const QString& AValue);
  void SetConfigInt(const QString& ASection, const QString& AIdent, int AValue);
  void SetConfigBool(const QString& ASection, const QString& AIdent, bool AValue);
  void UpdateSysConfigBySection(const QString& ASection);
  QString CurrencySymbol();

  // Translated text of a component or message, or ADefault; an empty result is logged.
  QString GetCaption(const QString& ASection, const QString& AName, const QString& ADefault);

 private:
  void OpenMainQuery(const QString& ASQL);
  void ExecMainQuery(const QString& ASQL);
  void LoadSysUserList();
  void LoadSysConfigList();
  void LoadCaptions();
  void RefreshLookupTypeNames();
  TSysConfig& ConfigItem(const QString& ASection, const QString& AIdent);

  TMainDataModule& FMainDataModule;
  std::unique_ptr<TSysUser> FSysUser;
  std::unique_ptr<TSysUserList> FSysUserList;
  std::unique_ptr<THashTable> FCaptionTable;
  std::unique_ptr<TSysConfigList> FSysConfigList;
  TDataSet& FMainQuery;
};

// The one manager of the process; null before start-up and after shut-down.
extern TFrameManager* FrameManager;
