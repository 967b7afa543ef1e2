/*
 * Tries SQL statements under the front desk and administrator roles of a camp on the PostgreSQL
 * server and checks which ones the server itself lets through. It then runs a whole desk logged in
 * to the server as the front desk role, through login, password change and a refused user edit.
 * The fixture's own manager stays beside that desk, to read what the desk may not and to do what
 * it is refused.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "common/Identifiers.h"
#include "storage/ServerSetUp.h"

// What each role of a camp on a server may do: a clerk's desk cannot make itself administrator.
class ServerRoles : public TCampFixture {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp, so without a server no camp is started and the test bodies do
    // not run.
    if (!OnServer()) GTEST_SKIP() << "runs on the tests' PostgreSQL server (HALVERN_TEST_PG)";
    StartCamp();
    SaveGuest(QStringLiteral("Ann"));
  }
  // The outcome of ASQL run directly on the server as ARole, as a clerk with psql would.
  bool Runs(const QString& ARole, const QString& ASQL) {
    // Each call opens its own session, so one refused statement leaves no failed state behind for
    // the next.
    TPgEngine engine;
    // Connecting stays outside the try: a role that cannot connect must fail the test, not pass
    // for a refused statement.
    engine.Connect(ServerConnectionAs(FServer, ARole));
    try {
      engine.ExecuteNative(ASQL);
      return true;
    } catch (const EDatabaseError&) {
      return false;
    }
  }
  const TServerRoles FRoles;
};

TEST_F(ServerRoles, DesksWorkOnTheRowsAndOnlyTheAdministratorDeskOnUsers) {
  // Reading SysUser depends on the columns: ID, Name, Code and RoleID are open to both roles,
  // while Password is closed to both, and so is Select *, which includes it.
  const struct {
    const char* Statement;
    bool FrontDesk;
    bool AdminDesk;
  } cases[] = {
      {"Update Guest Set Phone = '1'", true, true},
      {"Select ID, Name, Code, RoleID From SysUser", true, true},
      {"Update SysUser Set RoleID = 1", false, true},
      {"Insert Into SysUser(ID, Name, Code) Values('x', 'x', 'x')", false, true},
      {"Select Password From SysUser", false, false},
      {"Select * From SysUser", false, false},
      {"Alter Table Guest Add Column Note2 Text", false, false},
      {"Create Table Mine(x Integer)", false, false},
      {"Drop Table Guest", false, false},
      {"Copy (Select 1) To Program 'true'", false, false},
      {"Create Or Replace Function halvern_may_administer_users() Returns integer Language sql As "
       "'Select 1'",
       false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Runs(FRoles.FrontDesk, QString::fromUtf8(c.Statement)), c.FrontDesk) << c.Statement;
    EXPECT_EQ(Runs(FRoles.AdminDesk, QString::fromUtf8(c.Statement)), c.AdminDesk) << c.Statement;
  }
}

TEST_F(ServerRoles, AFrontDeskLogsInAndChangesItsOwnPasswordOnTheServer) {
  // The Admin user starts with a legacy digest: the first login replaces it, through the server.
  Exec(QStringLiteral("Update SysUser Set Password = '%1'")
           .arg(PasswordDigest(QStringLiteral("old one"))));
  TMainDataModule module(std::make_unique<TPgEngine>(),
                         ServerConnectionAs(FServer, FRoles.FrontDesk));
  TFrameManager desk(module);
  FrameManager = &desk;
  desk.InitialInstance();
  // An empty result means the login was refused. The name is matched without regard to case and
  // comes back as it was typed.
  EXPECT_EQ(desk.Login(QStringLiteral("admin"), QStringLiteral("wrong")), QString());
  EXPECT_EQ(desk.Login(QStringLiteral("admin"), QStringLiteral("old one")),
            QStringLiteral("admin"));
  // Read through the fixture, since the front desk role is refused this column.
  EXPECT_TRUE(Scalar(QStringLiteral("Select Password From SysUser"))
                  .startsWith(QStringLiteral("$argon2id$")));
  EXPECT_FALSE(desk.MayAdministerUsers());
  EXPECT_THROW(desk.ChangePassword(QStringLiteral("wrong"), QStringLiteral("n3w")),
               EPasswordMismatch);
  desk.ChangePassword(QStringLiteral("old one"), QStringLiteral("n3w"));
  EXPECT_EQ(desk.Login(QStringLiteral("Admin"), QStringLiteral("old one")), QString());
  EXPECT_EQ(desk.Login(QStringLiteral("Admin"), QStringLiteral("n3w")), QStringLiteral("Admin"));
  // Knowing a user's settings is not enough to set the password: the old one must give the proof.
  const QString settings = PasswordSettings(Scalar(QStringLiteral("Select Password From SysUser")));
  EXPECT_FALSE(Runs(FRoles.FrontDesk, QStringLiteral("Update SysUser Set Password = 'x'")));
  // The function answers an unproven change with 0 instead of an error, so the result has to be
  // looked at.
  EXPECT_EQ(Scalar(QStringLiteral("Select halvern_change_password('%1', '%2', '%3')")
                       .arg(QLatin1String(SystemUserID), settings, PasswordHash({}))),
            QStringLiteral("0"));
  TSysUser clerk;
  clerk.Name = clerk.Code = QStringLiteral("clerk");
  EXPECT_THROW(desk.InsertOrUpdateSysUser(clerk), EDatabaseError);
  // desk is a local object, so the global pointer has to leave it before the test ends; from here
  // on the fixture's manager does the work.
  FrameManager = FManager.get();
  EXPECT_TRUE(FManager->MayAdministerUsers());
  FManager->InsertOrUpdateSysUser(clerk);
  // Two are the Admin user and the clerk saved just above, so the refused attempt left no row.
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From SysUser Where IsDelete = 0")), 2);
}
