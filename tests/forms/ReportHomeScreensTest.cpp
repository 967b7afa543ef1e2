// The daily accommodation report and the home page's arrivals and departures, driven as a user
// would on a small camp built through the manager.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <functional>

#include "FormsTestSupport.h"
#include "common/DateUtils.h"
#include "forms/common/DateEdit.h"
#include "forms/common/GridView.h"
#include "forms/home/HomeSectionFrm.h"
#include "forms/housekeeping/HousekeepingSectionFrm.h"
#include "forms/occupancy/OccupancySectionFrm.h"
#include "forms/report/DailyAccommodationReportSectionFrm.h"

namespace {

constexpr int FirstDayColumn = 3;
// Every stay of the report's camp lies in this month.
const QDate ReportMonth(2016, 3, 1);

// The days of the month a report line marks with X, as "3,4,5".
QString MarkedDays(const TGridView& AGrid, int ARow) {
  QStringList days;
  for (int column = FirstDayColumn; column < AGrid.model()->columnCount(); ++column)
    if (Cell(AGrid, ARow, column) == u"X") days += QString::number(column - FirstDayColumn + 1);
  return days.join(u',');
}

QString StoredStatus(const TCampSession& ASession, const TReservation& AReservation) {
  return ASession.Scalar(
      QStringLiteral("Select Status From Reservation Where ID = '%1'").arg(AReservation.ID));
}

// The file name the save dialog proposes when the export started by AStart asks for one.
QString ProposedExportName(const std::function<void()>& AStart) {
  QString proposed;
  QueueModalAnswer([&](QDialog& AExport) {
    QueueAnswer(QDialog::Rejected, [&](QDialog& AFiles) {
      proposed = QFileInfo(dynamic_cast<QFileDialog&>(AFiles).selectedFiles().value(0)).fileName();
    });
    QTest::mouseClick(&Child<QPushButton>(AExport, QStringLiteral("btnExport")), Qt::LeftButton);
    return int(QDialog::Rejected);
  });
  AStart();
  return proposed;
}

// The pages APrint puts in a PDF file (-1 when none was written).
int PrintedPages(const std::function<void(QPrinter&)>& APrint) {
  QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("printed.pdf"));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(file);
  APrint(printer);
  QFile pdf(file);
  if (!pdf.open(QIODevice::ReadOnly)) return -1;
  static const QRegularExpression pageObject(QStringLiteral("/Type\\s*/Page[^s]"));
  return int(QString::fromLatin1(pdf.readAll()).count(pageObject));
}

}  // namespace

class TReportHomeScreensTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    FSession = std::make_unique<TCampSession>();
    FSession->Start();
    FSession->LogIn();
  }
  void cleanup() {
    QCOMPARE(QueuedModalAnswers(), 0);
    FReport.reset();
    FHome.reset();
    FSession.reset();
  }

  // ----- The daily accommodation report

  void reportOffersEveryMonthAndStartsAtThisOne() {
    OpenReport();
    const QComboBox& months = Child<QComboBox>(*FReport, QStringLiteral("cbbPeriod"));
    QCOMPARE(months.count(), (2060 - 2010 + 1) * 12);
    QCOMPARE(months.itemText(0), QStringLiteral("201001"));
    QCOMPARE(months.itemText(months.count() - 1), QStringLiteral("206012"));
    QCOMPARE(months.currentText(), QDate::currentDate().toString(u"yyyyMM"));
    QVERIFY(!months.isEditable());
    QCOMPARE(Child<QLabel>(*FReport, QStringLiteral("lblPeriod")).buddy(), &months);
    QCOMPARE(ReportGrid().model()->rowCount(), 0);
  }

  void reportShowsTheDaysOfTheMonth_data() {
    QTest::addColumn<QString>("month");
    QTest::addColumn<int>("days");
    QTest::newRow("February, common year") << "201502" << 28;
    QTest::newRow("February, leap year") << "201602" << 29;
    QTest::newRow("30-day month") << "201604" << 30;
    QTest::newRow("31-day month") << "201603" << 31;
  }
  void reportShowsTheDaysOfTheMonth() {
    QFETCH(QString, month);
    QFETCH(int, days);
    OpenReport();
    TGridView& grid = ReportGrid();
    // A longer month first, so that hiding has something to do.
    ChooseMonth(QStringLiteral("201601"));
    Child<QAction>(*FReport, QStringLiteral("SearchAction")).trigger();
    ChooseMonth(month);
    Child<QAction>(*FReport, QStringLiteral("SearchAction")).trigger();
    for (int day = 1; day <= 31; ++day) {
      const int column = FirstDayColumn + day - 1;
      QCOMPARE(grid.isColumnHidden(column), day > days);
      QCOMPARE(grid.model()->headerData(column, Qt::Horizontal).toString(), QString::number(day));
      if (day <= days) QCOMPARE(grid.columnWidth(column), 32);
    }
  }

  // Stays in the statuses Confirmed, CheckIn and CheckOut make lines; New and Cancel do not. The
  // lines of one room share a merged room cell.
  void reportListsStaysPerRoomAndLodger() {
    BuildReportCamp();
    OpenReport();
    ChooseMonth(ReportMonth.toString(u"yyyyMM"));
    QCOMPARE(ReportGrid().model()->rowCount(), 0);  // choosing a month does not search
    Child<QAction>(*FReport, QStringLiteral("SearchAction")).trigger();
    TGridView& grid = ReportGrid();
    QCOMPARE(grid.model()->rowCount(), 3);
    QCOMPARE(Cell(grid, 0, 0), QStringLiteral("A-101"));
    QCOMPARE(Cell(grid, 0, 1), QStringLiteral("Ann"));
    QCOMPARE(Cell(grid, 0, 2), QStringLiteral("Ann Ltd"));
    QCOMPARE(MarkedDays(grid, 0), QStringLiteral("3,4,5"));
    QCOMPARE(Cell(grid, 1, 1), QStringLiteral("Bob"));
    // Bob held both beds of A-101 on the 11th.
    QCOMPARE(MarkedDays(grid, 1), QStringLiteral("10,11,12"));
    QCOMPARE(Cell(grid, 2, 0), QStringLiteral("C-103"));
    QCOMPARE(MarkedDays(grid, 2), QStringLiteral("31"));
    QCOMPARE(grid.rowSpan(0, 0), 2);
    QCOMPARE(grid.rowSpan(2, 0), 1);
    QCOMPARE(grid.SelectedViewRow(), 0);
    QVERIFY(!grid.isSortingEnabled());

    // The filter, blanks trimmed, keeps the matching lines; the old merge goes with them.
    QLineEdit& filter = Child<QLineEdit>(*FReport, QStringLiteral("edtFilter"));
    filter.setText(QStringLiteral("  bob "));
    QTest::keyClick(&filter, Qt::Key_Return);
    QCOMPARE(grid.model()->rowCount(), 1);
    QCOMPARE(Cell(grid, 0, 1), QStringLiteral("Bob"));
    QCOMPARE(grid.rowSpan(0, 0), 1);
    // A stay into the next month shows there on its remaining days.
    filter.clear();
    ChooseMonth(ReportMonth.addMonths(1).toString(u"yyyyMM"));
    FReport->RefreshSection();
    QCOMPARE(grid.model()->rowCount(), 1);
    QCOMPARE(Cell(grid, 0, 0), QStringLiteral("C-103"));
    QCOMPARE(MarkedDays(grid, 0), QStringLiteral("1,2"));
    // A month the user steps to shows by itself, once he stops on it.
    auto& months = Child<QComboBox>(*FReport, QStringLiteral("cbbPeriod"));
    months.setFocus();
    QTest::keyClick(&months, Qt::Key_Up);
    QTRY_COMPARE(grid.model()->rowCount(), 3);
    QCOMPARE(months.currentText(), ReportMonth.toString(u"yyyyMM"));
  }

  void reportExportsFromItsMenuAndPicture_data() {
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("context menu") << true;
    QTest::newRow("export picture") << false;
  }
  void reportExportsFromItsMenuAndPicture() {
    QFETCH(bool, fromMenu);
    OpenReport();
    TGridView& grid = ReportGrid();
    QAction& exportAction = Child<QAction>(*FReport, QStringLiteral("ExportExcelAction"));
    QCOMPARE(grid.contextMenuPolicy(), Qt::ActionsContextMenu);
    QCOMPARE(grid.actions(), QList<QAction*>{&exportAction});
    QCOMPARE(exportAction.text(), QStringLiteral("&Export..."));
    const QString proposed = ProposedExportName([&] {
      if (fromMenu)
        exportAction.trigger();
      else
        QTest::mouseClick(&Child<QToolButton>(*FReport, QStringLiteral("ExportImage")),
                          Qt::LeftButton);
    });
    QCOMPARE(proposed, QStringLiteral("DailyAccommodationReport"));
  }

  // ----- The home page

  void homeStartsEmptyWithNothingToDo() {
    const TRoom room = SaveRoom(FSession->Manager(), QStringLiteral("A"), QStringLiteral("1"), 1);
    Reserve(*FSession, SaveGuest(FSession->Manager(), QStringLiteral("Ann")), room, 1,
            QDate::currentDate(), QDate::currentDate().addDays(1), rsNew);
    FHome = CreateSectionForm<THomeSectionForm>();
    QCOMPARE(Grid(QStringLiteral("CheckInGrid")).model()->rowCount(), 0);
    QCOMPARE(Grid(QStringLiteral("CheckOutGrid")).model()->rowCount(), 0);
    for (const char* action : {"CheckInAction", "CheckInPostponeAction", "CancelAction",
                               "CheckOutAction", "CheckOutPostponeAction"})
      QVERIFY2(!HomeAction(QLatin1String(action)).isEnabled(), action);
    QCOMPARE(Child<QLabel>(*FHome, QStringLiteral("lblUser")).text(),
             FSession->Manager().GetSysUser().Name);
    QVERIFY(Child<QLabel>(*FHome, QStringLiteral("lblTime"))
                .text()
                .contains(QString::number(QDate::currentDate().year())));
    QCOMPARE(Child<TDateEdit>(*FHome, QStringLiteral("edtDate")).date(), QDate::currentDate());

    // The search button fills the lists for today.
    QTest::mouseClick(&Child<QPushButton>(*FHome, QStringLiteral("btnSearch")), Qt::LeftButton);
    QCOMPARE(Grid(QStringLiteral("CheckInGrid")).model()->rowCount(), 1);
    QVERIFY(HomeAction(QStringLiteral("CheckInAction")).isEnabled());
  }

  void homeListsTheArrivalsAndDeparturesOfTheDate() {
    const QDate day(2016, 3, 10);
    TFrameManager& manager = FSession->Manager();
    const TRoom room = SaveRoom(manager, QStringLiteral("A"), QStringLiteral("1"), 4);
    const TReservation arriving = Reserve(*FSession, SaveGuest(manager, QStringLiteral("Ann")),
                                          room, 1, day, day.addDays(2), rsConfirmed);
    const TReservation leaving = Reserve(*FSession, SaveGuest(manager, QStringLiteral("Bob")), room,
                                         2, day.addDays(-2), day, rsCheckIn);
    Reserve(*FSession, SaveGuest(manager, QStringLiteral("Cid")), room, 3, day.addDays(-1),
            day.addDays(1), rsCheckIn);
    const TReservation removed = Reserve(*FSession, SaveGuest(manager, QStringLiteral("Dee")), room,
                                         4, day, day.addDays(1), rsNew);
    manager.DeleteReservationByID(removed.ID);
    Reserve(*FSession, SaveGuest(manager, QStringLiteral("Eve")), room, 4, day, day.addDays(1),
            rsCancel);
    OpenHome();
    Child<TDateEdit>(*FHome, QStringLiteral("edtDate")).setDate(day);
    // Showing the page or F5 searches as the search button does.
    FHome->RefreshSection();
    TGridView& arrivals = Grid(QStringLiteral("CheckInGrid"));
    TGridView& departures = Grid(QStringLiteral("CheckOutGrid"));
    QCOMPARE(arrivals.model()->rowCount(), 2);
    QCOMPARE(Cell(arrivals, 0, 0), arriving.Code);
    QCOMPARE(Cell(arrivals, 0, 14), arriving.Bed);
    QCOMPARE(Cell(arrivals, 1, 1), ReservationStatusText(rsCancel));
    QCOMPARE(departures.model()->rowCount(), 1);
    QCOMPARE(Cell(departures, 0, 0), leaving.Code);
    QCOMPARE(arrivals.SelectedViewRow(), 0);
    QCOMPARE(departures.SelectedViewRow(), 0);
    QCOMPARE(arrivals.model()->headerData(0, Qt::Horizontal).toString(),
             QStringLiteral("Reservation No."));
    // Ann arrives and Cid stays that night; Bob leaves, Dee's stay is gone and Eve's cancelled,
    // listed but not counted. The figures name the night chosen.
    QCOMPARE(Child<QLabel>(*FHome, QStringLiteral("lblToday")).text(),
             QStringLiteral("The night of %1: beds 4 · occupied 2 · free 2 · out of service 0 · "
                            "arrivals 1 · departures 1 · to clean 1")
                 .arg(DisplayDate(DateToDateTime(day))));
  }

  // The month's nights add up, the lodgers in camp are listed by block (who sleeps here tonight,
  // and who is due out today), and they print one block a page.
  void occupancyPageCountsTheMonthAndPrintsABlockAPage() {
    TFrameManager& manager = FSession->Manager();
    const QDate today = QDate::currentDate();
    const TRoom a = SaveRoom(manager, QStringLiteral("A"), QStringLiteral("1"), 2);
    const TRoom b = SaveRoom(manager, QStringLiteral("B"), QStringLiteral("1"), 1);
    Reserve(*FSession, SaveGuest(manager, QStringLiteral("Ann")), a, 1, today, today.addDays(2),
            rsCheckIn);
    Reserve(*FSession, SaveGuest(manager, QStringLiteral("Bob")), a, 2, today, today.addDays(1),
            rsCheckIn);
    Reserve(*FSession, SaveGuest(manager, QStringLiteral("Cid")), b, 1, today, today.addDays(1),
            rsCheckIn);
    // Dan slept his last night in Cid's bed: in camp until he checks out, but not tonight.
    Reserve(*FSession, SaveGuest(manager, QStringLiteral("Dan")), b, 1, today.addDays(-1), today,
            rsCheckIn);
    auto page = CreateSectionForm<TOccupancySectionForm>();
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    page->RefreshSection();
    const TGridView& nights = Child<TGridView>(*page, QStringLiteral("DayGrid"));
    // Each night, then the month's bed-nights, figures aligned right.
    QCOMPARE(nights.model()->rowCount(), today.daysInMonth() + 1);
    const int row = today.day() - 1;
    QCOMPARE(Cell(nights, row, 1), QStringLiteral("3"));  // beds
    QCOMPARE(Cell(nights, row, 2), QStringLiteral("3"));  // occupied
    QCOMPARE(Cell(nights, row, 4), QStringLiteral("0"));  // free
    QCOMPARE(Cell(nights, row, 5), QStringLiteral("100"));
    const int totals = today.daysInMonth();
    QCOMPARE(Cell(nights, totals, 0), QStringLiteral("Total"));
    QCOMPARE(Cell(nights, totals, 1), QString::number(3 * today.daysInMonth()));
    QCOMPARE(nights.model()->index(totals, 1).data(Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignRight | Qt::AlignVCenter));
    const TGridView& headcount = Child<TGridView>(*page, QStringLiteral("HeadcountGrid"));
    QCOMPARE(headcount.model()->rowCount(), 3);
    QCOMPARE(Cell(headcount, 2, 1), QStringLiteral("Cid"));
    const TGridView& dueOut = Child<TGridView>(*page, QStringLiteral("DueOutGrid"));
    QCOMPARE(dueOut.model()->rowCount(), 1);
    QCOMPARE(Cell(dueOut, 0, 1), QStringLiteral("Dan"));

    QCOMPARE(PrintedPages([&](QPrinter& APrinter) { page->PrintHeadcountOn(APrinter); }), 3);
    // Arrow steps in the month box count only the month they stop on, after a pause.
    auto& months = Child<QComboBox>(*page, QStringLiteral("cbbPeriod"));
    months.setFocus();
    const QDate first(today.year(), today.month(), 1);
    for (int step = 0; step < 3; ++step) QTest::keyClick(&months, Qt::Key_Up);
    QCOMPARE(Cell(nights, 0, 0), DisplayDate(DateToDateTime(first)));
    QTRY_COMPARE(Cell(nights, 0, 0), DisplayDate(DateToDateTime(first.addMonths(-3))));
    QCOMPARE(nights.model()->rowCount(), first.addMonths(-3).daysInMonth() + 1);
  }

  // A checked-out bed is dirty: the next lodger's check-in asks first, until the housekeeping
  // list marks the bed clean by its keys; the list prints a sheet per block.
  void housekeepingListIsWorkedByKeysAndPrintsABlockAPage() {
    TFrameManager& manager = FSession->Manager();
    const QDate today = QDate::currentDate();
    const TRoom a = SaveRoom(manager, QStringLiteral("A"), QStringLiteral("1"), 1);
    const TRoom b = SaveRoom(manager, QStringLiteral("B"), QStringLiteral("1"), 1);
    for (const auto& [name, room] : {std::pair{"Bob", &a}, std::pair{"Cid", &b}})
      manager.CheckOutReservationByID(Reserve(*FSession,
                                              SaveGuest(manager, QString::fromLatin1(name)), *room,
                                              1, today.addDays(-3), today, rsCheckIn)
                                          .ID);
    const TReservation dan = Reserve(*FSession, SaveGuest(manager, QStringLiteral("Dan")), a, 1,
                                     today, today.addDays(3), rsConfirmed);
    auto home = CreateSectionForm<THomeSectionForm>();
    home->show();
    QVERIFY(QTest::qWaitForWindowExposed(home.get()));
    home->RefreshSection();
    const QString numbers = Child<QLabel>(*home, QStringLiteral("lblToday")).text();
    QVERIFY2(numbers.endsWith(QStringLiteral("to clean 2")), qPrintable(numbers));
    QString asked;
    QueueModalAnswer([&](QDialog& AQuestion) {
      for (const QLabel* label : AQuestion.findChildren<QLabel*>()) asked += label->text();
      return int(QDialog::Rejected);
    });
    Child<QAction>(*home, QStringLiteral("CheckInAction")).trigger();
    QVERIFY2(asked.contains(QStringLiteral("A-1-1 is Dirty since")), qPrintable(asked));
    QVERIFY(asked.contains(QStringLiteral("(check-out of Bob). Check in anyway?")));
    QCOMPARE(manager.ReservationStatusByID(dan.ID), int(rsConfirmed));

    auto page = CreateSectionForm<THousekeepingSectionForm>();
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    page->RefreshSection();
    auto& grid = Child<TGridView>(*page, QStringLiteral("MainGrid"));
    QCOMPARE(grid.model()->rowCount(), 3);
    QCOMPARE(Cell(grid, 0, 3), QStringLiteral("Arrival: bed not ready"));
    QCOMPARE(Cell(grid, 0, 4), QStringLiteral("Dan"));
    grid.setFocus();
    grid.FocusViewRow(0);
    QTest::keyClick(&grid, Qt::Key_Space);  // A-1-1 clean: Dan's bed is ready
    QCOMPARE(grid.model()->rowCount(), 2);
    QCOMPARE(Cell(grid, 0, 4), QStringLiteral("Bob"));
    QCOMPARE(Cell(grid, 0, 5), QStringLiteral("Clean"));
    QCOMPARE(Cell(grid, 0, 7), QStringLiteral("Admin"));
    grid.FocusViewRow(1);
    QTest::keyClick(&grid, Qt::Key_I);
    QCOMPARE(Cell(grid, 1, 5), QStringLiteral("Inspected"));

    QCOMPARE(PrintedPages([&](QPrinter& APrinter) { page->PrintOn(APrinter); }), 2);

    // The next lodger checks in without a question.
    home->RefreshSection();
    QueueModalAnswer([](QDialog&) { return int(QDialog::Rejected); });
    Child<QAction>(*home, QStringLiteral("CheckInAction")).trigger();
    QCOMPARE(QueuedModalAnswers(), 1);
    ClearModalAnswers();
    QCOMPARE(manager.ReservationStatusByID(dan.ID), int(rsCheckIn));
  }

  // Home offers only the changes a stay's status allows; a postpone moves a stay still to come
  // (the arrival) or still in camp (the departure).
  void homeActionsFollowTheStatus_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("checkIn");
    QTest::addColumn<bool>("postponeArrival");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<bool>("checkOut");
    QTest::addColumn<bool>("postponeDeparture");
    QTest::newRow("New") << int(rsNew) << true << true << true << false << true;
    QTest::newRow("Confirmed") << int(rsConfirmed) << true << true << true << false << true;
    QTest::newRow("CheckIn") << int(rsCheckIn) << false << false << false << true << true;
    QTest::newRow("CheckOut") << int(rsCheckOut) << false << false << false << false << false;
    QTest::newRow("Cancel") << int(rsCancel) << false << false << false << false << false;
  }
  void homeActionsFollowTheStatus() {
    QFETCH(int, status);
    QFETCH(bool, checkIn);
    QFETCH(bool, postponeArrival);
    QFETCH(bool, cancel);
    QFETCH(bool, checkOut);
    QFETCH(bool, postponeDeparture);
    const QDate day(2016, 3, 10);
    TFrameManager& manager = FSession->Manager();
    const TRoom room = SaveRoom(manager, QStringLiteral("A"), QStringLiteral("1"), 2);
    const TGuest ann = SaveGuest(manager, QStringLiteral("Ann"));
    Reserve(*FSession, ann, room, 1, day, day.addDays(1), status);
    Reserve(*FSession, ann, room, 2, day.addDays(-1), day, status);
    OpenHome(day);
    QCOMPARE(HomeAction(QStringLiteral("CheckInAction")).isEnabled(), checkIn);
    QCOMPARE(HomeAction(QStringLiteral("CheckInPostponeAction")).isEnabled(), postponeArrival);
    QCOMPARE(HomeAction(QStringLiteral("CancelAction")).isEnabled(), cancel);
    QCOMPARE(HomeAction(QStringLiteral("CheckOutAction")).isEnabled(), checkOut);
    QCOMPARE(HomeAction(QStringLiteral("CheckOutPostponeAction")).isEnabled(), postponeDeparture);
    // The buttons show the same.
    QCOMPARE(Child<QPushButton>(*FHome, QStringLiteral("btnCancel")).isEnabled(), cancel);
    QCOMPARE(Child<QPushButton>(*FHome, QStringLiteral("btnCheckOut")).isEnabled(), checkOut);
  }

  // A status change shows in the list at once, without a new search, and the actions follow.
  void homeStatusChangesShowAtOnce_data() {
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("disabled");
    QTest::newRow("check in") << "CheckInGrid"
                              << "btnCheckIn" << int(rsCheckIn)
                              << QStringList{"CheckInAction", "CheckInPostponeAction",
                                             "CancelAction"};
    QTest::newRow("cancel") << "CheckInGrid"
                            << "btnCancel" << int(rsCancel) << QStringList{"CancelAction"};
    QTest::newRow("check out") << "CheckOutGrid"
                               << "btnCheckOut" << int(rsCheckOut)
                               << QStringList{"CheckOutAction", "CheckOutPostponeAction"};
  }
  void homeStatusChangesShowAtOnce() {
    QFETCH(QString, grid);
    QFETCH(QString, button);
    QFETCH(int, status);
    QFETCH(QStringList, disabled);
    const QDate day(2016, 3, 10);
    TFrameManager& manager = FSession->Manager();
    const TRoom room = SaveRoom(manager, QStringLiteral("A"), QStringLiteral("1"), 1);
    const TGuest ann = SaveGuest(manager, QStringLiteral("Ann"));
    const TReservation arrival = Reserve(*FSession, ann, room, 1, day, day.addDays(2), rsNew);
    const TReservation departure =
        Reserve(*FSession, ann, room, 1, day.addDays(-2), day, rsCheckIn);
    OpenHome(day);
    QString question;
    if (status == rsCancel) QueueMessageAnswer(QDialog::Accepted, &question);
    QTest::mouseClick(&Child<QPushButton>(*FHome, button), Qt::LeftButton);
    if (status == rsCancel)
      QCOMPARE(question, QStringLiteral("Are you sure you want to cancel this reservation?"));
    QCOMPARE(Cell(Grid(grid), 0, 1), ReservationStatusText(status));
    const TReservation& changed = grid == u"CheckInGrid" ? arrival : departure;
    QCOMPARE(StoredStatus(*FSession, changed), QString::number(status));
    for (const QString& action : disabled)
      QVERIFY2(!HomeAction(action).isEnabled(), qPrintable(action));
  }

  void homeCancelAsksFirst() {
    const TReservation arrival = OpenHomeOnArrival(QDate(2016, 3, 10), rsConfirmed);
    QueueAnswer(QDialog::Rejected);
    HomeAction(QStringLiteral("CancelAction")).trigger();
    QCOMPARE(Cell(Grid(QStringLiteral("CheckInGrid")), 0, 1), ReservationStatusText(rsConfirmed));
    QCOMPARE(StoredStatus(*FSession, arrival), QString::number(rsConfirmed));
    QVERIFY(HomeAction(QStringLiteral("CancelAction")).isEnabled());
  }

  // A cancelled arrival is not checked in, and the list keeps the status the database holds.
  void homeOffersNoCheckInOfACancelledArrival() {
    const QDate day(2016, 3, 10);
    const TReservation ann = OpenHomeOnArrival(day, rsConfirmed);
    QueueAnswer(QDialog::Accepted);
    HomeAction(QStringLiteral("CancelAction")).trigger();
    QCOMPARE(StoredStatus(*FSession, ann), QString::number(rsCancel));
    // A cancelled stay is not checked in: Home no longer offers it, and a click does nothing.
    QCOMPARE(Cell(Grid(QStringLiteral("CheckInGrid")), 0, 1), ReservationStatusText(rsCancel));
    QVERIFY(!HomeAction(QStringLiteral("CheckInAction")).isEnabled());
    QVERIFY(!HomeAction(QStringLiteral("CancelAction")).isEnabled());
    QTest::mouseClick(&Child<QPushButton>(*FHome, QStringLiteral("btnCheckIn")), Qt::LeftButton);
    QCOMPARE(StoredStatus(*FSession, ann), QString::number(rsCancel));
  }

  // Enter on an arrival opens the reservation dialog; a stay postponed off the day leaves the list
  // and the figures at once, and a day typed into the date box shows at once.
  void homePostponeEditsTheListedReservation() {
    const QDate day(2016, 3, 10);
    const TReservation ann = OpenHomeOnArrival(day, rsNew);
    TGridView& arrivals = Grid(QStringLiteral("CheckInGrid"));
    const QDate later = day.addDays(3);
    QString title;
    QueueOK([&](QDialog& ADialog) {
      title = ADialog.windowTitle();
      Child<TDateEdit>(ADialog, QStringLiteral("edtArrivalDate")).setDate(later);
      // The bed, free on the new nights, stays.
      QVERIFY(!Child<QLineEdit>(ADialog, QStringLiteral("edtBedName")).text().isEmpty());
    });
    // The arrivals have the focus as soon as Home shows: Enter acts on them.
    FHome->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FHome.get()));
    QCOMPARE(QApplication::focusWidget(), &arrivals);
    QTest::keyClick(&arrivals, Qt::Key_Return);
    QCOMPARE(title, QStringLiteral("Edit Reservation"));
    QCOMPARE(arrivals.model()->rowCount(), 0);
    QVERIFY(Child<QLabel>(*FHome, QStringLiteral("lblToday"))
                .text()
                .endsWith(u"arrivals 0 · departures 0 · to clean 0"));
    QVERIFY(
        FSession
            ->Scalar(
                QStringLiteral("Select CheckInDate From Reservation Where ID = '%1'").arg(ann.ID))
            .startsWith(later.toString(Qt::ISODate)));

    // Its new day, typed over the date box and Enter, lists it without F5.
    auto& date = Child<TDateEdit>(*FHome, QStringLiteral("edtDate"));
    date.setFocus();
    date.selectAll();
    QTest::keyClicks(&date, later.toString(Qt::ISODate));
    QTest::keyClick(&date, Qt::Key_Return);
    QTRY_COMPARE(arrivals.model()->rowCount(), 1);
    QCOMPARE(Cell(arrivals, 0, 0), ann.Code);

    // Checked in, the arrival can no longer be postponed: Enter opens nothing.
    arrivals.setFocus();
    HomeAction(QStringLiteral("CheckInAction")).trigger();
    QCOMPARE(Cell(arrivals, 0, 1), ReservationStatusText(rsCheckIn));
    QueueAnswer(QDialog::Rejected);
    QTest::keyClick(&arrivals, Qt::Key_Return);
    QCOMPARE(QueuedModalAnswers(), 1);
    ClearModalAnswers();
  }

  // A lodger checked in on one stay is asked about before his check-in on another the same
  // night, and the question names the stay he holds.
  void homeAsksBeforeCheckingALodgerInTwice() {
    TFrameManager& manager = FSession->Manager();
    const QDate today = QDate::currentDate();
    const TRoom room = SaveRoom(manager, QStringLiteral("E"), QStringLiteral("1"), 2);
    const TGuest eve = SaveGuest(manager, QStringLiteral("Eve"));
    const TReservation first = Reserve(*FSession, eve, room, 1, today, today.addDays(3));
    const TReservation second = Reserve(*FSession, eve, room, 2, today, today.addDays(3));
    manager.UpdateReservationStatus(first.ID, rsCheckIn);
    OpenHome(today);
    TGridView& arrivals = Grid(QStringLiteral("CheckInGrid"));
    for (int row = 0; row < arrivals.model()->rowCount(); ++row)
      if (Cell(arrivals, row, 0) == second.Code) arrivals.FocusViewRow(row);
    for (const int answer : {QDialog::Rejected, QDialog::Accepted}) {
      QString asked;
      QueueMessageAnswer(answer, &asked);
      HomeAction(QStringLiteral("CheckInAction")).trigger();
      QVERIFY2(asked.contains(first.Code + QStringLiteral(", bed E-1-1")), qPrintable(asked));
      QVERIFY(asked.endsWith(QStringLiteral("Check in anyway?")));
      QCOMPARE(manager.ReservationStatusByID(second.ID),
               int(answer == QDialog::Accepted ? rsCheckIn : rsConfirmed));
    }
  }

  void homeExportsEachList_data() {
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("arrivals") << "CheckInExportImage"
                              << "Arrivals";
    QTest::newRow("departures") << "CheckOutExportImage"
                                << "Departures";
  }
  void homeExportsEachList() {
    QFETCH(QString, picture);
    QFETCH(QString, fileName);
    OpenHome(QDate::currentDate());
    QCOMPARE(ProposedExportName(
                 [&] { QTest::mouseClick(&Child<QToolButton>(*FHome, picture), Qt::LeftButton); }),
             fileName);
  }

 private:
  // Ann arrives on ADay for two nights, in AStatus, in the one bed of room A-1; Home shows ADay.
  TReservation OpenHomeOnArrival(const QDate& ADay, int AStatus) {
    const TRoom room = SaveRoom(FSession->Manager(), QStringLiteral("A"), QStringLiteral("1"), 1);
    const TReservation arrival =
        Reserve(*FSession, SaveGuest(FSession->Manager(), QStringLiteral("Ann")), room, 1, ADay,
                ADay.addDays(2), AStatus);
    OpenHome(ADay);
    return arrival;
  }
  void BuildReportCamp() {
    TFrameManager& manager = FSession->Manager();
    const TRoom a101 = SaveRoom(manager, QStringLiteral("A"), QStringLiteral("101"), 2);
    const TRoom b102 = SaveRoom(manager, QStringLiteral("B"), QStringLiteral("102"), 2);
    const TRoom c103 = SaveRoom(manager, QStringLiteral("C"), QStringLiteral("103"), 1);
    const TGuest ann = SaveGuest(manager, QStringLiteral("Ann"), QStringLiteral("Ann Ltd"));
    const TGuest bob = SaveGuest(manager, QStringLiteral("Bob"), QStringLiteral("Bob Ltd"));
    const QDate m = ReportMonth;
    Reserve(*FSession, ann, a101, 1, m.addDays(2), m.addDays(5), rsCheckIn);
    Reserve(*FSession, bob, a101, 1, m.addDays(9), m.addDays(12), rsConfirmed);
    Reserve(*FSession, bob, a101, 2, m.addDays(10), m.addDays(11), rsCheckOut);
    Reserve(*FSession, ann, b102, 1, m.addDays(2), m.addDays(9), rsNew);
    Reserve(*FSession, bob, b102, 2, m.addDays(2), m.addDays(9), rsCancel);
    // Only the last day of a stay into the next month.
    Reserve(*FSession, ann, c103, 1, m.addDays(30), m.addDays(33), rsCheckOut);
  }

  void OpenReport() {
    FReport = CreateSectionForm<TDailyAccommodationReportSectionForm>();
    FReport->resize(1000, 600);
    FReport->show();
  }
  void ChooseMonth(const QString& AMonth) {
    QComboBox& months = Child<QComboBox>(*FReport, QStringLiteral("cbbPeriod"));
    const int index = months.findText(AMonth);
    QVERIFY(index >= 0);
    months.setCurrentIndex(index);
  }
  TGridView& ReportGrid() { return Child<TGridView>(*FReport, QStringLiteral("MainGrid")); }

  void OpenHome(const QDate& ADay = {}) {
    FHome = CreateSectionForm<THomeSectionForm>();
    FHome->resize(1000, 600);
    FHome->show();
    if (!ADay.isValid()) return;
    Child<TDateEdit>(*FHome, QStringLiteral("edtDate")).setDate(ADay);
    HomeAction(QStringLiteral("SearchAction")).trigger();
  }
  TGridView& Grid(const QString& AName) { return Child<TGridView>(*FHome, AName); }
  QAction& HomeAction(const QString& AName) { return Child<QAction>(*FHome, AName); }

  std::unique_ptr<TCampSession> FSession;
  std::unique_ptr<TDailyAccommodationReportSectionForm> FReport;
  std::unique_ptr<THomeSectionForm> FHome;
};

HALVERN_FORMS_TEST_MAIN(TReportHomeScreensTest)
#include "ReportHomeScreensTest.moc"
