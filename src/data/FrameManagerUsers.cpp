#include <stdexcept>

#include "FrameManagerClasses.h"
#include "Logging.h"
#include "MainDM.h"

void TFrameManager::LoadSysUserList() {
  FSysUserList = std::make_unique<TSysUserList>();
  try {
    OpenMainQuery(QStringLiteral("Select * From SysUser Where IsDelete = 0 "));
    for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next()) {
      auto user = std::make_unique<TSysUser>();
      user->LoadData(FMainQuery);
      FSysUserList->Add(std::move(user));
    }
  } catch (const std::exception& e) {
    qCWarning(lcStartup).noquote() << "Cannot read the users:" << e.what();
  }
  if (FSysUserList->Count() == 0) {
    if (FMainDataModule.MainConnection().Connected())
      qCWarning(lcStartup) << "The database holds no live user";
    throw std::runtime_error("database error");
  }
}
