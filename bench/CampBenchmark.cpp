// Each manager operation of the camp beside the same work done directly through the sqlite3 C API
// on the same file (the floor). Time is the operation's; counters: floor_ms, ratio, cpu_ms,
// floor_cpu_ms, target_ms, and for the year-long camp search its memory.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

#include "BenchCamp.h"
#include "BenchSupport.h"

namespace {

// The last moment of a day, as the month pages pass the end of their period.
TDateTime DayEnd(QDate ADay) {
  return DateToDateTime(ADay) + 86399.999 / 86400;
}

// ABefore runs ahead of each measurement, for counters of its own.
void Register(const char* AName, double ATargetMs, std::function<void()> AOurs,
              std::function<void()> AFloor, std::function<void(benchmark::State&)> ABefore = {}) {
  benchmark::RegisterBenchmark(AName,
                               [=](benchmark::State& AState) {
                                 if (ABefore) ABefore(AState);
                                 MeasureAgainstFloor(AState, ATargetMs, AOurs, AFloor);
                               })
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
}

void RegisterReads(TBenchCamp& ACamp) {
  TFrameManager& fm = ACamp.Manager();
  TCampFloor& floor = ACamp.Floor();
  const QDate month = QDate(ACamp.First().year(), ACamp.First().month(), 1).addMonths(2);
  const QDate monthEnd = month.addDays(month.daysInMonth() - 1);
  const QDate yearEnd = ACamp.First().addDays(365);
  const QDate week = ACamp.First().addDays(182);
  // Each list lives as long as the program, so a refresh also frees the previous result as the
  // screens' refreshes do.
  auto search = std::make_shared<TRoomSearchList>();
  auto beds = std::make_shared<TBedList>();
  auto report = std::make_shared<TReportList>();
  auto reservations = std::make_shared<TReservationList>();
  auto changes = std::make_shared<TChangeEntryList>();

  Register(
      "RefreshRoomSearchList/31 days", 100,
      [&fm, search, month, monthEnd] {
        fm.RefreshRoomSearchList(*search, DateToDateTime(month), DateToDateTime(monthEnd));
      },
      [&floor, month, monthEnd] { floor.RoomSearch(month, monthEnd); });

  auto year = std::make_shared<TRoomSearchList>();
  const auto refreshYear = [&fm, &ACamp, year, yearEnd] {
    fm.RefreshRoomSearchList(*year, DateToDateTime(ACamp.First()), DateToDateTime(yearEnd));
  };
  Register(
      "RefreshRoomSearchList/366 days", 1500, refreshYear,
      [&floor, &ACamp, yearEnd] { floor.RoomSearch(ACamp.First(), yearEnd); },
      [refreshYear](benchmark::State& AState) {
        // Measured once, on the first refresh, which fills the empty list.
        static const TMemoryUse memory = MeasureMemory(refreshYear);
        AState.counters["peak_MB"] = memory.PeakMB;
        AState.counters["held_MB"] = memory.HeldMB;
        AState.counters["target_MB"] = 400;
      });

  Register(
      "RefreshRoomSelectList/7 days", 50,
      [&fm, beds, week] {
        fm.RefreshRoomSelectList(*beds, DateToDateTime(week), DateToDateTime(week.addDays(7)),
                                 QString(), QString());
      },
      [&floor, week] { floor.RoomSelect(week, week.addDays(7)); });

  Register(
      "RefreshDailyAccommodationReport/month", 500,
      [&fm, report, month, monthEnd] {
        fm.RefreshDailyAccommodationReport(*report, DateToDateTime(month), DayEnd(monthEnd),
                                           QString());
      },
      [&floor, month, monthEnd] { floor.Report(month, monthEnd); });

  Register(
      "RefreshReservationList/month", 350,
      [&fm, reservations, month, monthEnd] {
        fm.RefreshReservationList(*reservations, DateToDateTime(month), DayEnd(monthEnd),
                                  QString());
      },
      [&floor, month, monthEnd] { floor.ReservationList(month, monthEnd); });

  // The Changes page's month, before the camp's today, when the history is written.
  const QDate changesMonth = month.addMonths(2);
  const QDate changesEnd = changesMonth.addDays(changesMonth.daysInMonth() - 1);
  Register(
      "RefreshChangeList/month", 300,
      [&fm, changes, changesMonth, changesEnd] {
        fm.RefreshChangeList(*changes, DateToDateTime(changesMonth), DateToDateTime(changesEnd));
      },
      [&floor, changesMonth, changesEnd] { floor.ChangeList(changesMonth, changesEnd); },
      [&fm, changesMonth, changesEnd](benchmark::State& AState) {
        TChangeEntryList listed;
        fm.RefreshChangeList(listed, DateToDateTime(changesMonth), DateToDateTime(changesEnd));
        AState.counters["entries"] = listed.Count();
      });
}

void RegisterWrites(TBenchCamp& ACamp) {
  TFrameManager& fm = ACamp.Manager();
  TCampFloor& floor = ACamp.Floor();
  Register(
      "InsertOrUpdateReservation/30 days", 10,
      [&fm, &ACamp] {
        TReservation reservation = ACamp.NextFreeStay();
        fm.InsertOrUpdateReservation(reservation);
      },
      [&floor, &ACamp] { floor.SaveReservation(ACamp.NextFreeStay()); });

  // One stay's arrival put a day later on the chart, then back (its undo): each edit rewrites
  // its nights, as a save does, so a save's floor is the measure.
  auto stay = std::make_shared<TReservation>(ACamp.NextFreeStay());
  fm.InsertOrUpdateReservation(*stay);
  auto place = std::make_shared<TStayPlace>(StayPlaceOf(*stay));
  Register(
      "ChangeStayPlace/30 days", 10,
      [&fm, place] {
        TStayPlace to = *place;
        to.Arrival += to.Departure - to.Arrival == TBenchCamp::StayDays ? 1 : -1;
        fm.ChangeStayPlace(*place, to);
        *place = to;
      },
      [&floor, &ACamp] { floor.SaveReservation(ACamp.NextFreeStay()); });

  // Saved once as new rooms, then renamed back and forth: every save renames all twelve beds.
  auto ours = std::make_shared<TRoom>(ACamp.NewBenchRoom(QStringLiteral("1")));
  auto theirs = std::make_shared<TRoom>(ACamp.NewBenchRoom(QStringLiteral("2")));
  fm.InsertOrUpdateRoom(*ours);
  floor.SaveRoom(*theirs);
  const auto rename = [](TRoom& ARoom) {
    ARoom.RoomNo = QString::number(ARoom.RoomNo.toInt() ^ 16);
  };
  Register(
      "InsertOrUpdateRoom/12 beds", 10,
      [&fm, ours, rename] {
        rename(*ours);
        fm.InsertOrUpdateRoom(*ours);
      },
      [&floor, theirs, rename] {
        rename(*theirs);
        floor.SaveRoom(*theirs);
      });
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir runtime;
  qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
  QCoreApplication app(argc, argv);
  // Unless the command line says otherwise, each benchmark warms up (caches, first refresh of its
  // list) for a second and then measures for at least two.
  char minTime[] = "--benchmark_min_time=2";
  char warmUp[] = "--benchmark_min_warmup_time=1";
  std::vector<char*> args(argv, argv + argc);
  args.insert(args.begin() + 1, {minTime, warmUp});
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 2;
  try {
    TBenchCamp camp;
    RegisterReads(camp);
    RegisterWrites(camp);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "camp_benchmark: %s\n", e.what());
    return 1;
  }
}
