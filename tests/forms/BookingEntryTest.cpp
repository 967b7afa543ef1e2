// Booking as the desk types it: date boxes that change only when an edit is finished, a bed that
// stays through a date change while it is free, the free-bed picker's dates, a lodger booked
// twice, a range picked on the chart and periods that show at once.
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "FormsTestSupport.h"
#include "TwoBedCamp.h"
#include "forms/reservations/ReservationEditFrm.h"
#include "forms/reservations/ReservationSectionFrm.h"
#include "forms/roomsearch/CampChart.h"
#include "forms/roomsearch/RoomSearchSectionFrm.h"

namespace {

const QDate Dec13(2026, 12, 13);

// Types ADigits into the day of ABox, a key at a time, as after a double click on the day.
void TypeDay(QDateEdit& ABox, int ADay) {
  ABox.setFocus(Qt::MouseFocusReason);
  ABox.setSelectedSection(QDateTimeEdit::DaySection);
  QTest::keyClicks(&ABox, QString::number(ADay));
}

// Selects the whole text of ABox (Ctrl+A) and types AText over it.
void TypeWholeDate(QDateEdit& ABox, const QString& AText) {
  ABox.setFocus(Qt::MouseFocusReason);
  QTest::keyClick(&ABox, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(&ABox, AText);
}

// Leaves a box with the mouse, for the box AOther.
void ClickInto(QWidget& AOther) {
  QTest::mouseClick(&AOther, Qt::LeftButton);
  QVERIFY(AOther.hasFocus());
}

QString Typed(const QDate& ADate) {
  return QLocale().toString(ADate, QStringLiteral("d MMM yyyy"));
}

void ShowActive(QWidget& AWidget) {
  AWidget.show();
  AWidget.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&AWidget));
}

// In the free-bed picker: notes the bed it offers first, moves the check-out to the 20th by
// typing, and takes the bed with Enter once the list has followed.
void ChooseWithLaterCheckOut(QDialog& APicker, QString& AOffered) {
  ShowActive(APicker);
  auto& grid = Child<TGridView>(APicker, QStringLiteral("MainGrid"));
  QTRY_COMPARE(grid.model()->rowCount(), 2);
  AOffered = Cell(grid, grid.SelectedViewRow(), 0);
  TypeDay(Child<QDateEdit>(APicker, QStringLiteral("edtCheckOut")), 20);
  auto& filter = Child<QLineEdit>(APicker, QStringLiteral("edtFilter"));
  ClickInto(filter);
  QTest::qWait(700);  // the list follows the dates after a pause
  QCOMPARE(Cell(grid, grid.SelectedViewRow(), 0), AOffered);
  QTest::keyClick(&filter, Qt::Key_Return);
}

}  // namespace

class TBookingEntryTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    FSession = std::make_unique<TCampSession>();
    FSession->Start();
    FSession->LogIn();
    FCamp = MakeTwoBedCamp(*FSession);
  }
  void cleanup() {
    QCOMPARE(QueuedModalAnswers(), 0);
    FSession.reset();
  }

  // A stay of 13-14 Dec. The arrival and departure rules wait for the finished date: the day of
  // a date, typed a key at a time, or a whole date typed over the selection.
  void typedDatesChangeOnlyWhenFinished_data() {
    QTest::addColumn<bool>("inArrival");
    QTest::addColumn<QString>("typed");  // a day, or a whole date
    QTest::addColumn<QDate>("arrival");
    QTest::addColumn<QDate>("departure");
    QTest::newRow("departure day 16") << false << "16" << Dec13 << QDate(2026, 12, 16);
    QTest::newRow("arrival day 12") << true << "12" << QDate(2026, 12, 12) << Dec13.addDays(1);
    QTest::newRow("arrival day 20, after the departure")
        << true << "20" << QDate(2026, 12, 20) << QDate(2026, 12, 21);
    QTest::newRow("departure day 10, before the arrival")
        << false << "10" << QDate(2026, 12, 9) << QDate(2026, 12, 10);
    QTest::newRow("whole departure")
        << false << Typed(QDate(2026, 12, 20)) << Dec13 << QDate(2026, 12, 20);
    QTest::newRow("whole arrival, another year")
        << true << Typed(QDate(2024, 8, 15)) << QDate(2024, 8, 15) << Dec13.addDays(1);
    QTest::newRow("whole date with slashes")
        << false << QStringLiteral("20/12/2026") << Dec13 << QDate(2026, 12, 20);
    QTest::newRow("no date gives the old one back")
        << false << QStringLiteral("soon") << Dec13 << Dec13.addDays(1);
  }
  void typedDatesChangeOnlyWhenFinished() {
    QFETCH(bool, inArrival);
    QFETCH(QString, typed);
    QFETCH(QDate, arrival);
    QFETCH(QDate, departure);
    TReservation r;
    TReservationEditForm form;
    form.InitialInstance(r);
    form.SetStay(Dec13, Dec13.addDays(1));
    ShowActive(form);
    auto& arrivalBox = Child<QDateEdit>(form, QStringLiteral("edtArrivalDate"));
    auto& departureBox = Child<QDateEdit>(form, QStringLiteral("edtDepartDate"));
    QDateEdit& box = inArrival ? arrivalBox : departureBox;
    QDateEdit& other = inArrival ? departureBox : arrivalBox;
    const QDate otherBefore = other.date();
    if (typed.size() <= 2) {
      TypeDay(box, typed.toInt());
    } else {
      TypeWholeDate(box, typed);
    }
    QCOMPARE(other.date(), otherBefore);  // nothing moved while typing
    ClickInto(Child<QLineEdit>(form, QStringLiteral("edtPhone")));
    QCOMPARE(arrivalBox.date(), arrival);
    QCOMPARE(departureBox.date(), departure);
    QCOMPARE(
        Child<QLabel>(form, QStringLiteral("lblNights")).text().split(u' ').first().toLongLong(),
        arrival.daysTo(departure));
  }

  // Postponing a stay by a day, from the keyboard, keeps its bed while the bed is free on the
  // new nights; a bed taken on them is dropped with a note, and OK waits for another bed.
  void postponingKeepsAFreeBed_data() {
    QTest::addColumn<bool>("lastNightTaken");
    QTest::newRow("bed free") << false;
    QTest::newRow("bed taken on the new last night") << true;
  }
  void postponingKeepsAFreeBed() {
    QFETCH(bool, lastNightTaken);
    const QDate arrival(2026, 12, 14);
    TReservation r = Reserve(*FSession, FCamp.Ann, FCamp.Bed1, arrival, arrival.addDays(3));
    if (lastNightTaken)
      Reserve(*FSession, FCamp.Bo, FCamp.Bed1, arrival.addDays(3), arrival.addDays(5));
    TReservationEditForm form;
    form.InitialInstance(r);
    ShowActive(form);
    TypeDay(Child<QDateEdit>(form, QStringLiteral("edtArrivalDate")), 15);
    TypeDay(Child<QDateEdit>(form, QStringLiteral("edtDepartDate")), 18);
    ClickInto(Child<QLineEdit>(form, QStringLiteral("edtPhone")));
    const QString bed = Child<QLineEdit>(form, QStringLiteral("edtBedName")).text();
    const QString note = Child<QLabel>(form, QStringLiteral("lblBedNote")).text();
    if (lastNightTaken) {
      QVERIFY(bed.isEmpty());
      QVERIFY2(note.contains(QStringLiteral("A-101-1")), qPrintable(note));
      QVERIFY(!Child<QPushButton>(form, QStringLiteral("btnOK")).isEnabled());
      return;
    }
    QCOMPARE(bed, QStringLiteral("A-101-1"));
    QVERIFY(note.isEmpty());
    QCOMPARE(ClickOK(form), int(QDialog::Accepted));
    const QString nights =
        QStringLiteral(" From RoomOccupation Where IsDelete = 0 And BedID = '%1'").arg(FCamp.Bed1);
    QCOMPARE(FSession->Scalar(QStringLiteral("Select Min(OccupationDate)") + nights).left(10),
             QStringLiteral("2026-12-15"));
    QCOMPARE(FSession->Scalar(QStringLiteral("Select Count(*)") + nights), QStringLiteral("3"));
  }

  // The picker opens on the stay's own bed; Enter chooses it, and the dates changed in the
  // picker come back with it.
  void pickerKeepsTheBedAndGivesItsDates() {
    const QDate arrival(2026, 12, 14);
    TReservation r = Reserve(*FSession, FCamp.Ann, FCamp.Bed2, arrival, arrival.addDays(3));
    TReservationEditForm form;
    form.InitialInstance(r);
    ShowActive(form);
    QString offered;
    QueueModalAnswer([&offered](QDialog& APicker) {
      ChooseWithLaterCheckOut(APicker, offered);
      return APicker.result();
    });
    QTest::keyClick(&Child<QToolButton>(form, QStringLiteral("btnBedName")), Qt::Key_Space);
    QCOMPARE(offered, QStringLiteral("A-101-2"));
    QCOMPARE(Child<QLineEdit>(form, QStringLiteral("edtBedName")).text(),
             QStringLiteral("A-101-2"));
    QCOMPARE(Child<QDateEdit>(form, QStringLiteral("edtDepartDate")).date(), QDate(2026, 12, 20));
    QCOMPARE(ClickOK(form), int(QDialog::Accepted));
    QCOMPARE(FSession->Scalar(QStringLiteral("Select Count(*) From RoomOccupation Where IsDelete "
                                             "= 0 And BedID = '%1'")
                                  .arg(FCamp.Bed2)),
             QStringLiteral("6"));
  }

  // Booking a lodger into a second bed on nights of a live stay asks first, naming that stay;
  // No goes back to the dialog, Yes saves. A cancelled stay does not count.
  void secondBedForALodgerIsAsked() {
    const QDate arrival(2026, 12, 14);
    SaveRoom(FSession->Manager(), QStringLiteral("B"), QStringLiteral("201"), 1);
    const TReservation first =
        Reserve(*FSession, FCamp.Ann, FCamp.Bed1, arrival, arrival.addDays(3), rsCheckIn);
    Reserve(*FSession, FCamp.Bo, FCamp.Bed1, arrival.addDays(5), arrival.addDays(7), rsCancel);
    for (const TGuest& lodger : {FCamp.Ann, FCamp.Bo}) {
      TReservation r;
      TReservationEditForm form;
      form.InitialInstance(r);
      form.SetStay(arrival.addDays(1), arrival.addDays(6));
      QueuePick(lodger.Name == QStringLiteral("Ann") ? 0 : 1);
      QTest::mouseClick(&Child<QToolButton>(form, QStringLiteral("btnLodgerName")), Qt::LeftButton);
      QueuePick(0);  // A-101-2 for Ann, then B-201-1 for Bo
      QTest::mouseClick(&Child<QToolButton>(form, QStringLiteral("btnBedName")), Qt::LeftButton);
      if (lodger.Name == QStringLiteral("Bo")) {
        QCOMPARE(ClickOK(form), int(QDialog::Accepted));
        continue;
      }
      QString asked;
      QueueMessageAnswer(QDialog::Rejected, &asked);
      QCOMPARE(ClickOK(form), int(QDialog::Rejected));
      for (const QString& part :
           {first.Code, QStringLiteral("A-101-1"), DisplayDate(DateToDateTime(arrival)),
            DisplayDate(DateToDateTime(arrival.addDays(3)))})
        QVERIFY2(asked.contains(part), qPrintable(asked));
      QVERIFY(r.ID.isEmpty());
      QueueMessageAnswer(QDialog::Accepted, &asked);
      QCOMPARE(ClickOK(form), int(QDialog::Accepted));
      QVERIFY(!r.ID.isEmpty());
    }
  }

  // Days picked in a run on one bed's row book that bed for those nights; a pick across beds
  // books the focused day, as a single click does.
  void chartRangeBooksThatRange_data() {
    QTest::addColumn<int>("lastRow");
    QTest::addColumn<QString>("bed");
    QTest::addColumn<int>("firstDay");
    QTest::addColumn<int>("nights");
    QTest::newRow("one bed") << 1 << "A-101-2" << 1 << 3;
    QTest::newRow("two beds") << 0 << "A-101-1" << 3 << 1;
  }
  void chartRangeBooksThatRange() {
    QFETCH(int, lastRow);
    QFETCH(QString, bed);
    QFETCH(int, firstDay);
    QFETCH(int, nights);
    auto page = CreateSectionForm<TRoomSearchSectionForm>();
    ShowActive(*page);
    page->RefreshSection();
    const QDate from = Child<QDateEdit>(*page, QStringLiteral("edtFrom")).date();
    TCampChartView& chart = Child<TCampChartView>(*page, QStringLiteral("GridTable"));
    QTRY_COMPARE(chart.model()->rowCount(), 2);
    QTest::mouseClick(chart.viewport(), Qt::LeftButton, {},
                      chart.visualRect(chart.model()->index(1, 2)).center());
    QTest::mouseClick(chart.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      chart.visualRect(chart.model()->index(lastRow, 4)).center());
    QString shownBed;
    QDate arrival, departure;
    QueueAnswer(QDialog::Rejected, [&](QDialog& ADialog) {
      shownBed = Child<QLineEdit>(ADialog, QStringLiteral("edtBedName")).text();
      arrival = Child<QDateEdit>(ADialog, QStringLiteral("edtArrivalDate")).date();
      departure = Child<QDateEdit>(ADialog, QStringLiteral("edtDepartDate")).date();
    });
    Child<QAction>(*page, QStringLiteral("ReservationAction")).trigger();
    QCOMPARE(shownBed, bed);
    QCOMPARE(arrival, from.addDays(firstDay));
    QCOMPARE(arrival.daysTo(departure), nights);
  }

  // A preset or a finished date shows its period at once, on the chart and on the Reservations
  // page; From after To is said, and the last period stays on view.
  void periodsShowAtOnce_data() {
    QTest::addColumn<bool>("chart");
    QTest::newRow("chart") << true;
    QTest::newRow("reservations") << false;
  }
  void periodsShowAtOnce() {
    QFETCH(bool, chart);
    const QDate today = QDate::currentDate();
    const QDate nextMonday = today.addDays(8 - today.dayOfWeek());
    Reserve(*FSession, FCamp.Ann, FCamp.Bed1, nextMonday.addDays(-10), nextMonday.addDays(-8));
    std::unique_ptr<TListSectionForm> page;
    if (chart)
      page = CreateSectionForm<TRoomSearchSectionForm>();
    else
      page = CreateSectionForm<TReservationSectionForm>();
    ShowActive(*page);
    page->RefreshSection();
    auto& period = Child<QComboBox>(*page, QStringLiteral("cbbPeriod"));
    auto& from = Child<QDateEdit>(*page, QStringLiteral("edtFrom"));
    auto& to = Child<QDateEdit>(*page, QStringLiteral("edtTo"));
    auto& grid =
        Child<TGridView>(*page, chart ? QStringLiteral("GridTable") : QStringLiteral("MainGrid"));
    const auto shownFirstDay = [&] {
      return chart ? grid.model()->headerData(1, Qt::Horizontal).toString() : QString();
    };
    // Chart: "Next week"; Reservations: "Last week" with Ann's stay.
    period.setFocus();
    QTest::keyClick(&period, chart ? Qt::Key_Down : Qt::Key_Up);
    QTRY_COMPARE(from.date(), chart ? nextMonday : nextMonday.addDays(-14));
    if (chart)
      QTRY_VERIFY(shownFirstDay().contains(QString::number(nextMonday.day())));
    else
      QTRY_COMPARE(grid.model()->rowCount(), 1);
    const int columns = grid.model()->columnCount();
    const QString firstDay = shownFirstDay();
    TypeWholeDate(from, Typed(to.date().addDays(3)));
    QTest::keyClick(&from, Qt::Key_Return);
    auto& note = Child<QLabel>(*page, QStringLiteral("lblPeriodNote"));
    QTRY_VERIFY(note.isVisible());
    QVERIFY2(note.text().contains(QStringLiteral("From is after To")), qPrintable(note.text()));
    QCOMPARE(grid.model()->columnCount(), columns);
    QCOMPARE(shownFirstDay(), firstDay);
    QCOMPARE(grid.model()->rowCount(), chart ? 2 : 1);
  }

 private:
  std::unique_ptr<TCampSession> FSession;
  TTwoBedCamp FCamp;
};

HALVERN_FORMS_TEST_MAIN(TBookingEntryTest)
#include "BookingEntryTest.moc"
