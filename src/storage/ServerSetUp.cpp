#include "storage/ServerSetUp.h"

#include <QRegularExpression>

#include "common/AppError.h"
#include "storage/PgEngine.h"
#include "storage/Schema.h"
#include "storage/Transaction.h"

namespace {

constexpr auto SetUpCommand = "halvern-setup-postgres";

// Only the three functions reach the stored passwords; each runs as the owner, on the camp's
// tables whatever the caller's search path.
const char* const PasswordFunctions[] = {
    R"(Create Or Replace Function halvern_password_settings(p_code text)
  Returns Table(id text, settings text) Language sql Stable Security Definer
  Set search_path = public, pg_temp As $f$
  Select u.id::text, Case When substr(u.password, 1, 10) Collate "C" = '$argon2id$'
    Then regexp_replace(u.password Collate "C", '[^$]*$', '') Else '' End
  From sysuser u Where u.isdelete = 0 And u.code = p_code $f$)",
    R"(Create Or Replace Function halvern_password_matches(p_id text, p_proof text)
  Returns integer Language sql Stable Security Definer
  Set search_path = public, pg_temp As $f$
  Select Exists(Select 1 From sysuser u Where u.id = p_id And u.isdelete = 0 And p_proof <> ''
    And (u.password Collate "C" = p_proof Or (substr(u.password, 1, 10) Collate "C" <> '$argon2id$'
    And upper(u.password) Collate "C" = upper(p_proof))))::integer $f$)",
    R"(Create Or Replace Function halvern_change_password(p_id text, p_proof text, p_stored text)
  Returns integer Language sql Volatile Security Definer
  Set search_path = public, pg_temp As $f$
  With changed As (Update sysuser Set password = p_stored Where id = p_id
    And halvern_password_matches(p_id, p_proof) = 1
    And substr(p_stored, 1, 10) Collate "C" = '$argon2id$' Returning 1)
  Select Exists(Select 1 From changed)::integer $f$)",
    R"(Create Or Replace Function halvern_may_administer_users() Returns integer Language sql
  Stable As $f$ Select has_table_privilege(current_user, 'sysuser', 'UPDATE')::integer $f$)",
};

// A role name made from the command line goes into statements unquoted-safe only when plain.
QString CheckedRoleName(const QString& AName) {
  static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_]{0,40}$"));
  if (!plain.match(AName).hasMatch())
    throw EDatabaseError(
        QStringLiteral("\"%1\" cannot name a role: use lower-case letters, digits and _.")
            .arg(AName));
  return AName;
}

bool Answer(TPgEngine& AEngine, const QString& ASQL) {
  TDataSet result;
  AEngine.OpenNative(ASQL, result);
  return result.RecordCount() > 0 && result.Fields(0).AsInteger() == 1;
}

bool IsSuperuser(TPgEngine& AEngine) {
  return Answer(
      AEngine,
      QStringLiteral("Select rolsuper::integer From pg_roles Where rolname = current_user"));
}

void MakeRole(TPgEngine& AEngine, const QString& AName, bool ALogin) {
  // Desks of several camps on one server may share the roles; a second set-up finds them made.
  AEngine.ExecuteNative(
      QStringLiteral("Do $d$ Begin Create Role %1 %2; Exception When "
                     "duplicate_object Then Null; End $d$")
          .arg(AName, ALogin ? QStringLiteral("Login") : QStringLiteral("NoLogin")));
}

}  // namespace

TServerRoles::TServerRoles(const QString& APrefix)
    : Owner(CheckedRoleName(APrefix + QStringLiteral("_owner"))),
      AdminDesk(CheckedRoleName(APrefix + QStringLiteral("_admin"))),
      FrontDesk(CheckedRoleName(APrefix + QStringLiteral("_desk"))) {}

void SetUpServerCamp(TPgEngine& AEngine, const TServerRoles& ARoles,
                     const std::function<void()>& AMakeCamp) {
  if (!IsSuperuser(AEngine))
    throw EDatabaseError(QStringLiteral(
        "The set-up makes roles: connect as a superuser of the server (for example postgres)."));
  MakeRole(AEngine, ARoles.Owner, false);
  MakeRole(AEngine, ARoles.AdminDesk, true);
  MakeRole(AEngine, ARoles.FrontDesk, true);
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
  for (const char* function : PasswordFunctions) AEngine.ExecuteNative(QString::fromUtf8(function));
  AEngine.ExecuteNative(QStringLiteral("Revoke All On All Functions In Schema public From Public"));
  for (const QString& statement : {
           QStringLiteral("Grant Execute On All Functions In Schema public To %1"),
           QStringLiteral("Grant Select, Insert, Update, Delete On All Tables In Schema public "
                          "To %1"),
           // Nobody reads a stored password; only an administrator desk changes users.
           QStringLiteral("Revoke All On sysuser From %1"),
           QStringLiteral("Grant Select (id, name, code, phone, status, roleid, isdelete) On "
                          "sysuser To %1"),
       })
    AEngine.ExecuteNative(statement.arg(desks));
  AEngine.ExecuteNative(QStringLiteral("Grant Insert, Update, Delete On sysuser To ") +
                        ARoles.AdminDesk);
  transaction.Commit();
}

QString DeskConnectionFault(TPgEngine& AEngine) {
  const QString howTo =
      QStringLiteral(
          "Desks connect with the camp's front-desk or administrator role, which %1 "
          "makes (see the README).")
          .arg(QLatin1String(SetUpCommand));
  if (IsSuperuser(AEngine))
    return QStringLiteral("This desk connects as a superuser of the server. ") + howTo;
  if (!HasCampSchema(AEngine))
    return QStringLiteral(
               "The server database holds no camp yet. Run %1 on it first (see the "
               "README).")
        .arg(QLatin1String(SetUpCommand));
  if (Answer(AEngine,
             QStringLiteral("Select pg_has_role(current_user, c.relowner, 'USAGE')::integer From "
                            "pg_class c Join pg_namespace n On n.oid = c.relnamespace "
                            "Where n.nspname = current_schema() And c.relname = "
                            "'sysuser'")))
    return QStringLiteral("This desk connects with the role that holds the camp's schema. ") +
           howTo;
  const int version = AEngine.UserVersion();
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
