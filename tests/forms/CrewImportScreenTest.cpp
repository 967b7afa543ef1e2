// The crew import page driven by the keyboard on a small camp: a list opened, a bed changed, a
// worker left out, the rest booked in one confirm, and the list withdrawn.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "FormsTestSupport.h"
#include "forms/common/DateEdit.h"
#include "forms/common/GridView.h"
#include "forms/crewimport/CrewImportSectionFrm.h"

class TCrewImportScreenTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    FSession = std::make_unique<TCampSession>();
    FSession->Start();
    FSession->LogIn();
    SaveRoom(FSession->Manager(), QStringLiteral("A"), QStringLiteral("101"), 2);
    SaveRoom(FSession->Manager(), QStringLiteral("B"), QStringLiteral("201"), 2);
  }
  void cleanup() {
    QCOMPARE(QueuedModalAnswers(), 0);
    FSession.reset();
  }

  void aListIsOpenedLeftOutInPartAndBookedByTheKeyboard() {
    const QDate arrival = QDate::currentDate().addDays(10);
    const QString file =
        ListFile(QStringLiteral("crew.csv"),
                 QStringLiteral("Name;ID card;Company;Sex;Arrival;Departure\n"
                                "Ann Berg;ID-1;Nordbau;F;%1;%2\n"
                                "Bo Lind;ID-2;Nordbau;M;%1;%2\n"
                                "Cy Dale;ID-3;Nordbau;M;%1;%2\n")
                     .arg(arrival.toString(Qt::ISODate), arrival.addDays(14).toString(Qt::ISODate))
                     .toUtf8());
    auto page = CreateSectionForm<TCrewImportSectionForm>();
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    auto& open = Child<QPushButton>(*page, QStringLiteral("btnOpen"));
    QueueFileAnswer(file);
    open.setFocus();
    QTest::keyClick(&open, Qt::Key_Space);
    TGridView& grid = Child<TGridView>(*page, QStringLiteral("CrewGrid"));
    QCOMPARE(grid.model()->rowCount(), 3);
    // The two men share a room; Ann has one of her own.
    const QString annBed = Cell(grid, 0, 6);
    QVERIFY(!annBed.isEmpty());
    QCOMPARE(Cell(grid, 1, 6).left(5), Cell(grid, 2, 6).left(5));
    QVERIFY(annBed.left(5) != Cell(grid, 1, 6).left(5));
    QVERIFY(Child<QLabel>(*page, QStringLiteral("lblSummary"))
                .text()
                .contains(u"Placed: 3 of 3 stays"));
    // Enter on Ann's line gives her the other bed of her room; Bo's bed is refused, being his.
    const auto pick = [](const QString& ABed) {
      QueueOK([ABed](QDialog& ADialog) {
        Child<QAction>(ADialog, QStringLiteral("SearchAction")).trigger();
        TGridView& beds = Child<TGridView>(ADialog, QStringLiteral("MainGrid"));
        for (int row = 0; row < beds.model()->rowCount(); ++row)
          if (beds.model()->index(row, 0).data().toString() == ABed) beds.FocusViewRow(row);
      });
    };
    const QString annOther = annBed.chopped(1) + (annBed.endsWith(u'1') ? u'2' : u'1');
    grid.setFocus();
    grid.FocusSourceRow(0);
    pick(Cell(grid, 1, 6));
    QString refusal;
    QueueMessageAnswer(QDialog::Accepted, &refusal);
    QTest::keyClick(&grid, Qt::Key_Return);
    QVERIFY2(refusal.contains(QStringLiteral("is proposed for Bo Lind")), qPrintable(refusal));
    QCOMPARE(Cell(grid, 0, 6), annBed);
    pick(annOther);
    QTest::keyClick(&grid, Qt::Key_Return);
    QCOMPARE(Cell(grid, 0, 6), annOther);
    // Cy is left out with Delete on his line.
    grid.FocusSourceRow(2);
    QTest::keyClick(&grid, Qt::Key_Delete);
    QCOMPARE(Cell(grid, 2, 8), QStringLiteral("left out"));
    QString question;
    QString done;
    QueueMessageAnswer(QDialog::Accepted, &question);
    QueueMessageAnswer(QDialog::Accepted, &done);
    auto& confirm = Child<QPushButton>(*page, QStringLiteral("btnConfirm"));
    confirm.setFocus();
    QTest::keyClick(&confirm, Qt::Key_Space);
    QCOMPARE(question, QStringLiteral("Book 2 stays as Confirmed?"));
    QCOMPARE(done, QStringLiteral("2 stays booked."));
    QCOMPARE(FSession->Scalar(QStringLiteral(
                 "Select Count(*) From Reservation Where IsDelete = 0 And Status = 1")),
             QStringLiteral("2"));
    // Read again, the booked two show as such.
    QCOMPARE(Cell(grid, 0, 8), QStringLiteral("already booked"));
    QCOMPARE(FSession->Scalar(QStringLiteral("Select Bed From Reservation Where GuestName = 'Ann "
                                             "Berg'")),
             annOther);

    // The list is kept among the past imports, and withdrawn from there.
    page->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(page.get()));
    QTest::keyClick(page.get(), Qt::Key_I, Qt::AltModifier);
    TGridView& imports = Child<TGridView>(*page, QStringLiteral("ImportsGrid"));
    QVERIFY(imports.isVisible());
    QCOMPARE(imports.model()->rowCount(), 1);
    QCOMPARE(Cell(imports, 0, 1), QStringLiteral("crew.csv"));
    QCOMPARE(Cell(imports, 0, 5), QStringLiteral("2"));
    QVERIFY(Child<QPushButton>(*page, QStringLiteral("btnWithdraw")).isEnabled());
    QString lodgers;
    QueueMessageAnswer(QDialog::Accepted, &question);
    QueueMessageAnswer(QDialog::Accepted, &lodgers);
    QueueMessageAnswer(QDialog::Accepted, &done);
    QTest::keyClick(page.get(), Qt::Key_W, Qt::AltModifier);
    // A mnemonic clicks its button a moment later, as a click shows.
    QTRY_COMPARE(question, QStringLiteral("Cancel the 2 stays of crew.csv not yet checked in?"));
    // The two the list made hold nothing now: the desk may delete them with it.
    QVERIFY2(lodgers.startsWith(QStringLiteral("2 stays cancelled.\n\nThe list made 2 lodgers "
                                               "who now hold no stay")),
             qPrintable(lodgers));
    QCOMPARE(done, QStringLiteral("2 lodgers deleted."));
    QCOMPARE(FSession->Scalar(QStringLiteral(
                 "Select Count(*) From Reservation Where IsDelete = 0 And Status = 4")),
             QStringLiteral("2"));
    QCOMPARE(Cell(imports, 0, 5), QStringLiteral("0"));
    QVERIFY(!Cell(imports, 0, 6).isEmpty());  // withdrawn, and when
  }

  // A list whose dates read both ways asks once how they are written; the answer reads every
  // date of it, and Date format changes it.
  void aListWhoseDatesReadBothWaysAsks() {
    const QString file =
        ListFile(QStringLiteral("dates.csv"),
                 "Crew list Rev 2\n\nName,Company,Arrival,Departure\nAnn Berg,Nordbau,03/02/2027,"
                 "10/02/2027\nTotal,1\n");
    auto page = CreateSectionForm<TCrewImportSectionForm>();
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    QString asked;
    QueueFileAnswer(file);
    QueueMessageAnswer(QDialog::Rejected, &asked);  // month first
    Child<QPushButton>(*page, QStringLiteral("btnOpen")).click();
    QVERIFY2(asked.contains(QStringLiteral("03/02/2027 may be 3 February or 2 March")),
             qPrintable(asked));
    TGridView& grid = Child<TGridView>(*page, QStringLiteral("CrewGrid"));
    QCOMPARE(grid.model()->rowCount(), 1);
    auto& order = Child<QComboBox>(*page, QStringLiteral("cbbDateOrder"));
    QCOMPARE(order.currentIndex(), int(TDateOrder::MonthFirst));
    QCOMPARE(grid.model()->index(0, 4).data().toDate(), QDate(2027, 3, 2));
    QCOMPARE(grid.model()->index(0, 5).data().toDate(), QDate(2027, 10, 2));
    order.setFocus();
    QTest::keyClick(&order, Qt::Key_Up);  // day first
    QCOMPARE(order.currentIndex(), int(TDateOrder::DayFirst));
    QCOMPARE(grid.model()->index(0, 4).data().toDate(), QDate(2027, 2, 3));
    QCOMPARE(grid.model()->index(0, 5).data().toDate(), QDate(2027, 2, 10));
  }

  // A slip in the list is corrected on its line (F2): a row without a departure gets one, a
  // name its spelling, and the line is read and placed again; the correction stays when the
  // beds are found again.
  void aLineIsCorrectedWithoutTheSpreadsheet() {
    const QDate arrival = QDate::currentDate().addDays(10);
    const QString file =
        ListFile(QStringLiteral("slip.csv"),
                 QStringLiteral("Name,ID card,Sex,Arrival,Departure\nAnn Brg,ID-1,F,%1,\n")
                     .arg(arrival.toString(Qt::ISODate))
                     .toUtf8());
    auto page = CreateSectionForm<TCrewImportSectionForm>();
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    QueueFileAnswer(file);
    Child<QPushButton>(*page, QStringLiteral("btnOpen")).click();
    TGridView& grid = Child<TGridView>(*page, QStringLiteral("CrewGrid"));
    QCOMPARE(Cell(grid, 0, 8), QStringLiteral("line 2: no departure"));
    grid.setFocus();
    grid.FocusSourceRow(0);
    QueueOK([&](QDialog& ADialog) {
      Child<TDateEdit>(ADialog, QStringLiteral("edtArrivalDate")).setDate(arrival);
      Child<QLineEdit>(ADialog, QStringLiteral("edtName")).setText(QStringLiteral("Ann Berg"));
      Child<TDateEdit>(ADialog, QStringLiteral("edtDepartDate")).setDate(arrival.addDays(7));
    });
    QTest::keyClick(&grid, Qt::Key_F2);
    QCOMPARE(Cell(grid, 0, 1), QStringLiteral("Ann Berg"));
    QCOMPARE(grid.model()->index(0, 5).data().toDate(), arrival.addDays(7));
    QVERIFY(!Cell(grid, 0, 6).isEmpty());
    Child<QAction>(*page, QStringLiteral("SearchAction")).trigger();
    QCOMPARE(Cell(grid, 0, 1), QStringLiteral("Ann Berg"));
  }

 private:
  // A crew list of AText in the test's folder.
  QString ListFile(const QString& AName, const QByteArray& AText) {
    const QString file = FFiles.filePath(AName);
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(AText) != AText.size()) qFatal("cannot write");
    return file;
  }

  QTemporaryDir FFiles;
  std::unique_ptr<TCampSession> FSession;
};

QTEST_MAIN(TCrewImportScreenTest)
#include "CrewImportScreenTest.moc"
