#include <gtest/gtest.h>

#include <QProcess>

#include "TestSupport.h"
#include "common/AppError.h"
#include "storage/ServerSetUp.h"

// Each user of a camp on a server is a role of his own: the server checks his password, and what
// he may do with psql is what the program lets him do.
class ServerAccounts : public TCampFixture {
 protected:
  void SetUp() override {
    if (!OnServer()) GTEST_SKIP() << "runs on the tests' PostgreSQL server (HALVERN_TEST_PG)";
    StartCamp();
    SaveGuest(QStringLiteral("Ann"));
    FClerk = FrontDeskConnection(FServer);
  }
  void SetPassword(const QString& ACode, const QString& APassword) {
    TPgEngine engine;
    engine.Connect(ServerConnectionAs(FServer));
    SetUserPassword(engine, FRoles, ACode, APassword);
  }
  // A desk whose session opens only at the login, over the port that checks passwords.
  struct TDesk {
    explicit TDesk(const QString& AConnection, QStringList* AStatements = nullptr)
        : Module(std::make_unique<TPgEngine>(),
                 PasswordCheckedConnection(AConnection) + QStringLiteral(" user=''")),
          Manager(Module) {
      if (AStatements) Module.OnStatement = [=](const QString& ASQL) { *AStatements += ASQL; };
      FrameManager = &Manager;
    }
    TMainDataModule Module;
    TFrameManager Manager;
  };
  bool RoleExists(const QString& ACode) {
    return Count(QStringLiteral("Select Count(*) From pg_roles Where rolname = '%1'")
                     .arg(FRoles.UserRole(ACode))) == 1;
  }
  const TServerRoles FRoles;
  QString FClerk;
};

TEST_F(ServerAccounts, AUserRoleMayDoWhatTheProgramLetsItAndNothingMore) {
  const QString admin = FServer;
  const struct {
    const char* Statement;
    bool FrontDesk;
    bool Administrator;
  } cases[] = {
      {"Update Guest Set Phone = '1'", true, true},
      {"Select ID, Name, Code, RoleID From SysUser", true, true},
      {"Update SysUser Set Phone = '2' Where Code = 'clerk'", false, true},
      {"Select Password From SysUser", false, false},
      {"Truncate Guest", false, false},
      {"Alter Table Guest Add Column Note2 Text", false, false},
      {"Alter Table SysUser Disable Trigger sysuser_role", false, false},
      {"Create Table Mine(x Integer)", false, false},
      {"Drop Table Guest", false, false},
      {"Copy (Select 1) To Program 'true'", false, false},
      {"Create Role mallory Login", false, false},
      {"Alter Role halvern_desk Set default_transaction_read_only = on", false, false},
      // One's own password only (Change Password does so).
      {"Alter Role halvern_u_admin Password 'SCRAM-SHA-256$x'", false, true},
      {"Grant halvern_admin To Current_User", false, false},
      {"Select halvern_set_user_password('clerk', 'SCRAM-SHA-256$4096:x')", false, true},
      {"Select halvern_set_user_password('clerk', 'plain text')", false, false},
      {"Create Or Replace Function halvern_may_administer_users() Returns integer Language sql As "
       "'Select 1'",
       false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RunsOnServer(FClerk, QString::fromUtf8(c.Statement)), c.FrontDesk) << c.Statement;
    EXPECT_EQ(RunsOnServer(admin, QString::fromUtf8(c.Statement)), c.Administrator) << c.Statement;
  }
}

TEST_F(ServerAccounts, UsersAreMadeRenamedAndDroppedAndLogInWithTheServersPasswords) {
  SetPassword(QStringLiteral("Admin"), QStringLiteral("adm1n pass"));
  QStringList statements;
  Exec(QStringLiteral("Alter Database %1 Set log_statement = 'all'")
           .arg(Scalar(QStringLiteral("Select current_database()"))));
  const qsizetype logStart = TestServerLog().size();
  {
    TDesk desk(FServer, &statements);
    TFrameManager& manager = desk.Manager;
    EXPECT_FALSE(desk.Module.MainConnection().Connected()) << "no session before the login";
    manager.InitialInstance();
    EXPECT_FALSE(manager.DefaultLoginOpen());
    EXPECT_EQ(manager.Login(QStringLiteral("Admin"), QStringLiteral("wrong")), QString());
    ASSERT_EQ(manager.Login(QStringLiteral("admin"), QStringLiteral("adm1n pass")),
              QStringLiteral("admin"));
    EXPECT_TRUE(manager.MayAdministerUsers());
    TSysUser bob;
    bob.Name = bob.Code = QStringLiteral("Bob");
    bob.RoleID = 2;
    manager.InsertOrUpdateSysUser(bob, QStringLiteral("b0b first"));
    EXPECT_TRUE(RoleExists(QStringLiteral("bob")));
    EXPECT_EQ(Scalar(QStringLiteral("Select pg_has_role('%1', 'halvern_desk', 'MEMBER')::int")
                         .arg(FRoles.UserRole(QStringLiteral("bob")))),
              QStringLiteral("1"));
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From SysUser Where Password <> ''")), 0);
    {
      TDesk bobs(FServer, &statements);
      EXPECT_EQ(bobs.Manager.Login(QStringLiteral("bob"), QStringLiteral("b0b first")),
                QStringLiteral("bob"));
      EXPECT_FALSE(bobs.Manager.MayAdministerUsers());
      EXPECT_THROW(bobs.Manager.ChangePassword(QStringLiteral("wrong"), QStringLiteral("x")),
                   EPasswordMismatch);
      bobs.Manager.ChangePassword(QStringLiteral("b0b first"), QStringLiteral("b0b second"));
      // Bob's desk sees no other session's statements, Admin's among them.
      TDataSet others;
      bobs.Module.OpenQuery(others,
                            QStringLiteral("Select Count(*) From pg_stat_activity Where usename "
                                           "<> current_user And query <> '<insufficient "
                                           "privilege>' And query <> ''"));
      EXPECT_EQ(others.Fields(0).AsInteger(), 0);
    }
    TDesk again(FServer);
    EXPECT_EQ(again.Manager.Login(QStringLiteral("bob"), QStringLiteral("b0b first")), QString());
    TDesk third(FServer);
    EXPECT_EQ(third.Manager.Login(QStringLiteral("bob"), QStringLiteral("b0b second")),
              QStringLiteral("bob"));
    FrameManager = &manager;
    // An administrator renames the account, sets a new password, then deletes it.
    bob.Code = QStringLiteral("robert");
    manager.InsertOrUpdateSysUser(bob, QStringLiteral("r0b reset"));
    EXPECT_FALSE(RoleExists(QStringLiteral("bob")));
    TDesk renamed(FServer);
    EXPECT_EQ(renamed.Manager.Login(QStringLiteral("Robert"), QStringLiteral("r0b reset")),
              QStringLiteral("Robert"));
    FrameManager = &manager;
    manager.DeleteSysUserByID(bob.ID);
    EXPECT_FALSE(RoleExists(QStringLiteral("robert")));
  }
  // No password, hash or proof went into a statement the desks sent, nor into the server's log.
  Exec(QStringLiteral("Alter Database %1 Reset log_statement")
           .arg(Scalar(QStringLiteral("Select current_database()"))));
  const QString serverLog = TestServerLog().mid(logStart);
  EXPECT_TRUE(serverLog.contains(QLatin1String("halvern_set_user_password")))
      << "the server logs statements";
  for (const QString& secret :
       {QStringLiteral("adm1n pass"), QStringLiteral("b0b first"), QStringLiteral("b0b second"),
        QStringLiteral("r0b reset"), QStringLiteral("$argon2id$")}) {
    EXPECT_FALSE(statements.join(u'\n').contains(secret)) << qPrintable(secret);
    EXPECT_FALSE(serverLog.contains(secret)) << qPrintable(secret);
  }
}

TEST_F(ServerAccounts, ARolesOrTheDatabasesDefaultsNeitherStopNorRedirectADesk) {
  const QString database = Scalar(QStringLiteral("Select current_database()"));
  const QString role = FRoles.UserRole(QStringLiteral("Admin"));
  StopManager();
  const char* const settings[] = {
      "default_transaction_read_only = on",
      "search_path = pg_temp",
      "statement_timeout = 1",
      "lock_timeout = 1",
      "standard_conforming_strings = off",
      "default_transaction_isolation = 'serializable'",
      "idle_in_transaction_session_timeout = 1",
  };
  for (const char* setting : settings) {
    for (const QString& target :
         {QStringLiteral("Role ") + role, QStringLiteral("Database ") + database}) {
      Exec(QStringLiteral("Alter %1 Set %2").arg(target, QLatin1String(setting)));
      StartManager();
      EXPECT_EQ(FManager->Login(QStringLiteral("Admin"), {}), QStringLiteral("Admin"))
          << qPrintable(target) << " " << setting;
      EXPECT_NO_THROW(SaveGuest(QStringLiteral("Bea"))) << qPrintable(target) << " " << setting;
      StopManager();
      Exec(QStringLiteral("Alter %1 Reset All").arg(target));
    }
  }
}

TEST_F(ServerAccounts, TheSetUpGivesEachLiveUserOfAnOldCampARoleAndAPassword) {
  StopManager();
  // As an older set-up left it: users with stored hashes and no roles of their own.
  Exec(QStringLiteral("Alter Table SysUser Disable Trigger sysuser_role"));
  Exec(QStringLiteral(
      "Insert Into SysUser(ID, Name, Code, Password, Phone, Status, RoleID, IsDelete) Values "
      "('U1', 'Old Hand', 'oldhand', '$argon2id$v=19$m=1,t=1,p=1$x$y', '', 1, 2, 0), "
      "('U2', 'Gone', 'gone', '', '', 1, 2, 1)"));
  Exec(QStringLiteral("Alter Table SysUser Enable Trigger sysuser_role"));
  Exec(QStringLiteral("Drop Role If Exists %1").arg(FRoles.UserRole(QStringLiteral("oldhand"))));
  {
    TPgEngine engine;
    engine.Connect(ServerConnectionAs(FServer));
    SetUpServerCamp(engine, FRoles, [] { FAIL() << "the camp is there"; });
    EXPECT_TRUE(UsersWithoutPassword(engine).contains(QStringLiteral("oldhand")));
    SetUserPassword(engine, FRoles, QStringLiteral("oldhand"), QStringLiteral("h4nd"));
    EXPECT_FALSE(UsersWithoutPassword(engine).contains(QStringLiteral("oldhand")));
    EXPECT_THROW(SetUserPassword(engine, FRoles, QStringLiteral("gone"), QStringLiteral("x")),
                 EDatabaseError);
  }
  EXPECT_TRUE(RoleExists(QStringLiteral("oldhand")));
  EXPECT_FALSE(RoleExists(QStringLiteral("gone")));
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From SysUser Where Password <> ''")), 0);
  TDesk desk(FServer);
  EXPECT_EQ(desk.Manager.Login(QStringLiteral("oldhand"), QStringLiteral("h4nd")),
            QStringLiteral("oldhand"));
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From pg_roles Where rolname In ('halvern_desk', "
                                 "'halvern_admin') And rolcanlogin")),
            0);
}

TEST_F(ServerAccounts, TheSetUpCommandTakesAPasswordFromAScriptsStandardInput) {
  QProcess tool;
  tool.start(QStringLiteral(SETUP_TOOL_PATH),
             {QStringLiteral("--user"), QStringLiteral("clerk"), ServerConnectionAs(FServer)});
  ASSERT_TRUE(tool.waitForStarted());
  tool.write("cl3rk's own\n");
  tool.closeWriteChannel();
  ASSERT_TRUE(tool.waitForFinished(60000));
  EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
  EXPECT_TRUE(tool.readAllStandardOutput().contains("Passwords set: clerk"));
  TDesk desk(FServer);
  EXPECT_EQ(desk.Manager.Login(QStringLiteral("clerk"), QStringLiteral("cl3rk's own")),
            QStringLiteral("clerk"));
  EXPECT_FALSE(desk.Manager.MayAdministerUsers());
}
