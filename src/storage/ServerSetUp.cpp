#include "storage/ServerSetUp.h"

#include <QRegularExpression>

#include "common/AppError.h"
#include "common/SqlLiteral.h"
#include "records/ChangeHistoryDSClasses.h"
#include "storage/HistoryTables.h"
#include "storage/PgEngine.h"
#include "storage/Schema.h"
#include "storage/Transaction.h"

namespace {

constexpr auto SetUpCommand = "halvern-setup-postgres";

// Each user of the camp logs in as a role of his own, a member of the front-desk or the
// administrator group. The functions below run as the owner (who may make roles) whatever the
// caller's search path; a role's name comes from the login code behind a fixed prefix, so no
// code can name a role that is not the camp's. {users} is the users' prefix, {desk} the
// front-desk group, {admin} the administrator group.
const char* const UserRoleFunctions[] = {
    R"(Create Or Replace Function halvern_user_role(p_code text) Returns text Language sql
  Immutable Set search_path = public, pg_temp As $f$
  Select '{users}' || lower(p_code Collate "C") $f$)",
    R"(Create Or Replace Function halvern_is_camp_user(p_role text) Returns boolean Language sql
  Stable Security Definer Set search_path = public, pg_temp As $f$
  Select Exists(Select 1 From pg_auth_members m Join pg_roles g On g.oid = m.roleid
    Join pg_roles u On u.oid = m.member Where u.rolname = p_role And g.rolname In ('{desk}', '{admin}'))
  $f$)",
    // A user row made, changed or deleted makes, renames or drops its role, in the same
    // transaction: the rows and the roles never disagree.
    R"(Create Or Replace Function halvern_user_role_follows() Returns trigger Language plpgsql
  Security Definer Set search_path = public, pg_temp As $f$
Declare
  v_old text; v_new text; v_group text; v_other text;
Begin
  If TG_OP <> 'INSERT' And Old.isdelete = 0 Then v_old := halvern_user_role(Old.code); End If;
  If TG_OP <> 'DELETE' And New.isdelete = 0 Then v_new := halvern_user_role(New.code); End If;
  If v_new Is Not Null And octet_length(v_new) > 63 Then
    Raise Exception 'The login code "%" is too long for an account on the server; choose a shorter one.',
      New.code Using Errcode = 'P0001';
  End If;
  If v_old Is Not Null And v_old Is Distinct From v_new And halvern_is_camp_user(v_old) Then
    If v_old = session_user Then
      Raise Exception 'You are logged in as "%": another administrator changes or deletes this account.',
        Old.code Using Errcode = 'P0001';
    End If;
    If v_new Is Not Null And Not Exists(Select 1 From pg_roles Where rolname = v_new) Then
      Execute format('Alter Role %I Rename To %I', v_old, v_new);
    Else
      Execute format('Drop Role %I', v_old);
    End If;
  End If;
  If v_new Is Null Then Return Null; End If;
  If Not Exists(Select 1 From pg_roles Where rolname = v_new) Then
    -- Another camp's set-up on this server may make the same role at the same moment.
    Begin
      Execute format('Create Role %I Login', v_new);
    Exception When duplicate_object Or unique_violation Then Null;
    End;
  Elsif Not halvern_is_camp_user(v_new) Then
    Raise Exception 'The role "%" on the server is no user of this camp; choose another login code.',
      v_new Using Errcode = 'P0001';
  End If;
  If New.roleid = 1 Then v_group := '{admin}'; v_other := '{desk}';
  Else v_group := '{desk}'; v_other := '{admin}'; End If;
  Execute format('Grant %I To %I', v_group, v_new);
  If Exists(Select 1 From pg_auth_members m Join pg_roles g On g.oid = m.roleid
      Join pg_roles u On u.oid = m.member Where u.rolname = v_new And g.rolname = v_other) Then
    Execute format('Revoke %I From %I', v_other, v_new);
  End If;
  Return Null;
End $f$)",
    R"(Create Or Replace Function halvern_set_user_password(p_code text, p_verifier text)
  Returns void Language plpgsql Security Definer Set search_path = public, pg_temp As $f$
Declare
  v_role text := halvern_user_role(p_code);
  v_id text; v_label text;
Begin
  If Not Exists(Select 1 From sysuser Where isdelete = 0 And code = p_code)
      Or Not halvern_is_camp_user(v_role) Then
    Raise Exception 'There is no user "%" in this camp.', p_code Using Errcode = 'P0001';
  End If;
  -- A typed password would stand in the server's log: only a verifier made at the desk is taken.
  If substr(p_verifier, 1, 14) Collate "C" <> 'SCRAM-SHA-256$' Then
    Raise Exception 'A password reaches the server only as a SCRAM-SHA-256 verifier.'
      Using Errcode = 'P0001';
  End If;
  Execute format('Alter Role %I Password %L', v_role, p_verifier);
  -- The history says that the password changed, never what it is: in the entry of the user's
  -- save when this is one.
  Select u.id, {userlabel} Into v_id, v_label From sysuser u Where u.isdelete = 0
    And u.code = p_code Limit 1;
  If Exists(Select 1 From changehistory Where recordid = v_id And tablename = 'SysUser'
      And txid = txid_current()::text) Then
    Update changehistory Set fields = (fields::jsonb || '[["Password"]]'::jsonb)::text
      Where recordid = v_id And tablename = 'SysUser' And txid = txid_current()::text
      And Not fields::jsonb @> '[["Password"]]';
  Else
    Perform halvern_add_history('{password}', 'SysUser', v_id, v_label, '[["Password"]]');
  End If;
End $f$)",
    R"(Create Or Replace Function halvern_may_administer_users() Returns integer Language sql
  Stable As $f$ Select has_table_privilege(current_user, 'sysuser', 'UPDATE')::integer $f$)",
};

// What older set-ups made: the desk compared password hashes through them.
const char* const RetiredFunctions[] = {
    "Drop Function If Exists halvern_password_settings(text)",
    "Drop Function If Exists halvern_password_matches(text, text)",
    "Drop Function If Exists halvern_change_password(text, text, text)",
};

// A role name made from the command line goes into statements unquoted-safe only when plain.
QString CheckedRoleName(const QString& AName) {
  // One leading character and up to 40 more make 41 at most, suffix included: with "_owner", six
  // characters long, a prefix may have 35. Capitals are refused because the server folds an
  // unquoted name to lower case but keeps the case inside the quoted literals of the functions, so
  // the two spellings would name different roles.
  static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_]{0,40}$"));
  if (!plain.match(AName).hasMatch())
    throw EDatabaseError(
        QStringLiteral("\"%1\" cannot name a role: use lower-case letters, digits and _.")
            .arg(AName));
  return AName;
}

// Runs a query that yields one yes or no, written as an integer because the test is for 1. A query
// that finds no row counts as no.
bool Answer(TPgEngine& AEngine, const QString& ASQL) {
  TDataSet result;
  AEngine.OpenNative(ASQL, result);
  return result.RecordCount() > 0 && result.Fields(0).AsInteger() == 1;
}

// Asks about current_user, which Set Role changes, so the set-up must call this before it takes on
// the owner's role.
bool IsSuperuser(TPgEngine& AEngine) {
  return Answer(
      AEngine,
      QStringLiteral("Select rolsuper::integer From pg_roles Where rolname = current_user"));
}

// ALogin counts only when the role is new: an existing role is left with the attributes it has.
// That is why SetUpServerCamp sets NoLogin again by Alter Role afterwards.
void MakeRole(TPgEngine& AEngine, const QString& AName, bool ALogin) {
  // Desks of several camps on one server may share the roles; a second set-up finds them made.
  AEngine.ExecuteNative(
      QStringLiteral("Do $d$ Begin Create Role %1 %2; Exception When "
                     "duplicate_object Then Null; End $d$")
          .arg(AName, ALogin ? QStringLiteral("Login") : QStringLiteral("NoLogin")));
}

// The label of the user row u, as the history names a user.
QString SysUserLabel() {
  return HistoryLabel(HistoryTableOf(QStringLiteral("SysUser")), QStringLiteral("u."));
}

}  // namespace

// The names are checked here once, so the statements below can insert them without quoting. The
// default prefix gives halvern_owner, halvern_admin, halvern_desk and halvern_u_.
TServerRoles::TServerRoles(const QString& APrefix)
    : Owner(CheckedRoleName(APrefix + QStringLiteral("_owner"))),
      AdminDesk(CheckedRoleName(APrefix + QStringLiteral("_admin"))),
      FrontDesk(CheckedRoleName(APrefix + QStringLiteral("_desk"))),
      UserPrefix(CheckedRoleName(APrefix + QStringLiteral("_u_"))) {}

// Must give the same name as halvern_user_role on the server, or a desk would log in as a role
// that the trigger never made. With the default prefix "Anna" becomes "halvern_u_anna", while a
// capital outside ASCII, as in "Änna", stays as it is.
QString TServerRoles::UserRole(const QString& ACode) const {
  // Only ASCII letters fold, as the server's lower() under the "C" collation folds them.
  QString role = UserPrefix;
  for (const QChar c : ACode) role += c.isUpper() && c.unicode() < 128 ? c.toLower() : c;
  return role;
}

void SetUpServerCamp(TPgEngine& AEngine, const TServerRoles& ARoles,
                     const std::function<void()>& AMakeCamp) {
  if (!IsSuperuser(AEngine))
    throw EDatabaseError(QStringLiteral(
        "The set-up makes roles: connect as a superuser of the server (for example postgres)."));
  MakeRole(AEngine, ARoles.Owner, false);
  MakeRole(AEngine, ARoles.AdminDesk, false);
  MakeRole(AEngine, ARoles.FrontDesk, false);
  // Groups hold the rights and nobody logs in as them (older set-ups let desks do so); the owner
  // makes the users' roles.
  for (const QString& group : {ARoles.AdminDesk, ARoles.FrontDesk}) {
    AEngine.ExecuteNative(QStringLiteral("Alter Role %1 NoLogin Password Null").arg(group));
    AEngine.ExecuteNative(
        QStringLiteral("Grant %1 To %2 With Admin Option").arg(group, ARoles.Owner));
  }
  AEngine.ExecuteNative(QStringLiteral("Alter Role %1 NoLogin CreateRole").arg(ARoles.Owner));
  const QString desks = ARoles.AdminDesk + QStringLiteral(", ") + ARoles.FrontDesk;
  TTransaction transaction(AEngine);
  AEngine.ExecuteNative(QStringLiteral("Revoke Create On Schema public From Public"));
  AEngine.ExecuteNative(QStringLiteral("Grant Usage, Create On Schema public To ") + ARoles.Owner);
  AEngine.ExecuteNative(QStringLiteral("Grant Usage On Schema public To ") + desks);
  // A camp a desk made before the roles existed passes to the owner.
  AEngine.ExecuteNative(QStringLiteral("Do $d$ Declare t record; Begin For t In Select tablename "
                                       "From pg_tables Where schemaname = 'public' Loop Execute "
                                       "format('Alter Table %I Owner To %I', t.tablename, '%1'); "
                                       "End Loop; End $d$")
                            .arg(ARoles.Owner));
  AEngine.ExecuteNative(QStringLiteral("Set Local Role ") + ARoles.Owner);
  if (HasCampSchema(AEngine))
    UpgradeSchema(AEngine);
  else
    AMakeCamp();
  for (const char* statement : RetiredFunctions)
    AEngine.ExecuteNative(QString::fromUtf8(statement));
  for (const char* function : UserRoleFunctions)
    AEngine.ExecuteNative(
        QString::fromUtf8(function)
            .replace(QStringLiteral("{users}"), ARoles.UserPrefix)
            .replace(QStringLiteral("{desk}"), ARoles.FrontDesk)
            .replace(QStringLiteral("{admin}"), ARoles.AdminDesk)
            .replace(QStringLiteral("{userlabel}"), SysUserLabel())
            .replace(QStringLiteral("{password}"), ChangeKindName(TChangeKind::PasswordChanged)));
  AEngine.ExecuteNative(QStringLiteral(
      "Create Or Replace Trigger sysuser_role After Insert Or Update Or Delete On sysuser For "
      "Each Row Execute Function halvern_user_role_follows()"));
  // The server checks passwords now: no hash stays in the camp. Each live user gets his role.
  AEngine.ExecuteNative(QStringLiteral("Update sysuser Set password = ''"));
  // Made after, so that the passwords leaving the camp are no change of its users.
  MakeServerHistory(AEngine, ARoles.AdminDesk);
  AEngine.ExecuteNative(QStringLiteral("Revoke All On All Functions In Schema public From Public"));
  for (const QString& statement : {
           QStringLiteral("Grant Execute On All Functions In Schema public To %1"),
           QStringLiteral("Grant Select, Insert, Update, Delete On All Tables In Schema public "
                          "To %1"),
           // Only an administrator changes users; the stored password column stays unread.
           QStringLiteral("Revoke All On sysuser From %1"),
           QStringLiteral("Grant Select (id, name, code, phone, status, roleid, isdelete) On "
                          "sysuser To %1"),
       })
    AEngine.ExecuteNative(statement.arg(desks));
  AEngine.ExecuteNative(
      QStringLiteral("Revoke Execute On Function halvern_set_user_password(text, text) From ") +
      ARoles.FrontDesk);
  AEngine.ExecuteNative(QStringLiteral("Grant Insert, Update, Delete On sysuser To ") +
                        ARoles.AdminDesk);
  // The history is read by all and written only by the owner's triggers and functions; old
  // entries go only through the administrators' function, which records that it ran.
  for (const QString& statement : {
           QStringLiteral("Revoke All On changehistory From %1"),
           QStringLiteral("Grant Select On changehistory To %1"),
           QStringLiteral("Revoke Execute On Function halvern_add_history(text, text, text, text, "
                          "jsonb), halvern_write_history(text, text, text, jsonb, jsonb, text[], "
                          "text[]) From %1"),
       })
    AEngine.ExecuteNative(statement.arg(desks));
  AEngine.ExecuteNative(
      QStringLiteral("Revoke Execute On Function halvern_delete_history_before(date) From ") +
      ARoles.FrontDesk);
  transaction.Commit();
}

QStringList UsersWithoutPassword(TPgEngine& AEngine) {
  TDataSet users;
  // The left join keeps a live user whose role is missing altogether; he is listed too, as his
  // rolpassword is also null.
  AEngine.OpenNative(
      QStringLiteral(
          "Select u.code From sysuser u Left Join pg_authid a On "
          "a.rolname::text = halvern_user_role(u.code) Collate \"C\" Where u.isdelete = 0 "
          "And a.rolpassword Is Null Order By u.code"),
      users);
  QStringList codes;
  for (users.First(); !users.Eof(); users.Next()) codes += users.Fields(0).AsString();
  return codes;
}

void SetUserPassword(TPgEngine& AEngine, const TServerRoles& ARoles, const QString& ACode,
                     const QString& APassword) {
  // Checked here because the server receives just a verifier, from which it cannot tell that the
  // password was empty.
  if (APassword.isEmpty())
    throw EDatabaseError(QStringLiteral("A password cannot be empty on a server camp."));
  // The verifier is made for the role's name, not for the login code, since the role is what logs
  // in.
  const QString verifier = AEngine.PasswordVerifier(ARoles.UserRole(ACode), APassword);
  TDataSet done;
  // The code goes over as given, and the function compares it exactly with the stored one: "anna"
  // is refused for a user stored as "Anna", though both lead to the same role.
  AEngine.OpenNative(QStringLiteral("Select halvern_set_user_password(%1, %2)")
                         .arg(QuotedStr(ACode), QuotedStr(verifier)),
                     done);
}

QString DeskConnectionFault(TPgEngine& AEngine) {
  const QString howTo =
      QStringLiteral(
          "Each user logs in with a role of his own, a member of the camp's front-desk or "
          "administrator group, which %1 makes (see the README).")
          .arg(QLatin1String(SetUpCommand));
  // Comes first because a superuser passes the test for the owner's rights as well and would get
  // the less fitting message.
  if (IsSuperuser(AEngine))
    return QStringLiteral("This desk logs in as a superuser of the server. ") + howTo;
  if (!HasCampSchema(AEngine))
    return QStringLiteral(
               "The server database holds no camp yet. Run %1 on it first (see the "
               "README).")
        .arg(QLatin1String(SetUpCommand));
  // True for the owner and for a role that inherits the owner's rights, not just for a login as
  // the owner himself. It needs the table sysuser, hence the test for a camp before it.
  if (Answer(AEngine,
             QStringLiteral("Select pg_has_role(current_user, c.relowner, 'USAGE')::integer From "
                            "pg_class c Join pg_namespace n On n.oid = c.relnamespace "
                            "Where n.nspname = current_schema() And c.relname = "
                            "'sysuser'")))
    return QStringLiteral("This desk logs in with the role that holds the camp's schema. ") + howTo;
  const int version = AEngine.UserVersion();
  // With SchemaVersion at 6, a camp of version 7 needs a newer program on the desk, while one of
  // version 5 needs the set-up run on the server.
  if (version > SchemaVersion)
    return QStringLiteral(
        "The camp on the server was made by a newer version of the program. "
        "Install that version on this desk.");
  if (version < SchemaVersion)
    return QStringLiteral(
               "The camp on the server is of an older version. Run %1 on it to bring it "
               "up to date.")
        .arg(QLatin1String(SetUpCommand));
  return {};
}
