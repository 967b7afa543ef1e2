// The reservation dialog, the free-bed picker, the Reservations page and the camp chart, driven
// as a user would.
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "FormsTestSupport.h"
#include "TwoBedCamp.h"
#include "forms/common/GridView.h"
#include "forms/reservations/ReservationEditFrm.h"
#include "forms/reservations/ReservationSectionFrm.h"
#include "forms/reservations/RoomSelectFrm.h"
#include "forms/roomsearch/CampChart.h"
#include "forms/roomsearch/CampChartModel.h"
#include "forms/roomsearch/RoomSearchSectionFrm.h"

namespace {

// The booking tests count nights from this fixed day, so their expected dates can be written as
// plain offsets: addDays(3) is 4 March. The week and chart tests use the current date instead,
// because the screens they drive depend on it.
const QDate March1(2026, 3, 1);

// Triggers the picker's search and then reads column 0 of the grid from top to bottom. Each call
// searches again, so the result reflects the dates and filter set in the form just before it.
QStringList BedNames(TRoomSelectForm& AForm) {
  Child<QAction>(AForm, QStringLiteral("SearchAction")).trigger();
  const TGridView& grid = Child<TGridView>(AForm, QStringLiteral("MainGrid"));
  QStringList names;
  for (int row = 0; row < grid.model()->rowCount(); ++row)
    names += grid.model()->index(row, 0).data().toString();
  return names;
}

}  // namespace

// Qt Test runs every private slot as a test, with init() before and cleanup() after each one and
// after each row of a _data table. No test therefore sees reservations made by another, and counts
// such as "one row" or "the one reservation" hold.
class TReservationScreensTest : public QObject {
  Q_OBJECT
 private slots:
  // The order matters: the session is started and logged in before the camp is saved through it,
  // and FCamp then holds the IDs of this session's own database rows.
  void init() {
    FSession = std::make_unique<TCampSession>();
    FSession->Start();
    FSession->LogIn();
    FCamp = MakeTwoBedCamp(*FSession);
  }
  // An answer still queued here means that a dialog or message the test expected did not open, so
  // the count must be zero before the session goes.
  void cleanup() {
    QCOMPARE(QueuedModalAnswers(), 0);
    FSession.reset();
  }

  // A new reservation needs a lodger and a bed; the save numbers it and writes its nights.
  void newReservationFromThePickers() {
    // The dialog works on this record and fills it on OK, so the record is declared before the
    // form and outlives it. The checks after ClickOK read the saved code and lodger name from
    // here.
    TReservation r;
    TReservationEditForm form;
    form.InitialInstance(r);
    QCOMPARE(Child<QLineEdit>(form, QStringLiteral("edtCode")).text(),
             QStringLiteral("System Generation"));
    QPushButton& ok = Child<QPushButton>(form, QStringLiteral("btnOK"));
    QCOMPARE(ok.text(), QStringLiteral("&OK"));
    QCOMPARE(Child<QPushButton>(form, QStringLiteral("btnCancel")).text(),
             QStringLiteral("&Cancel"));
    // Neither lodger nor bed is chosen yet. The same check after the first pick shows that a
    // lodger alone is not enough.
    QVERIFY(!ok.isEnabled());
    Child<QDateEdit>(form, QStringLiteral("edtArrivalDate")).setDate(March1);
    // The nights are 1, 2 and 3 March; the departure day, 4 March, is not slept and not counted.
    // The occupation rows counted at the end of the test must give the same 3.
    Child<QDateEdit>(form, QStringLiteral("edtDepartDate")).setDate(March1.addDays(3));
    QCOMPARE(Child<QLabel>(form, QStringLiteral("lblNights")).text(), QStringLiteral("3 nights"));
    // The pick is queued before the click because the click opens a modal picker and does not
    // return until that picker is closed.
    QueuePick(0);  // Ann
    QTest::mouseClick(&Child<QToolButton>(form, QStringLiteral("btnLodgerName")), Qt::LeftButton);
    QVERIFY(!ok.isEnabled());
    QueuePick(1);  // A-101-2
    QTest::mouseClick(&Child<QToolButton>(form, QStringLiteral("btnBedName")), Qt::LeftButton);
    QCOMPARE(Child<QLineEdit>(form, QStringLiteral("edtBedName")).text(),
             QStringLiteral("A-101-2"));
    Child<QLineEdit>(form, QStringLiteral("edtPhone")).setText(QStringLiteral("555"));
    QCOMPARE(ClickOK(form), int(QDialog::Accepted));
    QVERIFY(!r.Code.isEmpty());
    QCOMPARE(r.GuestName, QStringLiteral("Ann"));
    // One live occupation row per night is expected on the second bed, which also proves that the
    // bed picked in row 1 is the one stored.
    QCOMPARE(FSession->Scalar(QStringLiteral("Select Count(*) From RoomOccupation Where "
                                             "IsDelete = 0 And BedID = '%1'")
                                  .arg(FCamp.Bed2)),
             QStringLiteral("3"));
    // The lodger's phone follows the reservation.
    QCOMPARE(FSession->Scalar(
                 QStringLiteral("Select Phone From Guest Where ID = '%1'").arg(FCamp.Ann.ID)),
             QStringLiteral("555"));
  }

  // A lodger as a crew list leaves him: no gender, and texts that no pick-list has. An OK that
  // changes something else keeps them, on the stay and on the lodger.
  void okKeepsTheLodgersDetailsItDidNotChange() {
    // The stay is first made in the usual way and then altered by SQL, since the values needed
    // here are ones the pick-lists do not offer.
    const TReservation stay = Reserve(*FSession, FCamp.Ann, FCamp.Bed1, March1, March1.addDays(2));
    FSession->Exec(
        QStringLiteral("Update Guest Set Gender = -1, Nationality = 'Kenyan', Position "
                       "= 'Rigger', GuestType = 'Contractor'"));
    // The stay's gender is Null while the lodger's is -1. Both have to come out of the save as -1,
    // see the comparison below.
    FSession->Exec(
        QStringLiteral("Update Reservation Set GuestGender = Null, GuestNationality = "
                       "'Kenyan', GuestPosition = 'Rigger', GuestType = 'Contractor'"));
    // The stay is read again because the copy returned by Reserve predates the SQL updates. The
    // list owns the record the form edits, so it has to outlive the form.
    TReservationList stays;
    FSession->Manager().RefreshReservationListByGuestID(stays, FCamp.Ann.ID);
    TReservation& r = *stays.Items(0);
    TReservationEditForm form;
    form.InitialInstance(r);
    // Each combo box must show the stored text even though its list lacks it; a box that fell back
    // to a list entry would overwrite the text on OK.
    const struct {
      const char* Box;
      const char* Shown;
    } boxes[] = {{"cbbGender", "Unknown"},
                 {"cbbNationality", "Kenyan"},
                 {"cbbPosition", "Rigger"},
                 {"cbbLodgerType", "Contractor"}};
    for (const auto& box : boxes)
      QCOMPARE(Child<QComboBox>(form, QLatin1String(box.Box)).currentText(),
               QLatin1String(box.Shown));
    Child<QLineEdit>(form, QStringLiteral("edtPhone")).setText(QStringLiteral("555"));
    QCOMPARE(ClickOK(form), int(QDialog::Accepted));
    // The parts are gender, nationality, position, lodger type and phone. The three ID columns are
    // joined after the last slash, so nothing following it means that no ID was made up. In SQL a
    // Null operand makes the whole joined text Null, so a gender left at Null would fail the
    // comparison too.
    const QString kept = QStringLiteral("-1/Kenyan/Rigger/Contractor/555/");
    QCOMPARE(FSession->Scalar(QStringLiteral("Select GuestGender || '/' || GuestNationality || '/' "
                                             "|| GuestPosition || '/' || GuestType || '/' || "
                                             "GuestPhone || '/' || GuestNationalityID || "
                                             "GuestPositionID || GuestTypeID From Reservation "
                                             "Where ID = '%1'")
                                  .arg(stay.ID)),
             kept);
    // The lodger's own row is held to the same text as the stay, so the new phone has reached it
    // and the other details are untouched.
    QCOMPARE(FSession->Scalar(QStringLiteral("Select Gender || '/' || Nationality || '/' || "
                                             "Position || '/' || GuestType || '/' || Phone || '/' "
                                             "|| NationalityID || PositionID || GuestTypeID From "
                                             "Guest Where ID = '%1'")
                                  .arg(FCamp.Ann.ID)),
             kept);
  }

  // Arrival on or after departure moves the departure; departure on or before arrival moves the
  // arrival; the bed, free on the new nights, stays.
  void datesKeepTheirOrder_data() {
    // The columns are which box is changed, the date put into it, and the arrival and departure
    // expected afterwards. Every row starts from a stay of 1 to 5 March.
    QTest::addColumn<bool>("moveArrival");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QDate>("arrival");
    QTest::addColumn<QDate>("departure");
    // Arrival set to 5 March equals the departure, which would leave no night, so the departure
    // goes one day on to 6 March.
    QTest::newRow("arrival onto departure")
        << true << March1.addDays(4) << March1.addDays(4) << March1.addDays(5);
    // Departure set to 27 February lies before the arrival of 1 March, so the arrival goes to the
    // day before it, 26 February.
    QTest::newRow("departure before arrival")
        << false << March1.addDays(-2) << March1.addDays(-3) << March1.addDays(-2);
    // The order already holds here, so the arrival must not move.
    QTest::newRow("departure later") << false << March1.addDays(9) << March1 << March1.addDays(9);
  }
  void datesKeepTheirOrder() {
    QFETCH(bool, moveArrival);
    QFETCH(QDate, to);
    QFETCH(QDate, arrival);
    QFETCH(QDate, departure);
    TReservation r = Reserve(*FSession, FCamp.Ann, FCamp.Bed1, March1, March1.addDays(4));
    TReservationEditForm form;
    form.InitialInstance(r);
    // A stored stay brings its lodger and bed with it, so OK is available from the start.
    QVERIFY(Child<QPushButton>(form, QStringLiteral("btnOK")).isEnabled());
    auto& arrivalBox = Child<QDateEdit>(form, QStringLiteral("edtArrivalDate"));
    auto& departureBox = Child<QDateEdit>(form, QStringLiteral("edtDepartDate"));
    (moveArrival ? arrivalBox : departureBox).setDate(to);
    QCOMPARE(arrivalBox.date(), arrival);
    QCOMPARE(departureBox.date(), departure);
    // No other stay exists, so the bed is free on whatever nights the move produces. The form must
    // keep it, and OK with it.
    QCOMPARE(Child<QLineEdit>(form, QStringLiteral("edtBedName")).text(),
             QStringLiteral("A-101-1"));
    QVERIFY(Child<QPushButton>(form, QStringLiteral("btnOK")).isEnabled());
  }

  // A bed taken meanwhile (a stale free-bed list) is refused with the reason; the dialog stays
  // open and the record is as it was.
  void doubleBookingThroughAStaleListIsRefused() {
    TReservation r;
    TReservationEditForm form;
    form.InitialInstance(r);
    Child<QDateEdit>(form, QStringLiteral("edtArrivalDate")).setDate(March1);
    Child<QDateEdit>(form, QStringLiteral("edtDepartDate")).setDate(March1.addDays(2));
    QueuePick(0);
    QTest::mouseClick(&Child<QToolButton>(form, QStringLiteral("btnLodgerName")), Qt::LeftButton);
    // The bed is still free at this moment, so the picker offers it. The clash is created
    // afterwards, behind the open dialog.
    QueuePick(0);  // A-101-1
    QTest::mouseClick(&Child<QToolButton>(form, QStringLiteral("btnBedName")), Qt::LeftButton);
    // Ann's nights are 1 and 2 March and Bo takes 2 March, so a single shared night has to be
    // enough for the refusal.
    Reserve(*FSession, FCamp.Bo, FCamp.Bed1, March1.addDays(1), March1.addDays(2));
    QString message;
    // The message box is modal as well, so its answer is queued before OK is clicked. The text it
    // showed is stored in message.
    QueueMessageAnswer(QDialog::Accepted, &message);
    QCOMPARE(ClickOK(form), int(QDialog::Rejected));
    QVERIFY2(message.startsWith(QStringLiteral("The bed is already taken")), qPrintable(message));
    // Both fields were empty when the form was opened; a failed save must not leave an ID or a
    // number behind in the caller's record.
    QVERIFY(r.ID.isEmpty() && r.Code.isEmpty());
  }

  // A stay whose room was removed, or given fewer beds, since its bed was chosen is refused with
  // the reason, and the bed must be chosen again.
  void bedRemovedMeanwhileIsRefused_data() {
    QTest::addColumn<QString>("change");
    // The updates have no Where clause because the camp has a single room.
    QTest::newRow("room removed") << "Update Room Set IsDelete = 1";
    QTest::newRow("fewer beds") << "Update Room Set BedNum = 1";
  }
  void bedRemovedMeanwhileIsRefused() {
    QFETCH(QString, change);
    // The second bed is used because it disappears in both rows: with its room, or when BedNum
    // drops to 1. The first bed would survive the smaller room.
    TReservation r = Reserve(*FSession, FCamp.Ann, FCamp.Bed2, March1, March1.addDays(2));
    TReservationEditForm form;
    form.InitialInstance(r);
    // The change comes after the form has loaded the stay, so the dialog still shows a bed that
    // the database no longer accepts.
    FSession->Exec(change);
    QString message;
    QueueMessageAnswer(QDialog::Accepted, &message);
    QCOMPARE(ClickOK(form), int(QDialog::Rejected));
    // Both causes give the same text, so one expected message serves both rows.
    QCOMPARE(message, QStringLiteral("The bed A-101-2 no longer exists: its room was removed or "
                                     "has fewer beds now. Please choose another bed."));
    QVERIFY(Child<QLineEdit>(form, QStringLiteral("edtBedName")).text().isEmpty());
  }

  // Nights from arrival up to departure block a bed; the edited reservation's own do not.
  void freeBedsFollowTheNights() {
    const TReservation stay =
        Reserve(*FSession, FCamp.Ann, FCamp.Bed1, March1, March1.addDays(3));  // 1..3 March
    TRoomSelectForm later;
    // The nights asked for are 4 and 5 March. The stay ends on the 4th, so its bed can be taken
    // again that day.
    later.InitialInstance(DateToDateTime(March1.addDays(3)), DateToDateTime(March1.addDays(5)), {});
    QCOMPARE(BedNames(later), (QStringList{"A-101-1", "A-101-2"}));
    TRoomSelectForm overlapping;
    // The nights asked for are 3 and 4 March, and the stay still holds its bed on the 3rd.
    overlapping.InitialInstance(DateToDateTime(March1.addDays(2)),
                                DateToDateTime(March1.addDays(4)), {});
    QCOMPARE(BedNames(overlapping), QStringList{"A-101-2"});
    TRoomSelectForm own;
    // The period is exactly the stay's own. Passing its ID leaves its nights out of the check, so
    // its bed is offered along with the free one.
    own.InitialInstance(stay.CheckInDate, stay.CheckOutDate, stay.ID);
    QCOMPARE(BedNames(own).size(), 2);
    // The filter ignores case; Up and Down in it walk the list; an empty list leaves OK off.
    auto& filter = Child<QLineEdit>(own, QStringLiteral("edtFilter"));
    filter.setText(QStringLiteral("a-101"));
    QCOMPARE(BedNames(own).size(), 2);
    // The search has left the first row selected, so one Down, typed while the focus is in the
    // filter, must reach row 1.
    QTest::keyClick(&filter, Qt::Key_Down);
    QCOMPARE(Child<TGridView>(own, QStringLiteral("MainGrid")).SelectedViewRow(), 1);
    filter.setText(QStringLiteral("B-"));
    QVERIFY(BedNames(own).isEmpty());
    QVERIFY(!Child<QPushButton>(own, QStringLiteral("btnOK")).isEnabled());
    // Arrival on the departure day moves the departure on.
    Child<QDateEdit>(own, QStringLiteral("edtCheckIn")).setDate(March1.addDays(3));
    // The check-out was 4 March, the day the arrival was just moved to, so it becomes 5 March and
    // one night remains.
    QCOMPARE(Child<QDateEdit>(own, QStringLiteral("edtCheckOut")).date(), March1.addDays(4));
  }

  void reservationsPageListsThePeriod() {
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so on a Wednesday this adds 1 - 3 = -2
    // days.
    const QDate monday = QDate::currentDate().addDays(1 - QDate::currentDate().dayOfWeek());
    // This stay arrives before the week begins but has a night in it, so it must be listed: the
    // page goes by overlap and not by arrival.
    Reserve(*FSession, FCamp.Ann, FCamp.Bed1, monday.addDays(-2),
            monday.addDays(1));  // Saturday to Tuesday
    // Two weeks ahead, this stay stays hidden until the period is stretched to 20 days after
    // Monday.
    Reserve(*FSession, FCamp.Bo, FCamp.Bed2, monday.addDays(14),
            monday.addDays(16));  // outside this week
    // The login comes before the page is made. With it the page has to offer Edit but not Delete.
    FSession->LogIn(false);
    auto page = CreateSectionForm<TReservationSectionForm>();
    page->show();
    page->RefreshSection();
    QCOMPARE(Child<QComboBox>(*page, QStringLiteral("cbbPeriod")).currentText(),
             QStringLiteral("This week"));
    QCOMPARE(Child<QDateEdit>(*page, QStringLiteral("edtFrom")).date(), monday);
    QCOMPARE(Child<QDateEdit>(*page, QStringLiteral("edtTo")).date(), monday.addDays(6));
    TGridView& grid = Child<TGridView>(*page, QStringLiteral("MainGrid"));
    QCOMPARE(grid.model()->rowCount(), 1);
    QVERIFY(Child<QAction>(*page, QStringLiteral("EditAction")).isEnabled());
    QVERIFY(!Child<QAction>(*page, QStringLiteral("DeleteAction")).isEnabled());
    // A date changed by hand selects Custom, and the list follows it.
    Child<QDateEdit>(*page, QStringLiteral("edtTo")).setDate(monday.addDays(20));
    QCOMPARE(Child<QComboBox>(*page, QStringLiteral("cbbPeriod")).currentText(),
             QStringLiteral("Custom"));
    // The list follows the changed date with some delay, so the row count is polled instead of
    // compared once.
    QTRY_COMPARE(grid.model()->rowCount(), 2);
    // The lodger box searches on Enter.
    auto& name = Child<QLineEdit>(*page, QStringLiteral("edtName"));
    name.setText(QStringLiteral("Bo"));
    QTest::keyClick(&name, Qt::Key_Return);
    // Both stays are in the period now, so the single row left comes from the name typed.
    QCOMPARE(grid.model()->rowCount(), 1);
  }

  void chartShowsThePeriodAndItsRules() {
    const QDate today = QDate::currentDate();
    // Ann's stay is checked in and Bo's is only confirmed, which gives the action checks below two
    // stays with different rights. Ann holds today and tomorrow; Bo holds tomorrow.
    Reserve(*FSession, FCamp.Ann, FCamp.Bed1, today, today.addDays(2), rsCheckIn);
    Reserve(*FSession, FCamp.Bo, FCamp.Bed2, today.addDays(1), today.addDays(2), rsConfirmed);
    auto page = CreateSectionForm<TRoomSearchSectionForm>();
    // The page has to be shown, because a label's isVisible() is false while its window is hidden
    // and the note is checked at the end.
    page->show();
    Child<QDateEdit>(*page, QStringLiteral("edtFrom")).setDate(today.addDays(-1));
    Child<QDateEdit>(*page, QStringLiteral("edtTo")).setDate(today.addDays(2));
    page->RefreshSection();
    TCampChartView& chart = Child<TCampChartView>(*page, QStringLiteral("GridTable"));
    // The chart is not ready as soon as RefreshSection() returns, so the test waits before it
    // reads the model.
    QVERIFY(WaitForChart(chart));
    QAbstractItemModel& model = *chart.model();
    // Column 0 holds the beds and the four days follow: column 1 is yesterday, 2 today, 3 tomorrow
    // and 4 the day after. The two rows are the two beds.
    QCOMPARE(model.columnCount(), 5);
    QCOMPARE(model.rowCount(), 2);
    // Today's header is bold; the others are not.
    QVERIFY(model.headerData(2, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    QVERIFY(!model.headerData(1, Qt::Horizontal, Qt::FontRole).isValid());
    QVERIFY(model.headerData(2, Qt::Horizontal).toString().contains(u'\n'));
    QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("Ann (CheckIn)"));
    QCOMPARE(model.index(0, 2).data(TCampChartModel::ReservationStatusRole).toInt(),
             int(rsCheckIn));
    QCOMPARE(model.index(0, 2).data(TCampChartModel::GuestNameRole).toString(),
             QStringLiteral("Ann"));
    QVERIFY(!model.index(0, 2).data(TCampChartModel::ReservationIDRole).toString().isEmpty());
    // Bo arrives tomorrow, so his bed is free today, and a free cell has no status at all instead
    // of some default value.
    QVERIFY(!model.index(1, 2).data(TCampChartModel::ReservationStatusRole).isValid());

    struct TRule {
      int Row, Column;
      bool Edit, CheckIn, CheckOut;
    };
    // The cells are Ann's checked-in day, Bo's confirmed day, a free day and the bed name column.
    // A checked-in stay can only be checked out, a confirmed one only checked in, and without a
    // stay there is nothing to edit.
    for (const TRule& rule : {TRule{0, 2, true, false, true}, TRule{1, 3, true, true, false},
                              TRule{1, 1, false, false, false}, TRule{0, 0, false, false, false}}) {
      chart.setCurrentIndex(model.index(rule.Row, rule.Column));
      QCOMPARE(Child<QAction>(*page, QStringLiteral("ReservationEditAction")).isEnabled(),
               rule.Edit);
      QCOMPARE(Child<QAction>(*page, QStringLiteral("CheckInAction")).isEnabled(), rule.CheckIn);
      QCOMPARE(Child<QAction>(*page, QStringLiteral("CheckOutAction")).isEnabled(), rule.CheckOut);
      // Booking and editing the room depend on the row and not on a stay, so they are enabled in
      // all four cells.
      QVERIFY(Child<QAction>(*page, QStringLiteral("ReservationAction")).isEnabled());
      QVERIFY(Child<QAction>(*page, QStringLiteral("RoomEditAction")).isEnabled());
    }

    // To before From: said beside the dates, and the last chart stays.
    Child<QDateEdit>(*page, QStringLiteral("edtTo")).setDate(today.addDays(-3));
    page->RefreshSection();
    // The model still has the four days and two beds of the last valid period.
    QCOMPARE(model.columnCount(), 5);
    QCOMPARE(model.rowCount(), 2);
    QVERIFY(Child<QLabel>(*page, QStringLiteral("lblPeriodNote")).isVisible());
  }

  // Enter on a free day books that bed from that day; after OK the focus rests on the stay.
  void enterOnAFreeDayBooksThatBed() {
    const QDate today = QDate::currentDate();
    auto page = CreateSectionForm<TRoomSearchSectionForm>();
    page->show();
    Child<QDateEdit>(*page, QStringLiteral("edtFrom")).setDate(today);
    Child<QDateEdit>(*page, QStringLiteral("edtTo")).setDate(today.addDays(6));
    page->RefreshSection();
    TCampChartView& chart = Child<TCampChartView>(*page, QStringLiteral("GridTable"));
    QVERIFY(WaitForChart(chart));
    // Row 1 is the second bed. Column 1 is today, so column 3 is two days from now.
    chart.setCurrentIndex(chart.model()->index(1, 3));
    // The values are copied out while the dialog is open and compared after it has closed, when
    // its widgets can no longer be read.
    QString bed;
    QDate arrival;
    QueueOK([&](QDialog& ADialog) {
      bed = Child<QLineEdit>(ADialog, QStringLiteral("edtBedName")).text();
      arrival = Child<QDateEdit>(ADialog, QStringLiteral("edtArrivalDate")).date();
      // The lodger picker opens from inside the reservation dialog. Its answer is queued here,
      // once the outer dialog has taken its own.
      QueuePick(1);  // Bo
      QTest::mouseClick(&Child<QToolButton>(ADialog, QStringLiteral("btnLodgerName")),
                        Qt::LeftButton);
    });
    // The key press returns only when the booking dialog has closed, so bed and arrival are filled
    // in by the next line.
    QTest::keyClick(&chart, Qt::Key_Return);
    QCOMPARE(bed, QStringLiteral("A-101-2"));
    QCOMPARE(arrival, today.addDays(2));
    QCOMPARE(chart.currentIndex().row(), 1);
    QCOMPARE(chart.currentIndex().column(), 3);
    // The save makes the chart load again, and the new stay shows only after that.
    QVERIFY(WaitForChart(chart));
    QCOMPARE(chart.model()->index(1, 3).data().toString(), QStringLiteral("Bo (New)"));
    // Enter on the booked day opens that stay.
    QString code;
    QueueAnswer(QDialog::Rejected, [&](QDialog& ADialog) {
      code = Child<QLineEdit>(ADialog, QStringLiteral("edtCode")).text();
    });
    QTest::keyClick(&chart, Qt::Key_Return);
    // The booking made above is the only reservation in the database, so the query needs no Where
    // clause.
    QCOMPARE(code, FSession->Scalar(QStringLiteral("Select Code From Reservation")));
  }

  // A check-in or check-out the manager does not carry out is said with its reason, and the chart
  // is not changed.
  void failedCheckInOrOutIsNotShownAsDone_data() {
    QTest::addColumn<int>("Status");
    QTest::addColumn<QString>("Action");
    QTest::addColumn<QString>("Said");
    // Each action starts from a status that allows it; otherwise it would be disabled and the
    // write would not be attempted.
    QTest::newRow("check-in") << int(rsConfirmed) << QStringLiteral("CheckInAction")
                              << QStringLiteral("disk full");
    QTest::newRow("check-out") << int(rsCheckIn) << QStringLiteral("CheckOutAction")
                               << QStringLiteral("disk full");
  }
  void failedCheckInOrOutIsNotShownAsDone() {
    QFETCH(int, Status);
    QFETCH(QString, Action);
    QFETCH(QString, Said);
    const QDate today = QDate::currentDate();
    Reserve(*FSession, FCamp.Ann, FCamp.Bed1, today, today.addDays(2), Status);
    // Writes are broken after the stay has been saved, so just the status change fails.
    FSession->BreakWrites(QStringLiteral("Reservation"), QStringLiteral("Update"));
    auto page = CreateSectionForm<TRoomSearchSectionForm>();
    page->show();
    page->RefreshSection();
    TCampChartView& chart = Child<TCampChartView>(*page, QStringLiteral("GridTable"));
    QVERIFY(WaitForChart(chart));
    // The page keeps its default period here, so today's column is worked out from the From date.
    // With From three days ago it is 3 + 1 = 4, the 1 being the bed column.
    const int column =
        int(Child<QDateEdit>(*page, QStringLiteral("edtFrom")).date().daysTo(today)) + 1;
    chart.setCurrentIndex(chart.model()->index(0, column));
    const QString before = chart.model()->index(0, column).data().toString();
    QString message;
    // A check-out two days early is asked about first.
    if (Action == u"CheckOutAction") QueueAnswer(QDialog::Accepted);
    // Answers are used in the order they were queued: the early check-out question first, where
    // there is one, and then the error message.
    QueueMessageAnswer(QDialog::Accepted, &message);
    Child<QAction>(*page, Action).trigger();
    QVERIFY2(message.contains(Said), qPrintable(message));
    QCOMPARE(chart.model()->index(0, column).data().toString(), before);
  }

 private:
  // Replaced before every test; the IDs in FCamp belong to this session and mean nothing in
  // another.
  std::unique_ptr<TCampSession> FSession;
  TTwoBedCamp FCamp;
};

// The Q_OBJECT class is declared in a .cpp file, so the moc output has to be included after it.
HALVERN_FORMS_TEST_MAIN(TReservationScreensTest)
#include "ReservationScreensTest.moc"
