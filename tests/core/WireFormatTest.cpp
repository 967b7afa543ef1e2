/*
 * Runs manager calls against a started camp, captures the SQL text each call sends through
 * Statements, and compares it with the text expected. List calls are checked by looking for one
 * whole statement among those sent, writes by their count and position, and the report by the
 * start, middle and end of its single long statement. Where a file database and a server get
 * different statements, OnServer picks the expectation.
 */
#include "TestSupport.h"

class WireFormat : public TCampFixture {
 protected:
  // GoogleTest runs this before each test, so the tests can use FManager without starting anything
  // themselves.
  void SetUp() override { StartCamp(); }
};

TEST_F(WireFormat, ListStatementsAreSentExactly) {
  const TDateTime march1 = DateToDateTime(QDate(2016, 3, 1));
  // A TDateTime counts days, so 0.99999 is 86399.136 seconds, which the statements write as
  // 23.59.59. The last day of the period is thus covered to its end.
  const TDateTime march31End = DateToDateTime(QDate(2016, 3, 31)) + 0.99999;
  // The lists only receive results. The cases share them, and their contents are not checked.
  TRoomList rooms;
  TGuestList guests;
  TReservationList reservations;
  TLookupList lookups;
  TBedList beds;
  TSysUserList users;
  const struct {
    // Held as a function and not called here, so that the loop below can run it inside Statements.
    // It captures the lists by reference, so they must outlive the table.
    std::function<void()> Operation;
    const char* Expected;
  } cases[] = {
      {[&] { FManager->RefreshRoomList(rooms, QStringLiteral(" 10 ")); },
       "Select * From Room Where IsDelete = 0 And (BlockNo Like '%10%' Or RoomNo Like '%10%' Or "
       "RoomType Like '%10%') Order By BlockNo, RoomNo "},
      {[&] { FManager->RefreshRoomList(rooms, QStringLiteral("   ")); },
       "Select * From Room Where IsDelete = 0 Order By BlockNo, RoomNo "},
      {[&] { FManager->RefreshGuestList(guests, QStringLiteral("ab")); },
       "Select * From Guest Where IsDelete = 0 And (Name Like '%ab%' Or Passport = 'ab' Or IDCard "
       "= 'ab' Or Company Like '%ab%' Or Nationality = 'ab') Order By Name "},
      {[&] { FManager->RefreshGuestList(guests, QStringLiteral("O'B_")); },
       "Select * From Guest Where IsDelete = 0 And (Name Like '%O''B_%' Or Passport = 'O''B_' Or "
       "IDCard = 'O''B_' Or Company Like '%O''B_%' Or Nationality = 'O''B_') Order By Name "},
      {[&] { FManager->RefreshReservationList(reservations, march1, march31End, {}); },
       "Select * From Reservation Where IsDelete = 0 And ID In (Select ReservationID From "
       "RoomOccupation Where IsDelete = 0 And OccupationDate Between #2016-03-01# And #2016-03-31 "
       "23.59.59# ) Order By InsertTime, Code "},
      {[&] {
         // Both ends are the same midnight, yet the statement runs to 23.59.59 of that day: the
         // end is widened to the whole day by the call, not by the caller. The typed % stays as it
         // is between the two added ones, giving '%50%%'.
         FManager->RefreshReservationList(reservations, march1, march1, QStringLiteral("50%"));
       },
       "Select * From Reservation Where IsDelete = 0 And ID In (Select ReservationID From "
       "RoomOccupation Where IsDelete = 0 And OccupationDate Between #2016-03-01# And #2016-03-01 "
       "23.59.59# And GuestName Like '%50%%' ) Order By InsertTime, Code "},
      {[&] { FManager->RefreshRoomSelectList(beds, march1, march1 + 4, {}, {}); },
       "Select * From Bed Where IsDelete = 0 And (ID Not In ( Select Distinct BedID From "
       "RoomOccupation Where IsDelete = 0 And OccupationDate >= #2016-03-01# And OccupationDate < "
       "#2016-03-05# ) ) Order By Name "},
      {[&] {
         // With a reservation given, its own nights do not make a bed count as taken, so a stay
         // being edited can still be offered its bed. The end is exclusive: 1 March + 4 gives < 5
         // March, so the nights looked at are 1 to 4 March.
         FManager->RefreshRoomSelectList(beds, march1, march1 + 4, {}, QStringLiteral("{R}"));
       },
       "Select * From Bed Where IsDelete = 0 And (ID Not In ( Select Distinct BedID From "
       "RoomOccupation Where IsDelete = 0 And OccupationDate >= #2016-03-01# And OccupationDate < "
       "#2016-03-05# And ReservationID <> '{R}' ) ) Order By Name "},
      {[&] { FManager->RefreshLookupListByTypeID(lookups, 3); },
       "Select * From Lookup Where IsDelete = 0 And LookupTypeID = 3 Order By LookupName "},
      {[&] { FManager->RefreshCheckInList(reservations, march1 + 0.5); },
       "Select * From Reservation Where IsDelete = 0 And CheckInDate = #2016-03-01# Order By "
       "InsertTime, Code "},
      {[&] { FManager->RefreshCheckOutList(reservations, march1); },
       "Select * From Reservation Where IsDelete = 0 And CheckOutDate = #2016-03-01# Order By "
       "InsertTime, Code "},
      {[&] { FManager->RefreshReservationListByGuestID(reservations, QStringLiteral("{G}")); },
       "Select * From Reservation Where IsDelete = 0 And GuestID = '{G}' Order By CheckInDate "
       "Desc "},
      {[&] { FManager->RefreshSysUserList(users, QStringLiteral("a_")); },
       "Select ID, Name, Code, Phone, Status, RoleID, IsDelete From SysUser Where IsDelete = 0 "
       "And Name Like 'a_%' "},
      {[&] { FManager->ExistRoom({}, QStringLiteral("A"), QStringLiteral("101")); },
       "Select ID From Room Where IsDelete = 0 And ID <> '' And BlockNo = 'A' And RoomNo = '101' "},
      {[&] { FManager->ExistLookup(QStringLiteral("{L}"), 2, QStringLiteral("Bunk")); },
       "Select ID From Lookup Where IsDelete = 0 And ID <> '{L}' And LookupTypeID = 2 And "
       "LookupName = 'Bunk' "},
      {[&] { FManager->ExistSysUser(QStringLiteral("{U}"), QStringLiteral("Ann")); },
       "Select ID From SysUser Where IsDelete = 0 And ID <> '{U}' And Name = 'Ann' "},
  };
  for (const auto& c : cases) {
    // contains compares whole statements, so Expected must match to the last character, trailing
    // space included. The order of the statements is not checked.
    const QStringList sent = Statements(c.Operation);
    // The free-bed list asks for the beds out of service first.
    EXPECT_TRUE(sent.contains(QString::fromUtf8(c.Expected))) << c.Expected << "\nsent:\n"
                                                              << sent.join(u'\n').toStdString();
  }
}

TEST_F(WireFormat, WritesAndPasswordStatements) {
  TGuest guest;
  // The apostrophe must be doubled inside a quoted SQL value, while the ë must pass unchanged.
  guest.Name = QStringLiteral("Zoë O'Hara");
  guest.Position = QStringLiteral("Cook");
  const QStringList insert = Statements([&] { FManager->InsertOrUpdateGuest(guest); });
  // On a file the manager then reads the new row and writes its entry of the history; on a
  // server the triggers do.
  ASSERT_EQ(insert.size(), OnServer() ? 3 : 5);
  // The expected texts take the ID after the call, so they hold whatever ID the row was given. The
  // first lookup asks for a deleted row with that ID, the second for a row whatever its mark; for
  // this new lodger an Insert follows.
  EXPECT_EQ(insert.at(0),
            QStringLiteral("Select ID From Guest Where ID = '%1' And IsDelete = 1 ").arg(guest.ID));
  EXPECT_EQ(insert.at(1), QStringLiteral("Select ID From Guest Where ID = '%1' ").arg(guest.ID));
  // Members not set above go out as Gender -1, Status 0 and empty texts. The time is written as
  // Now() for the database to fill in, which lets the whole statement be compared exactly.
  EXPECT_EQ(insert.at(2),
            QStringLiteral("Insert Into Guest(ID, Name, Gender, Phone, Email, IDCard, Passport, "
                           "NationalityID, Nationality, Company, GuestTypeID, GuestType, "
                           "PositionID, [Position], EmployeeNo, Status, UpdateTime, IsDelete) "
                           "Values('%1', 'Zoë O''Hara', -1, '', '', '', '', '', '', '', '', '', "
                           "'', 'Cook', '', 0, "
                           "Now(), 0) ")
                .arg(guest.ID));
  if (!OnServer()) {
    EXPECT_TRUE(insert.at(3).startsWith(QStringLiteral("Select ID, [Name], [Gender], ")))
        << insert.at(3).toStdString();
    // Stops before the values for the user, desk and address; the next check picks up at Kind.
    EXPECT_TRUE(insert.at(4).startsWith(
        QStringLiteral("Insert Into ChangeHistory(ChangeTime, UserID, UserName, RoleName, Desk, "
                       "Address, Kind, TableName, RecordID, Label, Fields, TxID) Values (Now(), ")))
        << insert.at(4).toStdString();
    // These are Kind, TableName, RecordID, Label and the start of Fields. Fields is a JSON list of
    // name, old value and new value; the old value is null because the row is new.
    EXPECT_TRUE(insert.at(4).contains(
        QStringLiteral("'made', 'Guest', '%1', 'lodger Zoë O''Hara', '[[\"Name\",null,\"Zoë "
                       "O''Hara\"]")
            .arg(guest.ID)))
        << insert.at(4).toStdString();
  }

  const QStringList change =
      Statements([&] { FManager->ChangePassword({}, QStringLiteral("n3w")); });
  // A file reads the user's settings, checks the old password, then stores the new one's hash; a
  // server checks the old password by logging in with it and takes a verifier made at the desk.
  // On a file, around them, the user's row read before and after and the entry, which says that
  // the password changed and never holds it.
  ASSERT_EQ(change.size(), OnServer() ? 1 : 6);
  if (OnServer()) {
    // Only the start is compared, since the salt and keys that follow in a SCRAM verifier are not
    // fixed.
    EXPECT_TRUE(change.last().startsWith(
        QStringLiteral("Alter Role Current_User Password 'SCRAM-SHA-256$4096:")))
        << change.last().toStdString();
  } else {
    // Statements 0 to 2 come before the update; 4 reads the row again and 5 is the history entry.
    // A statement added ahead of the update shifts this index.
    const QString& update = change.at(3);
    EXPECT_TRUE(update.startsWith(QStringLiteral("Update SysUser Set [Password] = '$argon2id$")));
    EXPECT_TRUE(
        update.endsWith(QStringLiteral("' Where ID = '{0CB966CE-97FC-4E06-8E42-BC7946880687}' ")));
    EXPECT_TRUE(change.last().contains(QStringLiteral("'password', 'SysUser', ")));
    // The field's name stands alone, without the old and new values that Name carries in the
    // lodger's entry above.
    EXPECT_TRUE(change.last().contains(QStringLiteral("'[[\"Password\"]]'")));
    EXPECT_FALSE(change.last().contains(QStringLiteral("$argon2id$")));
  }
  // The tests' server trusts its socket; its passwords are checked in the accounts' tests.
  if (OnServer()) return;
  // The login that follows also shows that this refused change stored nothing: n3w still works.
  EXPECT_THROW(FManager->ChangePassword(QStringLiteral("wrong"), QStringLiteral("x")),
               std::exception);
  EXPECT_EQ(FManager->Login(QStringLiteral("ADMIN"), QStringLiteral("n3w")),
            QStringLiteral("ADMIN"));
  // N3W differs from the stored n3w only in case and is refused, which Login reports with an empty
  // name.
  EXPECT_EQ(FManager->Login(QStringLiteral("Admin"), QStringLiteral("N3W")), QString());
}

TEST_F(WireFormat, ReportStatementForAMonth) {
  TReportList report;
  const QStringList sent = Statements([&] {
    // February 2016 has 29 days, so the statement needs one column for each day, S01 to S29.
    FManager->RefreshDailyAccommodationReport(report, DateToDateTime(QDate(2016, 2, 1)),
                                              DateToDateTime(QDate(2016, 2, 29)) + 0.99999, {});
  });
  // Stops the test here if nothing was sent, because first() needs a list that is not empty.
  ASSERT_EQ(sent.size(), 1);
  const QString& sql = sent.first();
  EXPECT_TRUE(sql.startsWith(QStringLiteral(
      "Select R.BlockNo, R.RoomNo, G.Name, G.Company, RG.S01 , RG.S02 , RG.S03 , ")));
  // RG.S29 runs straight into From, so the column list ends at the month's last day with no comma
  // left over. Each Switch gives 1 on its own date and 0 otherwise: a lodger in one room on 1 and
  // 2 February has 1 in S01 and S02 and 0 in the rest.
  EXPECT_TRUE(sql.contains(QStringLiteral(
      "RG.S29 From (Select RoomID, GuestID, Sum(Switch(OccupationDate = #2016-02-01#, 1, True, 0)) "
      "As S01 , Sum(")));
  // Grouping by room and lodger gives one row for each pair, so a lodger who changes rooms within
  // the month appears once under each room.
  EXPECT_TRUE(sql.endsWith(QStringLiteral(
      "Sum(Switch(OccupationDate = #2016-02-29#, 1, True, 0)) As S29 From RoomOccupation Where "
      "IsDelete = 0 And OccupationDate Between #2016-02-01# And #2016-02-29 23.59.59# And "
      "(ReservationStatus = 1 Or ReservationStatus = 2 Or ReservationStatus = 3) Group By RoomID, "
      "GuestID) As RG, Room As R, Guest As G Where RG.RoomID = R.ID And RG.GuestID = G.ID Order By "
      "R.BlockNo, R.RoomNo, G.Name ")));
}
