#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <thread>

#include "TestSupport.h"
#include "common/Logging.h"
#include "storage/DatabaseCheck.h"

// What only a camp on a PostgreSQL server does: desks, guards, the connection setting.
class ServerEngine : public TCampFixture {
 protected:
  void SetUp() override {
    if (!OnServer()) GTEST_SKIP() << "runs on the tests' PostgreSQL server (HALVERN_TEST_PG)";
    StartCamp();
    FRoom = SaveRoom(QStringLiteral("A"), QStringLiteral("101"), 2);
    FGuest = SaveGuest(QStringLiteral("Ann"));
  }
  void TearDown() override { RemoveInstallFile(); }
  static void WriteInstall(const QString& AContent) {
    WriteFile(InstallFileName(), AContent.toUtf8());
  }
  TRoom FRoom;
  TGuest FGuest;
};

TEST_F(ServerEngine, ALiveBedDayIsStoredOnceWhateverTheWriter) {
  const TReservation held = Reserve(FGuest, BedID(FRoom, 1), QDate(2025, 5, 1), QDate(2025, 5, 4));
  const QString row = QStringLiteral(
      "Insert Into RoomOccupation(ID, BedID, RoomID, ReservationID, ReservationStatus, GuestID, "
      "GuestName, OccupationDate, IsDelete) Values('%1', '%2', 'r', 'other', 1, 'g', 'n', "
      "'2025-05-02', %3)");
  // What a desk that checked before the other committed would write.
  EXPECT_THROW(Exec(row.arg(QStringLiteral("x1"), BedID(FRoom, 1)).arg(0)), EBedTaken);
  Exec(row.arg(QStringLiteral("x2"), BedID(FRoom, 1)).arg(1));
  Exec(row.arg(QStringLiteral("x3"), BedID(FRoom, 2)).arg(0));
  // Un-cancelling a stay whose bed another took: the usual message, the stay stays cancelled.
  FManager->UpdateReservationStatus(held.ID, rsCancel);
  Exec(row.arg(QStringLiteral("x4"), BedID(FRoom, 1)).arg(0));
  try {
    FManager->UpdateReservationStatus(held.ID, rsConfirmed);
    FAIL() << "no error";
  } catch (const EAppError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("The bed is already taken on %1 by another reservation.")
                               .arg(DisplayDate(DateToDateTime(QDate(2025, 5, 2)))));
  }
  EXPECT_EQ(Scalar(QStringLiteral("Select Status From Reservation Where ID = '%1'").arg(held.ID)),
            QString::number(rsCancel));
}

TEST_F(ServerEngine, AnotherDeskHearsOfEachReservationChange) {
  TMainDataModule otherModule(std::make_unique<TPgEngine>(), FServer);
  TFrameManager other(otherModule);
  other.InitialInstance();
  FrameManager = FManager.get();
  EXPECT_FALSE(other.ReservationsChangedElsewhere());
  const auto heard = [&other] {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 2000) {
      if (other.ReservationsChangedElsewhere()) return true;
      QThread::msleep(20);
    }
    return false;
  };
  const TReservation r = Reserve(FGuest, BedID(FRoom, 1), QDate(2025, 5, 1), QDate(2025, 5, 4));
  EXPECT_TRUE(heard());
  FManager->UpdateReservationStatus(r.ID, rsCheckIn);
  EXPECT_TRUE(heard());
  FManager->DeleteReservationByID(r.ID);
  EXPECT_TRUE(heard());
  // A desk never hears itself, and a room save is no reservation change.
  SaveRoom(QStringLiteral("B"), QStringLiteral("1"), 1);
  EXPECT_FALSE(heard());
  EXPECT_FALSE(FManager->ReservationsChangedElsewhere());
}

// Backup and restore copy camp files; a server camp is the server's tools' business.
TEST_F(ServerEngine, BackupAndRestoreSayWhatToUseInstead) {
  const QString file = DataFolder() + QStringLiteral("copy.bak");
  for (const auto& operation : std::initializer_list<std::function<void()>>{
           [&] { FManager->BackupDatabase(file); },
           [&] { FManager->RestoreDatabase(file, QDateTime::currentDateTime()); }}) {
    try {
      operation();
      ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& e) {
      EXPECT_TRUE(e.Message().contains(QStringLiteral("server's own tools"))) << e.what();
    }
  }
  EXPECT_FALSE(QFile::exists(file));
}

TEST_F(ServerEngine, ConnectionSettingChoosesTheServerAndNeverHoldsAPassword) {
  // A desk opens its session at the login, as the user: the setting's own user goes unused.
  const struct {
    QString Connection;
    bool Starts;
    const char* LogSays;
    const char* BoxSays;  // in plain words
  } cases[] = {
      {FServer, true, "", ""},
      {FServer + QStringLiteral(" user=nobody"), true, "", ""},
      {FServer + QStringLiteral(" password=secret"), false, "login dialog", "login dialog"},
      {QStringLiteral("postgresql://halvern:secret@localhost/camp"), false, "login dialog",
       "login dialog"},
      {QStringLiteral("host=/nonexistent/socket"), false, "Could not connect",
       "server is not running"},
      {FServer + QStringLiteral(" dbname=nocamp"), false, "Could not connect",
       "database given in the connection setting does not exist"},
      {QStringLiteral("host='unclosed"), false, "not valid", "not valid"},
  };
  for (const auto& c : cases) {
    WriteInstall(
        QStringLiteral("[Database]\nEngine=PostgreSQL\nConnection=%1\n").arg(c.Connection));
    QStringList log;
    const QString error = StartUp(log);
    EXPECT_EQ(error.isEmpty(), c.Starts)
        << c.Connection.toStdString() << ": " << error.toStdString();
    if (!c.Starts) {
      EXPECT_TRUE(error.contains(QLatin1String(c.BoxSays))) << error.toStdString();
    }
    EXPECT_TRUE(log.join(u'\n').contains(QString::fromUtf8(c.LogSays)))
        << log.join(u'\n').toStdString();
    EXPECT_FALSE(log.join(u'\n').contains(QStringLiteral("secret")));
  }
  WriteInstall(QStringLiteral("[Database]\nEngine=Oracle\n"));
  QStringList log;
  EXPECT_EQ(StartUp(log), QStringLiteral("database error"));
  EXPECT_TRUE(log.join(u'\n').contains(QStringLiteral("Oracle")));
}

TEST_F(ServerEngine, ADeskWorksOnlyOnACampTheSetUpMadeAndTheCheckGuardsIt) {
  StopManager();
  WriteInstall(QStringLiteral("[Database]\nEngine=PostgreSQL\nConnection=%1\n").arg(FServer));
  const struct {
    const char* Change;  // made past the desks' rights, on a camp just set up
    const char* BoxSays;
  } refusals[] = {
      {nullptr, "halvern-setup-postgres on it first"},  // an empty database
      {"Comment On Table sysuser Is 'halvern schema 1'", "older version"},
      {"Comment On Table sysuser Is 'halvern schema 99'", "newer version"},
  };
  for (const auto& r : refusals) {
    ResetServerDatabase(FServer, !r.Change);
    if (r.Change) static_cast<TPgEngine&>(*Connect()).ExecuteNative(QString::fromUtf8(r.Change));
    QStringList log;
    const QString error = StartUp(log);
    EXPECT_TRUE(error.contains(QLatin1String(r.BoxSays))) << error.toStdString();
    // The refused desk made nothing: the camp is the set-up's.
    if (!r.Change) {
      EXPECT_FALSE(HasCampSchema(*Connect()));
    }
  }
  ResetServerDatabase(FServer);
  QStringList log;
  EXPECT_EQ(StartUp(log), QString()) << log.join(u'\n').toStdString();
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From SysUser Where Name = 'admin'")), 1);
  // Nothing lands in the data folder: the file engine is not in use.
  EXPECT_FALSE(QFile::exists(GetDBFileName()));
  const auto engine = Connect();
  auto& server = static_cast<TPgEngine&>(*engine);
  EXPECT_EQ(server.UserVersion(), SchemaVersion);
  const struct {
    const char* Change;
    const char* Refusal;
  } cases[] = {
      {"Create View v As Select 1", "view"},
      {"Alter Table Guest Drop Column Company", "guest.company"},
      {"Comment On Table sysuser Is 'halvern schema 99'", "newer version"},
      {"Update SysUser Set IsDelete = 1", "no user"},
  };
  for (const auto& c : cases) {
    ResetServerDatabase(FServer);
    server.ExecuteNative(QString::fromUtf8(c.Change));
    try {
      CheckServerDatabase(server);
      ADD_FAILURE() << c.Change << " passed";
    } catch (const EDatabaseError& e) {
      EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.Refusal), Qt::CaseInsensitive))
          << c.Change << ": " << e.what();
    }
  }
}

// Two desks saving over one room take turns: a booking made while another desk's save over the
// room is under way waits for it, then checks what it saved.
TEST_F(ServerEngine, ABookingWaitsForAnotherDesksSaveOverItsRoomAndSeesIt) {
  const struct {
    const char* What;
    int BedNo;
    const char* OtherDesk;  // {room}, {bed1}, {bed2}
    const char* Refusal;
  } cases[] = {
      {"a night put out of service", 1,
       "Insert Into outofservice(id, roomid, bedid, fromdate, todate, reason, isdelete) "
       "Values('oos-1', '{room}', '{bed1}', '2025-06-02', '2025-06-02', 'Mould', 0)",
       "Mould"},
      {"the room cut to one bed", 2, "Update bed Set isdelete = 1 Where id = '{bed2}'",
       "no longer exists"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TPgEngine other;
    other.Connect(ServerConnectionAs(FServer));
    other.BeginTransaction();
    other.ExecuteNative(QStringLiteral("Update room Set id = id Where id = '%1'").arg(FRoom.ID));
    other.ExecuteNative(QString::fromUtf8(c.OtherDesk)
                            .replace(QStringLiteral("{room}"), FRoom.ID)
                            .replace(QStringLiteral("{bed1}"), BedID(FRoom, 1))
                            .replace(QStringLiteral("{bed2}"), BedID(FRoom, 2)));
    QString refusal;
    std::thread booking([&] {
      try {
        Reserve(FGuest, BedID(FRoom, c.BedNo), QDate(2025, 6, 1), QDate(2025, 6, 4));
      } catch (const EAppError& e) {
        refusal = e.Message();
      }
    });
    QThread::msleep(400);
    other.Commit();
    booking.join();
    EXPECT_TRUE(refusal.contains(QLatin1String(c.Refusal))) << refusal.toStdString();
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Reservation Where CheckInDate = "
                                   "'2025-06-01'")),
              0);
  }
}

// A session that withdraws a stay's nights from under it, by hand, is refused at its commit: the
// nights stay held and no second booking can take them.
TEST_F(ServerEngine, AStayKeepsEachOfItsNightsWhateverASessionDoesToItsRows) {
  const TReservation held = Reserve(FGuest, BedID(FRoom, 1), QDate(2025, 5, 1), QDate(2025, 5, 4));
  const char* const tampering[] = {
      "Delete From RoomOccupation Where ReservationID = '%1' And OccupationDate = '2025-05-02'",
      "Update RoomOccupation Set IsDelete = 1 Where ReservationID = '%1'",
      "Update RoomOccupation Set OccupationDate = '2025-05-09' Where ReservationID = '%1' And "
      "OccupationDate = '2025-05-03'",
      "Update Reservation Set CheckOutDate = '2025-05-06' Where ID = '%1'",
  };
  for (const char* statement : tampering) {
    SCOPED_TRACE(statement);
    try {
      Exec(QString::fromLatin1(statement).arg(held.ID));
      ADD_FAILURE() << "the server took it";
    } catch (const EDatabaseError& e) {
      EXPECT_TRUE(e.Message().contains(QStringLiteral("does not hold each of its nights")))
          << e.Message().toStdString();
    }
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From RoomOccupation Where ReservationID = "
                                   "'%1' And IsDelete = 0 And BedID = '%2'")
                        .arg(held.ID, BedID(FRoom, 1))),
              3);
  }
  // The program's own saves pass: a cancel withdraws the nights with the stay.
  FManager->UpdateReservationStatus(held.ID, rsCancel);
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From RoomOccupation Where IsDelete = 0")), 0);
}
