/*
 * Drives the manager's stay edits against a camp database and reads the tables back with separate
 * SQL. The fixture stores one stay for Ann, a neighbour on the next bed and a closed period, and
 * the tests then move, lengthen or undo stays through ChangeStayPlace or
 * InsertOrUpdateReservation. A move names both the place the stay is believed to hold and the
 * place it should take, so each test carries the last saved place forward as the next starting
 * point. After an edit, the Reservation row and its RoomOccupation rows, one for each night, must
 * agree.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace {

// Whole day numbers, so that a departure minus an arrival gives the number of nights: 7 March
// minus 3 March is 4.
int Day(const QDate& ADate) {
  return DateTimeDays(DateToDateTime(ADate));
}

}  // namespace

// A stay put elsewhere in one checked save, as the chart's edits and their undo do it.
class StayEdits : public TCampFixture {
 protected:
  // Ann holds bed 1 for the nights of 3 to 6 March and Bo holds bed 2 for the night of 5 March
  // only. Bed 1 is closed from 20 March. The refusals expected below depend on these dates.
  void SetUp() override {
    StartCamp();
    FRoom = SaveRoom(QStringLiteral("A"), QStringLiteral("101"), 2);
    FAnn = Reserve(SaveGuest(QStringLiteral("Ann")), BedID(FRoom, 1), QDate(2025, 3, 3),
                   QDate(2025, 3, 7));
    Reserve(SaveGuest(QStringLiteral("Bo")), BedID(FRoom, 2), QDate(2025, 3, 5), QDate(2025, 3, 6));
    TOutOfService period;
    period.RoomID = FRoom.ID;
    period.BedID = BedID(FRoom, 1);
    period.FromDate = DateToDateTime(QDate(2025, 3, 20));
    period.ToDate = DateToDateTime(QDate(2025, 3, 25));
    period.Reason = QStringLiteral("HVAC repair");
    FManager->InsertOrUpdateOutOfService(period);
  }
  // Builds a place for Ann's stay only. The ID is fixed, so two places differ just in bed, dates
  // or status.
  TStayPlace Place(int ABedNo, const QDate& AArrival, const QDate& ADeparture,
                   int AStatus = rsConfirmed) {
    return {FAnn.ID, BedID(FRoom, ABedNo), Day(AArrival), Day(ADeparture), AStatus};
  }
  TRoom FRoom;
  TReservation FAnn;
};

// The rows run in order on one stay, and a saved row changes what the later rows start from. The
// stale-place case works only because "after Bo" has already moved the stay away from the original
// place.
TEST_F(StayEdits, EachMoveIsCheckedAndRecordedAsTheUsers) {
  const TStayPlace original = Place(1, QDate(2025, 3, 3), QDate(2025, 3, 7));
  ASSERT_EQ(FManager->StayPlaceByID(FAnn.ID), original);
  // Bo leaves on 6 March, so that night is free on bed 2 although it is his departure day. Ann
  // then holds 6, 7 and 8 March.
  const TStayPlace moved = Place(2, QDate(2025, 3, 6), QDate(2025, 3, 9));
  const struct {
    const char* What;
    TStayPlace From;
    TStayPlace To;
    const char* Refusal;  // empty: saved
  } edits[] = {
      {"onto Bo's night", original, Place(2, QDate(2025, 3, 3), QDate(2025, 3, 7)),
       "The bed A-101-2 is held by Bo on the night of"},
      {"out of service", original, Place(1, QDate(2025, 3, 19), QDate(2025, 3, 22)), "HVAC repair"},
      {"no stay at all", TStayPlace{}, TStayPlace{}, "No stay was chosen"},
      {"ending before it starts", original, Place(1, QDate(2025, 3, 10), QDate(2025, 3, 8)),
       "before the arrival"},
      {"without a night", original, Place(1, QDate(2025, 3, 10), QDate(2025, 3, 10)),
       "at least one night"},
      {"checked out unchecked in", original,
       Place(1, QDate(2025, 3, 3), QDate(2025, 3, 7), rsCheckOut), "cannot be checked out"},
      {"after Bo", original, moved, ""},
      {"from a place it no longer holds", original,
       Place(1, QDate(2025, 3, 10), QDate(2025, 3, 12)), "changed at another desk"},
      {"checked in, back", moved, Place(1, QDate(2025, 3, 3), QDate(2025, 3, 7), rsCheckIn), ""},
  };
  TStayPlace now = original;
  for (const auto& edit : edits) {
    // Blanks the recorded user before each edit, so that a name found afterwards can only come
    // from this edit and not from an earlier one.
    Exec(QStringLiteral("Update Reservation Set Updator = '' Where ID = '%1'").arg(FAnn.ID));
    QString refusal;
    try {
      FManager->ChangeStayPlace(edit.From, edit.To);
      // Reached only when the change did not throw, so after a refusal the checks below still
      // compare with the previous place.
      now = edit.To;
    } catch (const EAppError& e) {
      refusal = e.Message();
    }
    // Any text contains an empty string, so a row that expects a save needs its own test that
    // nothing was refused.
    EXPECT_TRUE(QString::fromLatin1(edit.Refusal).isEmpty()
                    ? refusal.isEmpty()
                    : refusal.contains(QLatin1String(edit.Refusal)))
        << edit.What << ": " << refusal.toStdString();
    EXPECT_EQ(FManager->StayPlaceByID(FAnn.ID), now) << edit.What;
    // The copies of the bed and the nights follow the place; the save is the user's.
    EXPECT_EQ(Scalar(QStringLiteral("Select Bed From Reservation Where ID = '%1'").arg(FAnn.ID)),
              now.BedID == BedID(FRoom, 1) ? QStringLiteral("A-101-1") : QStringLiteral("A-101-2"))
        << edit.What;
    // Counts only rows with the right bed and status, so a night left on the old bed or in the old
    // status makes the count too small. From 6 to 9 March it must be 3.
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From RoomOccupation Where ReservationID = '%1' "
                                   "And IsDelete = 0 And BedID = '%2' And ReservationStatus = %3")
                        .arg(FAnn.ID, now.BedID)
                        .arg(now.Status)),
              now.Departure - now.Arrival)
        << edit.What;
    // A refused edit must leave the blank untouched, which shows that it wrote nothing to the
    // stay's record.
    EXPECT_EQ(
        Scalar(QStringLiteral("Select Updator From Reservation Where ID = '%1'").arg(FAnn.ID)),
        refusal.isEmpty() ? QStringLiteral("Admin") : QString())
        << edit.What;
  }
}

// A lodger moved to another bed after three nights: the nights slept stay on the old bed for the
// report, the chart and the occupancy, only tonight and later move, and only they must be free.
TEST_F(StayEdits, ARoomChangeMovesTonightAndLaterAndKeepsTheNightsSlept) {
  // Which nights count as slept depends on the current date, so the dates in this test are
  // relative to today and not fixed.
  const QDate today = QDate::currentDate();
  const TRoom other = SaveRoom(QStringLiteral("B"), QStringLiteral("201"), 1);
  const QString newBed = BedID(other, 1);
  // Cy held the new bed on two of the nights already slept.
  Reserve(SaveGuest(QStringLiteral("Cy")), newBed, today.addDays(-5), today.addDays(-1));
  // Bed and room are both matched, because each occupation row stores the two and a move to
  // another room must change both.
  const auto nightsOn = [&](const QString& AStayID, const QString& ABedID, const QString& ARoomID) {
    return Count(
        QStringLiteral("Select Count(*) From RoomOccupation Where ReservationID = '%1' And "
                       "IsDelete = 0 And BedID = '%2' And RoomID = '%3' And "
                       "ReservationStatus = %4")
            .arg(AStayID, ABedID, ARoomID)
            .arg(rsCheckIn));
  };
  // Asks for free beds over the whole stay, slept nights included, while passing the stay's own
  // ID. Room B-201 has a single bed, so the answer is 1 when it is offered and 0 when it is not.
  const auto bedsOffered = [&](const TReservation& AStay) {
    TBedList beds;
    FManager->RefreshRoomSelectList(beds, AStay.CheckInDate, AStay.CheckOutDate,
                                    QStringLiteral("B-201"), AStay.ID);
    return beds.Count();
  };
  // Reads the stay back through its guest, who has one stay here. Any other number gives an empty
  // record, which fails the bed check.
  const auto storedStay = [&](const TReservation& AStay) {
    TReservationList stays;
    FManager->RefreshReservationListByGuestID(stays, AStay.GuestID);
    return stays.Count() == 1 ? *stays.Items(0) : TReservation{};
  };
  // Both ways of changing the bed must split the stay at today in the same way, so they share all
  // the checks below.
  const struct {
    const char* Way;
    std::function<void(const TReservation&)> Move;
  } ways[] = {
      {"on the chart",
       [&](const TReservation& AStay) {
         const TStayPlace from = FManager->StayPlaceByID(AStay.ID);
         TStayPlace to = from;
         to.BedID = newBed;
         FManager->ChangeStayPlace(from, to);
       }},
      {"in the dialog",
       [&](const TReservation& AStay) {
         TBedList beds;
         FManager->RefreshBedListByRoomID(beds, other.ID);
         // Edits a freshly read copy, since the stay returned by Reserve may be out of date after
         // the earlier move and undo.
         TReservation edited = storedStay(AStay);
         edited.TakeBed(*beds.Items(0));
         FManager->InsertOrUpdateReservation(edited);
       }},
  };
  int n = 0;
  for (const auto& way : ways) {
    SCOPED_TRACE(way.Way);
    // Each pass uses another old bed, bed 1 and then bed 2, because the first lodger is back on
    // bed 1 when the second pass begins.
    const QString oldBed = BedID(FRoom, ++n);
    const TReservation stay = Reserve(SaveGuest(QStringLiteral("Dee %1").arg(n)), oldBed,
                                      today.addDays(-3), today.addDays(3), rsCheckIn);
    EXPECT_EQ(bedsOffered(stay), 1);
    way.Move(stay);
    // The stay runs from three days ago to three days ahead, six nights in all: three are slept
    // and stay behind, three move.
    EXPECT_EQ(nightsOn(stay.ID, oldBed, FRoom.ID), 3);
    EXPECT_EQ(nightsOn(stay.ID, newBed, other.ID), 3);
    EXPECT_EQ(storedStay(stay).Bed, QStringLiteral("B-201-1"));
    // The old bed is free from tonight for the next lodger.
    const TReservation next =
        Reserve(SaveGuest(QStringLiteral("Eve %1").arg(n)), oldBed, today, today.addDays(3));
    // Eve must go before the undo, which needs tonight and the next two nights on the old bed
    // again.
    FManager->DeleteReservationByID(next.ID);
    // Undone: tonight and later come back, the nights slept never left.
    const TStayPlace moved = FManager->StayPlaceByID(stay.ID);
    TStayPlace back = moved;
    back.BedID = oldBed;
    FManager->ChangeStayPlace(moved, back);
    EXPECT_EQ(nightsOn(stay.ID, oldBed, FRoom.ID), 6);
    EXPECT_EQ(nightsOn(stay.ID, newBed, other.ID), 0);
    // A night that moves and is held is still refused, naming it.
    const TReservation fay = Reserve(SaveGuest(QStringLiteral("Fay %1").arg(n)), newBed,
                                     today.addDays(1), today.addDays(2));
    EXPECT_EQ(bedsOffered(stay), 0);
    try {
      way.Move(stay);
      ADD_FAILURE() << "moved onto Fay's night";
    } catch (const EAppError& e) {
      EXPECT_TRUE(e.Message().contains(DisplayDate(DateToDateTime(today.addDays(1)))))
          << e.Message().toStdString();
    }
    // Frees the new bed again for the next pass.
    FManager->DeleteReservationByID(fay.ID);
  }
}

// A checked-in stay whose departure is already past, lengthened: each added night gets its row.
TEST_F(StayEdits, AStayLengthenedFromAPastDepartureHoldsEachNight) {
  const QDate today = QDate::currentDate();
  TReservation stay = Reserve(SaveGuest(QStringLiteral("Gus")), BedID(FRoom, 2), today.addDays(-6),
                              today.addDays(-3), rsCheckIn);
  // The stay first holds 3 nights. A departure of -1 gives 6 - 1 = 5, still wholly in the past,
  // and a departure of 2 gives 6 + 2 = 8, with nights on both sides of today.
  for (const int departure : {-1, 2}) {
    stay.CheckOutDate = DateToDateTime(today.addDays(departure));
    FManager->InsertOrUpdateReservation(stay);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From RoomOccupation Where ReservationID = "
                                   "'%1' And IsDelete = 0")
                        .arg(stay.ID)),
              6 + departure)
        << departure;
  }
}

// A stay moved on its own bed keeps the rows of the nights it still holds, so a move by a day
// writes one night instead of all of them; each night it holds ends with exactly one row.
TEST_F(StayEdits, AMoveOnItsBedKeepsTheRowsOfTheNightsItStillHolds) {
  // Counts deleted rows as well, so a leftover row marked as deleted also shows up as a second
  // one.
  const auto rowsOn = [&](const QString& AStayID, const QDate& ANight) {
    return Count(QStringLiteral("Select Count(*) From RoomOccupation Where ReservationID = '%1' "
                                "And OccupationDate = '%2'")
                     .arg(AStayID, ANight.toString(Qt::ISODate)));
  };
  const auto rowIDOn = [&](const QDate& ANight) {
    return Scalar(QStringLiteral("Select ID From RoomOccupation Where ReservationID = '%1' And "
                                 "OccupationDate = '%2'")
                      .arg(FAnn.ID, ANight.toString(Qt::ISODate)));
  };
  // The night of 5 March lies in every range below, so its row must keep this ID throughout. A
  // delete followed by a new insert would change it.
  const QString fifth = rowIDOn(QDate(2025, 3, 5));
  const struct {
    const char* What;
    QDate Arrival;
    QDate Departure;
    // Nights held after the move but not before it. From 4-8 March to 2-6 March the stay keeps 4
    // and 5 and gains 2 and 3, so two are written.
    int NightsWritten;
  } moves[] = {
      {"a day later", QDate(2025, 3, 4), QDate(2025, 3, 7), 0},
      {"a day longer", QDate(2025, 3, 4), QDate(2025, 3, 8), 1},
      {"two days earlier", QDate(2025, 3, 2), QDate(2025, 3, 6), 2},
      {"back", QDate(2025, 3, 3), QDate(2025, 3, 7), 1},
  };
  TStayPlace now = Place(1, QDate(2025, 3, 3), QDate(2025, 3, 7));
  for (const auto& move : moves) {
    const TStayPlace to = Place(1, move.Arrival, move.Departure);
    const QStringList sent = Statements([&] { FManager->ChangeStayPlace(now, to); });
    now = to;
    // Each night's row names the stay once.
    EXPECT_EQ(sent.filter(QStringLiteral("Insert Into RoomOccupation")).join(u' ').count(FAnn.ID),
              move.NightsWritten)
        << move.What;
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From RoomOccupation Where ReservationID = "
                                   "'%1' And IsDelete = 0 And BedID = '%2'")
                        .arg(FAnn.ID, BedID(FRoom, 1))),
              move.Arrival.daysTo(move.Departure))
        << move.What;
    for (QDate night = move.Arrival; night < move.Departure; night = night.addDays(1))
      EXPECT_EQ(rowsOn(FAnn.ID, night), 1) << move.What << ' ' << night.day();
    EXPECT_EQ(rowIDOn(QDate(2025, 3, 5)), fifth) << move.What;
  }
  // No filter on IsDelete here: the rows of the nights given up on the way are gone from the
  // table, not just marked.
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From RoomOccupation Where ReservationID = '%1'")
                      .arg(FAnn.ID)),
            4);

  // A cancelled stay's rows are not live, so nothing stopped a night from having two of them;
  // a save then writes its nights whole again.
  TReservation cy = Reserve(SaveGuest(QStringLiteral("Cy")), BedID(FRoom, 2), QDate(2025, 4, 1),
                            QDate(2025, 4, 4), rsCancel);
  // Copies the row of 2 April under another ID to make the double night.
  Exec(QStringLiteral("Insert Into RoomOccupation(ID, BedID, RoomID, ReservationID, "
                      "ReservationStatus, GuestID, GuestName, OccupationDate, IsDelete) Select "
                      "'twin', BedID, RoomID, ReservationID, ReservationStatus, GuestID, "
                      "GuestName, OccupationDate, IsDelete From RoomOccupation Where "
                      "ReservationID = '%1' And OccupationDate = '2025-04-02'")
           .arg(cy.ID));
  ASSERT_EQ(rowsOn(cy.ID, QDate(2025, 4, 2)), 2);
  cy.CheckOutDate = DateToDateTime(QDate(2025, 4, 5));
  FManager->InsertOrUpdateReservation(cy);
  // The longer stay holds 1 to 4 April, and the doubled night must be back to a single row like
  // the rest.
  for (QDate night(2025, 4, 1); night < QDate(2025, 4, 5); night = night.addDays(1))
    EXPECT_EQ(rowsOn(cy.ID, night), 1) << night.day();
}
