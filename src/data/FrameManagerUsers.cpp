/*
 * Keeps the SysUser table through SQL text that is composed here and run with OpenMainQuery or
 * ExecMainQuery; results are then read from FMainQuery. No row is ever removed: deleting sets
 * IsDelete to 1, the reads for lists and logins ask for IsDelete = 0, and saving sets it back to
 * 0. Login fills FSysUser, and ChangePassword later takes the ID from it.
 */
#include <stdexcept>

#include "FrameManagerClasses.h"
#include "Identifiers.h"
#include "Logging.h"
#include "MainDM.h"
#include "SqlLiteral.h"

void TFrameManager::LoadSysUserList() {
  FSysUserList = std::make_unique<TSysUserList>();
  try {
    OpenMainQuery(QStringLiteral("Select * From SysUser Where IsDelete = 0 "));
    FillList(*FSysUserList);
  } catch (const std::exception& e) {
    qCWarning(lcStartup).noquote() << "Cannot read the users:" << e.what();
  }
  // A failed open is only logged above and leaves the new list empty, so this one check stops the
  // start for an unreadable table as well as for an empty one.
  if (FSysUserList->Count() == 0) {
    if (FMainDataModule.MainConnection().Connected())
      qCWarning(lcStartup) << "The database holds no live user";
    throw std::runtime_error("database error");
  }
}

QString TFrameManager::Login(const QString& AAccount, const QString& APassword) {
  try {
    OpenMainQuery(
        TSqlFormat(QStringLiteral(
                       "Select * From SysUser Where IsDelete = 0 And Code = %s And Password = %s "))
            .q({AAccount, PasswordDigest(APassword)}));
    // Exactly one row must match. Two live users with the same code and password are refused like
    // no match, because it would be unclear which row to load.
    if (FMainQuery.RecordCount() != 1) return {};
    FSysUser->LoadData(FMainQuery);
    return AAccount;
  } catch (const std::exception& e) {
    qCWarning(lcStartup).noquote() << "Login failed on an error:" << e.what();
    return {};
  }
}

void TFrameManager::ChangePassword(const QString& AOldPassword, const QString& ANewPassword) {
  // The old password is checked by a select of its own, so a mismatch throws before the update is
  // sent.
  OpenMainQuery(
      TSqlFormat(QStringLiteral(
                     "Select ID From SysUser Where IsDelete = 0 And ID = %s And Password = %s "))
          .q({FSysUser->ID, PasswordDigest(AOldPassword)}));
  if (FMainQuery.RecordCount() != 1) throw std::runtime_error("");
  ExecMainQuery(TSqlFormat(QStringLiteral("Update SysUser Set [Password] = %s Where ID = %s "))
                    .q({PasswordDigest(ANewPassword), FSysUser->ID}));
}

void TFrameManager::RefreshSysUserList(TSysUserList& ASysUserList, const QString& AName) {
  QString sql = QStringLiteral("Select * From SysUser Where IsDelete = 0 ");
  // The text so far already has a Where, so the name filter only adds an And; an empty name lists
  // every live user.
  if (!AName.isEmpty()) sql += TSqlFormat(QStringLiteral("And Name Like %s ")).s(LikePrefix(AName));
  OpenMainQuery(sql);
  FillList(ASysUserList);
}

bool TFrameManager::ExistSysUser(const QString& AID, const QString& AName) {
  // The row with AID itself is left out, so a user saved under an unchanged name does not clash
  // with itself.
  OpenMainQuery(
      TSqlFormat(
          QStringLiteral("Select ID From SysUser Where IsDelete = 0 And ID <> %s And Name = %s "))
          .q({AID, AName}));
  return FMainQuery.RecordCount() > 0;
}

void TFrameManager::InsertOrUpdateSysUser(TSysUser& ASysUser) {
  // The new ID is written back into the caller's object, so saving that object again updates the
  // same row. Password is stored as it stands, while Login compares digests, so the object has to
  // carry the digest already.
  if (ASysUser.ID.isEmpty()) ASysUser.ID = NewID();
  // IsDelete is deliberately not tested: a deleted row still occupies its primary key, so it must
  // be updated and thereby revived, as an insert would fail.
  OpenMainQuery(
      TSqlFormat(QStringLiteral("Select * From SysUser Where ID = %s ")).q({ASysUser.ID}));
  if (FMainQuery.RecordCount() > 0)
    ExecMainQuery(
        TSqlFormat(QStringLiteral("Update SysUser Set Name = %s, Code = %s, [Password] = %s, Phone "
                                  "= %s, Status = %d, RoleID = %d, IsDelete = 0 Where ID = %s "))
            .q({ASysUser.Name, ASysUser.Code, ASysUser.Password, ASysUser.Phone})
            .d(ASysUser.Status)
            .d(ASysUser.RoleID)
            .q({ASysUser.ID}));
  else
    ExecMainQuery(
        TSqlFormat(QStringLiteral("Insert Into SysUser(ID, Name, Code, [Password], Phone, Status, "
                                  "RoleID, IsDelete) Values(%s, %s, %s, %s, %s, %d, %d, 0) "))
            .q({ASysUser.ID, ASysUser.Name, ASysUser.Code, ASysUser.Password, ASysUser.Phone})
            .d(ASysUser.Status)
            .d(ASysUser.RoleID));
}

void TFrameManager::DeleteSysUserByID(const QString& AID) {
  ExecMainQuery(
      TSqlFormat(QStringLiteral("Update SysUser Set IsDelete = 1 Where ID = %s ")).q({AID}));
}
