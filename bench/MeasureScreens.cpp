// measure_screens [DEMO_DB]
// Times the camp and people screens on a demo camp (default: $HALVERN_DEMO_DB, else
// /tmp/demo/KDB.mdb; make one with generate_demo_camp), from the user's action to painted rows,
// beside the manager operation's own time: the rooms, lodgers and users pages refreshed with an
// empty filter, the lodger page's reservations after the focus moves, and the lodger selection
// dialog's search after the input pause (and how long a keystroke there takes), and the tape
// chart (see MeasureCampChart), the report pages and the Housekeeping page (see
// MeasureHousekeeping). The camp is used through a hard link in a private data folder and is left
// as it was: the beds the housekeeping measure marks Clean lose their mark again. Runs offscreen
// unless QT_QPA_PLATFORM says otherwise. Prints the median of several runs.

#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QScrollBar>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <vector>

#include "BookingDesk.h"
#include "DemoCamp.h"
#include "WindowStall.h"
#include "common/IniFiles.h"
#include "forms/admin/AdminSectionFrm.h"
#include "forms/common/GridExport.h"
#include "forms/common/GridView.h"
#include "forms/common/ModalDialogs.h"
#include "forms/guests/GuestSectionFrm.h"
#include "forms/guests/GuestSelectFrm.h"
#include "forms/home/HomeSectionFrm.h"
#include "forms/housekeeping/HousekeepingSectionFrm.h"
#include "forms/occupancy/OccupancySectionFrm.h"
#include "forms/report/DailyAccommodationReportSectionFrm.h"
#include "forms/reservations/ReservationSectionFrm.h"
#include "forms/reservations/RoomSelectFrm.h"
#include "forms/rooms/RoomSectionFrm.h"
#include "forms/roomsearch/CampChart.h"
#include "forms/roomsearch/CampChartModel.h"
#include "forms/roomsearch/CampChartZoom.h"
#include "forms/roomsearch/CampTiles.h"
#include "forms/roomsearch/RoomSearchSectionFrm.h"
#include "operations/FrameManagerClasses.h"
#include "storage/MainDM.h"

namespace {

constexpr int Runs = 7;

// Median milliseconds of ARuns calls of AWork.
double MedianMs(const std::function<void()>& AWork, int ARuns = Runs) {
  std::vector<double> times;
  for (int run = 0; run < ARuns; ++run) {
    QElapsedTimer timer;
    timer.start();
    AWork();
    times.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void Report(const char* AWhat, double AScreenMs, double AManagerMs, double ATargetMs) {
  std::printf("%-44s %8.1f ms  (manager %7.1f ms)  target < %.0f ms  %s\n", AWhat, AScreenMs,
              AManagerMs, ATargetMs, AScreenMs < ATargetMs ? "ok" : "MISSED");
}

template <class TPage>
std::unique_ptr<TPage> ShownPage() {
  auto page = CreateSectionForm<TPage>();
  page->resize(1280, 680);
  page->show();
  if (!QTest::qWaitForWindowExposed(page.get())) std::fprintf(stderr, "page not shown\n");
  return page;
}

// A refresh as F5 does it, up to the rows painted.
template <class TPage, class TList>
void MeasurePage(const char* AWhat, const std::function<void(TList&)>& AManagerRefresh) {
  auto page = ShownPage<TPage>();
  const double screen = MedianMs([&] {
    page->RefreshSection();
    page->repaint();
  });
  TList list;
  const double manager = MedianMs([&] { AManagerRefresh(list); });
  Report(AWhat, screen, manager, 100);
}

void ReportStall(const char* AWhat, double AStallMs) {
  std::printf("%-44s %8.1f ms  without repainting          target < 100 ms  %s\n", AWhat, AStallMs,
              AStallMs < 100 ? "ok" : "MISSED");
}

// The first day of the sixth calendar month of the period that starts on AStart.
QDate SixthMonth(const QDate& AStart) {
  return QDate(AStart.year(), AStart.month(), 1).addMonths(5);
}

// A day set in the page's day box without the search that a day chosen starts by itself: it would
// run in the middle of the one measured.
void SetDateQuietly(QWidget& APage, const QDate& ADay) {
  auto& box = *APage.findChild<QDateEdit*>(QStringLiteral("edtDate"));
  const QSignalBlocker quiet(box);
  box.setDate(ADay);
}

// Shows APage for the period AFrom..ATo and repaints it, as the search button does.
void ShowPeriod(TSectionBaseForm& APage, const QDate& AFrom, const QDate& ATo) {
  // Quietly: the page would also show a changed period by itself, in the middle of this refresh.
  for (const auto& [name, date] : {std::pair{"edtFrom", AFrom}, std::pair{"edtTo", ATo}}) {
    auto& box = *APage.findChild<QDateEdit*>(QLatin1String(name));
    const QSignalBlocker quiet(box);
    box.setDate(date);
  }
  APage.RefreshSection();
  APage.repaint();
}

// Periods are days of the camp's own period from its first day AStart, the same days whenever
// the camp was generated: the first camp began on 1 January 2024 and was measured in June.
void MeasureReservationScreens(TFrameManager& AManager, const QDate& AStart) {
  const QDate week = AStart.addDays(161);
  {
    auto page = ShownPage<TReservationSectionForm>();
    const QDate june = SixthMonth(AStart);
    const double screen = MedianMs([&] { ShowPeriod(*page, june, june.addMonths(1).addDays(-1)); });
    TReservationList list;
    const double own = MedianMs([&] {
      AManager.RefreshReservationList(list, DateToDateTime(june),
                                      DateToDateTime(june.addMonths(1).addDays(-1)), {});
    });
    Report("Reservations page, a month", screen, own, 400);
  }
  {
    TRoomSelectForm dialog;
    dialog.InitialInstance(DateToDateTime(week), DateToDateTime(week.addDays(7)), {});
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog)) std::fprintf(stderr, "dialog not shown\n");
    auto& search = *dialog.findChild<QAction*>(QStringLiteral("SearchAction"));
    auto& grid = *dialog.findChild<QTableView*>(QStringLiteral("MainGrid"));
    const double screen = MedianMs([&] {
      search.trigger();
      grid.repaint();
    });
    TBedList list;
    const double own = MedianMs([&] {
      AManager.RefreshRoomSelectList(list, DateToDateTime(week), DateToDateTime(week.addDays(7)),
                                     {}, {});
    });
    Report("Free-bed dialog, a 7-day stay", screen, own, 60);
  }
}

long ResidentKb(const char* AField) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(AField))
      return line.mid(qsizetype(qstrlen(AField))).trimmed().split(' ').value(0).toLong();
  return 0;
}

// Starts a new peak: the kernel forgets the highest resident size so far.
void ResetPeakResident() {
  QFile refs(QStringLiteral("/proc/self/clear_refs"));
  if (refs.open(QIODevice::WriteOnly)) refs.write("5");
}

double MegabytesAbove(long AKb, long AStartKb) {
  return double(AKb - AStartKb) / 1024.0;
}

// Turns the event loop until the chart's reader has brought every day in view, then paints them:
// the chart reads on a thread of its own, so its first paint shows them as not read yet.
void WaitUntilViewRead(TCampChartView& AChart) {
  const auto& model = dynamic_cast<const TCampChartModel&>(*AChart.SourceModel());
  const QRect area = AChart.viewport()->rect();
  for (;;) {
    bool read = true;
    const int lastRow =
        AChart.rowAt(area.bottom()) < 0 ? model.rowCount() - 1 : AChart.rowAt(area.bottom());
    const int lastColumn =
        AChart.columnAt(area.right()) < 0 ? model.columnCount() - 1 : AChart.columnAt(area.right());
    for (int row = std::max(AChart.rowAt(0), 0); read && row <= lastRow; ++row)
      for (int column = std::max(AChart.columnAt(0), 1); read && column <= lastColumn; ++column)
        read = model.DayRead(row, column);
    if (read) break;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  }
  AChart.viewport()->repaint();
}

// A stay moved on the chart to the bed below with Ctrl+Down and back with Ctrl+Z, each from the
// key to the repainted bar: a checked save, the days read again and the paint.
void MeasureStayMove(TRoomSearchSectionForm& APage, TCampChartView& AChart, const QDate& AFrom) {
  ShowPeriod(APage, AFrom, AFrom.addDays(30));
  WaitUntilViewRead(AChart);
  APage.activateWindow();
  if (!QTest::qWaitForWindowActive(&APage)) std::fprintf(stderr, "page not active\n");
  const QAbstractItemModel& model = *AChart.model();
  const auto& chart = dynamic_cast<const TCampChartModel&>(*AChart.SourceModel());
  // A day not read yet is brought into view and read first.
  const auto stayAt = [&](int ARow, int AColumn) {
    if (!chart.DayRead(ARow, AColumn)) {
      AChart.scrollTo(model.index(ARow, AColumn));
      WaitUntilViewRead(AChart);
    }
    return model.index(ARow, AColumn).data(TCampChartModel::ReservationIDRole).toString();
  };
  // A booked stay (one checked out cannot move) that begins and ends within the month, on a bed
  // whose bed below is free those nights.
  QModelIndex stay;
  for (int row = 0; row + 1 < model.rowCount() && !stay.isValid(); ++row)
    for (int first = 2; first + 1 < model.columnCount() && !stay.isValid(); ++first) {
      const QString id = stayAt(row, first);
      const QVariant status = model.index(row, first).data(TCampChartModel::ReservationStatusRole);
      if (id.isEmpty() || stayAt(row, first - 1) == id ||
          (status != rsNew && status != rsConfirmed))
        continue;
      int last = first;
      while (last + 1 < model.columnCount() && stayAt(row, last + 1) == id) ++last;
      bool free = last + 1 < model.columnCount();
      for (int column = first; column <= last && free; ++column)
        free = stayAt(row + 1, column).isEmpty();
      if (free) stay = model.index(row, first);
      first = last;
    }
  if (!stay.isValid()) {
    std::fprintf(stderr, "no stay with a free bed below\n");
    return;
  }
  // A refusal would wait for the user: it is answered, and the figures are not printed.
  int refusals = 0;
  QueueModalAnswer([&](QDialog&) {
    ++refusals;
    return int(QDialog::Accepted);
  });
  AChart.setFocus();
  AChart.scrollTo(stay);
  WaitUntilViewRead(AChart);
  std::vector<double> moves, undos;
  for (int run = 0; run < Runs; ++run) {
    AChart.setCurrentIndex(stay);
    for (auto* times : {&moves, &undos}) {
      QElapsedTimer timer;
      timer.start();
      if (times == &moves)
        QTest::keyClick(&AChart, Qt::Key_Down, Qt::ControlModifier);
      else
        QTest::keyClick(&AChart, Qt::Key_Z, Qt::ControlModifier);
      WaitUntilViewRead(AChart);
      times->push_back(double(timer.nsecsElapsed()) / 1e6);
    }
  }
  ClearModalAnswers();
  if (refusals > 0) {
    std::fprintf(stderr, "the stay's move was refused\n");
    return;
  }
  for (auto* times : {&moves, &undos}) std::sort(times->begin(), times->end());
  Report("Camp chart, a stay moved a bed down", moves[moves.size() / 2], 0, 100);
  Report("Camp chart, the move undone", undos[undos.size() / 2], 0, 100);
}

// The tape chart on the demo camp: first paint of periods from a week to three years, a page
// down and right, the longest frame of a steady scroll through a year, the memory it leaves, the
// export of a year, and how many beds by days each zoom step fits in the page's place at 1280x800.
void MeasureCampChart(TFrameManager& AManager, const QDate& AStart, long AStartKb) {
  const QDate week = AStart.addDays(161);
  auto page = ShownPage<TRoomSearchSectionForm>();
  auto& chart = *page->findChild<TCampChartView*>(QStringLiteral("GridTable"));
  chart.SetZoom(0);
  for (const auto& [what, days] :
       {std::pair{"Camp chart, first paint, a week", 7},
        std::pair{"Camp chart, first paint, a month", 31},
        std::pair{"Camp chart, first paint, a year", 366},
        std::pair{"Camp chart, first paint, three years", 3 * 365 + 1}}) {
    int shift = 0;
    // Another period each run, so no run finds the last one's parts of the chart.
    const double screen = MedianMs(
        [&, days = days] {
          const QDate from = week.addDays(-(++shift) * 3);
          ShowPeriod(*page, from, from.addDays(days - 1));
          WaitUntilViewRead(chart);
        },
        5);
    TRoomSearchList beds;
    const double own = MedianMs([&] { AManager.RefreshRoomSearchList(beds, 0, 0); }, 5);
    Report(what, screen, own, 150);
  }
  TSearchTile tile;
  QStringList ids;
  {
    TRoomSearchList beds;
    AManager.RefreshRoomSearchList(beds, 0, 0);
    for (int row = 0; row < TCampTiles::TileBeds; ++row) ids += beds.Items(row * 7)->BedID;
  }
  int shift = 0;
  const double tileMs = MedianMs(
      [&] {
        AManager.RefreshRoomSearchTile(tile, ids, DateToDateTime(week.addDays(++shift * 5)),
                                       TCampTiles::TileDays);
      },
      21);
  const double freeMs = MedianMs(
      [&] {
        AManager.FreeBedCounts(DateToDateTime(week.addDays(++shift * 5)), TCampTiles::FreeDays);
      },
      21);
  std::printf("%-44s %8.1f ms  (free beds of 8 days %.1f ms)\n",
              "Camp chart, one part read (64 beds, 16 days)", tileMs, freeMs);

  ShowPeriod(*page, AStart, AStart.addDays(365));
  for (const auto& [what, bar] :
       {std::pair{"Camp chart, a page down", chart.verticalScrollBar()},
        std::pair{"Camp chart, a page right", chart.horizontalScrollBar()}}) {
    std::vector<double> times;
    for (int key = 0; key < 41; ++key) {
      // The reading ahead runs between the user's keys, as it does in the program: keys of a
      // held-down key come every 40 ms.
      QTest::qWait(40);
      QElapsedTimer timer;
      timer.start();
      bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
      chart.viewport()->repaint();
      times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    const double scroll = times[times.size() / 2];
    Report(what, scroll, 0, 16);
  }

  // A steady scroll through the year, a fifth of a day's width a frame, the reading ahead running
  // between frames as between the program's frames.
  ShowPeriod(*page, AStart, AStart.addDays(365));
  QScrollBar& across = *chart.horizontalScrollBar();
  double longest = 0;
  int frames = 0, slow = 0;
  for (int x = 0; x <= across.maximum(); x += 20, ++frames) {
    QElapsedTimer frame;
    frame.start();
    across.setValue(x);
    chart.viewport()->repaint();
    const double ms = double(frame.nsecsElapsed()) / 1e6;
    longest = std::max(longest, ms);
    slow += ms > 16 ? 1 : 0;
    QCoreApplication::processEvents();
  }
  Report("Camp chart, scrolling a year, longest frame", longest, 0, 50);
  std::printf("%-44s %8d of %d frames over 16 ms\n", "Camp chart, scrolling a year", slow, frames);
  std::printf("%-44s %8.0f MB above the start (target < 80 MB)\n",
              "Camp chart, memory after scrolling a year",
              MegabytesAbove(ResidentKb("VmRSS:"), AStartKb));

  // The same scroll back, as a desk beside this one books and deletes stays in that year: each of
  // its saves makes this chart read the days again.
  {
    TBookingDesk other(*FrameManager, AStart, AStart.addDays(365));
    QTest::qWait(200);  // its first bookings are under way
    const double stall = LongestStallMs([&] {
      for (int x = across.maximum(); x >= 0; x -= 20) {
        across.setValue(x);
        chart.viewport()->repaint();
        QCoreApplication::processEvents();
      }
    });
    Report("Camp chart, scrolling beside a booking desk", stall, 0, 50);
    std::printf("%-44s %8d saves by the other desk, %d refused\n",
                "Camp chart, scrolling beside a booking desk", other.Saves(), other.Failures());
  }

  {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("year.xlsx"));
    QueueModalAnswer([file](QDialog& ADialog) {
      dynamic_cast<QFileDialog&>(ADialog).selectFile(file);
      return int(QDialog::Accepted);
    });
    QueueModalAnswer([](QDialog&) { return int(QDialog::Rejected); });
    ResetPeakResident();
    QElapsedTimer clock;
    clock.start();
    const double stall = LongestStallMs(
        [&] { ExportGridToFile(chart, QStringLiteral("year"), TExportFormat::Excel); });
    Report("Camp chart, export of a year", double(clock.elapsed()), 0, 3000);
    ReportStall("Camp chart, export of a year", stall);
    std::printf("%-44s %8.0f MB above the start (peak, target < 100 MB)\n",
                "Camp chart, export of a year, memory",
                MegabytesAbove(ResidentKb("VmHWM:"), AStartKb));
  }

  MeasureStayMove(*page, chart, week);

  // The place the main window gives the page at 1280x800, below its title and ribbon.
  page->resize(1280, 655);
  for (int zoom = 0; zoom < CampZoomCount; ++zoom) {
    chart.SetZoom(zoom);
    const QSize area = chart.viewport()->size();
    std::printf("Camp chart, zoom step %d (rows %2d px, days %3d px): %3d beds by %3d days\n", zoom,
                CampZoomSteps[zoom].RowHeight, CampZoomSteps[zoom].DayWidth,
                area.height() / CampZoomSteps[zoom].RowHeight,
                area.width() / CampZoomSteps[zoom].DayWidth);
  }
  chart.SetZoom(0);
}

// The report of a busy month of the demo camp and the home page's lists of a busy day, each
// from its search action to the painted rows.
void MeasureReportAndHome(TFrameManager& AManager, const QDate& AStart) {
  const QDate month = SixthMonth(AStart);
  {
    auto page = ShownPage<TDailyAccommodationReportSectionForm>();
    page->findChild<QComboBox*>(QStringLiteral("cbbPeriod"))
        ->setCurrentText(month.toString(u"yyyyMM"));
    auto& search = *page->findChild<QAction*>(QStringLiteral("SearchAction"));
    const double screen = MedianMs([&] {
      search.trigger();
      page->repaint();
    });
    TReportList list;
    const TDateTime from = DateToDateTime(month);
    const TDateTime to = DateToDateTime(month.addDays(month.daysInMonth() - 1)) + 0.99999;
    const double own =
        MedianMs([&] { AManager.RefreshDailyAccommodationReport(list, from, to, {}); });
    Report("Report page, the sixth month (8,400 lines)", screen, own, 600);
    ReportStall("Report page, the sixth month", LongestStallMs([&] {
                  search.trigger();
                  page->repaint();
                }));
  }
  {
    const QDate day = AStart.addDays(163);
    auto page = ShownPage<THomeSectionForm>();
    SetDateQuietly(*page, day);
    auto& search = *page->findChild<QAction*>(QStringLiteral("SearchAction"));
    const double screen = MedianMs([&] {
      search.trigger();
      page->repaint();
    });
    TReservationList arrivals;
    TReservationList departures;
    const double own = MedianMs([&] {
      AManager.RefreshCheckInList(arrivals, DateToDateTime(day));
      AManager.RefreshCheckOutList(departures, DateToDateTime(day));
    });
    Report("Home page, search of a day", screen, own, 50);
  }
  {
    auto page = ShownPage<TOccupancySectionForm>();
    page->findChild<QComboBox*>(QStringLiteral("cbbPeriod"))
        ->setCurrentText(month.toString(u"yyyyMM"));
    auto& search = *page->findChild<QAction*>(QStringLiteral("SearchAction"));
    const double screen = MedianMs([&] {
      search.trigger();
      page->repaint();
    });
    const int first = DateTimeDays(DateToDateTime(month));
    const int last = first + month.daysInMonth() - 1;
    TOccupancyDayList days;
    TCompanyNightsList companies;
    THeadcountList headcount;
    THeadcountList dueOut;
    const double own = MedianMs([&] {
      AManager.RefreshOccupancy(days, &companies, first, last);
      AManager.RefreshHeadcount(headcount, dueOut);
    });
    Report("Occupancy page, the sixth month", screen, own, 300);
  }
}

// The Housekeeping page on the sixth month's busiest day, and 100 of its weekly-clean beds marked
// Clean in one save. Beds never marked are chosen, so deleting their new rows leaves the camp as
// it was before each save.
void MeasureHousekeeping(TFrameManager& AManager, TDbEngine& AEngine, const QDate& AStart) {
  const QDate month = SixthMonth(AStart);
  THousekeepingList tasks;
  int busiest = 0;
  qsizetype most = -1;
  for (QDate each = month; each < month.addMonths(1); each = each.addDays(1)) {
    const int day = DateTimeDays(DateToDateTime(each));
    AManager.RefreshHousekeepingList(tasks, day);
    if (tasks.Count() > most) {
      most = tasks.Count();
      busiest = day;
    }
  }
  AManager.RefreshHousekeepingList(tasks, busiest);
  TDataSet stored;
  AEngine.Open(QStringLiteral("Select BedID From BedState"), stored);
  QSet<QString> marked;
  for (stored.First(); !stored.Eof(); stored.Next()) marked.insert(stored.StringAt(0));
  int departures = 0;
  int weekly = 0;
  QStringList beds;
  for (const auto& task : tasks) {
    departures += task->Kind == htDeparture ? 1 : 0;
    weekly += task->Kind == htWeekly ? 1 : 0;
    if (task->Kind == htWeekly && beds.size() < 100 && !marked.contains(task->BedID))
      beds += task->BedID;
  }
  {
    auto page = ShownPage<THousekeepingSectionForm>();
    SetDateQuietly(*page, DateTimeToDate(busiest));
    const double screen = MedianMs([&] {
      page->RefreshSection();
      page->repaint();
    });
    THousekeepingList list;
    const double own = MedianMs([&] { AManager.RefreshHousekeepingList(list, busiest); });
    char what[64];
    std::snprintf(what, sizeof what, "Housekeeping, %d departures, %d weekly", departures, weekly);
    Report(what, screen, own, 200);
  }
  const QString unmark =
      QStringLiteral("Delete From BedState Where BedID In ('%1')").arg(beds.join(u"', '"));
  std::vector<double> times;
  for (int run = 0; run < Runs; ++run) {
    QElapsedTimer timer;
    timer.start();
    AManager.SetBedCleanStates(beds, bcClean);
    times.push_back(double(timer.nsecsElapsed()) / 1e6);
    AEngine.Execute(unmark);
  }
  std::sort(times.begin(), times.end());
  const double save = times[times.size() / 2];
  char what[64];
  std::snprintf(what, sizeof what, "Housekeeping, %d beds marked Clean", int(beds.size()));
  Report(what, save, save, AEngine.Kind() == TDbEngine::TKind::Postgres ? 300 : 100);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const QString camp =
      argc > 1 ? QString::fromLocal8Bit(argv[1])
               : qEnvironmentVariable("HALVERN_DEMO_DB", QStringLiteral("/tmp/demo/KDB.mdb"));
  QTemporaryDir home;
  qputenv("XDG_DATA_HOME", home.path().toUtf8());
  QTemporaryDir runtime;
  qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
  QApplication application(argc, argv);
  QDir().mkpath(GetDBFolder());
  if (::link(QFile::encodeName(camp).constData(), QFile::encodeName(GetDBFileName()).constData()) !=
      0) {
    std::fprintf(stderr, "measure_screens: cannot use %s\n", qPrintable(camp));
    return 1;
  }
  QDate start;
  try {
    start = DemoCampStart(camp);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "measure_screens: %s: %s\n", qPrintable(camp), e.what());
    return 1;
  }
  TMainDataModule dataModule;
  MainDataModule = &dataModule;
  if (!dataModule.InitialInstance()) return 1;
  TFrameManager manager(dataModule);
  FrameManager = &manager;
  manager.InitialInstance();
  manager.Login(QStringLiteral("Admin"), {});
  const long startKb = ResidentKb("VmRSS:");

  MeasurePage<TRoomSectionForm, TRoomList>(
      "Rooms page, refresh (every room)",
      [&](TRoomList& AList) { manager.RefreshRoomList(AList, {}); });
  MeasurePage<TGuestSectionForm, TGuestList>(
      "Lodgers page, refresh (every lodger)",
      [&](TGuestList& AList) { manager.RefreshGuestList(AList, {}); });
  MeasurePage<TAdminSectionForm, TSysUserList>(
      "Users page, refresh", [&](TSysUserList& AList) { manager.RefreshSysUserList(AList, {}); });

  {
    auto page = ShownPage<TGuestSectionForm>();
    page->RefreshSection();
    auto& lodgers = *page->findChild<TGridView*>(QStringLiteral("MainGrid"));
    auto& reservations = *page->findChild<TGridView*>(QStringLiteral("ReservationGrid"));
    int row = 0;
    const double screen = MedianMs(
        [&] {
          lodgers.FocusViewRow(++row * 97);
          reservations.repaint();
        },
        21);
    TGuestList guests;
    manager.RefreshGuestList(guests, {});
    TReservationList list;
    int guest = 0;
    const double own = MedianMs(
        [&] { manager.RefreshReservationListByGuestID(list, guests.Items(++guest * 97)->ID); }, 21);
    Report("Lodgers page, reservations after a move", screen, own, 20);
  }

  {
    TGuest picked;
    TGuestSelectForm dialog;
    dialog.InitialInstance(picked);
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog)) std::fprintf(stderr, "dialog not shown\n");
    auto& filter = *dialog.findChild<QLineEdit*>(QStringLiteral("edtFilter"));
    auto& search = *dialog.findChild<QAction*>(QStringLiteral("SearchAction"));
    auto& grid = *dialog.findChild<TGridView*>(QStringLiteral("MainGrid"));
    const QStringList filters = {QStringLiteral("an"), QStringLiteral("Berg"), QString(),
                                 QStringLiteral("Kystkraft"), QStringLiteral("e")};
    int next = 0;
    const double keystroke = MedianMs([&] { QTest::keyClick(&filter, Qt::Key_A); }, 21);
    const double screen = MedianMs([&] {
      filter.setText(filters[next++ % filters.size()]);
      search.trigger();
      grid.repaint();
    });
    TGuestList list;
    next = 0;
    const double own =
        MedianMs([&] { manager.RefreshGuestList(list, filters[next++ % filters.size()]); });
    Report("Lodger selection, a keystroke in the filter", keystroke, 0, 16);
    Report("Lodger selection, search after the pause", screen, own, 50);
  }

  MeasureCampChart(manager, start, startKb);
  MeasureReservationScreens(manager, start);
  MeasureReportAndHome(manager, start);
  MeasureHousekeeping(manager, dataModule.MainConnection(), start);
  FrameManager = nullptr;
  MainDataModule = nullptr;
  return 0;
}
