// The camp of "scripts/run.sh --demo", generated around today, as the program starts on it.
#include <QDate>
#include <QDir>
#include <set>

#include "DemoCamp.h"
#include "TestSupport.h"
#include "common/DateUtils.h"
#include "storage/DatabaseCheck.h"

namespace {

class TryOutCamp : public TCampFixture {
 protected:
  // The statuses of the reservations that arrive (or depart) today.
  std::multiset<int> StatusesOnToday(bool AArrivals) {
    TReservationList list;
    const TDateTime today = DateToDateTime(QDate::currentDate());
    if (AArrivals)
      FManager->RefreshCheckInList(list, today);
    else
      FManager->RefreshCheckOutList(list, today);
    std::multiset<int> statuses;
    for (int i = 0; i < list.Count(); ++i) statuses.insert(list.Items(i)->Status);
    return statuses;
  }
};

}  // namespace

TEST_F(TryOutCamp, PassesTheRestoreCheckAndOpensOnTodaysArrivalsAndDepartures) {
  QDir().mkpath(DataFolder());
  GenerateDemoCamp(GetDBFileName(), TryOutCampOptions(QDate::currentDate()));
  EXPECT_NO_THROW(CheckCampDatabase(GetDBFileName()));

  StartManager();
  ASSERT_EQ(FManager->Login(QStringLiteral("Admin"), {}), QStringLiteral("Admin"));
  // The day has just begun: its arrivals wait for their check-in, its departures for their
  // check-out (a few of either are cancelled).
  const std::multiset<int> arrivals = StatusesOnToday(true);
  EXPECT_FALSE(arrivals.empty());
  EXPECT_EQ(arrivals.count(rsCheckIn) + arrivals.count(rsCheckOut), 0u);
  const std::multiset<int> departures = StatusesOnToday(false);
  EXPECT_FALSE(departures.empty());
  EXPECT_EQ(departures.count(rsNew) + departures.count(rsConfirmed) + departures.count(rsCheckOut),
            0u);

  // This month's nights add up to the camp's beds, and its companies are billed for exactly the
  // report's marks.
  const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
  const QDate last = first.addDays(first.daysInMonth() - 1);
  TOccupancyDayList nights;
  TCompanyNightsList companies;
  FManager->RefreshOccupancy(nights, &companies, DateTimeDays(DateToDateTime(first)),
                             DateTimeDays(DateToDateTime(last)));
  ASSERT_EQ(nights.Count(), first.daysInMonth());
  for (const auto& night : nights) {
    EXPECT_GT(night->Occupied(), 0) << night->Day.toString().toStdString();
    EXPECT_LE(night->Occupied() + night->OutOfService, night->Beds)
        << night->Day.toString().toStdString();
  }
  TReportList report;
  FManager->RefreshDailyAccommodationReport(report, DateToDateTime(first),
                                            DateToDateTime(last) + 0.99999, {});
  int marks = 0;
  for (const auto& line : report) marks += int(line->Fields.mid(3).count(QStringLiteral("X")));
  int billed = 0;
  for (const auto& company : companies) billed += company->Nights;
  EXPECT_EQ(billed, marks);
  EXPECT_GT(billed, 0);
}

// A lodger sleeps in one bed a night: no two live stays of one lodger share a night, in the
// try-out camp nor in a camp with fewer lodgers than beds in use.
TEST_F(TryOutCamp, NoLodgerHoldsTwoBedsOnOneNight) {
  TDemoCampOptions scarce;
  scarce.Blocks = 2;
  scarce.RoomsPerBlock = 6;
  scarce.Guests = 30;
  scarce.Days = 120;
  const struct {
    const char* Name;
    TDemoCampOptions Options;
  } cases[] = {
      {"the try-out camp", TryOutCampOptions(QDate::currentDate())},
      {"fewer lodgers than beds", scarce},
  };
  QDir().mkpath(DataFolder());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TSqliteEngine::DeleteFile(GetDBFileName());
    EXPECT_GT(GenerateDemoCamp(GetDBFileName(), c.Options).Reservations, 0);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Reservation As A, Reservation As B Where "
                                   "A.GuestID = B.GuestID And A.ID < B.ID And A.IsDelete = 0 And "
                                   "B.IsDelete = 0 And A.Status <> %1 And B.Status <> %1 And "
                                   "A.CheckInDate < B.CheckOutDate And B.CheckInDate < "
                                   "A.CheckOutDate ")
                        .arg(rsCancel)),
              0);
  }
}
