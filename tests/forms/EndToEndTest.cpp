// A day at the front desk through the whole window: book from the chart, see the booking on
// every page, check in and out, cancel another booking; the chart, Home, the Reservations page
// and the report agree after each step.
#include <QAction>
#include <QLineEdit>
#include <QToolButton>

#include "FormsTestSupport.h"
#include "forms/common/GridView.h"
#include "forms/main/MainFrm.h"
#include "forms/roomsearch/CampChart.h"

namespace {

// Answers the lodger picker by choosing the lodger named AName.
void QueuePickLodger(const QString& AName) {
  QueueModalAnswer([AName](QDialog& APicker) {
    Child<QAction>(APicker, QStringLiteral("SearchAction")).trigger();
    TGridView& grid = Child<TGridView>(APicker, QStringLiteral("MainGrid"));
    for (int row = 0; row < grid.model()->rowCount(); ++row)
      if (grid.model()->index(row, 0).data().toString() == AName) grid.FocusViewRow(row);
    return ClickOK(APicker);
  });
}

}  // namespace

class TEndToEndTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    FSession = std::make_unique<TCampSession>();
    FSession->Start();
    FSession->LogIn();
    SaveRoom(FSession->Manager(), QStringLiteral("A"), QStringLiteral("101"), 2);
    for (const char* name : {"Ann", "Bo"}) SaveGuest(FSession->Manager(), QLatin1String(name));
    FForm = std::make_unique<TMainForm>();
    FForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
  }
  void cleanup() {
    QCOMPARE(QueuedModalAnswers(), 0);
    FForm.reset();
    FSession.reset();
  }

  void bookCheckInCheckOutAndCancel() {
    Book(0, QStringLiteral("Ann"));
    QCOMPARE(ChartCell(0), QStringLiteral("Ann (New)"));
    QCOMPARE(ListedOn(TSection::Reservation, QStringLiteral("MainGrid")), 1);
    QCOMPARE(ListedOn(TSection::Home, QStringLiteral("CheckInGrid")), 1);
    // Not in the report before the lodger is confirmed or checked in.
    QCOMPARE(ReportMark(), QString());

    // Check in from Home: the chart, the report and the lists follow.
    Show(TSection::Home);
    Child<TGridView>(*Page(), QStringLiteral("CheckInGrid")).FocusViewRow(0);
    Child<QAction>(*Page(), QStringLiteral("CheckInAction")).trigger();
    QCOMPARE(ChartCell(0), QStringLiteral("Ann (CheckIn)"));
    QCOMPARE(ReportMark(), QStringLiteral("X"));

    // A second booking, cancelled from Home, frees its bed on the chart.
    Book(1, QStringLiteral("Bo"));
    QCOMPARE(ChartCell(1), QStringLiteral("Bo (New)"));
    Show(TSection::Home);
    TGridView& arrivals = Child<TGridView>(*Page(), QStringLiteral("CheckInGrid"));
    for (int row = 0; row < arrivals.model()->rowCount(); ++row)
      if (arrivals.model()->index(row, 4).data().toString() == QLatin1String("Bo"))
        arrivals.FocusViewRow(row);
    QueueAnswer(QDialog::Accepted);  // the cancel question
    Child<QAction>(*Page(), QStringLiteral("CancelAction")).trigger();
    QCOMPARE(ChartCell(1), QString());

    // Check out from the chart's menu action.
    Show(TSection::RoomSearch);
    Chart().setCurrentIndex(Chart().model()->index(0, TodayColumn()));
    QVERIFY(Child<QAction>(*Page(), QStringLiteral("CheckOutAction")).isEnabled());
    QueueAnswer(QDialog::Accepted);  // the question of a check-out before the departure day
    Child<QAction>(*Page(), QStringLiteral("CheckOutAction")).trigger();
    // Checked out on the day she came, before her departure: the stay ends today, so the bed is
    // free tonight and the report counts no night.
    QCOMPARE(ChartCell(0), QString());
    QCOMPARE(ReportMark(), QString());
    QCOMPARE(FSession->Scalar(QStringLiteral("Select Status From Reservation Where GuestName = "
                                             "'Ann'")),
             QString::number(rsCheckOut));
  }

 private:
  TSectionBaseForm* Page() const { return FForm->ActiveFrame(); }
  void Show(TSection ASection) { FForm->ShowSection(FForm->SectionPage(ASection)); }
  TCampChartView& Chart() {
    Show(TSection::RoomSearch);
    return Child<TCampChartView>(*Page(), QStringLiteral("GridTable"));
  }
  // The chart's column of today in "This week".
  int TodayColumn() const { return QDate::currentDate().dayOfWeek(); }
  QString ChartCell(int ABedRow) {
    TCampChartView& chart = Chart();
    if (!WaitForChart(chart)) return QStringLiteral("(not read within 5 s)");
    return chart.model()->index(ABedRow, TodayColumn()).data().toString();
  }
  // Books bed row ABedRow from today for the lodger: Enter on the free day in the chart.
  void Book(int ABedRow, const QString& ALodger) {
    TCampChartView& chart = Chart();
    QVERIFY(WaitForChart(chart));
    chart.setCurrentIndex(chart.model()->index(ABedRow, TodayColumn()));
    QueueOK([ALodger](QDialog& ADialog) {
      QueuePickLodger(ALodger);
      QTest::mouseClick(&Child<QToolButton>(ADialog, QStringLiteral("btnLodgerName")),
                        Qt::LeftButton);
    });
    QTest::keyClick(&chart, Qt::Key_Return);
  }
  int ListedOn(TSection ASection, const QString& AGrid) {
    Show(ASection);
    return Child<TGridView>(*Page(), AGrid).model()->rowCount();
  }
  // The report's mark for today on room A-101 (its only line), "" without a line.
  QString ReportMark() {
    Show(TSection::DailyAccommodationReport);
    const TGridView& report = Child<TGridView>(*Page(), QStringLiteral("MainGrid"));
    if (report.model()->rowCount() == 0) return {};
    return report.model()->index(0, 2 + QDate::currentDate().day()).data().toString();
  }

  std::unique_ptr<TCampSession> FSession;
  std::unique_ptr<TMainForm> FForm;
};

HALVERN_FORMS_TEST_MAIN(TEndToEndTest)
#include "EndToEndTest.moc"
