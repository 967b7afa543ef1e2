#include <gtest/gtest.h>

#include "TestSupport.h"

namespace {

int Day(const QDate& ADate) {
  return DateTimeDays(DateToDateTime(ADate));
}

}  // namespace

// Beds and rooms out of service, and the camp's occupancy night by night.
class Occupancy : public TCampFixture {
 protected:
  void SetUp() override {
    StartCamp();
    FRoomA = SaveRoom(QStringLiteral("A"), QStringLiteral("101"), 2);
    FRoomB = SaveRoom(QStringLiteral("B"), QStringLiteral("201"), 2);
  }
  TGuest Lodger(const QString& AName, const QString& ACompany) {
    TGuest guest;
    guest.Name = AName;
    guest.Company = ACompany;
    FManager->InsertOrUpdateGuest(guest);
    return guest;
  }
  TOutOfService OutOfService(const TRoom& ARoom, const QString& ABedID, const QDate& AFrom,
                             const QDate& ATo) {
    TOutOfService period;
    period.RoomID = ARoom.ID;
    period.BedID = ABedID;
    period.FromDate = DateToDateTime(AFrom);
    period.ToDate = DateToDateTime(ATo);
    period.Reason = QStringLiteral("HVAC repair");
    FManager->InsertOrUpdateOutOfService(period);
    return period;
  }
  // The refusal of AOperation, "" when it went through.
  static QString Refusal(const std::function<void()>& AOperation) {
    try {
      AOperation();
      return {};
    } catch (const EAppError& e) {
      return e.Message();
    }
  }
  TRoom FRoomA;
  TRoom FRoomB;
};

TEST_F(Occupancy, ANightOutOfServiceCannotBeBookedNorPutOverAStay) {
  const TReservation ann = Reserve(Lodger(QStringLiteral("Ann"), {}), BedID(FRoomA, 1),
                                   QDate(2025, 3, 3), QDate(2025, 3, 7));
  // Over Ann's nights the room stays in service; the message names her stay.
  const QString overAnn =
      Refusal([&] { OutOfService(FRoomA, {}, QDate(2025, 3, 6), QDate(2025, 3, 15)); });
  EXPECT_TRUE(overAnn.contains(ann.Code) && overAnn.contains(QStringLiteral("Ann")))
      << overAnn.toStdString();
  // Her departure day is no night of hers: the room may go out of service from then.
  TOutOfService bed2 =
      OutOfService(FRoomA, BedID(FRoomA, 2), QDate(2025, 3, 1), QDate(2025, 3, 10));
  EXPECT_TRUE(Refusal([&] {
                OutOfService(FRoomA, BedID(FRoomA, 1), QDate(2025, 3, 7), QDate(2025, 3, 8));
              }).isEmpty());

  TBedList free;
  FManager->RefreshRoomSelectList(free, DateToDateTime(QDate(2025, 3, 9)),
                                  DateToDateTime(QDate(2025, 3, 11)), {}, {});
  QStringList names;
  for (const auto& bed : free) names += bed->Name;
  EXPECT_EQ(names, QStringList({QStringLiteral("A-101-1"), QStringLiteral("B-201-1"),
                                QStringLiteral("B-201-2")}));
  // The chart's count of free beds agrees with the list, night by night.
  EXPECT_EQ(FManager->FreeBedCounts(DateToDateTime(QDate(2025, 3, 8)), 2), (QList<int>{2, 3}));

  const TGuest bob = Lodger(QStringLiteral("Bob"), {});
  const struct {
    QDate Arrival;
    QDate Departure;
    bool Refused;
  } bookings[] = {
      {QDate(2025, 3, 10), QDate(2025, 3, 12), true},   // its last day out of service
      {QDate(2025, 2, 27), QDate(2025, 3, 2), true},    // its first
      {QDate(2025, 3, 11), QDate(2025, 3, 13), false},  // the day after
  };
  for (const auto& b : bookings) {
    const QString refusal =
        Refusal([&] { Reserve(bob, BedID(FRoomA, 2), b.Arrival, b.Departure); });
    EXPECT_EQ(!refusal.isEmpty(), b.Refused) << b.Arrival.toString().toStdString();
    if (b.Refused) {
      // Its last day is a night, named as a held bed's nights are.
      EXPECT_TRUE(refusal.contains(QStringLiteral("out of service on the nights of %1 to %2")
                                       .arg(DisplayDate(DateToDateTime(QDate(2025, 3, 1))),
                                            DisplayDate(DateToDateTime(QDate(2025, 3, 10))))) &&
                  refusal.contains(QStringLiteral("HVAC repair")))
          << refusal.toStdString();
    }
  }
  // Ended early, the period frees its later nights.
  bed2.ToDate = DateToDateTime(QDate(2025, 3, 5));
  FManager->InsertOrUpdateOutOfService(bed2);
  EXPECT_TRUE(Refusal([&] {
                Reserve(bob, BedID(FRoomA, 2), QDate(2025, 3, 6), QDate(2025, 3, 8));
              }).isEmpty());
  TOutOfServiceList periods;
  FManager->RefreshOutOfServiceList(periods, FRoomA.ID);
  ASSERT_EQ(periods.Count(), 2);
  EXPECT_EQ(periods.Items(0)->Bed, QStringLiteral("A-101-2"));
  // Deleted at another desk, a period is not changed back to life, nor reported as changed.
  FManager->DeleteOutOfServiceByID(bed2.ID);
  bed2.ToDate = DateToDateTime(QDate(2025, 3, 4));
  EXPECT_TRUE(Refusal([&] {
                FManager->InsertOrUpdateOutOfService(bed2);
              }).contains(QStringLiteral("deleted at another desk")));
}

TEST_F(Occupancy, TheFiguresOfAMonthAndTheBedNightsOfEachCompany) {
  const QDate march(2025, 3, 1);
  // Across the month's start, a cancelled stay, a stay not yet confirmed, a bed out of service
  // for half the month, and a stay on a bed cut from its room since.
  Reserve(Lodger(QStringLiteral("Ann"), QStringLiteral("North")), BedID(FRoomA, 1),
          QDate(2025, 2, 27), QDate(2025, 3, 3));
  const TReservation bob = Reserve(Lodger(QStringLiteral("Bob"), QStringLiteral("North")),
                                   BedID(FRoomA, 2), QDate(2025, 3, 5), QDate(2025, 3, 8));
  FManager->UpdateReservationStatus(bob.ID, rsCancel);
  Reserve(Lodger(QStringLiteral("Dan"), QStringLiteral("South")), BedID(FRoomB, 1),
          QDate(2025, 3, 20), QDate(2025, 3, 22), rsNew);
  OutOfService(FRoomA, BedID(FRoomA, 2), QDate(2025, 3, 16), QDate(2025, 4, 30));
  Reserve(Lodger(QStringLiteral("Cleo"), QStringLiteral("South")), BedID(FRoomB, 2),
          QDate(2025, 3, 3), QDate(2025, 3, 5), rsCheckOut);
  FRoomB.BedNum = 1;
  FManager->InsertOrUpdateRoom(FRoomB);

  TOccupancyDayList days;
  TCompanyNightsList companies;
  FManager->RefreshOccupancy(days, &companies, Day(march), Day(QDate(2025, 3, 31)));
  ASSERT_EQ(days.Count(), 31);
  for (const auto& day : days) {
    const int d = day->Day.day();
    SCOPED_TRACE(d);
    EXPECT_EQ(day->Beds, 3);
    EXPECT_EQ(day->Reserved, (d <= 2 ? 1 : 0) + (d == 20 || d == 21 ? 1 : 0));
    EXPECT_EQ(day->CheckedIn, 0);
    EXPECT_EQ(day->CheckedOut, 0);  // Cleo's nights were on the cut bed
    EXPECT_EQ(day->OutOfService, d >= 16 ? 1 : 0);
    EXPECT_EQ(day->Occupied() + day->OutOfService + day->Free(), day->Beds);
  }

  // A company is billed on what the report marks: confirmed, checked in or out; New is not yet.
  TReportList report;
  FManager->RefreshDailyAccommodationReport(report, DateToDateTime(march),
                                            DateToDateTime(QDate(2025, 3, 31)) + 0.99999, {});
  QMap<QString, int> marked;
  for (const auto& line : report)
    marked[line->Fields.at(2)] += int(line->Fields.mid(3).count(QStringLiteral("X")));
  QMap<QString, int> billed;
  for (const auto& company : companies) billed[company->Company] = company->Nights;
  EXPECT_EQ(billed, marked);
  EXPECT_EQ(billed,
            (QMap<QString, int>{{QStringLiteral("North"), 2}, {QStringLiteral("South"), 2}}));
}

// A bed out of service counts once a night, whatever periods cover it, and a night someone slept
// in it counts as occupied only; the chart's free beds agree with the picker's.
TEST_F(Occupancy, ABedOutOfServiceCountsOnceANightAndNeverAlsoAsOccupied) {
  const TReservation left = Reserve(Lodger(QStringLiteral("Eve"), {}), BedID(FRoomB, 2),
                                    QDate(2025, 4, 1), QDate(2025, 4, 3), rsCheckIn);
  FManager->UpdateReservationStatus(left.ID, rsCheckOut);
  OutOfService(FRoomA, {}, QDate(2025, 4, 1), QDate(2025, 4, 4));
  OutOfService(FRoomA, BedID(FRoomA, 1), QDate(2025, 4, 2), QDate(2025, 4, 3));
  OutOfService(FRoomB, BedID(FRoomB, 2), QDate(2025, 4, 1), QDate(2025, 4, 4));
  TOccupancyDayList days;
  FManager->RefreshOccupancy(days, nullptr, Day(QDate(2025, 4, 1)), Day(QDate(2025, 4, 4)));
  ASSERT_EQ(days.Count(), 4);
  // Nights 1 and 2: room A's two beds out of service, bed B-201-2 slept in; nights 3 and 4: three
  // beds out of service.
  const int outOfService[] = {2, 2, 3, 3};
  const int occupied[] = {1, 1, 0, 0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(days.Items(i)->OutOfService, outOfService[i]) << i;
    EXPECT_EQ(days.Items(i)->Occupied(), occupied[i]) << i;
    EXPECT_EQ(days.Items(i)->Free(), 1) << i;
  }
  EXPECT_EQ(FManager->FreeBedCounts(DateToDateTime(QDate(2025, 4, 1)), 4),
            (QList<int>{1, 1, 1, 1}));
  for (int night = 1; night <= 4; ++night) {
    TBedList free;
    FManager->RefreshRoomSelectList(free, DateToDateTime(QDate(2025, 4, night)),
                                    DateToDateTime(QDate(2025, 4, night + 1)), {}, {});
    EXPECT_EQ(free.Count(), 1) << night;
  }
}
