#include <vector>

#include "common/AppError.h"
#include "common/Identifiers.h"
#include "common/Logging.h"
#include "common/SqlLiteral.h"
#include "operations/FrameManagerClasses.h"
#include "storage/MainDM.h"
#include "storage/PgConnectionString.h"

void TFrameManager::LoadSysUserList() {
  FSysUserList = std::make_unique<TSysUserList>();
  LogErrorAndGoOn(lcStartup, "Cannot read the users:", [&] {
    OpenMainQuery(QStringLiteral("Select * From SysUser Where IsDelete = 0 "));
    FillList(*FSysUserList);
  });
  if (FSysUserList->Count() == 0) {
    TDbEngine& engine = FMainDataModule.MainConnection();
    if (engine.Connected()) qCWarning(lcStartup) << "The database holds no live user";
    // Staff start the program from a menu and never see the log: a server desk says why.
    const QString why = engine.Kind() == TDbEngine::TKind::Postgres && !engine.Connected()
                            ? PgConnectFailureInPlainWords(FMainDataModule.ConnectError())
                            : QString();
    throw EDatabaseError(QStringLiteral("database error") +
                         (why.isEmpty() ? QString() : u'\n' + why));
  }
}

QString TFrameManager::Login(const QString& AAccount, const QString& APassword) {
  bool loggedIn = false;
  LogErrorAndGoOn(lcStartup, "Login failed on an error:", [&] {
    OpenMainQuery(
        TSqlFormat(QStringLiteral("Select * From SysUser Where IsDelete = 0 And Code = %s "))
            .Quoted({AAccount}));
    std::vector<TSysUser> matching;
    for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next()) {
      TSysUser user;
      user.LoadData(FMainQuery);
      if (PasswordMatches(APassword, user.Password)) matching.push_back(user);
    }
    // Two accounts that one login opens would leave it to chance who logs in.
    if (matching.size() != 1) return;
    TSysUser& user = matching.front();
    if (IsLegacyPasswordDigest(user.Password)) {
      user.Password = PasswordHash(APassword);
      ExecMainQuery(TSqlFormat(QStringLiteral("Update SysUser Set [Password] = %s Where ID = %s "))
                        .Quoted({user.Password, user.ID}));
    }
    *FSysUser = user;
    loggedIn = true;
  });
  if (loggedIn)
    LogErrorAndGoOn(lcStartup, "The session keeps the desk's name:", [&] {
      FMainDataModule.MainConnection().NameSession(AAccount);
    });
  return loggedIn ? AAccount : QString();
}

void TFrameManager::ChangePassword(const QString& AOldPassword, const QString& ANewPassword) {
  OpenMainQuery(
      TSqlFormat(QStringLiteral("Select [Password] From SysUser Where IsDelete = 0 And ID = %s "))
          .Quoted({FSysUser->ID}));
  if (FMainQuery.RecordCount() != 1 ||
      !PasswordMatches(AOldPassword, FMainQuery.Fields(0).AsString()))
    throw EPasswordMismatch();
  const QString stored = PasswordHash(ANewPassword);
  ExecMainQuery(TSqlFormat(QStringLiteral("Update SysUser Set [Password] = %s Where ID = %s "))
                    .Quoted({stored, FSysUser->ID}));
  FSysUser->Password = stored;
}

bool TFrameManager::DefaultLoginOpen() {
  OpenMainQuery(
      QStringLiteral("Select [Password] From SysUser Where IsDelete = 0 And Code = 'Admin' "));
  for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next())
    if (PasswordMatches({}, FMainQuery.Fields(0).AsString())) return true;
  return false;
}

void TFrameManager::RefreshSysUserList(TSysUserList& ASysUserList, const QString& AName) {
  QString sql = QStringLiteral("Select * From SysUser Where IsDelete = 0 ");
  if (!AName.isEmpty())
    sql += TSqlFormat(QStringLiteral("And Name Like %s ")).Literal(LikePrefix(AName));
  OpenMainQuery(sql);
  FillList(ASysUserList);
}

bool TFrameManager::ExistSysUser(const QString& AID, const QString& AName) {
  OpenMainQuery(
      TSqlFormat(
          QStringLiteral("Select ID From SysUser Where IsDelete = 0 And ID <> %s And Name = %s "))
          .Quoted({AID, AName}));
  return FMainQuery.RecordCount() > 0;
}

void TFrameManager::InsertOrUpdateSysUser(TSysUser& ASysUser) {
  if (ASysUser.ID.isEmpty()) ASysUser.ID = NewID();
  RefuseDeleted(QStringLiteral("SysUser"), ASysUser.ID, QStringLiteral("The user"));
  // Two live users with one login code could neither of them log in.
  OpenMainQuery(TSqlFormat(QStringLiteral("Select Name From SysUser Where IsDelete = 0 And ID <> "
                                          "%s And Code = %s "))
                    .Quoted({ASysUser.ID, ASysUser.Code}));
  if (FMainQuery.RecordCount() > 0)
    throw EAppError(
        QStringLiteral("The login code \"%1\" is already used by %2. Choose another "
                       "code.")
            .arg(ASysUser.Code, FMainQuery.FieldByName(QStringLiteral("Name")).AsString()));
  OpenMainQuery(
      TSqlFormat(QStringLiteral("Select * From SysUser Where ID = %s ")).Quoted({ASysUser.ID}));
  if (FMainQuery.RecordCount() > 0)
    ExecMainQuery(
        TSqlFormat(QStringLiteral("Update SysUser Set Name = %s, Code = %s, [Password] = %s, Phone "
                                  "= %s, Status = %d, RoleID = %d, IsDelete = 0 Where ID = %s "))
            .Quoted({ASysUser.Name, ASysUser.Code, ASysUser.Password, ASysUser.Phone})
            .Int(ASysUser.Status)
            .Int(ASysUser.RoleID)
            .Quoted({ASysUser.ID}));
  else
    ExecMainQuery(
        TSqlFormat(QStringLiteral("Insert Into SysUser(ID, Name, Code, [Password], Phone, Status, "
                                  "RoleID, IsDelete) Values(%s, %s, %s, %s, %s, %d, %d, 0) "))
            .Quoted({ASysUser.ID, ASysUser.Name, ASysUser.Code, ASysUser.Password, ASysUser.Phone})
            .Int(ASysUser.Status)
            .Int(ASysUser.RoleID));
}

void TFrameManager::DeleteSysUserByID(const QString& AID) {
  ExecMainQuery(
      TSqlFormat(QStringLiteral("Update SysUser Set IsDelete = 1 Where ID = %s ")).Quoted({AID}));
}
