/*
 * Logs staff in, changes their passwords and maintains the SysUser table, in two ways that
 * OnServer chooses between. On a Postgres server the password is proved by opening a session under
 * the user's own role, and new passwords go to that role as verifiers. On any other engine the
 * stored form in SysUser is compared with a proof built from the typed password and the stored
 * settings. Login fills FSysUser, which ChangePassword relies on, so the login has to come first.
 * The queries share FMainQuery, and opening one discards the result before it.
 */
#include <vector>

#include "common/AppError.h"
#include "common/Identifiers.h"
#include "common/IniFiles.h"
#include "common/Logging.h"
#include "common/SqlLiteral.h"
#include "operations/FrameManagerClasses.h"
#include "storage/MainDM.h"
#include "storage/PgConnectionString.h"
#include "storage/ServerSetUp.h"

namespace {

// Every column but the stored password, which a server desk may not read.
const QString SysUserColumns =
    QStringLiteral("Select ID, Name, Code, Phone, Status, RoleID, IsDelete From SysUser ");

}  // namespace

// A failed read is logged and leaves the new list empty, so it ends in the same exception as a
// table without live users. The warning is written only when the connection is up, which tells the
// two cases apart in the log.
void TFrameManager::LoadSysUserList() {
  FSysUserList = std::make_unique<TSysUserList>();
  LogErrorAndGoOn(lcStartup, "Cannot read the users:", [&] {
    OpenMainQuery(SysUserColumns + QStringLiteral("Where IsDelete = 0 "));
    FillList(*FSysUserList);
  });
  if (FSysUserList->Count() == 0) {
    TDbEngine& engine = FMainDataModule.MainConnection();
    if (engine.Connected()) qCWarning(lcStartup) << "The database holds no live user";
    // Staff start the program from a menu and never see the log: a server desk says why.
    const QString why = OnServer() && !engine.Connected()
                            ? PgConnectFailureInPlainWords(FMainDataModule.ConnectError())
                            : QString();
    throw EDatabaseError(QStringLiteral("database error") +
                         (why.isEmpty() ? QString() : u'\n' + why));
  }
}

bool TFrameManager::OnServer() {
  return FMainDataModule.MainConnection().Kind() == TDbEngine::TKind::Postgres;
}

// Returns a list because more than one live user may share a code. The rows are copied out before
// returning, since callers go on to ProofMatches, which reopens FMainQuery while they loop over
// the result.
std::vector<TFrameManager::TPasswordSettings> TFrameManager::PasswordSettingsOfCode(
    const QString& ACode) {
  std::vector<TPasswordSettings> users;
  OpenMainQuery(
      TSqlFormat(
          QStringLiteral("Select ID, [Password] From SysUser Where IsDelete = 0 And Code = %s "))
          .Quoted({ACode}));
  for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next())
    users.push_back(
        {FMainQuery.Fields(0).AsString(), PasswordSettings(FMainQuery.Fields(1).AsString())});
  return users;
}

// Reads the stored password afresh and compares it with the proof. An unknown or deleted user
// gives no row and so counts as no match.
bool TFrameManager::ProofMatches(const QString& AUserID, const QString& AProof) {
  OpenMainQuery(
      TSqlFormat(QStringLiteral("Select [Password] From SysUser Where IsDelete = 0 And ID = %s "))
          .Quoted({AUserID}));
  return FMainQuery.RecordCount() == 1 &&
         ProofMatchesStored(AProof, FMainQuery.Fields(0).AsString());
}

// Writes AStored as it is given, so the caller must pass the finished stored form, not the typed
// password. The proof of the old password is checked first, and false means nothing was written.
bool TFrameManager::StorePassword(const QString& AUserID, const QString& AProof,
                                  const QString& AStored) {
  if (!ProofMatches(AUserID, AProof)) return false;
  ExecMainQuery(TSqlFormat(QStringLiteral("Update SysUser Set [Password] = %s Where ID = %s "))
                    .Quoted({AStored, AUserID}));
  return true;
}

QString TFrameManager::ServerRoleOf(const QString& ACode) {
  return TServerRoles(GetServerRolePrefix()).UserRole(ACode);
}

// Returns an empty ID when the login is refused and throws when the server fails for another
// reason. Login depends on that difference to tell a wrong password from an unreachable server.
QString TFrameManager::LoggedInUserID(const QString& AAccount, const QString& APassword) {
  if (OnServer()) {
    // The server checks the password as it opens the session of the user's own role.
    try {
      FMainDataModule.ConnectAs(ServerRoleOf(AAccount), APassword);
    } catch (const ELoginRefused&) {
      // A refused role is treated like a wrong password; other connection errors go to the desk in
      // plain words.
      return {};
    } catch (const EDatabaseError& e) {
      throw EDatabaseError(PgConnectFailureInPlainWords(e.Message()));
    }
    // The camp is read only after ConnectAs, because the desk has no session under the user's role
    // before that.
    LoadCamp();
    OpenMainQuery(TSqlFormat(QStringLiteral("Select ID From SysUser Where IsDelete = 0 And "
                                            "Code = %s "))
                      .Quoted({AAccount}));
    // The role may exist without a live SysUser row for its code; then the login still fails with
    // an empty ID.
    return FMainQuery.RecordCount() == 1 ? FMainQuery.Fields(0).AsString() : QString();
  }
  std::vector<TPasswordSettings> matching;
  // A stored form the program cannot read keeps only its own user out.
  for (const TPasswordSettings& user : PasswordSettingsOfCode(AAccount))
    if (ProofMatches(user.UserID, PasswordProof(APassword, user.Settings)))
      matching.push_back(user);
  // Two accounts that one login opens would leave it to chance who logs in.
  if (matching.size() != 1) return {};
  const TPasswordSettings& found = matching.front();
  // A stored form without settings is replaced by PasswordHash at the first login that matches it,
  // as the typed password is at hand only now. StorePassword's result is ignored, so a false does
  // not stop the login.
  if (found.Settings.isEmpty())
    StorePassword(found.UserID, PasswordProof(APassword, {}), PasswordHash(APassword));
  return found.UserID;
}

// Returns the account name on success and an empty string otherwise. FSysUser is loaded only once
// exactly one row has been found, so a refused login leaves it as it was.
QString TFrameManager::Login(const QString& AAccount, const QString& APassword) {
  bool loggedIn = false;
  const auto logIn = [&] {
    const QString userID = LoggedInUserID(AAccount, APassword);
    if (userID.isEmpty()) return;
    OpenMainQuery(SysUserColumns + TSqlFormat(QStringLiteral("Where ID = %s ")).Quoted({userID}));
    if (FMainQuery.RecordCount() != 1) return;
    FSysUser->LoadData(FMainQuery);
    loggedIn = true;
  };
  // A server that cannot be reached is no wrong password: the desk is told why.
  if (OnServer())
    logIn();
  else
    LogErrorAndGoOn(lcStartup, "Login failed on an error:", logIn);
  // Naming the session is a convenience: an error there is logged and the login stands.
  if (loggedIn)
    LogErrorAndGoOn(lcStartup, "The session keeps the desk's name:", [&] {
      FMainDataModule.MainConnection().NameSession(AAccount);
    });
  return loggedIn ? AAccount : QString();
}

// Throws EPasswordMismatch when the old password is wrong. On a server this is tried first, so a
// wrong old password is reported even if the new one is empty.
void TFrameManager::ChangePassword(const QString& AOldPassword, const QString& ANewPassword) {
  if (OnServer()) {
    TDbEngine& engine = FMainDataModule.MainConnection();
    if (!engine.PasswordOpensSession(AOldPassword)) throw EPasswordMismatch();
    if (ANewPassword.isEmpty())
      throw EAppError(QStringLiteral("A password cannot be empty on a server camp."));
    // Current_User limits the statement to the role that is logged in, and the server is sent a
    // verifier made for that role instead of the typed password.
    ExecMainQuery(TSqlFormat(QStringLiteral("Alter Role Current_User Password %s "))
                      .Quoted({engine.PasswordVerifier(engine.LoginRole(), ANewPassword)}));
    // The desk reconnects with the new one after a lost connection.
    engine.SetLoginPassword(ANewPassword);
    return;
  }
  bool changed = false;
  // The code may belong to more than one user, so the ID is compared as well; otherwise another
  // user's password could be replaced. The lambda only notes success, and the mismatch is thrown
  // after Recorded returns.
  Recorded(TChangeKind::PasswordChanged, QStringLiteral("SysUser"), FSysUser->ID, [&] {
    for (const TPasswordSettings& user : PasswordSettingsOfCode(FSysUser->Code))
      if (user.UserID == FSysUser->ID &&
          StorePassword(user.UserID, PasswordProof(AOldPassword, user.Settings),
                        PasswordHash(ANewPassword))) {
        changed = true;
        return;
      }
  });
  if (!changed) throw EPasswordMismatch();
}

bool TFrameManager::DefaultLoginOpen() {
  // A server camp has no default password, and the desk reads nothing before the login.
  if (OnServer()) return false;
  // Starts as false, so a failed read counts as no open default login. One live user with the code
  // Admin whose password is empty is enough to make it true.
  bool open = false;
  LogErrorAndGoOn(lcStartup, "Cannot tell whether Admin's password is empty:", [&] {
    for (const TPasswordSettings& user : PasswordSettingsOfCode(QStringLiteral("Admin")))
      if (ProofMatches(user.UserID, PasswordProof({}, user.Settings))) open = true;
  });
  return open;
}

// Off the server every user may. On a server the database function decides, and only the answer 1
// means yes.
bool TFrameManager::MayAdministerUsers() {
  if (!OnServer()) return true;
  OpenMainQuery(QStringLiteral("Select halvern_may_administer_users() "));
  return FMainQuery.Fields(0).AsInteger() == 1;
}

// Lists live users whose name begins with AName, or all live users when AName is empty.
void TFrameManager::RefreshSysUserList(TSysUserList& ASysUserList, const QString& AName) {
  QString sql = SysUserColumns + QStringLiteral("Where IsDelete = 0 ");
  if (!AName.isEmpty())
    sql += TSqlFormat(QStringLiteral("And Name Like %s ")).Literal(LikePrefix(AName));
  OpenMainQuery(sql);
  FillList(ASysUserList);
}

// Tells whether another live user has this name. AID is left out of the search so that a user
// being edited does not clash with their own row.
bool TFrameManager::ExistSysUser(const QString& AID, const QString& AName) {
  OpenMainQuery(
      TSqlFormat(
          QStringLiteral("Select ID From SysUser Where IsDelete = 0 And ID <> %s And Name = %s "))
          .Quoted({AID, AName}));
  return FMainQuery.RecordCount() > 0;
}

void TFrameManager::InsertOrUpdateSysUser(TSysUser& ASysUser, const QString& ANewPassword) {
  Recorded(TChangeKind::Saved, QStringLiteral("SysUser"), ASysUser.ID,
           [&] { SaveSysUser(ASysUser, ANewPassword); });
}

void TFrameManager::SaveSysUser(TSysUser& ASysUser, const QString& ANewPassword) {
  // A server keeps no password of its users: their roles hold them, set through a verifier.
  if (OnServer()) ASysUser.Password.clear();
  // The ID is set on the caller's object before the checks, because the search for the same login
  // code and both writes below use it.
  if (ASysUser.ID.isEmpty()) ASysUser.ID = NewID();
  // Must come before the Update, which sets IsDelete to 0 and would otherwise bring a deleted user
  // back.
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
  // The row itself decides between update and insert, not whether the ID was empty on entry.
  OpenMainQuery(
      TSqlFormat(QStringLiteral("Select ID From SysUser Where ID = %s ")).Quoted({ASysUser.ID}));
  // The password column is named only when a stored form was given, so saving a new phone number
  // leaves the password alone. On a server it was cleared above and is never part of this Update.
  if (FMainQuery.RecordCount() > 0)
    ExecMainQuery(
        TSqlFormat(QStringLiteral("Update SysUser Set Name = %s, Code = %s, Phone = %s, Status = "
                                  "%d, RoleID = %d, IsDelete = 0 %s Where ID = %s "))
            .Quoted({ASysUser.Name, ASysUser.Code, ASysUser.Phone})
            .Int(ASysUser.Status)
            .Int(ASysUser.RoleID)
            .Literal(
                ASysUser.Password.isEmpty()
                    ? QString()
                    : TSqlFormat(QStringLiteral(", [Password] = %s ")).Quoted({ASysUser.Password}))
            .Quoted({ASysUser.ID}));
  else
    ExecMainQuery(
        TSqlFormat(QStringLiteral("Insert Into SysUser(ID, Name, Code, [Password], Phone, Status, "
                                  "RoleID, IsDelete) Values(%s, %s, %s, %s, %s, %d, %d, 0) "))
            .Quoted({ASysUser.ID, ASysUser.Name, ASysUser.Code, ASysUser.Password, ASysUser.Phone})
            .Int(ASysUser.Status)
            .Int(ASysUser.RoleID));
  // Off the server ANewPassword is not used: the password arrives in ASysUser.Password in its
  // stored form. On a server an empty one means the role's password stays.
  if (!OnServer() || ANewPassword.isEmpty()) return;
  // A Select run for its effect: the database function sets the role's password from the verifier,
  // which is made for the role of the code just saved.
  OpenMainQuery(TSqlFormat(QStringLiteral("Select halvern_set_user_password(%s, %s) "))
                    .Quoted({ASysUser.Code, FMainDataModule.MainConnection().PasswordVerifier(
                                                ServerRoleOf(ASysUser.Code), ANewPassword)}));
}

// The row is only marked. The searches here take live users only, so the deleted user can no
// longer log in through it and the login code is free for someone else.
void TFrameManager::DeleteSysUserByID(const QString& AID) {
  Recorded(TChangeKind::Saved, QStringLiteral("SysUser"), AID, [&] {
    ExecMainQuery(
        TSqlFormat(QStringLiteral("Update SysUser Set IsDelete = 1 Where ID = %s ")).Quoted({AID}));
  });
}
