/*
 * Sets up and tears down the central manager and gives its other methods their two ways to run
 * SQL. Both use the one FMainQuery of the data module, so values still needed must be copied
 * before the next statement.
 */
#include "data/FrameManagerClasses.h"

#include "common/Logging.h"
#include "data/MainDM.h"
#include "data/Schema.h"

TFrameManager* FrameManager = nullptr;

TFrameManager::TFrameManager(TMainDataModule& ADataModule)
    : FMainDataModule(ADataModule),
      FSysUser(std::make_unique<TSysUser>()),
      FCaptionTable(std::make_unique<THashTable>()),
      FSysConfigList(std::make_unique<TSysConfigList>()),
      FMainQuery(ADataModule.MainQuery) {
  FMainDataModule.InitialInstance();
}

TFrameManager::~TFrameManager() {
  FSysUser.reset();
  FSysUserList.reset();
  FCaptionTable.reset();
  FSysConfigList.reset();
  FMainDataModule.DestroyInstance();
  // Another manager may already be registered, so the pointer is cleared only when it names this
  // one.
  if (FrameManager == this) FrameManager = nullptr;
}

void TFrameManager::InitialInstance() {
  LoadSysUserList();
  // Only a database that proved to be ours is switched to its write settings.
  FMainDataModule.MainConnection().PrepareForWrites();
  // Runs before the loads below, so they read the upgraded tables.
  UpgradeSchema(FMainDataModule.MainConnection());
  LoadSysConfigList();
  LoadCaptions();
}

void TFrameManager::OpenMainQuery(const QString& ASQL) {
  FMainDataModule.OpenQuery(FMainQuery, ASQL);
}

void TFrameManager::ExecMainQuery(const QString& ASQL) {
  FMainDataModule.ExecQuery(FMainQuery, ASQL);
}
