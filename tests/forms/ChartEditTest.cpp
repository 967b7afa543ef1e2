// Editing stays on the camp chart: dragging bars and their ends with real mouse events, the
// keyboard moves, the checks on drop, and undo and redo of every kind of edit. After each step the
// database's occupation matrix must be what the chart shows.
#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "FormsTestSupport.h"
#include "TwoBedCamp.h"
#include "common/DateUtils.h"
#include "forms/history/ChangesSectionFrm.h"
#include "forms/roomsearch/CampChart.h"
#include "forms/roomsearch/CampChartModel.h"
#include "forms/roomsearch/RoomSearchSectionFrm.h"

namespace {

// The chart starts today, so that a check-in is on its day.
const QDate Start = QDate::currentDate();

enum class TPart { Bar, Arrival, Departure };

}  // namespace

Q_DECLARE_METATYPE(TPart)

class TChartEditTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    FSession = std::make_unique<TCampSession>();
    FSession->Start();
    FSession->LogIn();
    FCamp = MakeTwoBedCamp(*FSession);
  }
  void cleanup() {
    FPage.reset();
    QCOMPARE(QueuedModalAnswers(), 0);
    FSession.reset();
  }

  // A new user's round trip: the stay dragged to the other bed and back with the mouse, both
  // undone with Ctrl+Z and one redone; every save and undo is recorded as the user's.
  void dragToAnotherBedAndBackThenUndo() {
    const TReservation ann =
        Reserve(*FSession, FCamp.Ann, FCamp.Bed1, Start.addDays(1), Start.addDays(4));
    ShowChart();
    const TStayPlace original = Place(ann.ID);
    Drag(Point(0, 3), Point(1, 3));
    QCOMPARE(Place(ann.ID).BedID, FCamp.Bed2);
    QCOMPARE(Undo().text(), QStringLiteral("&Undo move of Ann to A-101-2"));
    Drag(Point(1, 4), Point(0, 4));
    QCOMPARE(Place(ann.ID), original);
    ExpectMatrixMatchesChart();
    FSession->Exec(
        QStringLiteral("Update Reservation Set Updator = '' Where ID = '%1'").arg(ann.ID));
    for (const TStayPlace& expected : {Moved(original, FCamp.Bed2, 0), original}) {
      QTest::keyClick(Chart(), Qt::Key_Z, Qt::ControlModifier);
      QCOMPARE(Place(ann.ID), expected);
      ExpectMatrixMatchesChart();
      ExpectSelectionIsTheStay(ann.ID);
    }
    QCOMPARE(FSession->Scalar(
                 QStringLiteral("Select Updator From Reservation Where ID = '%1'").arg(ann.ID)),
             QStringLiteral("Admin"));
    QVERIFY(!Undo().isEnabled());
    QTest::keyClick(Chart(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Place(ann.ID), Moved(original, FCamp.Bed2, 0));
    ExpectMatrixMatchesChart();
  }

  // A drop saves only what the booking's checks and the chart's rules allow; a refusal says why
  // and leaves the stay where it was.
  void dropChecks_data() {
    QTest::addColumn<int>("Status");
    QTest::addColumn<bool>("BoOnBed2");
    QTest::addColumn<TPart>("Part");
    QTest::addColumn<int>("ToRow");
    QTest::addColumn<int>("DayShift");
    QTest::addColumn<bool>("Saved");
    QTest::addColumn<QString>("Message");
    QTest::newRow("free bed, a day later")
        << int(rsConfirmed) << false << TPart::Bar << 1 << 1 << true << QString();
    QTest::newRow("taken bed") << int(rsConfirmed) << true << TPart::Bar << 1 << 0 << false
                               << QStringLiteral("held by Bo on the night of");
    QTest::newRow("arrival a day earlier")
        << int(rsNew) << false << TPart::Arrival << 0 << -1 << true << QString();
    QTest::newRow("checked out") << int(rsCheckOut) << false << TPart::Bar << 1 << 0 << false
                                 << QStringLiteral("A checked-out stay cannot be moved.");
    QTest::newRow("checked in, arrival") << int(rsCheckIn) << false << TPart::Arrival << 0 << 1
                                         << false << QStringLiteral("the arrival cannot change");
    QTest::newRow("checked in, departure")
        << int(rsCheckIn) << false << TPart::Departure << 0 << 2 << true << QString();
  }
  void dropChecks() {
    QFETCH(int, Status);
    QFETCH(bool, BoOnBed2);
    QFETCH(TPart, Part);
    QFETCH(int, ToRow);
    QFETCH(int, DayShift);
    QFETCH(bool, Saved);
    QFETCH(QString, Message);
    const TReservation ann =
        Reserve(*FSession, FCamp.Ann, FCamp.Bed1, Start, Start.addDays(3), Status);
    if (BoOnBed2) Reserve(*FSession, FCamp.Bo, FCamp.Bed2, Start.addDays(2), Start.addDays(5));
    ShowChart();
    const TStayPlace before = Place(ann.ID);
    // The bar's first night is column 2, its last column 4; its ends are grabbed at their edges.
    const int column = Part == TPart::Departure ? 4 : Part == TPart::Arrival ? 2 : 3;
    const double x = Part == TPart::Departure ? 0.95 : Part == TPart::Arrival ? 0.05 : 0.5;
    QString shown;
    if (!Saved) QueueMessageAnswer(QDialog::Accepted, &shown);
    Drag(Point(0, column, x), Point(ToRow, column + DayShift, 0.5));
    QVERIFY2(shown.contains(Message), qPrintable(shown));
    TStayPlace expected = before;
    if (Saved) {
      if (Part != TPart::Departure) expected.Arrival += DayShift;
      if (Part != TPart::Arrival) expected.Departure += DayShift;
      if (Part == TPart::Bar) expected.BedID = ToRow == 0 ? FCamp.Bed1 : FCamp.Bed2;
    }
    QCOMPARE(Place(ann.ID), expected);
    ExpectMatrixMatchesChart();
  }

  // Esc drops a drag: the release afterwards changes nothing and asks nothing.
  void escapeCancelsTheDrag() {
    const TReservation ann = Reserve(*FSession, FCamp.Ann, FCamp.Bed1, Start, Start.addDays(3));
    ShowChart();
    const TStayPlace before = Place(ann.ID);
    Mouse(QEvent::MouseButtonPress, Point(0, 2));
    Mouse(QEvent::MouseMove, Point(1, 4));
    QTest::keyClick(Chart(), Qt::Key_Escape);
    Mouse(QEvent::MouseMove, Point(1, 5));
    Mouse(QEvent::MouseButtonRelease, Point(1, 5));
    QCOMPARE(Place(ann.ID), before);
  }

  // Ctrl with the arrows moves the focused stay a bed or a day; with Shift, its departure. The
  // focus follows the stay.
  void keyboardMoves_data() {
    QTest::addColumn<int>("Key");
    QTest::addColumn<bool>("Shift");
    QTest::addColumn<bool>("ToBed2");
    QTest::addColumn<int>("ArrivalShift");
    QTest::addColumn<int>("DepartureShift");
    QTest::newRow("bed below") << int(Qt::Key_Down) << false << true << 0 << 0;
    QTest::newRow("bed above: none") << int(Qt::Key_Up) << false << false << 0 << 0;
    QTest::newRow("a day later") << int(Qt::Key_Right) << false << false << 1 << 1;
    QTest::newRow("a day earlier") << int(Qt::Key_Left) << false << false << -1 << -1;
    QTest::newRow("a night longer") << int(Qt::Key_Right) << true << false << 0 << 1;
    QTest::newRow("a night shorter") << int(Qt::Key_Left) << true << false << 0 << -1;
  }
  void keyboardMoves() {
    QFETCH(int, Key);
    QFETCH(bool, Shift);
    QFETCH(bool, ToBed2);
    QFETCH(int, ArrivalShift);
    QFETCH(int, DepartureShift);
    const TReservation ann =
        Reserve(*FSession, FCamp.Ann, FCamp.Bed1, Start.addDays(1), Start.addDays(4));
    ShowChart();
    Chart()->setCurrentIndex(Chart()->model()->index(0, 3));
    const TStayPlace before = Place(ann.ID);
    QTest::keyClick(Chart(), Qt::Key(Key),
                    Shift ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
    TStayPlace expected = before;
    expected.BedID = ToBed2 ? FCamp.Bed2 : FCamp.Bed1;
    expected.Arrival += ArrivalShift;
    expected.Departure += DepartureShift;
    QCOMPARE(Place(ann.ID), expected);
    ExpectMatrixMatchesChart();
    QCOMPARE(Chart()->currentIndex().data(TCampChartModel::ReservationIDRole).toString(), ann.ID);
    if (expected != before) ExpectSelectionIsTheStay(ann.ID);
  }

  // The chart's check-in, check-out and cancel are undone and redone like the moves.
  void statusEditsUndoAndRedo_data() {
    QTest::addColumn<QString>("Action");
    QTest::addColumn<int>("From");
    QTest::addColumn<int>("To");
    QTest::addColumn<QString>("What");
    QTest::newRow("check-in") << "CheckInAction" << int(rsConfirmed) << int(rsCheckIn)
                              << "&Undo check-in of Ann";
    QTest::newRow("check-out") << "CheckOutAction" << int(rsCheckIn) << int(rsCheckOut)
                               << "&Undo check-out of Ann";
    QTest::newRow("cancel") << "CancelAction" << int(rsConfirmed) << int(rsCancel)
                            << "&Undo cancellation of Ann's stay";
  }
  void statusEditsUndoAndRedo() {
    QFETCH(QString, Action);
    QFETCH(int, From);
    QFETCH(int, To);
    QFETCH(QString, What);
    const TReservation ann =
        Reserve(*FSession, FCamp.Ann, FCamp.Bed1, Start, Start.addDays(3), From);
    ShowChart();
    Chart()->setCurrentIndex(Chart()->model()->index(0, 2));
    const TStayPlace before = Place(ann.ID);
    // A cancel asks first, and so does a check-out ahead of the departure day.
    QString question;
    if (To == rsCancel || To == rsCheckOut) QueueMessageAnswer(QDialog::Accepted, &question);
    Child<QAction>(*FPage, Action).trigger();
    if (To == rsCheckOut)
      QCOMPARE(question, QStringLiteral("Ann is due out on %1. Check out today and give back 3 "
                                        "nights?")
                             .arg(DisplayDate(DateToDateTime(Start.addDays(3)))));
    const TStayPlace after = Place(ann.ID);
    QCOMPARE(after.Status, To);
    QCOMPARE(Undo().text(), What);
    ExpectMatrixMatchesChart();
    Undo().trigger();
    QCOMPARE(Place(ann.ID), before);
    ExpectMatrixMatchesChart();
    Child<QAction>(*FPage, QStringLiteral("RedoAction")).trigger();
    QCOMPARE(Place(ann.ID), after);
    ExpectMatrixMatchesChart();
  }

  // A new user's day: a stay moved on the chart and the move undone, another cancelled, a third
  // deleted. The moved stay's history, opened from the chart, shows each step with the user and
  // the desk; the Changes page lists them all; Restore from the history brings the deleted back.
  void historyFromTheChartAndRestore() {
    TFrameManager& manager = FSession->Manager();
    const TReservation ann =
        Reserve(*FSession, FCamp.Ann, FCamp.Bed1, Start.addDays(1), Start.addDays(4));
    const TReservation bo =
        Reserve(*FSession, FCamp.Bo, FCamp.Bed2, Start.addDays(6), Start.addDays(8));
    const TReservation cy = Reserve(*FSession, SaveGuest(manager, QStringLiteral("Cy")), FCamp.Bed1,
                                    Start.addDays(8), Start.addDays(10));
    ShowChart();
    Chart()->setCurrentIndex(Chart()->model()->index(0, 3));
    QTest::keyClick(Chart(), Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(Chart(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Place(ann.ID).BedID, FCamp.Bed1);
    manager.UpdateReservationStatus(bo.ID, rsCancel);
    manager.DeleteReservationByID(cy.ID);
    FPage->RefreshSection();
    QVERIFY(WaitForChart(*Chart()));

    const auto rows = [](const QDialog& ADialog, const char* AGrid) {
      const auto& grid = Child<TGridView>(ADialog, QLatin1String(AGrid));
      QStringList shown;
      for (int row = 0; row < grid.model()->rowCount(); ++row)
        shown += QStringLiteral("%1 %2 %3")
                     .arg(Cell(grid, row, 3), Cell(grid, row, 1),
                          Cell(grid, row, 2).isEmpty() ? "-" : "desk");
      return shown;
    };
    QStringList annsHistory;
    bool restoreOffered = true;
    QueueModalAnswer([&](QDialog& AHistory) {
      annsHistory = rows(AHistory, "HistoryGrid");
      restoreOffered = Child<QPushButton>(AHistory, QStringLiteral("btnRestore")).isEnabled();
      return int(QDialog::Rejected);
    });
    Chart()->setCurrentIndex(Chart()->model()->index(0, 3));
    Child<QAction>(*FPage, QStringLiteral("HistoryAction")).trigger();
    QCOMPARE(annsHistory,
             (QStringList{"undone Admin desk", "moved Admin desk", "made Admin desk"}));
    QVERIFY(!restoreOffered);  // a stay that is not deleted has nothing to restore

    auto changes = CreateSectionForm<TChangesSectionForm>();
    changes->show();
    QVERIFY(QTest::qWaitForWindowExposed(changes.get()));
    changes->RefreshSection();
    const auto& listed = Child<TGridView>(*changes, QStringLiteral("MainGrid"));
    QStringList kinds;
    for (int row = 0; row < listed.model()->rowCount(); ++row) kinds += Cell(listed, row, 3);
    for (const char* kind : {"deleted", "status", "undone", "moved"})
      QVERIFY2(kinds.contains(QLatin1String(kind)), qPrintable(kinds.join(u',')));
    // Enter on the deletion opens the stay's history, where Restore makes it live again.
    const int deleted = int(kinds.indexOf(QStringLiteral("deleted")));
    auto& grid = const_cast<TGridView&>(listed);
    grid.setFocus();
    grid.FocusViewRow(deleted);
    QStringList cysHistory;
    bool offeredBefore = false;
    bool offeredAfter = true;
    QueueModalAnswer([&](QDialog& AHistory) {
      auto& restore = Child<QPushButton>(AHistory, QStringLiteral("btnRestore"));
      offeredBefore = restore.isEnabled();
      restore.click();
      cysHistory = rows(AHistory, "HistoryGrid");
      offeredAfter = restore.isEnabled();
      return int(QDialog::Rejected);
    });
    QTest::keyClick(&grid, Qt::Key_Return);
    QVERIFY(offeredBefore);
    QVERIFY(!offeredAfter);
    QCOMPARE(cysHistory.value(0), QStringLiteral("restored Admin desk"));
    QCOMPARE(manager.ReservationStatusByID(cy.ID), int(rsConfirmed));
  }

  // Another desk booked the bed the undo would give back: the undo is refused with the lodger and
  // nights that hold it, and stays in the history to try again.
  void undoRefusedWhenTheBedWasTakenMeanwhile() {
    const TReservation ann =
        Reserve(*FSession, FCamp.Ann, FCamp.Bed1, Start.addDays(1), Start.addDays(4));
    ShowChart();
    Chart()->setCurrentIndex(Chart()->model()->index(0, 3));
    QTest::keyClick(Chart(), Qt::Key_Down, Qt::ControlModifier);
    const TStayPlace moved = Place(ann.ID);
    QCOMPARE(moved.BedID, FCamp.Bed2);
    Reserve(*FSession, FCamp.Bo, FCamp.Bed1, Start.addDays(2), Start.addDays(3));
    QString shown;
    QueueMessageAnswer(QDialog::Accepted, &shown);
    QTest::keyClick(Chart(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY2(shown.contains(QStringLiteral("held by Bo on the night of")), qPrintable(shown));
    QCOMPARE(Place(ann.ID), moved);
    QCOMPARE(Undo().text(), QStringLiteral("&Undo move of Ann to A-101-2"));
    QVERIFY(!Child<QAction>(*FPage, QStringLiteral("RedoAction")).isEnabled());
    FPage->RefreshSection();
    ExpectMatrixMatchesChart();
  }

 private:
  void ShowChart() {
    FPage = CreateSectionForm<TRoomSearchSectionForm>();
    FPage->resize(1280, 655);
    FPage->show();
    // Shortcuts reach the active window only.
    FPage->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FPage.get()));
    Child<QDateEdit>(*FPage, QStringLiteral("edtFrom")).setDate(Start.addDays(-1));
    Child<QDateEdit>(*FPage, QStringLiteral("edtTo")).setDate(Start.addDays(13));
    FPage->RefreshSection();
    Chart()->setFocus();
    QVERIFY(WaitForChart(*Chart()));
    Chart()->viewport()->repaint();
  }
  TCampChartView* Chart() const {
    return &Child<TCampChartView>(*FPage, QStringLiteral("GridTable"));
  }
  QAction& Undo() const { return Child<QAction>(*FPage, QStringLiteral("UndoAction")); }
  TStayPlace Place(const QString& AID) const { return FSession->Manager().StayPlaceByID(AID); }
  static TStayPlace Moved(TStayPlace APlace, const QString& ABedID, int ADays) {
    APlace.BedID = ABedID;
    APlace.Arrival += ADays;
    APlace.Departure += ADays;
    return APlace;
  }
  // A point in a day cell: AColumn 1 is the day before Start; AX across the cell, 0 to 1.
  QPoint Point(int ARow, int AColumn, double AX = 0.5) const {
    const QRect cell = Chart()->visualRect(Chart()->model()->index(ARow, AColumn));
    return {cell.left() + int(AX * (cell.width() - 1)), cell.center().y()};
  }
  void Mouse(QEvent::Type AType, const QPoint& APos) const {
    QWidget* viewport = Chart()->viewport();
    const Qt::MouseButton button = AType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held =
        AType == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(AType, APos, viewport->mapToGlobal(APos), button, held, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
  }
  // Press, a few moves on the way, release: as a hand drags.
  void Drag(const QPoint& AFrom, const QPoint& ATo) const {
    QVERIFY(WaitForChart(*Chart()));
    Mouse(QEvent::MouseButtonPress, AFrom);
    for (int step = 1; step <= 4; ++step)
      Mouse(QEvent::MouseMove, AFrom + (ATo - AFrom) * step / 4);
    Chart()->viewport()->repaint();
    Mouse(QEvent::MouseButtonRelease, ATo);
  }
  // The selection is the stay's bar, all of it and nothing else: none is left on its old days.
  void ExpectSelectionIsTheStay(const QString& AID) const {
    QVERIFY(WaitForChart(*Chart()));
    const TStayPlace place = Place(AID);
    const QModelIndexList selected = Chart()->selectionModel()->selectedIndexes();
    QCOMPARE(selected.size(), place.Departure - place.Arrival);
    for (const QModelIndex& index : selected)
      QCOMPARE(index.data(TCampChartModel::ReservationIDRole).toString(), AID);
  }
  // Every bed and day of the chart holds the stay the whole-period matrix reads for it.
  void ExpectMatrixMatchesChart() const {
    QVERIFY(WaitForChart(*Chart()));
    TRoomSearchList matrix;
    FSession->Manager().RefreshRoomSearchList(matrix, DateToDateTime(Start.addDays(-1)),
                                              DateToDateTime(Start.addDays(13)));
    const QAbstractItemModel& chart = *Chart()->model();
    QCOMPARE(chart.rowCount(), matrix.Count());
    for (int row = 0; row < matrix.Count(); ++row)
      for (int day = 0; day < matrix.Items(row)->Cells.Count(); ++day)
        QCOMPARE(chart.index(row, day + 1).data(TCampChartModel::ReservationIDRole).toString(),
                 matrix.Items(row)->Cells.Items(day)->ReservationID);
  }

  std::unique_ptr<TCampSession> FSession;
  std::unique_ptr<TRoomSearchSectionForm> FPage;
  TTwoBedCamp FCamp;
};

HALVERN_FORMS_TEST_MAIN(TChartEditTest)
#include "ChartEditTest.moc"
