#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <functional>
#include <iostream>

#include "ConnectionCutter.h"
#include "TestSupport.h"

// A server desk whose connection breaks: it notices, says so, reconnects, and never loses or
// doubles a save.
namespace {

// Polls ACondition every 20 ms for up to AMs; true once it holds.
bool Within(int AMs, const std::function<bool()>& ACondition) {
  QElapsedTimer clock;
  clock.start();
  do {
    if (ACondition()) return true;
    QThread::msleep(20);
  } while (clock.elapsed() < AMs);
  return ACondition();
}

}  // namespace

class ServerReconnect : public TCampFixture {
 protected:
  void SetUp() override {
    if (!OnServer()) GTEST_SKIP() << "runs on the tests' PostgreSQL server (HALVERN_TEST_PG)";
    StartCamp();
    FRoom = SaveRoom(QStringLiteral("A"), QStringLiteral("101"), 2);
    FGuest = SaveGuest(QStringLiteral("Ann"));
  }
  // A desk on the camp through ACutter, logged in.
  std::unique_ptr<TFrameManager> Desk(TConnectionCutter& ACutter) {
    FDeskModule =
        std::make_unique<TMainDataModule>(std::make_unique<TPgEngine>(), ACutter.Connection());
    auto desk = std::make_unique<TFrameManager>(*FDeskModule);
    desk->InitialInstance();
    EXPECT_EQ(desk->Login(QStringLiteral("Admin"), {}), QStringLiteral("Admin"));
    return desk;
  }
  TReservation NewStay(const QString& ABedID) {
    TReservation r;
    r.GuestID = FGuest.ID;
    r.GuestName = FGuest.Name;
    r.BedID = ABedID;
    r.RoomID = FRoom.ID;
    r.Bed = QStringLiteral("A-101-1");
    r.CheckInDate = DateToDateTime(QDate(2027, 3, 1));
    r.CheckOutDate = DateToDateTime(QDate(2027, 3, 4));
    r.Status = rsConfirmed;
    return r;
  }
  int StaysOfAnn() {
    return Count(QStringLiteral("Select Count(*) From Reservation Where IsDelete = 0 And GuestID "
                                "= '%1'")
                     .arg(FGuest.ID));
  }
  TRoom FRoom;
  TGuest FGuest;
  std::unique_ptr<TMainDataModule> FDeskModule;
};

// An idle desk whose session the server ended notices within 2 s, refuses work with the reason
// meanwhile, reconnects, and hears the other desks again.
TEST_F(ServerReconnect, AnIdleDeskNoticesAKilledSessionAndComesBack) {
  TDataSet pid;
  FDataModule->OpenQuery(pid, QStringLiteral("Select pg_backend_pid()"));
  Exec(QStringLiteral("Select pg_terminate_backend(%1)").arg(pid.Fields(0).AsString()));
  EXPECT_TRUE(Within(2000, [this] {
    FManager->ReservationsChangedElsewhere();
    return FManager->ConnectionLost();
  }));
  TBedList free;
  try {
    FManager->RefreshRoomSelectList(free, DateToDateTime(QDate(2027, 3, 1)),
                                    DateToDateTime(QDate(2027, 3, 2)), {}, {});
    ADD_FAILURE() << "an offline desk listed free beds";
  } catch (const EConnectionLost& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("reconnecting"))) << e.Message().toStdString();
  }
  QElapsedTimer back;
  back.start();
  EXPECT_TRUE(Within(5000, [this] { return FManager->PollReconnect(); }));
  std::cout << "reconnected in " << back.elapsed() << " ms\n";
  // Listening again: another desk's booking is heard.
  TConnectionCutter direct(FServer);
  std::unique_ptr<TFrameManager> other = Desk(direct);
  TReservation r = NewStay(BedID(FRoom, 1));
  other->InsertOrUpdateReservation(r);
  FrameManager = FManager.get();
  EXPECT_TRUE(Within(2000, [this] { return FManager->ReservationsChangedElsewhere(); }));
  FManager->RefreshRoomSelectList(free, DateToDateTime(QDate(2027, 3, 1)),
                                  DateToDateTime(QDate(2027, 3, 2)), {}, {});
  EXPECT_EQ(free.Count(), 1);
}

// A save cut before its Commit is not stored and says so; a save whose Commit reached the
// server but whose answer never came is stored, once, and the desk goes on connected.
TEST_F(ServerReconnect, ASaveCutOnTheWayIsStoredExactlyWhenTheServerCommittedIt) {
  TConnectionCutter cutter(FServer);
  std::unique_ptr<TFrameManager> desk = Desk(cutter);
  TReservation r = NewStay(BedID(FRoom, 1));
  cutter.CutAfter("Insert Into RoomOccupation");
  try {
    desk->InsertOrUpdateReservation(r);
    ADD_FAILURE() << "a save cut in the middle reported success";
  } catch (const EConnectionLost& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("Nothing was saved")))
        << e.Message().toStdString();
  }
  EXPECT_EQ(StaysOfAnn(), 0);
  EXPECT_TRUE(r.ID.isEmpty());
  EXPECT_TRUE(Within(5000, [&desk] { return desk->PollReconnect(); }));

  cutter.CutAfter("Commit");
  desk->InsertOrUpdateReservation(r);
  EXPECT_FALSE(desk->ConnectionLost());
  EXPECT_EQ(StaysOfAnn(), 1);
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From RoomOccupation Where IsDelete = 0 And "
                                 "ReservationID = '%1'")
                      .arg(r.ID)),
            3);
  // The desk works on: the record is the stored one.
  r.CheckOutDate = DateToDateTime(QDate(2027, 3, 6));
  desk->InsertOrUpdateReservation(r);
  EXPECT_EQ(StaysOfAnn(), 1);
}
