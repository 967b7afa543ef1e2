/*
 * Checks what the manager reads back from a small camp: the matrix of beds and days, the chart's
 * tiles, the free beds, the month's report and the searches by name, and apart from the camp the
 * preset periods. The fixture saves two rooms with three beds and two lodgers. A test then writes
 * stays through Reserve, has FManager refresh a list or tile, and compares it with cells worked
 * out by hand. A stay holds its nights from the arrival up to the day before the departure, and
 * most expected values follow from that. Lists are refreshed again within a test, so a refresh has
 * to replace what the list held.
 */
#include "TestSupport.h"
#include "common/PeriodPresets.h"

// The beds come out as A1-01-1, A1-01-2 and B2-01-1, and the tests rely on that order and on a
// count of three rows.
class CampSearch : public TCampFixture {
 protected:
  void SetUp() override {
    StartCamp();
    FRoomA = SaveRoom(QStringLiteral("A1"), QStringLiteral("01"), 2);
    FRoomB = SaveRoom(QStringLiteral("B2"), QStringLiteral("01"), 1);
    FAnn = SaveGuest(QStringLiteral("Ann Lee"));
    FBob = SaveGuest(QStringLiteral("Bob"));
  }
  // Days count from 1 March 2016 as day 1, and numbers outside the month run on into its
  // neighbours: Day(0) is 29 February, Day(-19) is 10 February and Day(40) is 9 April.
  static TDateTime Day(int AMarchDay) {
    return DateToDateTime(QDate(2016, 3, 1).addDays(AMarchDay - 1));
  }
  TRoom FRoomA, FRoomB;
  TGuest FAnn, FBob;
};

TEST_F(CampSearch, MatrixPlacesEachDayInItsOwnCell) {
  // Ann holds the nights of the 3rd and 4th, so the 5th, her departure day, must stay empty
  // between her cells and Bob's.
  Reserve(FAnn, BedID(FRoomA, 1), QDate(2016, 3, 3), QDate(2016, 3, 5), rsCheckIn);
  const TReservation late =
      Reserve(FBob, BedID(FRoomA, 1), QDate(2016, 3, 6), QDate(2016, 3, 20), rsNew);
  // This stay begins before the period and ends inside it: the night of 1 March fills the first
  // cell of B2-01-1, and the 2nd is already free.
  Reserve(FBob, BedID(FRoomB, 1), QDate(2016, 2, 20), QDate(2016, 3, 2), rsConfirmed);
  TRoomSearchList list;
  FManager->RefreshRoomSearchList(list, Day(1), Day(7));
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Items(0)->Bed, QStringLiteral("A1-01-1"));
  EXPECT_EQ(list.Items(2)->Bed, QStringLiteral("B2-01-1"));
  QStringList row;
  for (const auto& cell : list.Items(0)->Cells) row += SearchCellText(*cell);
  EXPECT_EQ(row,
            (QStringList{
                {}, {}, "Ann Lee (CheckIn)", "Ann Lee (CheckIn)", {}, "Bob (New)", "Bob (New)"}));
  EXPECT_EQ(list.Items(0)->Cells.Items(5)->ReservationID, late.ID);
  EXPECT_EQ(list.Items(1)->Cells.Count(), 7);
  EXPECT_EQ(SearchCellText(*list.Items(2)->Cells.Items(0)), QStringLiteral("Bob (Confirmed)"));
  EXPECT_EQ(SearchCellText(*list.Items(2)->Cells.Items(1)), QString());

  // A time part does not move the days; the count is the nearest whole difference plus one.
  FManager->RefreshRoomSearchList(list, Day(3) + 0.75, Day(3) + 0.99);
  // The two times are 0.24 of a day apart, which rounds to 0, and one more makes a single cell.
  ASSERT_EQ(list.Items(0)->Cells.Count(), 1);
  EXPECT_EQ(list.Items(0)->Cells.Items(0)->ReservationStatus, rsCheckIn);
  // Here the difference is 30.9999999, which rounds to 31, so a time at the very end of the 31st
  // gives 32 cells and not 31.
  FManager->RefreshRoomSearchList(list, Day(1), Day(31) + 0.9999999);
  EXPECT_EQ(list.Items(0)->Cells.Count(), 32);

  // A stay across the month-long stretches a long period is read in.
  FManager->RefreshRoomSearchList(list, Day(-19), Day(40));
  // Cell i is March day i - 19, so 24 to 39 are the 5th to the 20th: an empty day, Bob's 14 nights
  // from the 6th to the 19th, and his empty departure day.
  QStringList stay;
  for (int i = 24; i <= 39; ++i) stay += SearchCellText(*list.Items(0)->Cells.Items(i));
  EXPECT_EQ(stay, QStringList{{}} + QStringList(14, QStringLiteral("Bob (New)")) + QStringList{{}});
  // ... and keeps one string across them.
  EXPECT_EQ(list.Items(0)->Cells.Items(25)->GuestName.constData(),
            list.Items(0)->Cells.Items(38)->GuestName.constData());

  // A period that ends before it starts leaves no rows at all, while a zero start date, tried
  // next, keeps the three bed rows but gives them no cells.
  FManager->RefreshRoomSearchList(list, Day(2), Day(1));
  EXPECT_EQ(list.Count(), 0);
  FManager->RefreshRoomSearchList(list, 0, Day(1));
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Items(0)->Cells.Count(), 0);

  // A deleted bed has no row and its rows are ignored.
  TRoom shrunk = FRoomA;
  shrunk.BedNum = 1;
  FManager->InsertOrUpdateRoom(shrunk);
  FManager->RefreshRoomSearchList(list, Day(1), Day(7));
  EXPECT_EQ(list.Count(), 2);
}

// Read along the days or by bed, a tile holds the same lodgers and statuses, in the order of the
// beds asked for (along the days without the stays' numbers); a stay across the weeks a long
// period is read in is still one stay.
TEST_F(CampSearch, TileReadAlongTheDaysHoldsWhatTheTileReadByBedHolds) {
  Reserve(FAnn, BedID(FRoomA, 1), QDate(2016, 3, 3), QDate(2016, 3, 5), rsCheckIn);
  Reserve(FBob, BedID(FRoomA, 1), QDate(2016, 3, 6), QDate(2016, 3, 20), rsNew);
  Reserve(FBob, BedID(FRoomB, 1), QDate(2016, 2, 20), QDate(2016, 3, 2), rsConfirmed);
  // B2 is asked for first, against the order of the rooms, so bed 0 of a tile is B2-01-1 and bed 1
  // is A1-01-1.
  const QStringList beds{BedID(FRoomB, 1), BedID(FRoomA, 1)};  // A1-01-2 left out
  // The periods are one that cuts into a stay, a single day inside Bob's stay, 90 days from 20
  // January to 18 April, and five days from 9 April on which nobody stays.
  for (const auto& [first, days] : {std::pair{Day(-5), 30}, std::pair{Day(8), 1},
                                    std::pair{Day(-40), 90}, std::pair{Day(40), 5}}) {
    TSearchTile byBed, alongDays;
    FManager->RefreshRoomSearchTile(byBed, beds, first, days);
    FManager->RefreshRoomSearchTileAlongDays(alongDays, beds, first, days);
    ASSERT_EQ(alongDays.Beds(), 2);
    ASSERT_EQ(alongDays.Days(), days);
    for (int bed = 0; bed < 2; ++bed)
      for (int day = 0; day < days; ++day) {
        const TSearchCell* expected = byBed.Cell(bed, day);
        const TSearchCell* cell = alongDays.Cell(bed, day);
        // A free day is a null cell. Both tiles must agree on that before either cell is read, and
        // the ASSERT ends the test if they do not.
        ASSERT_EQ(cell == nullptr, expected == nullptr) << bed << ' ' << day;
        if (cell) {
          EXPECT_TRUE(cell->ReservationID.isEmpty());
          EXPECT_EQ(SearchCellText(*cell), SearchCellText(*expected));
        }
      }
  }
  // The chart's tile knows each stay's whole dates, even where the stay reaches past the tile.
  TSearchTile byBed;
  FManager->RefreshRoomSearchTile(byBed, beds, Day(8), 3);
  // The tile covers the 8th to the 10th, yet the dates are the 6th and the 20th; the second is the
  // departure day, not the last night.
  const auto bobsDates = byBed.StayDates(byBed.Cell(1, 0)->ReservationID);
  ASSERT_TRUE(bobsDates.has_value());
  EXPECT_EQ(*bobsDates, std::pair(DateTimeDays(Day(6)), DateTimeDays(Day(20))));
  // B2-01-1 is free on the 8th, so its cell is null and an empty ID is looked up, which must give
  // no dates.
  EXPECT_FALSE(byBed.StayDates(byBed.Cell(0, 0) ? byBed.Cell(0, 0)->ReservationID : QString()));
  TSearchTile tile;
  // Day d of this tile is March day d - 5: 8 is the 3rd, 10 Ann's departure day, 11 the 6th and 25
  // the 20th, when Bob leaves.
  FManager->RefreshRoomSearchTileAlongDays(tile, beds, Day(-5), 30);
  EXPECT_EQ(SearchCellText(*tile.Cell(0, 0)), QStringLiteral("Bob (Confirmed)"));
  EXPECT_EQ(SearchCellText(*tile.Cell(1, 8)), QStringLiteral("Ann Lee (CheckIn)"));
  ASSERT_NE(tile.Cell(1, 11), nullptr);
  EXPECT_EQ(SearchCellText(*tile.Cell(1, 11)), QStringLiteral("Bob (New)"));
  // Pointers are compared here, not texts: Bob's 14 nights must share one cell object.
  for (int day = 12; day < 25; ++day) EXPECT_EQ(tile.Cell(1, day), tile.Cell(1, 11)) << day;
  EXPECT_EQ(tile.Cell(1, 10), nullptr);
  EXPECT_EQ(tile.Cell(1, 25), nullptr);
}

TEST_F(CampSearch, FreeBedsExcludeOwnReservationAndHonourDepartureDay) {
  // Ann holds the nights of the 1st, 2nd and 3rd, so her bed can be taken again from the 4th.
  const TReservation held = Reserve(FAnn, BedID(FRoomA, 1), QDate(2016, 3, 1), QDate(2016, 3, 4));
  // The names are joined in the order of the list, so each expectation checks the order of the
  // beds as well as which are free.
  const auto free = [this](int AFrom, int ATo, const QString& AFilter, const QString& AOwn) {
    TBedList beds;
    FManager->RefreshRoomSelectList(beds, Day(AFrom), Day(ATo), AFilter, AOwn);
    QStringList names;
    for (const auto& bed : beds) names += bed->Name;
    return names.join(u',');
  };
  EXPECT_EQ(free(4, 6, {}, {}), QStringLiteral("A1-01-1,A1-01-2,B2-01-1"));
  EXPECT_EQ(free(3, 5, {}, {}), QStringLiteral("A1-01-2,B2-01-1"));
  // With the stay's own ID passed, its nights do not count against it, so a reservation being
  // edited can still find its own bed in the list.
  EXPECT_EQ(free(3, 5, {}, held.ID), QStringLiteral("A1-01-1,A1-01-2,B2-01-1"));
  // A reversed period clashes with no night, so the held bed is listed too.
  EXPECT_EQ(free(3, 1, {}, {}), QStringLiteral("A1-01-1,A1-01-2,B2-01-1"));
  EXPECT_EQ(free(1, 2, QStringLiteral("a1"), {}), QStringLiteral("A1-01-2"));
  // Cancelling gives the nights back: the bed is free from the 1st again although the stay's dates
  // are unchanged.
  TReservation cancelled = held;
  cancelled.Status = rsCancel;
  FManager->InsertOrUpdateReservation(cancelled);
  EXPECT_EQ(free(1, 4, QStringLiteral("A1"), {}), QStringLiteral("A1-01-1,A1-01-2"));
}

TEST_F(CampSearch, MonthlyReportCountsConfirmedStaysPerRoomAndLodger) {
  // Ann's two stays in room A, on different beds, must share one line, and her stay in B gets
  // another. Bob's new and cancelled stays give no line, so the report has two.
  Reserve(FAnn, BedID(FRoomA, 1), QDate(2016, 2, 3), QDate(2016, 2, 6), rsCheckIn);
  Reserve(FAnn, BedID(FRoomA, 2), QDate(2016, 2, 10), QDate(2016, 2, 11), rsCheckOut);
  Reserve(FAnn, BedID(FRoomB, 1), QDate(2016, 2, 27), QDate(2016, 3, 5), rsConfirmed);
  Reserve(FBob, BedID(FRoomA, 2), QDate(2016, 2, 1), QDate(2016, 2, 3), rsNew);
  Reserve(FBob, BedID(FRoomB, 1), QDate(2016, 2, 1), QDate(2016, 2, 2), rsCancel);
  TReportList report;
  const auto refresh = [&](const QString& AFilter) {
    FManager->RefreshDailyAccommodationReport(report, DateToDateTime(QDate(2016, 2, 1)),
                                              DateToDateTime(QDate(2016, 2, 29)) + 0.99999,
                                              AFilter);
  };
  refresh({});
  ASSERT_EQ(report.Count(), 2);
  // Both rooms are number 01: their order between themselves is the database's.
  const int lineA = report.Items(0)->Fields.at(0) == u"A1-01" ? 0 : 1;
  const QStringList& a = report.Items(lineA)->Fields;
  // Three text columns come before the 29 days of February, so day d stands at index d + 2, and
  // index i holds day i - 2.
  ASSERT_EQ(a.size(), 3 + 29);
  EXPECT_EQ(a.mid(0, 3), (QStringList{"A1-01", "Ann Lee", "Acme"}));
  QStringList xDays;
  for (int i = 3; i < a.size(); ++i)
    if (a.at(i) == u"X") xDays += QString::number(i - 2);
  EXPECT_EQ(xDays.join(u','), QStringLiteral("3,4,5,10"));
  EXPECT_EQ(report.Items(1 - lineA)->Fields.mid(0, 2), (QStringList{"B2-01", "Ann Lee"}));
  // The stay runs on into March, and its nights up to the 29th are marked, here at index 31.
  EXPECT_EQ(report.Items(1 - lineA)->Fields.at(3 + 28), QStringLiteral("X"));
  refresh(QStringLiteral("b2-0"));
  EXPECT_EQ(report.Count(), 1);
  refresh(QStringLiteral("nobody"));
  EXPECT_EQ(report.Count(), 0);
  // The tester watches the model while the next refresh changes the report beneath it, and aborts
  // on a broken signal or index.
  TDailyAccommodationReportDataSource model(&report);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  refresh(QStringLiteral("acme"));
  EXPECT_EQ(model.rowCount(), 2);
  EXPECT_EQ(model.data(model.index(lineA, 3 + 2)).toString(), QStringLiteral("X"));  // day 3
  // February's fields end at index 31, so column 33 has nothing to show.
  EXPECT_FALSE(model.data(model.index(0, 3 + 30)).isValid());                        // day 31
}

// A lodger who holds both beds of a room on some days stayed there on those days as well.
TEST_F(CampSearch, MonthlyReportMarksDaysOnWhichALodgerHeldTwoBedsOfARoom) {
  // Bed 1 is held on the nights of the 3rd to the 6th and bed 2 on the 4th and 5th, so two days
  // are held twice.
  Reserve(FAnn, BedID(FRoomA, 1), QDate(2016, 2, 3), QDate(2016, 2, 7), rsCheckIn);
  Reserve(FAnn, BedID(FRoomA, 2), QDate(2016, 2, 4), QDate(2016, 2, 6), rsConfirmed,
          TOtherStays::Accept);
  // Makes sure the doubled day is really in the table, since the expectation below would prove
  // nothing without it.
  ASSERT_EQ(Count(QStringLiteral("Select Count(*) From RoomOccupation Where OccupationDate = "
                                 "'2016-02-05' And IsDelete = 0")),
            2);
  TReportList report;
  FManager->RefreshDailyAccommodationReport(report, DateToDateTime(QDate(2016, 2, 1)),
                                            DateToDateTime(QDate(2016, 2, 29)) + 0.99999, {});
  ASSERT_EQ(report.Count(), 1);
  const QStringList& line = report.Items(0)->Fields;
  QStringList xDays;
  for (int i = 3; i < line.size(); ++i)
    if (line.at(i) == u"X") xDays += QString::number(i - 2);
  EXPECT_EQ(xDays.join(u','), QStringLiteral("3,4,5,6"));
}

TEST(PeriodPresets, DatesForTheListedDays) {
  // A week runs from Monday to Sunday, so Sunday the 13th still belongs to the week from the 7th.
  // The 31st shows that a neighbouring month keeps its own length: February ends on the 29th,
  // April on the 30th.
  const QDate wednesday(2016, 3, 9), sunday(2016, 3, 13), march31(2016, 3, 31), jan15(2016, 1, 15);
  // The same number means different periods in the two lists: 3 is this week among the past
  // periods and next week among the future ones, and 6 is last year against this year.
  const struct {
    std::optional<TPeriod> Actual;
    QDate From, To;
  } cases[] = {
      {PastPeriod(wednesday, 3), QDate(2016, 3, 7), QDate(2016, 3, 13)},
      {PastPeriod(wednesday, 2), QDate(2016, 2, 29), QDate(2016, 3, 6)},
      {FuturePeriod(wednesday, 3), QDate(2016, 3, 14), QDate(2016, 3, 20)},
      {PastPeriod(sunday, 3), QDate(2016, 3, 7), QDate(2016, 3, 13)},
      {PastPeriod(march31, 4), QDate(2016, 2, 1), QDate(2016, 2, 29)},
      {FuturePeriod(march31, 5), QDate(2016, 4, 1), QDate(2016, 4, 30)},
      {PastPeriod(jan15, 6), QDate(2015, 1, 1), QDate(2015, 12, 31)},
      {FuturePeriod(jan15, 7), QDate(2017, 1, 1), QDate(2017, 12, 31)},
      {FuturePeriod(jan15, 6), QDate(2016, 1, 1), QDate(2016, 12, 31)},
      {FuturePeriod(wednesday, 1), QDate(2016, 3, 9), QDate(2016, 4, 8)},
      {PastPeriod(wednesday, 1), QDate(2016, 3, 8), QDate(2016, 3, 8)},
      {PastPeriod(wednesday, 0), wednesday, wednesday},
      {PastPeriod(wednesday, 5), QDate(2016, 3, 1), QDate(2016, 3, 31)},
      {PastPeriod(wednesday, 7), QDate(2016, 1, 1), QDate(2016, 12, 31)},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.Actual.has_value());
    EXPECT_EQ(c.Actual->From, c.From);
    EXPECT_EQ(c.Actual->To, c.To);
  }
  // The past list ends at 7, and numbers outside a list give no value rather than a default
  // period.
  EXPECT_FALSE(PastPeriod(wednesday, 8).has_value());
  EXPECT_FALSE(FuturePeriod(wednesday, -1).has_value());
}

// Each search by name ignores accents and case, whichever side carries them: the lodgers, the
// reservations, the rooms, the users (by the start of the name) and the month's report.
TEST_F(CampSearch, NameSearchesIgnoreAccentsAndCase) {
  // Letters fold to one plain letter, so ö matches o but not a, and ü matches u but not ue; the
  // last two rows must find nothing.
  const struct {
    const char* Stored;
    const char* Typed;
    bool Found;
  } cases[] = {
      {"José Smith", "jose smith", true},
      {"Jose Smyth", "JOSÉ SMY", true},
      {"Łukasz Nowak", "lukasz", true},
      {"Lukas Nowicki", "łukas", true},
      {"Søren Ødegård", "SOREN ODEGARD", true},
      {"ĐŁØĦŦĿ Capitals", "dlohtl", true},
      {"đłøħŧŀı Small", "DLOHTLI", true},
      // Stored decomposed: a letter and a combining accent.
      {"Rene\u0301e Roux", "renée", true},
      {"Jöns Berg", "jans", false},
      {"Müller Fritz", "mueller", false},
  };
  // Each case gets its own night and user code from this number, so the stays of earlier cases,
  // which remain in the camp, fall outside the one-day periods searched below.
  int arrival = 1;
  for (const auto& c : cases) {
    const QString stored = QString::fromUtf8(c.Stored);
    const QString typed = QString::fromUtf8(c.Typed);
    SCOPED_TRACE(c.Stored);
    const TRoom room = SaveRoom(stored, QStringLiteral("01"), 1);
    const TGuest lodger = SaveGuest(stored);
    const TReservation stay = Reserve(lodger, BedID(room, 1), QDate(2016, 3, arrival),
                                      QDate(2016, 3, arrival + 1), rsConfirmed);
    TSysUser user;
    user.Name = stored;
    user.Code = QStringLiteral("U%1").arg(arrival);
    FManager->InsertOrUpdateSysUser(user);

    TGuestList lodgers;
    FManager->RefreshGuestList(lodgers, typed);
    // Records are compared by ID, because earlier cases leave similar names behind that may match
    // as well.
    EXPECT_EQ(std::any_of(lodgers.begin(), lodgers.end(),
                          [&](const auto& g) { return g->ID == lodger.ID; }),
              c.Found)
        << "lodgers";
    TReservationList stays;
    FManager->RefreshReservationList(stays, Day(arrival), Day(arrival), typed);
    EXPECT_EQ(
        std::any_of(stays.begin(), stays.end(), [&](const auto& r) { return r->ID == stay.ID; }),
        c.Found)
        << "reservations";
    TRoomList rooms;
    FManager->RefreshRoomList(rooms, typed);
    EXPECT_EQ(
        std::any_of(rooms.begin(), rooms.end(), [&](const auto& r) { return r->ID == room.ID; }),
        c.Found)
        << "rooms";
    TSysUserList users;
    FManager->RefreshSysUserList(users, typed);
    EXPECT_EQ(
        std::any_of(users.begin(), users.end(), [&](const auto& u) { return u->ID == user.ID; }),
        c.Found)
        << "users";
    TReportList report;
    FManager->RefreshDailyAccommodationReport(report, Day(arrival), Day(arrival) + 0.99999, typed);
    // Report lines carry no ID to compare, so the lodger's name in the second column is used;
    // value(1) gives an empty string if a line is too short.
    EXPECT_EQ(std::any_of(report.begin(), report.end(),
                          [&](const auto& l) { return l->Fields.value(1) == stored; }),
              c.Found)
        << "report";
    ++arrival;
  }
}
