// Ordinary work that once lost or misstated data: copies of a lodger, saves of records deleted at
// another desk, early check-in and check-out, stays on removed beds, rooms in use, the report's
// order and who changed a stay. Runs on a camp file and on the tests' PostgreSQL server.
#include <gtest/gtest.h>

#include <functional>

#include "TestSupport.h"
#include "common/AppError.h"
#include "common/Identifiers.h"
#include "operations/FrameManagerClasses.h"

namespace {

// Each test starts with a three-bed room and one lodger, makes its changes through the manager,
// and reads the result back with SQL where the stored value matters.
class TrustedRecords : public TCampFixture {
 protected:
  void SetUp() override {
    StartCamp();
    FRoom = SaveRoom(QStringLiteral("A"), QStringLiteral("101"), 3);
    FGuest = SaveGuest(QStringLiteral("Ann Berg"));
  }
  // Looks only among FGuest's stays. An ID that is not there gives an empty record, not an error.
  TReservation Load(const QString& AID) {
    TReservation r;
    TReservationList list;
    FManager->RefreshReservationListByGuestID(list, FGuest.ID);
    for (const auto& item : list)
      if (item->ID == AID) r = *item;
    return r;
  }
  // The stay's live occupation days, "mm-dd" in order.
  QStringList LiveDays(const QString& AID) {
    QStringList days;
    TDataSet rows = Query(QStringLiteral("Select OccupationDate From RoomOccupation Where "
                                         "ReservationID = '%1' And IsDelete = 0 Order By "
                                         "OccupationDate")
                              .arg(AID));
    // The first ten characters are the date without any time part, the same form that Day gives,
    // so the lists compare as text.
    for (rows.First(); !rows.Eof(); rows.Next()) days += rows.Fields(0).AsString().left(10);
    return days;
  }
  static QString Day(const QDate& ADate) { return ADate.toString(u"yyyy-MM-dd"); }
  // The departure day is left out, as no night is spent on it: from the 3rd to the 5th gives the
  // 3rd and the 4th.
  QStringList Days(const QDate& AFrom, const QDate& ATo) {
    QStringList days;
    for (QDate d = AFrom; d < ATo; d = d.addDays(1)) days += Day(d);
    return days;
  }

  // Taken once for each test, so its expected dates all count from the same day.
  const QDate FToday = QDate::currentDate();
  TRoom FRoom;
  TGuest FGuest;
};

// The lodger's details are kept on the guest's own record, and each stay carries a copy. Saving
// the first stay must update the guest, and a stay read afterwards must show the new details.
TEST_F(TrustedRecords, ALodgersDetailsSavedThroughOneStayReachHisOtherStays) {
  TReservation first = Reserve(FGuest, BedID(FRoom, 1), FToday, FToday.addDays(2));
  TReservation second = Reserve(FGuest, BedID(FRoom, 2), FToday.addDays(5), FToday.addDays(7));
  first.GuestPhone = QStringLiteral("+47 555 01");
  first.GuestPassport = QStringLiteral("NO123");
  FManager->InsertOrUpdateReservation(first);
  // The second stay, postponed from a copy read before, must not write the old details back.
  second = Load(second.ID);
  EXPECT_EQ(second.GuestPhone, QStringLiteral("+47 555 01"));
  // Dates are counted in days, so adding 1 postpones the stay by a day. Only the dates change, and
  // the details travel along with the save.
  second.CheckInDate += 1;
  second.CheckOutDate += 1;
  FManager->InsertOrUpdateReservation(second);
  EXPECT_EQ(Scalar(QStringLiteral("Select Phone From Guest Where ID = '%1'").arg(FGuest.ID)),
            QStringLiteral("+47 555 01"));
  EXPECT_EQ(Scalar(QStringLiteral("Select Passport From Guest Where ID = '%1'").arg(FGuest.ID)),
            QStringLiteral("NO123"));
}

// Each case holds a copy taken while the record was live, deletes the record, then saves the copy.
// The save must be refused and the record must stay deleted.
TEST_F(TrustedRecords, ASaveNeverBringsBackWhatAnotherDeskDeleted) {
  const TReservation stay = Reserve(FGuest, BedID(FRoom, 1), FToday, FToday.addDays(2));
  TSysUser user;
  user.Name = QStringLiteral("Clerk");
  user.Code = QStringLiteral("clerk");
  user.RoleID = 2;
  FManager->InsertOrUpdateSysUser(user);
  TRoom spare = SaveRoom(QStringLiteral("B"), QStringLiteral("9"), 1);
  TGuest other = SaveGuest(QStringLiteral("Bo Lind"));
  const struct {
    // Also goes into the SQL below as the table name, so it must be the real name and not just a
    // label.
    const char* Table;
    std::function<void()> Delete;
    std::function<void()> SaveStaleCopy;
    QString ID;
  } cases[] = {
      {"Reservation", [&] { FManager->DeleteReservationByID(stay.ID); },
       [&] {
         TReservation copy = stay;
         FManager->InsertOrUpdateReservation(copy);
       },
       stay.ID},
      {"Guest", [&] { FManager->DeleteGuestByID(other.ID); },
       [&] {
         TGuest copy = other;
         FManager->InsertOrUpdateGuest(copy);
       },
       other.ID},
      {"Room", [&] { FManager->DeleteRoomByID(spare.ID); },
       [&] {
         TRoom copy = spare;
         FManager->InsertOrUpdateRoom(copy);
       },
       spare.ID},
      {"SysUser", [&] { FManager->DeleteSysUserByID(user.ID); },
       [&] {
         TSysUser copy = user;
         FManager->InsertOrUpdateSysUser(copy);
       },
       user.ID},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Table);
    c.Delete();
    try {
      c.SaveStaleCopy();
      ADD_FAILURE() << "the save was not refused";
    } catch (const EAppError& e) {
      EXPECT_TRUE(e.Message().contains(QStringLiteral("was deleted at another desk")))
          << e.Message().toStdString();
    }
    // The message alone does not prove that nothing was written, so the deletion mark is read from
    // the table too.
    EXPECT_EQ(Scalar(QStringLiteral("Select IsDelete From %1 Where ID = '%2'")
                         .arg(QLatin1String(c.Table), c.ID)),
              QStringLiteral("1"));
  }
  EXPECT_TRUE(LiveDays(stay.ID).isEmpty());
}

// Of thirteen booked nights, three are slept. Checking out today moves the departure to today and
// drops the nights from tonight on.
TEST_F(TrustedRecords, AnEarlyCheckOutEndsTheStayThatDay) {
  const TReservation stay =
      Reserve(FGuest, BedID(FRoom, 1), FToday.addDays(-3), FToday.addDays(10));
  ASSERT_TRUE(FManager->CheckInReservationByID(stay.ID));
  FManager->CheckOutReservationByID(stay.ID);
  EXPECT_EQ(
      Scalar(QStringLiteral("Select CheckOutDate From Reservation Where ID = '%1'").arg(stay.ID))
          .left(10),
      Day(FToday));
  EXPECT_EQ(LiveDays(stay.ID), Days(FToday.addDays(-3), FToday));
  // The bed is offered again from today, and the stay, checked out, changes no more.
  TBedList free;
  FManager->RefreshRoomSelectList(free, DateToDateTime(FToday), DateToDateTime(FToday.addDays(2)),
                                  {}, {});
  // All three beds are counted, so bed 1 must be free although the stay was booked on it for ten
  // more days.
  EXPECT_EQ(free.Count(), 3);
  EXPECT_THROW(FManager->UpdateReservationStatus(stay.ID, rsConfirmed), EAppError);
  EXPECT_EQ(LiveDays(stay.ID), Days(FToday.addDays(-3), FToday));

  // On or after the departure day nothing else changes.
  const TReservation due = Reserve(FGuest, BedID(FRoom, 2), FToday.addDays(-2), FToday);
  ASSERT_TRUE(FManager->CheckInReservationByID(due.ID));
  FManager->CheckOutReservationByID(due.ID);
  EXPECT_EQ(LiveDays(due.ID), Days(FToday.addDays(-2), FToday));
}

// Checking in before the arrival day moves the arrival to today, so the nights from today up to
// the booked arrival must be free as well. Here that is seven extra nights, and Bo holds the first
// three.
TEST_F(TrustedRecords, AnEarlyCheckInTakesTheBedOnlyWhenItIsFree) {
  const TGuest holder = SaveGuest(QStringLiteral("Bo Lind"));
  const TReservation early = Reserve(FGuest, BedID(FRoom, 1), FToday.addDays(7), FToday.addDays(9));
  const TReservation other = Reserve(holder, BedID(FRoom, 1), FToday, FToday.addDays(3));
  try {
    FManager->UpdateReservationStatus(early.ID, rsCheckIn);
    ADD_FAILURE() << "the check-in was not refused";
  } catch (const EAppError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("Bo Lind"))) << e.Message().toStdString();
  }
  // The same refusal comes in two forms: UpdateReservationStatus throws with the reason,
  // CheckInReservationByID returns false. Neither may leave some of the extra nights behind.
  EXPECT_FALSE(FManager->CheckInReservationByID(early.ID));
  EXPECT_EQ(LiveDays(early.ID), Days(FToday.addDays(7), FToday.addDays(9)));

  // With Bo cancelled, the closure is the only thing left in the way, so the next refusal must
  // name it.
  FManager->UpdateReservationStatus(other.ID, rsCancel);
  // Nor onto a night out of service.
  TOutOfService repair;
  repair.RoomID = FRoom.ID;
  repair.BedID = BedID(FRoom, 1);
  // Both ends are the same day, which still closes that one night. It falls in the gap before the
  // booked arrival, not in the nights already held.
  repair.FromDate = repair.ToDate = DateToDateTime(FToday.addDays(2));
  repair.Reason = QStringLiteral("Leaking roof");
  FManager->InsertOrUpdateOutOfService(repair);
  try {
    FManager->UpdateReservationStatus(early.ID, rsCheckIn);
    ADD_FAILURE() << "the check-in onto a night out of service was not refused";
  } catch (const EAppError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("Leaking roof"))) << e.Message().toStdString();
  }
  FManager->DeleteOutOfServiceByID(repair.ID);
  ASSERT_TRUE(FManager->CheckInReservationByID(early.ID));
  // Nine nights now: the seven added in front and the two booked.
  EXPECT_EQ(LiveDays(early.ID), Days(FToday, FToday.addDays(9)));
  EXPECT_EQ(
      Scalar(QStringLiteral("Select CheckInDate From Reservation Where ID = '%1'").arg(early.ID))
          .left(10),
      Day(FToday));
}

TEST_F(TrustedRecords, AStayNeverComesBackOntoARemovedBed) {
  const TReservation cancelled =
      Reserve(FGuest, BedID(FRoom, 3), FToday.addDays(1), FToday.addDays(3), rsCancel);
  // Cutting the room from three beds to two removes bed 3. The save goes through because the only
  // stay on that bed is cancelled.
  FRoom.BedNum = 2;
  FManager->InsertOrUpdateRoom(FRoom);
  EXPECT_THROW(FManager->UpdateReservationStatus(cancelled.ID, rsConfirmed), EAppError);
  EXPECT_FALSE(FManager->CheckInReservationByID(cancelled.ID));
  // The third way back, after the status change and the check-in: saving the whole record with a
  // live status.
  TReservation copy = cancelled;
  copy.Status = rsConfirmed;
  EXPECT_THROW(FManager->InsertOrUpdateReservation(copy), EAppError);
  EXPECT_TRUE(LiveDays(cancelled.ID).isEmpty());
}

// The stay's nights are all in the past, so a test that looked only for nights from today on would
// find the room empty. The checked-in status must keep it in use.
TEST_F(TrustedRecords, ACheckedInLodgerKeepsHisRoomInUseWhateverTheDates) {
  for (const int departure : {0, -2}) {  // due out today, or overdue
    SCOPED_TRACE(departure);
    // Gives the rooms different numbers, 10 for the departure today and 12 for the overdue one.
    TRoom room = SaveRoom(QStringLiteral("C"), QString::number(10 - departure), 2);
    const TReservation stay =
        Reserve(SaveGuest(QStringLiteral("Due %1").arg(departure)), BedID(room, 2),
                FToday.addDays(-5), FToday.addDays(departure));
    ASSERT_TRUE(FManager->CheckInReservationByID(stay.ID));
    EXPECT_TRUE(FManager->ExistUsingBed(room.ID));
    // The lodger is on bed 2, so going down to one bed would remove the bed he is using.
    room.BedNum = 1;
    EXPECT_THROW(FManager->InsertOrUpdateRoom(room), EAppError);
    EXPECT_THROW(FManager->DeleteRoomByID(room.ID), EAppError);
  }
}

// Both rooms are number 101, and the names and dates are chosen so that sorting by room number, by
// name or by date would put the lodger of block S between the two of block N.
TEST_F(TrustedRecords, TheReportKeepsARoomsLodgersTogetherAcrossBlocks) {
  const TRoom north = SaveRoom(QStringLiteral("N"), QStringLiteral("101"), 1);
  const TRoom south = SaveRoom(QStringLiteral("S"), QStringLiteral("101"), 1);
  const QDate first(FToday.year(), FToday.month(), 1);
  Reserve(SaveGuest(QStringLiteral("Aa North")), BedID(north, 1), first, first.addDays(1));
  Reserve(SaveGuest(QStringLiteral("Ab South")), BedID(south, 1), first, first.addDays(1));
  Reserve(SaveGuest(QStringLiteral("Ac North")), BedID(north, 1), first.addDays(1),
          first.addDays(2));
  TReportList report;
  // Every month has at least 28 days, so the period stays within the current one. The added 0.99
  // carries its end to late on the last day.
  FManager->RefreshDailyAccommodationReport(report, DateToDateTime(first),
                                            DateToDateTime(first.addDays(27)) + 0.99, {});
  QStringList rooms;
  for (const auto& line : report) rooms += line->Fields.value(0) + u' ' + line->Fields.value(1);
  EXPECT_EQ(rooms, (QStringList{"N-101 Aa North", "N-101 Ac North", "S-101 Ab South"}));
}

TEST_F(TrustedRecords, EveryStatusChangeRecordsWhoMadeIt) {
  const TReservation stay = Reserve(FGuest, BedID(FRoom, 1), FToday, FToday.addDays(2));
  // Clears what the booking itself recorded, so that the values found afterwards must come from
  // the check-in.
  Exec(QStringLiteral("Update Reservation Set Updator = Null, UpdateTime = Null Where ID = '%1'")
           .arg(stay.ID));
  ASSERT_TRUE(FManager->CheckInReservationByID(stay.ID));
  EXPECT_EQ(Scalar(QStringLiteral("Select Updator From Reservation Where ID = '%1'").arg(stay.ID)),
            FManager->GetSysUser().Name);
  EXPECT_FALSE(
      Scalar(QStringLiteral("Select UpdateTime From Reservation Where ID = '%1'").arg(stay.ID))
          .isEmpty());
}

// The codes differ only in case, "temp" and "TEMP", and still count as the same one. The refusal
// names the user who holds it.
TEST_F(TrustedRecords, ALoginCodeBelongsToOneLiveUser) {
  TSysUser first;
  first.Name = QStringLiteral("Temp One");
  first.Code = QStringLiteral("temp");
  FManager->InsertOrUpdateSysUser(first);
  TSysUser second;
  second.Name = QStringLiteral("Temp Two");
  second.Code = QStringLiteral("TEMP");
  try {
    FManager->InsertOrUpdateSysUser(second);
    ADD_FAILURE() << "the second user was saved";
  } catch (const EAppError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("Temp One"))) << e.Message().toStdString();
  }
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From SysUser Where Name = 'Temp Two'")), 0);
  // Once the first is deleted, the code is free again.
  FManager->DeleteSysUserByID(first.ID);
  TSysUser third = second;
  // Without an ID the copy is saved as a new user, whatever the refused save left in it.
  third.ID.clear();
  EXPECT_NO_THROW(FManager->InsertOrUpdateSysUser(third));
}

}  // namespace

namespace {

TEST_F(TrustedRecords, PasswordsOutsideLatinAreToldApartAndOldDigestsMoveOnLogin) {
  if (OnServer()) GTEST_SKIP() << "a server checks its users' passwords itself (ServerAccounts)";
  EXPECT_TRUE(FManager->DefaultLoginOpen());
  FManager->ChangePassword({}, QStringLiteral("пароль"));
  EXPECT_FALSE(FManager->DefaultLoginOpen());
  // The first is what six Cyrillic letters become when forced into Latin-1, and the second is
  // another word of six letters. Both would pass if the password lost its letters before hashing.
  // The others differ in case and in length.
  for (const char* wrong : {"??????", "абвгде", "ПАРОЛЬ", "парол"})
    EXPECT_EQ(FManager->Login(QStringLiteral("Admin"), QString::fromUtf8(wrong)), QString())
        << wrong;
  EXPECT_EQ(FManager->Login(QStringLiteral("Admin"), QStringLiteral("пароль")),
            QStringLiteral("Admin"));

  // A digest stored by an earlier version still logs in, once, and is then replaced.
  Exec(QStringLiteral("Update SysUser Set [Password] = '%1' Where Code = 'Admin'")
           .arg(PasswordDigest(QStringLiteral("old one"))));
  EXPECT_EQ(FManager->Login(QStringLiteral("Admin"), QStringLiteral("old one")),
            QStringLiteral("Admin"));
  const QString stored =
      Scalar(QStringLiteral("Select [Password] From SysUser Where Code = 'Admin'"));
  EXPECT_FALSE(IsLegacyPasswordDigest(stored));
  EXPECT_EQ(FManager->Login(QStringLiteral("Admin"), QStringLiteral("old one")),
            QStringLiteral("Admin"));
  // The second login must leave the stored value as it is: only an older digest is replaced.
  EXPECT_EQ(Scalar(QStringLiteral("Select [Password] From SysUser Where Code = 'Admin'")), stored);

  // A stored form the program cannot read keeps its own user out, and nobody else.
  TSysUser clerk;
  clerk.Name = clerk.Code = QStringLiteral("clerk");
  clerk.Password = PasswordHash(QStringLiteral("c1"));
  FManager->InsertOrUpdateSysUser(clerk);
  // Starts like a real hash but cannot be parsed. It must not count as an empty password, so the
  // default login stays closed and an empty password is refused.
  Exec(
      QStringLiteral("Update SysUser Set [Password] = '$argon2id$v=19$broken' Where Code = "
                     "'Admin'"));
  EXPECT_FALSE(FManager->DefaultLoginOpen());
  EXPECT_EQ(FManager->Login(QStringLiteral("Admin"), {}), QString());
  // One unreadable record must not stop the login of the others.
  EXPECT_EQ(FManager->Login(QStringLiteral("clerk"), QStringLiteral("c1")),
            QStringLiteral("clerk"));
}

}  // namespace
