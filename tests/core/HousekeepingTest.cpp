/*
 * Places stays around today or on fixed dates, then compares bed states and task lists for chosen
 * days. State and tasks depend on the day asked about, so one stay gives different answers for
 * past and future days. A mark set by SetBedCleanStates holds until a later event, such as the
 * next weekly clean, makes the bed dirty again. The stay tests use the three-bed room from SetUp,
 * while the bulk test adds a larger one.
 */
#include "TestSupport.h"

// A bed's housekeeping state through its stays' lives, as of a day: what the desk is asked at a
// check-in and what the day's list gives the cleaners.
class Housekeeping : public TCampFixture {
 protected:
  void SetUp() override {
    StartCamp();
    FRoom = SaveRoom(QStringLiteral("H1"), QStringLiteral("01"), 3);
  }
  static QDate Today() { return QDate::currentDate(); }
  // The manager calls take whole day numbers. Reducing Since the same way lets it be compared
  // without its time of day.
  static int DayOf(const QDate& ADate) { return DateTimeDays(DateToDateTime(ADate)); }
  TBedState State(int ABed, const QDate& ADay) {
    return FManager->BedCleanState(BedID(FRoom, ABed), DayOf(ADay));
  }
  // "Weekly clean Ann Lee H1-01-1 Dirty", one text per task of ADay.
  QStringList Tasks(const QDate& ADay) {
    THousekeepingList list;
    FManager->RefreshHousekeepingList(list, DayOf(ADay));
    QStringList tasks;
    // One arg call fills all five places in a single pass, so a percent sign in a guest name is
    // not taken for a marker. The last text brings its own leading space, hence no gap before it
    // in the pattern.
    for (const auto& task : list)
      tasks += QStringLiteral("%1 %2 %3 %4%5")
                   .arg(HousekeepingTaskText(task->Kind), task->GuestName, task->Bed,
                        BedCleanStateText(task->State.State),
                        task->Done ? QStringLiteral(" done") : QString());
    return tasks;
  }
  TRoom FRoom;
};

TEST_F(Housekeeping, ABedTurnsDirtyOnWeeklyCleansAndAtCheckOutUntilItIsMarked) {
  const QDate today = Today();
  const TGuest ann = SaveGuest(QStringLiteral("Ann Lee"));
  // In since 8 days ago: a weekly clean was due yesterday, the next in six days.
  Reserve(ann, BedID(FRoom, 1), today.addDays(-8), today.addDays(10), rsCheckIn);
  EXPECT_EQ(State(1, today.addDays(-2)).State, bcClean);
  // A bed with no stay and no mark counts as clean, with Since at 0 because no event has set it.
  EXPECT_EQ(State(2, today).State, bcClean);
  EXPECT_EQ(State(2, today).Since, 0);
  // Days are offsets from today. Arrival at -8 puts the cleans at -8 + 7 = -1 and -8 + 14 = 6. The
  // dirty state lasts until the bed is marked, but the task is listed only on the day it falls
  // due.
  const struct {
    int Day;
    int State;
    QStringList Tasks;
  } days[] = {
      {-2, bcClean, {}},
      {-1, bcDirty, {"Weekly clean Ann Lee H1-01-1 Dirty"}},
      {0, bcDirty, {}},  // still not done the day after
      {6, bcDirty, {"Weekly clean Ann Lee H1-01-1 Dirty"}},
  };
  for (const auto& day : days) {
    EXPECT_EQ(State(1, today.addDays(day.Day)).State, day.State) << day.Day;
    EXPECT_EQ(Tasks(today.addDays(day.Day)), day.Tasks) << day.Day;
  }
  // Asked as of today, the state still names yesterday's event as its cause and start.
  const TBedState weekly = State(1, today);
  EXPECT_EQ(weekly.Cause, QStringLiteral("weekly clean of Ann Lee"));
  EXPECT_EQ(DateTimeDays(weekly.Since), DayOf(today.addDays(-1)));

  FManager->SetBedCleanStates({BedID(FRoom, 1)}, bcClean);
  const TBedState clean = State(1, today);
  EXPECT_EQ(clean.State, bcClean);
  EXPECT_EQ(clean.Updator, QStringLiteral("Admin"));
  EXPECT_EQ(DateTimeDays(clean.Since), DayOf(today));
  // Marked today: the next weekly clean makes it dirty again.
  EXPECT_EQ(State(1, today.addDays(6)).State, bcDirty);
  FManager->SetBedCleanStates({BedID(FRoom, 1)}, bcInspected);
  EXPECT_EQ(State(1, today).State, bcInspected);
  // Inspected counts as ready, and so do the room's two unmarked beds.
  EXPECT_TRUE(FManager->BedsNotReady(DayOf(today)).isEmpty());

  // No weekly clean where weekly cleans are off.
  FManager->SetConfigStr(QStringLiteral("Housekeeping"), QStringLiteral("WeeklyCleanDays"),
                         QStringLiteral("0"));
  // The table above expects a clean on this same day, so the setting also acts on stays saved
  // before it changed.
  EXPECT_EQ(Tasks(today.addDays(6)), QStringList());
}

TEST_F(Housekeeping, WeeklyCleansFallEverySeventhDayAcrossAMonthsEnd) {
  const TGuest ann = SaveGuest(QStringLiteral("Ann Lee"));
  // Arrival on 28 March gives 4, 11 and 18 April; the next would be 25 April, after the check-out
  // on the 19th.
  Reserve(ann, BedID(FRoom, 2), QDate(2016, 3, 28), QDate(2016, 4, 19), rsCheckIn);
  QList<QDate> weekly;
  // The scan runs from a day before arrival to a day after check-out, so a clean outside the stay
  // would show up. The filter drops arrival and departure tasks.
  for (QDate day(2016, 3, 27); day <= QDate(2016, 4, 20); day = day.addDays(1))
    if (!Tasks(day).filter(QStringLiteral("Weekly")).isEmpty()) weekly += day;
  EXPECT_EQ(weekly, (QList<QDate>{{2016, 4, 4}, {2016, 4, 11}, {2016, 4, 18}}));
}

TEST_F(Housekeeping, ACheckOutLeavesTheBedDirtyForTheNextArrivalUntilItIsCleaned) {
  const QDate today = Today();
  const TGuest bob = SaveGuest(QStringLiteral("Bob"));
  const TGuest cy = SaveGuest(QStringLiteral("Cy"));
  const TGuest dan = SaveGuest(QStringLiteral("Dan"));
  const TReservation leaving =
      Reserve(bob, BedID(FRoom, 3), today.addDays(-3), today.addDays(4), rsCheckIn);
  // A cancelled stay asks for nothing.
  const TReservation cancelled =
      Reserve(cy, BedID(FRoom, 2), today.addDays(-7), today.addDays(3), rsNew);
  // Arrival seven days ago would make a weekly clean due today, so the task lists below would name
  // Cy if the cancelled stay still counted.
  FManager->UpdateReservationStatus(cancelled.ID, rsCancel);
  FManager->CheckOutReservationByID(leaving.ID);  // early: the bed is free from today
  const TBedState dirty = State(3, today);
  EXPECT_EQ(dirty.State, bcDirty);
  EXPECT_EQ(dirty.Cause, QStringLiteral("check-out of Bob"));
  // Only the first two words are compared, as the rest of the text varies with the date.
  EXPECT_EQ(BedStateText(dirty, DateToDateTime(today)).section(u' ', 0, 1),
            QStringLiteral("Dirty since"));
  // Dan arrives on the day Bob leaves, so the one bed yields two tasks.
  Reserve(dan, BedID(FRoom, 3), today, today.addDays(5), rsConfirmed);
  EXPECT_EQ(Tasks(today), (QStringList{"Arrival: bed not ready Dan H1-01-3 Dirty",
                                       "Departure: turn the bed Bob H1-01-3 Dirty"}));
  EXPECT_TRUE(FManager->BedsNotReady(DayOf(today)).contains(BedID(FRoom, 3)));
  FManager->SetBedCleanStates({BedID(FRoom, 3)}, bcClean);
  // Cleaning removes the arrival task, which is there only while the bed is not ready. The
  // departure task stays and is shown as done.
  EXPECT_EQ(Tasks(today), (QStringList{"Departure: turn the bed Bob H1-01-3 Clean done"}));
  EXPECT_FALSE(FManager->BedsNotReady(DayOf(today)).contains(BedID(FRoom, 3)));
}

TEST_F(Housekeeping, ManyBedsAreMarkedInOneSave) {
  const TRoom big = SaveRoom(QStringLiteral("H2"), QStringLiteral("01"), 250);
  QStringList beds;
  for (int bed = 1; bed <= 250; ++bed) beds += BedID(big, bed);
  FManager->SetBedCleanStates(beds, bcDirty);
  // The count covers the whole camp; the three unmarked beds of the first room add nothing to it.
  EXPECT_EQ(FManager->BedsNotReady(DayOf(Today())).size(), 250);
  // A failure in the middle leaves every bed as it was.
  FailWrites(QStringLiteral("BedState"), QStringLiteral("Insert"));
  EXPECT_ANY_THROW(FManager->SetBedCleanStates(beds, bcClean));
  // Writes must work again before the last save, which uses the same table.
  RepairWrites();
  EXPECT_EQ(FManager->BedsNotReady(DayOf(Today())).size(), 250);
  FManager->SetBedCleanStates(beds, bcClean);
  EXPECT_TRUE(FManager->BedsNotReady(DayOf(Today())).isEmpty());
  // Marking a bed again replaces its row, so two successful saves of 250 beds leave 250 rows, not
  // 500.
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From BedState")), 250);
}
