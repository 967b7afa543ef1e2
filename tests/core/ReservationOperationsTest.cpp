/*
 * Drives stays through FManager against a fresh camp per test and checks the outcome twice:
 * through the manager's own lists and loads, and by plain SQL on the tables. Reserve makes the
 * stays, after which a test edits, cancels, moves, merges or deletes them. A stay lives in two
 * places, its Reservation row and one RoomOccupation row for each night, and most checks ask
 * whether the two still agree. Refusals arrive as EAppError, and a refused call must leave the
 * rows and the number counter as they were.
 */
#include "TestSupport.h"

// Gives each test one room with two beds and one lodger. FBed is bed 1; tests that need a free bed
// beside it take BedID(FRoom, 2).
class ReservationOperations : public TCampFixture {
 protected:
  // The order matters: the camp has to be running before anything is saved, and the room must be
  // saved before its bed can be looked up by number.
  void SetUp() override {
    StartCamp();
    FRoom = SaveRoom(QStringLiteral("A"), QStringLiteral("101"), 2);
    FBed = BedID(FRoom, 1);
    FGuest = SaveGuest(QStringLiteral("Ann Lee"));
  }
  // Returns the nights a stay still occupies as "MM-dd/status" in date order. Withdrawn rows are
  // skipped, so an empty list means that the stay blocks no bed. The status is the one on the
  // occupation row, not on the reservation, which is how the tests notice the two drifting apart.
  QStringList LiveDays(const QString& AReservationID) {
    TDataSet result =
        Query(QStringLiteral("Select OccupationDate, ReservationStatus From RoomOccupation Where "
                             "IsDelete = 0 And ReservationID = %1 Order By OccupationDate ")
                  .arg(QuotedStr(AReservationID)));
    QStringList days;
    // Dropping the first five characters takes the year off: 2016-03-01 with status 1 becomes
    // "03-01/1".
    for (; !result.Eof(); result.Next())
      days += result.Fields(0).AsString().mid(5) + u'/' + result.Fields(1).AsString();
    return days;
  }
  TRoom FRoom;
  QString FBed;
  TGuest FGuest;
};

TEST_F(ReservationOperations, NumbersAndOccupiedDays) {
  // Without a status argument Reserve books a confirmed stay, hence the /1 in the days below.
  const TReservation first = Reserve(FGuest, FBed, QDate(2016, 3, 1), QDate(2016, 3, 4));
  // The number carries the day of booking, not of arrival: a first stay booked on 5 July gets
  // 130705001, although the guest comes in March.
  const QString datePart = QStringLiteral("13") + QDate::currentDate().toString(u"MMdd");
  EXPECT_EQ(first.Code, datePart + QStringLiteral("001"));
  // The counter holds the next number to give out, so it reads 2 once 001 is used.
  EXPECT_EQ(Scalar(QStringLiteral("Select [Count] From NameCount Where Name = 'Reservation' ")),
            QStringLiteral("2"));
  // Arrival on the 1st and departure on the 4th make three nights; the 4th gets no row.
  EXPECT_EQ(LiveDays(first.ID), (QStringList{"03-01/1", "03-02/1", "03-03/1"}));
  EXPECT_EQ(first.InsertorID, QString::fromLatin1(SystemUserID));

  // The departure day is free for the next lodger on the same bed.
  const TReservation next = Reserve(FGuest, FBed, QDate(2016, 3, 4), QDate(2016, 3, 6), 0);
  EXPECT_EQ(next.Code, datePart + QStringLiteral("002"));
  EXPECT_EQ(LiveDays(next.ID), (QStringList{"03-04/0", "03-05/0"}));

  // Same day, or departure before arrival, or no departure: no stay at all.
  const QString counted = Scalar(QStringLiteral("Select [Count] From NameCount "));
  // Bed 2 has no stays yet, so the dates alone can cause the refusal. QDate() is a null date and
  // stands for the missing departure.
  for (const QDate& departure : {QDate(2016, 4, 1), QDate(2016, 3, 20), QDate()}) {
    EXPECT_THROW(Reserve(FGuest, BedID(FRoom, 2), QDate(2016, 4, 1), departure), EAppError)
        << departure.toString().toStdString();
  }
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Reservation")), 2);
  // A refused stay uses up no number, otherwise the day's codes would show gaps.
  EXPECT_EQ(Scalar(QStringLiteral("Select [Count] From NameCount ")), counted);
  // Three digits are a minimum width, not a limit: a counter of 1234 is written out in full.
  Exec(QStringLiteral("Update NameCount Set [Count] = 1234 "));
  EXPECT_EQ(Reserve(FGuest, BedID(FRoom, 2), QDate(2016, 5, 1), QDate(2016, 5, 2)).Code,
            datePart + QStringLiteral("1234"));

  // Editing keeps the number and rebuilds the rows.
  TReservation edited = first;
  edited.CheckOutDate = DateToDateTime(QDate(2016, 3, 3));
  // The save fills in the object it is given, which is why the updator can be read from it
  // afterwards. Leaving on the 3rd instead of the 4th drops the row of 3 March.
  FManager->InsertOrUpdateReservation(edited);
  EXPECT_EQ(edited.Code, first.Code);
  EXPECT_EQ(edited.UpdatorID, QString::fromLatin1(SystemUserID));
  EXPECT_EQ(LiveDays(first.ID), (QStringList{"03-01/1", "03-02/1"}));
}

TEST_F(ReservationOperations, DoubleBookingIsRefusedWithNothingWritten) {
  const TReservation held = Reserve(FGuest, FBed, QDate(2016, 3, 1), QDate(2016, 3, 4));
  const QString before = Scalar(QStringLiteral("Select [Count] From NameCount "));
  // Nights 3 and 4 March against the held 1 to 3 March: one shared night is enough for a refusal.
  TReservation clash;
  clash.GuestID = FGuest.ID;
  clash.BedID = FBed;
  clash.CheckInDate = DateToDateTime(QDate(2016, 3, 3));
  clash.CheckOutDate = DateToDateTime(QDate(2016, 3, 5));
  try {
    FManager->InsertOrUpdateReservation(clash);
    // FAIL leaves the test at once, since the checks below make no sense after a successful save.
    FAIL() << "saved on a taken bed";
  } catch (const EAppError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("already taken"))) << e.what();
  }
  // The caller's object must come back without ID and number, so that it still counts as a new
  // stay if the user picks another bed and saves again.
  EXPECT_TRUE(clash.ID.isEmpty());
  EXPECT_TRUE(clash.Code.isEmpty());
  EXPECT_EQ(Scalar(QStringLiteral("Select [Count] From NameCount ")), before);
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Reservation ")), 1);

  // Cancelled through a save: the days are withdrawn and the bed is free again ...
  TReservation cancelled = held;
  cancelled.Status = rsCancel;
  FManager->InsertOrUpdateReservation(cancelled);
  EXPECT_TRUE(LiveDays(held.ID).isEmpty());
  // Takes just the middle one of the three nights the cancelled stay used to hold. That single
  // night must block the whole stay from being taken up again.
  const TReservation taker = Reserve(FGuest, FBed, QDate(2016, 3, 2), QDate(2016, 3, 3));
  // ... and saving the cancelled one again with another status is refused.
  TReservation revived = cancelled;
  revived.Status = rsConfirmed;
  EXPECT_THROW(FManager->InsertOrUpdateReservation(revived), EAppError);
  // 4 is rsCancel: the refused save has not touched the stored status.
  EXPECT_EQ(Scalar(QStringLiteral("Select Status From Reservation Where ID = '%1' ").arg(held.ID)),
            QStringLiteral("4"));
  // The direct status call has to check the bed as well, not just the full save.
  EXPECT_THROW(FManager->UpdateReservationStatus(held.ID, rsConfirmed), EAppError);
  EXPECT_TRUE(LiveDays(held.ID).isEmpty());
  // With the taker gone the same call succeeds and brings back all three nights, not just the one
  // that was in dispute.
  FManager->DeleteReservationByID(taker.ID);
  FManager->UpdateReservationStatus(held.ID, rsConfirmed);
  EXPECT_EQ(LiveDays(held.ID), (QStringList{"03-01/1", "03-02/1", "03-03/1"}));
}

// A refusal names the day as the screens show days, not as the database stores it.
TEST_F(ReservationOperations, ATakenBedIsRefusedNamingTheDayAsTheScreensShowIt) {
  // German dates are usually written day first, unlike the year-first form in the database, so a
  // message built from the stored text would not match. The locale object has to live as long as
  // the cases run.
  const TDefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
  Reserve(FGuest, FBed, QDate(2016, 3, 1), QDate(2016, 3, 4));
  // Booked as cancelled, this stay holds no nights, which lets the next one take 6 March on the
  // same bed. Its own arrival is the 5th, so the second case shows that the message names the
  // taken night and not the arrival.
  const TReservation cancelled =
      Reserve(FGuest, BedID(FRoom, 2), QDate(2016, 3, 5), QDate(2016, 3, 8), rsCancel);
  Reserve(FGuest, BedID(FRoom, 2), QDate(2016, 3, 6), QDate(2016, 3, 7));
  // Each case pairs a call that must be refused with the first night it collides on. The lambdas
  // hold references to the locals above and run later, in the loop.
  const struct {
    const char* Name;
    std::function<void()> Refused;
    QDate TakenDay;
  } cases[] = {
      {"a new stay on a taken bed",
       [&] {
         TReservation clash;
         clash.GuestID = FGuest.ID;
         clash.BedID = FBed;
         clash.CheckInDate = DateToDateTime(QDate(2016, 3, 3));
         clash.CheckOutDate = DateToDateTime(QDate(2016, 3, 5));
         FManager->InsertOrUpdateReservation(clash);
       },
       QDate(2016, 3, 3)},
      {"a cancelled stay taken up again after its bed was booked",
       [&] { FManager->UpdateReservationStatus(cancelled.ID, rsConfirmed); }, QDate(2016, 3, 6)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    try {
      c.Refused();
      // Unlike FAIL this does not leave the test, so the other case still runs.
      ADD_FAILURE() << "not refused";
    } catch (const EAppError& e) {
      // The same lodger holds both stays in each case and so would also be double booked. The
      // exact text pins down that the taken bed is what gets reported.
      EXPECT_EQ(e.Message(),
                QStringLiteral("The bed is already taken on %1 by another reservation.")
                    .arg(DisplayDate(DateToDateTime(c.TakenDay))));
    }
  }
}

TEST_F(ReservationOperations, StatusChangesKeepOccupationInStep) {
  // Follows a stay through check-in and check-out; its nights take status 2 and then 3. After
  // check-out the rows stay live, so the bed still counts as occupied on those nights.
  const TReservation left = Reserve(FGuest, FBed, QDate(2016, 2, 1), QDate(2016, 2, 3));
  EXPECT_TRUE(FManager->CheckInReservationByID(left.ID));
  EXPECT_EQ(LiveDays(left.ID), (QStringList{"02-01/2", "02-02/2"}));
  FManager->CheckOutReservationByID(left.ID);
  EXPECT_EQ(LiveDays(left.ID), (QStringList{"02-01/3", "02-02/3"}));
  const TReservation r = Reserve(FGuest, FBed, QDate(2016, 3, 1), QDate(2016, 3, 3));
  // Statements collects the SQL sent while the lambda runs. The comparison is exact, down to the
  // trailing blank, so rewording the statement in the manager breaks this test.
  const QStringList sent = Statements([&] { FManager->UpdateReservationStatus(r.ID, rsCancel); });
  EXPECT_TRUE(
      sent.contains(QStringLiteral("Update Reservation Set Status = 4, UpdateTime = Now(), "
                                   "UpdatorID = '%1', Updator = '%2' Where ID = '%3' ")
                        .arg(FManager->GetSysUser().ID, FManager->GetSysUser().Name, r.ID)));
  EXPECT_TRUE(LiveDays(r.ID).isEmpty());
  // Taking a cancelled stay up again writes its nights back with the new status, here 0 for rsNew.
  FManager->UpdateReservationStatus(r.ID, rsNew);
  EXPECT_EQ(LiveDays(r.ID), (QStringList{"03-01/0", "03-02/0"}));

  // Neither update has a Where, so every bed and every lodger now points at this stay. Deleting it
  // must clear the marks from all of them, which the two counts over the whole tables check.
  Exec(
      QStringLiteral("Update Bed Set ReservationID = '%1', GuestName = 'x', Status = 1").arg(r.ID));
  Exec(QStringLiteral("Update Guest Set ReservationID = '%1', Status = 1").arg(r.ID));
  FManager->DeleteReservationByID(r.ID);
  EXPECT_TRUE(LiveDays(r.ID).isEmpty());
  EXPECT_EQ(
      Count(QStringLiteral("Select Count(*) From Bed Where Status = 1 Or ReservationID <> '' ")),
      0);
  EXPECT_EQ(
      Count(QStringLiteral("Select Count(*) From Guest Where Status = 1 Or ReservationID <> '' ")),
      0);
  // The February stay lies outside the period, so the March list is empty once the deleted stay is
  // left out.
  TReservationList list;
  FManager->RefreshReservationList(list, DateToDateTime(QDate(2016, 3, 1)),
                                   DateToDateTime(QDate(2016, 3, 31)), {});
  EXPECT_EQ(list.Count(), 0);
  // A deleted reservation changes no more, and stays withdrawn.
  EXPECT_THROW(FManager->UpdateReservationStatus(r.ID, rsConfirmed), EAppError);
  EXPECT_TRUE(LiveDays(r.ID).isEmpty());
}

TEST_F(ReservationOperations, ListsAndLodgerCopies) {
  TReservation r = Reserve(FGuest, FBed, QDate(2016, 3, 1), QDate(2016, 3, 3));
  TGuest other = SaveGuest(QStringLiteral("Öztürk"));
  Reserve(other, BedID(FRoom, 2), QDate(2016, 3, 2), QDate(2016, 3, 9));
  TReservationList list;
  // A period of one day finds both the stay already running on 2 March and the one arriving that
  // day.
  FManager->RefreshReservationList(list, DateToDateTime(QDate(2016, 3, 2)),
                                   DateToDateTime(QDate(2016, 3, 2)), {});
  EXPECT_EQ(list.Count(), 2);
  // The name filter ignores case beyond plain ASCII too: "ÖZ" finds "Öztürk".
  FManager->RefreshReservationList(list, DateToDateTime(QDate(2016, 3, 3)),
                                   DateToDateTime(QDate(2016, 3, 31)), QStringLiteral("ÖZ"));
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Items(0)->GuestName, QStringLiteral("Öztürk"));
  // Each refresh replaces what the list held before, so one list can serve all these calls.
  FManager->RefreshCheckInList(list, DateToDateTime(QDate(2016, 3, 1)));
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Items(0)->ID, r.ID);
  FManager->RefreshCheckOutList(list, DateToDateTime(QDate(2016, 3, 9)));
  EXPECT_EQ(list.Count(), 1);

  TReservation loaded;
  // The lookup goes by night: 2 March is the last night of this stay and finds it, while the
  // departure day, 3 March, finds nothing. In that case the call does not throw; the object keeps
  // its empty ID.
  FManager->LoadReservationByBedIDAndDate(loaded, FBed, DateToDateTime(QDate(2016, 3, 2)));
  EXPECT_EQ(loaded.ID, r.ID);
  EXPECT_EQ(loaded.CheckOutDate, DateToDateTime(QDate(2016, 3, 3)));
  TReservation none;
  FManager->LoadReservationByBedIDAndDate(none, FBed, DateToDateTime(QDate(2016, 3, 3)));
  EXPECT_TRUE(none.ID.isEmpty());

  // The reservation writes the lodger back; the lodger's save rewrites all their reservations.
  r.GuestPhone = QStringLiteral("+44 1");
  FManager->InsertOrUpdateReservation(r);
  // The phone was changed on the stay's copy alone, yet it must reach the lodger's own row.
  EXPECT_EQ(Scalar(QStringLiteral("Select Phone From Guest Where ID = '%1' ").arg(FGuest.ID)),
            QStringLiteral("+44 1"));
  TGuest renamed = FGuest;
  renamed.Name = QStringLiteral("Ann Lee-Smith");
  FManager->InsertOrUpdateGuest(renamed);
  // The lodger is saved once with the stay live and once after its deletion. The count below has
  // no IsDelete condition, so the deleted stay is included and must carry the new name; the
  // lower-case literal matches because the comparison ignores case.
  FManager->DeleteReservationByID(r.ID);
  FManager->InsertOrUpdateGuest(renamed);
  EXPECT_EQ(
      Count(QStringLiteral("Select Count(*) From Reservation Where GuestName = 'ann lee-smith' ")),
      1);
  // The chart's rows follow the name too.
  EXPECT_EQ(
      Count(QStringLiteral("Select Count(*) From RoomOccupation Where GuestName = 'Ann Lee' ")), 0);

  FManager->RefreshReservationListByGuestID(list, other.ID);
  EXPECT_EQ(list.Count(), 1);
  TGuestList guests;
  // The percent sign works as a wildcard and finds everyone, as does the empty filter further
  // down.
  FManager->RefreshGuestList(guests, QStringLiteral("%"));
  EXPECT_EQ(guests.Count(), 2);
  // His stay from March 2016 does not hold back the deletion, and the list drops him.
  FManager->DeleteGuestByID(other.ID);
  FManager->RefreshGuestList(guests, {});
  ASSERT_EQ(guests.Count(), 1);
  EXPECT_EQ(guests.Items(0)->Name, QStringLiteral("Ann Lee-Smith"));
}

// Stays saved within one second list in the order of their numbers, whatever order the database
// happens to keep them in: the day's arrivals, its departures and the stays of a period.
TEST_F(ReservationOperations, StaysSavedInOneSecondListInCodeOrder) {
  // Four beds for one lodger on the same nights would be refused as double booking, hence
  // TOtherStays::Accept in the loop.
  const TRoom room = SaveRoom(QStringLiteral("B"), QStringLiteral("201"), 4);
  for (int bed = 1; bed <= 4; ++bed)
    Reserve(FGuest, BedID(room, bed), QDate(2016, 3, 1), QDate(2016, 3, 3), rsConfirmed,
            TOtherStays::Accept);
  // One shared InsertTime takes the time out of play, which leaves the code as the key that
  // decides the order.
  Exec(QStringLiteral("Update Reservation Set InsertTime = '2016-02-20 09:15:00' "));
  const TDateTime arrival = DateToDateTime(QDate(2016, 3, 1));
  const TDateTime departure = DateToDateTime(QDate(2016, 3, 3));
  // The three lists are filled by different calls, so each has to prove its own sort order.
  const struct {
    const char* Name;
    std::function<void(TReservationList&)> Refresh;
  } cases[] = {
      {"arrivals", [&](TReservationList& AList) { FManager->RefreshCheckInList(AList, arrival); }},
      {"departures",
       [&](TReservationList& AList) { FManager->RefreshCheckOutList(AList, departure); }},
      {"period",
       [&](TReservationList& AList) {
         FManager->RefreshReservationList(AList, arrival, arrival, {});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TReservationList list;
    c.Refresh(list);
    ASSERT_EQ(list.Count(), 4);
    // Numbered against the order the list came in, so that this order cannot pass for theirs.
    QStringList byCode;
    // Codes are unique among live stays: each case numbers them afresh.
    Exec(QStringLiteral("Update Reservation Set Code = ID"));
    // Numbers the stays backwards: of four, the first listed gets 13022004 and the last 13022001.
    // Prepending the IDs at the same time yields them by rising code, the order the next refresh
    // must return.
    for (int i = 0; i < list.Count(); ++i) {
      Exec(QStringLiteral("Update Reservation Set Code = '1302200%1' Where ID = '%2' ")
               .arg(list.Count() - i)
               .arg(list.Items(i)->ID));
      byCode.prepend(list.Items(i)->ID);
    }
    // The second refresh has to turn the first order round completely. A list sorted by time alone
    // could come back unchanged and would fail here.
    c.Refresh(list);
    QStringList listed;
    for (int i = 0; i < list.Count(); ++i) listed += list.Items(i)->ID;
    EXPECT_EQ(listed, byCode);
  }
}

// A stay follows its life: every change of status is either allowed or refused saying why, and a
// refused one changes nothing.
TEST_F(ReservationOperations, StatusChangesFollowTheLifeOfAStay) {
  const QDate today = QDate::currentDate();
  // Allowed[from][to] for New, Confirmed, CheckIn, CheckOut, Cancel.
  const bool allowed[5][5] = {
      {false, true, true, false, true},     // New
      {true, false, true, false, true},     // Confirmed
      {false, false, false, true, false},   // CheckIn
      {false, false, false, false, false},  // CheckOut
      {true, true, false, false, false},    // Cancel
  };
  for (int from = rsNew; from <= rsCancel; ++from)
    for (int to = rsNew; to <= rsCancel; ++to) {
      SCOPED_TRACE(QStringLiteral("%1 to %2").arg(from).arg(to).toStdString());
      // The stay is booked as new and its status then set by SQL, past the manager's rules,
      // because some starting points cannot be reached from New in one step.
      const TReservation stay = Reserve(FGuest, FBed, today, today.addDays(3), rsNew);
      Exec(QStringLiteral("Update Reservation Set Status = %1 Where ID = '%2'")
               .arg(from)
               .arg(stay.ID));
      bool done = true;
      try {
        FManager->UpdateReservationStatus(stay.ID, to);
      } catch (const EAppError& e) {
        done = false;
        // The wording is checked for real changes alone; a change to the same status must be
        // refused, but its text is left open.
        if (from != to) {
          EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Stay %1 is ").arg(stay.Code)))
              << e.what();
        }
      }
      EXPECT_EQ(done, allowed[from][to]);
      // Count serves here to read one integer, the stored status. After a refusal it must still be
      // the old one.
      EXPECT_EQ(
          Count(QStringLiteral("Select Status From Reservation Where ID = '%1'").arg(stay.ID)),
          done ? to : from);
      // Frees the bed and the lodger's nights; without this the next pair could not book the same
      // days.
      FManager->DeleteReservationByID(stay.ID);
    }
  const TReservation left = Reserve(FGuest, FBed, today, today.addDays(2), rsCheckIn);
  FManager->UpdateReservationStatus(left.ID, rsCheckOut);
  try {
    FManager->UpdateReservationStatus(left.ID, rsCancel);
    ADD_FAILURE() << "a checked-out stay was cancelled";
  } catch (const EAppError& e) {
    // The whole sentence is compared here, whereas the loop above looked at its beginning alone.
    EXPECT_EQ(e.Message(), QStringLiteral("Stay %1 is checked out; a checked-out stay cannot be "
                                          "cancelled.")
                               .arg(left.Code));
  }
  // Through the reservation dialog's save as well, and never on a stay deleted meanwhile.
  TReservation edited = left;
  // The copy says checked in while the database says checked out. The save has to judge by the
  // stored status, otherwise an old dialog could reopen a finished stay.
  edited.Status = rsCheckIn;
  EXPECT_THROW(FManager->InsertOrUpdateReservation(edited), EAppError);
  // On bed 2, since the checked-out stay keeps its nights on bed 1.
  const TReservation gone = Reserve(FGuest, BedID(FRoom, 2), today, today.addDays(2), rsNew);
  FManager->DeleteReservationByID(gone.ID);
  EXPECT_THROW(FManager->UpdateReservationStatus(gone.ID, rsCheckIn), EAppError);
  // The two calls report a refusal differently: UpdateReservationStatus throws,
  // CheckInReservationByID returns false.
  EXPECT_FALSE(FManager->CheckInReservationByID(gone.ID));
  // Deletion leaves the row and its status in place, so the status can still be read and must be
  // New.
  EXPECT_EQ(Count(QStringLiteral("Select Status From Reservation Where ID = '%1'").arg(gone.ID)),
            rsNew);
}

TEST_F(ReservationOperations, MergedLodgersKeepEveryStayUnderOneUnlessTwoShareANight) {
  TGuest kept = SaveGuest(QStringLiteral("Jon Smith"));
  const TGuest twin = SaveGuest(QStringLiteral("JON SMITH"));
  const TGuest third = SaveGuest(QStringLiteral("J. Smith"));
  // The first stay ends on 10 March, the day the second begins, so these two share no night and
  // may end up under one lodger. The third overlaps the second from the 15th on.
  const TReservation a = Reserve(kept, BedID(FRoom, 1), QDate(2027, 3, 1), QDate(2027, 3, 10));
  const TReservation b = Reserve(twin, BedID(FRoom, 2), QDate(2027, 3, 10), QDate(2027, 3, 20));
  const TReservation c = Reserve(third, BedID(FRoom, 1), QDate(2027, 3, 15), QDate(2027, 3, 25));
  // Given after the booking; the lodger's save must carry the card into his stay's copy.
  kept.IDCard = QStringLiteral("ID-7");
  FManager->InsertOrUpdateGuest(kept);
  // Reads a stay's copy of its lodger as "ID/name/ID card". Coalesce is needed because joining a
  // NULL would turn the whole text into NULL.
  const auto lodgerOf = [this](const QString& AStay) {
    return Scalar(QStringLiteral(
                      "Select GuestID || '/' || GuestName || '/' || Coalesce(GuestIDCard, '') From "
                      "Reservation Where ID = '%1'")
                      .arg(AStay));
  };

  // The twin's stay and the third's overlap on 15-19 March: nothing moves.
  try {
    // The clash lies between two of the lodgers to be merged, not with the kept one, so the merge
    // has to compare their stays with each other as well. The message must name both stays and the
    // first shared night.
    FManager->MergeLodgers(kept.ID, {kept.ID, twin.ID, third.ID});
    ADD_FAILURE() << "two stays on one night were merged";
  } catch (const EAppError& e) {
    EXPECT_TRUE(e.Message().contains(b.Code) && e.Message().contains(c.Code) &&
                e.Message().contains(DisplayDate(DateToDateTime(QDate(2027, 3, 15)))))
        << e.Message().toStdString();
  }
  // Four lodgers: the fixture's and the three made here. A merge that stopped halfway would leave
  // fewer.
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Guest Where IsDelete = 0")), 4);
  EXPECT_EQ(lodgerOf(b.ID), twin.ID + QStringLiteral("/JON SMITH/"));

  // A cancelled stay holds no nights and so no longer stands in the way, but it still moves to the
  // kept lodger with the others.
  FManager->UpdateReservationStatus(c.ID, rsCancel);
  FManager->MergeLodgers(kept.ID, {twin.ID, third.ID});
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Guest Where IsDelete = 0")), 2);
  const QString keptCopy = kept.ID + QStringLiteral("/Jon Smith/ID-7");
  for (const TReservation& stay : {a, b, c})
    EXPECT_EQ(lodgerOf(stay.ID).toStdString(), keptCopy.toStdString());
  // The count has no IsDelete condition, so withdrawn rows of the cancelled stay would show up
  // here if they kept the old lodger.
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From RoomOccupation Where GuestID <> '%1' Or "
                                 "GuestName <> 'Jon Smith'")
                      .arg(kept.ID)),
            0);
  TReservationList stays;
  FManager->RefreshReservationListByGuestID(stays, kept.ID);
  // The lodger's own list includes the cancelled stay.
  EXPECT_EQ(stays.Count(), 3);
}

// A lodger sleeps in one bed a night: every path that would give him a second live stay on a
// night is refused, naming the stay he holds, unless the desk asked and the user accepted.
TEST_F(ReservationOperations, ALodgerHoldsOneLiveStayANightUnlessTheDeskAccepts) {
  // Days are counted from today below: the first stay holds nights 0 to 4.
  const QDate today = QDate::currentDate();
  const QString other = BedID(FRoom, 2);
  const TReservation first = Reserve(FGuest, FBed, today, today.addDays(5));
  // Returns the text of the refusal, or an empty string if the save went through. Other
  // exceptions, such as one for a taken bed, are not caught, so they cannot pass for the refusal
  // wanted here.
  const auto refusal = [](const std::function<void()>& ASave) -> QString {
    try {
      ASave();
    } catch (const ELodgerElsewhere& e) {
      return e.Message();
    }
    return {};
  };
  // Builds an unsaved stay for the same lodger on the other bed, with arrival and departure as
  // days from today. The bed is free, so a refusal must come from the lodger's own nights.
  const auto twin = [&](int AFrom, int ATo, int AStatus) {
    TReservation stay;
    stay.GuestID = FGuest.ID;
    stay.GuestName = FGuest.Name;
    stay.BedID = other;
    stay.RoomID = FRoom.ID;
    stay.Bed = Scalar(QStringLiteral("Select Name From Bed Where ID = '%1'").arg(other));
    stay.CheckInDate = DateToDateTime(today.addDays(AFrom));
    stay.CheckOutDate = DateToDateTime(today.addDays(ATo));
    stay.Status = AStatus;
    return stay;
  };
  // A second bed on one of his nights, in each live status, whatever the overlap.
  for (const auto& [from, to, status] :
       {std::tuple{4, 8, rsConfirmed}, {-2, 1, rsNew}, {1, 2, rsCheckIn}}) {
    // Against nights 0 to 4, the first case shares night 4, the second night 0, and the third lies
    // wholly inside with night 1.
    TReservation stay = twin(from, to, status);
    const QString said = refusal([&] { FManager->InsertOrUpdateReservation(stay); });
    EXPECT_TRUE(said.startsWith(QStringLiteral("Ann Lee already has a stay on these nights:\n") +
                                first.Code + QStringLiteral(", bed A-101-1")))
        << from << " " << said.toStdString();
    EXPECT_TRUE(stay.ID.isEmpty());
  }
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Reservation")), 1);
  // The nights next to his, a cancelled stay or one not live: nothing to refuse.
  TReservation after = twin(5, 7, rsConfirmed);
  // Nights 5 and 6 follow straight on the first stay, which leaves on day 5, so nothing overlaps.
  FManager->InsertOrUpdateReservation(after);
  // Nights 2 and 3 do overlap, but a cancelled stay claims none.
  TReservation cancelled = twin(2, 4, rsCancel);
  FManager->InsertOrUpdateReservation(cancelled);

  // What the nights of the booking add is refused, on every path.
  const struct {
    const char* What;
    std::function<void()> Save;
  } paths[] = {
      {"a stay lengthened into his other",
       [&] {
         // Arriving on day 4 instead of 5 adds night 4, the last of the first stay.
         TReservation longer = after;
         longer.CheckInDate = DateToDateTime(today.addDays(4));
         FManager->InsertOrUpdateReservation(longer);
       }},
      {"a move on the chart",
       [&] {
         // The chart's call takes the place the stay has now and the one it should get. Arriving
         // two days earlier adds nights 3 and 4.
         TStayPlace to = StayPlaceOf(after);
         to.Arrival -= 2;
         FManager->ChangeStayPlace(StayPlaceOf(after), to);
       }},
      {"a cancelled stay made live again",
       [&] { FManager->UpdateReservationStatus(cancelled.ID, rsConfirmed); }},
  };
  for (const auto& path : paths) EXPECT_TRUE(refusal(path.Save).contains(first.Code)) << path.What;
  // Neither the status nor the arrival may have moved after the refusals.
  EXPECT_EQ(FManager->ReservationStatusByID(cancelled.ID), rsCancel);
  EXPECT_EQ(DateTimeDays(FManager->StayPlaceByID(after.ID).Arrival),
            DateTimeDays(DateToDateTime(today.addDays(5))));

  // A desk that asked saves it; a later save of the stay keeps the nights he was given.
  FManager->UpdateReservationStatus(cancelled.ID, rsConfirmed, TOtherStays::Accept);
  // The copy dates from before the status change, so it is set to confirmed; otherwise the save
  // would cancel the stay again. The overlap is still there, but this edit adds no night and so
  // needs no second consent.
  TReservation edited = cancelled;
  edited.Notes = QStringLiteral("by the window");
  edited.Status = rsConfirmed;
  EXPECT_EQ(refusal([&] { FManager->InsertOrUpdateReservation(edited); }), QString());

  // Checked in on one stay, the other's check-in asks first, on both status calls.
  FManager->UpdateReservationStatus(first.ID, rsCheckIn);
  const QString said = refusal([&] { FManager->UpdateReservationStatus(cancelled.ID, rsCheckIn); });
  EXPECT_TRUE(said.startsWith(QStringLiteral("Ann Lee is checked in on another stay")))
      << said.toStdString();
  // A refused check-in shows as false here, without the reason; the status stays confirmed.
  EXPECT_FALSE(FManager->CheckInReservationByID(cancelled.ID));
  EXPECT_EQ(FManager->ReservationStatusByID(cancelled.ID), rsConfirmed);
  EXPECT_TRUE(FManager->CheckInReservationByID(cancelled.ID, TOtherStays::Accept));
  EXPECT_EQ(FManager->ReservationStatusByID(cancelled.ID), rsCheckIn);
}

// A lodger whose gender nobody gave is unknown, as stored and as read back (a NULL as well), on
// him and on his stay's copy; the grids name him so, never as a man.
TEST_F(ReservationOperations, ALodgerWithNoGenderIsUnknownNotMale) {
  // The fixture's lodger was saved without a gender, so the first checks show what a new lodger
  // and his booking store.
  const TReservation stay = Reserve(FGuest, FBed, QDate(2027, 4, 1), QDate(2027, 4, 3));
  const QString lodger = QStringLiteral("Select Gender From Guest Where ID = '%1'").arg(FGuest.ID);
  const QString copy =
      QStringLiteral("Select GuestGender From Reservation Where ID = '%1'").arg(stay.ID);
  EXPECT_EQ(Scalar(lodger), QStringLiteral("-1"));
  EXPECT_EQ(Scalar(copy), QStringLiteral("-1"));
  // Both stored forms must read back as -1. The updates need no Where, as there is one lodger and
  // one stay.
  for (const char* stored : {"-1", "Null"}) {
    SCOPED_TRACE(stored);
    Exec(QStringLiteral("Update Guest Set Gender = %1").arg(QLatin1String(stored)));
    Exec(QStringLiteral("Update Reservation Set GuestGender = %1").arg(QLatin1String(stored)));
    TGuestList guests;
    FManager->RefreshGuestList(guests, {});
    ASSERT_EQ(guests.Count(), 1);
    EXPECT_EQ(guests.Items(0)->Gender, -1);
    TReservationList stays;
    FManager->RefreshReservationListByGuestID(stays, FGuest.ID);
    ASSERT_EQ(stays.Count(), 1);
    EXPECT_EQ(stays.Items(0)->GuestGender, -1);
    // The grid models get pointers to the lists, so the lists are declared first and outlive them.
    TGuestDataSource lodgers(&guests);
    TReservationDataSource copies(&stays);
    EXPECT_EQ(lodgers.data(lodgers.index(0, 1)).toString(), QStringLiteral("Unknown"));
    EXPECT_EQ(copies.data(copies.index(0, 5)).toString(), QStringLiteral("Unknown"));
    // Saved again unchanged, he stays unknown, and so does his stay's copy.
    FManager->InsertOrUpdateGuest(*guests.Items(0));
    // In the Null round this also shows that saving turns the NULL into -1, on the lodger and on
    // the stay.
    EXPECT_EQ(Scalar(lodger), QStringLiteral("-1"));
    EXPECT_EQ(Scalar(copy), QStringLiteral("-1"));
  }
}

// A merge loses no document: the kept lodger takes each kind he lacks, the same document written
// another way is one, and two different ones of a kind refuse the merge naming both.
TEST_F(ReservationOperations, MergedLodgersKeepEveryDocument) {
  // The two document lists run in parallel: entry i of each belongs to lodger i, and entry 0 to
  // the one who is kept. They must therefore be equally long.
  const struct {
    const char* What;
    QStringList IDCards;  // the kept lodger's first, then the others'
    QStringList Passports;
    const char* Kept;  // "ID card/passport" after, or the refusal's documents
    bool Refused;
  } cases[] = {
      {"each takes what the other lacks", {"ID-7", ""}, {"", "P 55"}, "ID-7/P 55", false},
      {"the first holder's of the others", {"", "", "ab-12 34"}, {"", "", ""}, "ab-12 34/", false},
      {"one document written two ways", {"ab-12 34", "AB1234"}, {"", ""}, "ab-12 34/", false},
      {"two ID cards", {"ID-7", "ID-8"}, {"", ""}, "ID-7|ID-8", true},
      {"two passports of the others", {"", "", ""}, {"", "P-1", "P-2"}, "P-1|P-2", true},
  };
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    std::vector<TGuest> lodgers;
    QStringList others;
    for (qsizetype i = 0; i < c.IDCards.size(); ++i) {
      lodgers.push_back(SaveGuest(QStringLiteral("Jon Smith %1").arg(i)));
      if (i > 0) others += lodgers.back().ID;
    }
    // The stays of earlier rounds remain, so each round moves on by ten days to keep the bed free:
    // 1 May, 11 May and so on.
    const QDate arrival = QDate(2027, 5, 1).addDays(10 * round++);
    // Booked for the last lodger, who is always one of those merged away, so the stay has to
    // change hands.
    const TReservation stay = Reserve(lodgers.back(), FBed, arrival, arrival.addDays(2));
    // Given after the booking, whose copy of the lodger holds no documents.
    for (qsizetype i = 0; i < c.IDCards.size(); ++i) {
      lodgers[size_t(i)].IDCard = c.IDCards[i];
      lodgers[size_t(i)].Passport = c.Passports[i];
      FManager->InsertOrUpdateGuest(lodgers[size_t(i)]);
    }
    // A reference into the vector is fine from here on, since it no longer grows.
    const TGuest& kept = lodgers.front();
    const QString live = QStringLiteral("Select Count(*) From Guest Where IsDelete = 0");
    const int before = Count(live);
    const QString documents =
        QStringLiteral("Select IDCard || '/' || Passport From Guest Where ID = '%1'").arg(kept.ID);
    try {
      FManager->MergeLodgers(kept.ID, others);
      EXPECT_FALSE(c.Refused);
      // Where two spellings count as one document, the kept lodger's own stays: "ab-12 34", not
      // "AB1234".
      EXPECT_EQ(Scalar(documents), QLatin1String(c.Kept));
      EXPECT_EQ(Scalar(QStringLiteral("Select GuestIDCard || '/' || GuestPassport From "
                                      "Reservation Where ID = '%1'")
                           .arg(stay.ID)),
                QLatin1String(c.Kept));
      // Compared with the count before, because lodgers of earlier rounds are still there. Each
      // merged lodger leaves the live ones.
      EXPECT_EQ(Count(live), before - int(others.size()));
    } catch (const EAppError& e) {
      EXPECT_TRUE(c.Refused) << e.Message().toStdString();
      // For a refusal Kept lists both documents, split at the bar, and the message must show each.
      for (const QString& document : QString::fromLatin1(c.Kept).split(u'|'))
        EXPECT_TRUE(e.Message().contains(document)) << e.Message().toStdString();
      EXPECT_TRUE(e.Message().contains(QStringLiteral("Correct the wrong one first")));
      EXPECT_EQ(Count(live), before);
      // The kept lodger has not taken over a document before the refusal.
      EXPECT_EQ(Scalar(documents), c.IDCards[0] + u'/' + c.Passports[0]);
    }
  }
}
