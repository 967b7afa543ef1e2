// Two front desks on one camp on the tests' PostgreSQL server: what one books shows on the other's
// open Home page and Camp Search Center without a refresh, within two seconds.
#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include "FormsTestSupport.h"
#include "TestServer.h"
#include "WindowStall.h"
#include "forms/admin/SysUserEditFrm.h"
#include "forms/common/GridView.h"
#include "forms/common/ManagerWait.h"
#include "forms/common/ModalDialogs.h"
#include "forms/home/HomeSectionFrm.h"
#include "forms/main/MainFrm.h"
#include "forms/roomsearch/CampChart.h"
#include "forms/roomsearch/CampChartModel.h"
#include "forms/roomsearch/RoomSearchSectionFrm.h"
#include "storage/PgEngine.h"
#include "storage/ServerSetUp.h"

namespace {

// One desk: its own connection, manager and login.
struct TDesk {
  TMainDataModule Module;
  TFrameManager Manager;
  // Logged in as ACode, whose session the login opens (the tests' server trusts its socket).
  explicit TDesk(const QString& AServer, const QString& ACode = QStringLiteral("Admin"))
      : Module(std::make_unique<TPgEngine>(), AServer), Manager(Module) {
    Manager.InitialInstance();
    Manager.Login(ACode, {});
  }
};

// A camp of its own on the server with two desks: the front desk, which the screens use, and the
// gate, where the other desk's work is done, in a private data folder.
struct TTwoDesks {
  QTemporaryDir Home;
  const QString Server;
  TDesk Front{Server};
  TDesk Gate{Server};
  explicit TTwoDesks(const QString& AServer = TestServerConnection())
      : Server([&] {
          qputenv("XDG_DATA_HOME", Home.path().toUtf8());
          return NewServerDatabase(AServer);
        }()) {
    MainDataModule = &Front.Module;
    FrameManager = &Front.Manager;
  }
  ~TTwoDesks() {
    FrameManager = nullptr;
    MainDataModule = nullptr;
  }
};

// Room A-101 with ABedNum beds, saved at ADesk; ABeds gets its beds, free from today.
void SaveRoomA101(TFrameManager& ADesk, int ABedNum, TBedList& ABeds) {
  TRoom room;
  room.BlockNo = QStringLiteral("A");
  room.RoomNo = QStringLiteral("101");
  room.BedNum = ABedNum;
  ADesk.InsertOrUpdateRoom(room);
  const TDateTime today = DateToDateTime(QDate::currentDate());
  ADesk.RefreshRoomSelectList(ABeds, today, today + 2, {}, {});
}

// A new lodger AName booked at ADesk on ABed for tonight and tomorrow night.
void Book(TFrameManager& ADesk, const TBed& ABed, const QString& AName) {
  TGuest guest;
  guest.Name = AName;
  ADesk.InsertOrUpdateGuest(guest);
  TReservation r;
  r.GuestID = guest.ID;
  r.GuestName = guest.Name;
  r.BedID = ABed.ID;
  r.RoomID = ABed.RoomID;
  r.Bed = ABed.Name;
  r.CheckInDate = DateToDateTime(QDate::currentDate());
  r.CheckOutDate = r.CheckInDate + 2;
  r.Status = rsConfirmed;
  ADesk.InsertOrUpdateReservation(r);
}

// The server ends the front desk's session, as a restart or an administrator would.
void EndFrontSession(TTwoDesks& ADesks) {
  TDataSet pid;
  ADesks.Front.Module.OpenQuery(pid, QStringLiteral("Select pg_backend_pid()"));
  TPgEngine admin;
  admin.Connect(ADesks.Server);
  admin.ExecuteNative(
      QStringLiteral("Select pg_terminate_backend(%1)").arg(pid.Fields(0).AsString()));
}

// Ann booked at the gate on A-101-1, of two beds, from today; and the front desk's chart of this
// week, shown and read.
std::unique_ptr<TRoomSearchSectionForm> ShowChartWithAnn(TTwoDesks& ADesks, TBedList& ABeds) {
  SaveRoomA101(ADesks.Gate.Manager, 2, ABeds);
  Book(ADesks.Gate.Manager, *ABeds.Items(0), QStringLiteral("Ann"));
  auto page = CreateSectionForm<TRoomSearchSectionForm>();
  page->resize(1280, 655);
  page->show();
  if (!QTest::qWaitForWindowExposed(page.get())) qWarning("the chart page was not shown");
  page->RefreshSection();
  if (!WaitForChart(Child<TCampChartView>(*page, QStringLiteral("GridTable"))))
    qWarning("the chart was not read within 5 s");
  return page;
}

}  // namespace

class TOtherDesksTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    if (TestServerConnection().isEmpty())
      QSKIP("runs on the tests' PostgreSQL server (HALVERN_TEST_PG)");
  }
  // A test that failed with answers left must not hand them to the next.
  void cleanup() { ClearModalAnswers(); }

  void anotherDesksBookingShowsWithoutRefresh() {
    TTwoDesks desks;
    TBedList beds;
    SaveRoomA101(desks.Gate.Manager, 2, beds);
    QCOMPARE(beds.Count(), 2);
    TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const TGridView& arrivals =
        Child<TGridView>(*form.ActiveFrame(), QStringLiteral("CheckInGrid"));
    QCOMPARE(arrivals.model()->rowCount(), 0);
    Book(desks.Gate.Manager, *beds.Items(0), QStringLiteral("Ann"));
    QTRY_COMPARE_WITH_TIMEOUT(arrivals.model()->rowCount(), 1, 2000);

    form.ShowSection(form.SectionPage(TSection::RoomSearch));
    const TCampChartView& chart =
        Child<TCampChartView>(*form.ActiveFrame(), QStringLiteral("GridTable"));
    const int todayColumn = QDate::currentDate().dayOfWeek();
    QCOMPARE(chart.model()->index(1, todayColumn).data().toString(), QString());
    Book(desks.Gate.Manager, *beds.Items(1), QStringLiteral("Bo"));
    QTRY_COMPARE_WITH_TIMEOUT(chart.model()->index(1, todayColumn).data().toString(),
                              QStringLiteral("Bo (Confirmed)"), 2000);
  }

  // A desk whose server session ends says so in the status bar within two seconds, comes back
  // by itself, and hears the other desks again.
  void aDeskThatLostItsServerSaysSoAndComesBack() {
    TTwoDesks desks;
    TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QLabel& state = Child<QLabel>(form, QStringLiteral("lblServerState"));
    QVERIFY(!state.isVisible());
    EndFrontSession(desks);
    QTRY_VERIFY_WITH_TIMEOUT(state.isVisible(), 2000);
    QVERIFY2(state.text().startsWith(QStringLiteral("Offline")), qPrintable(state.text()));
    QTRY_VERIFY_WITH_TIMEOUT(!state.isVisible(), 5000);
    TBedList beds;
    SaveRoomA101(desks.Gate.Manager, 1, beds);
    Book(desks.Gate.Manager, *beds.Items(0), QStringLiteral("Ann"));
    const TGridView& arrivals =
        Child<TGridView>(*form.ActiveFrame(), QStringLiteral("CheckInGrid"));
    QTRY_COMPARE_WITH_TIMEOUT(arrivals.model()->rowCount(), 1, 2000);
  }

  // A server that went down and came back: the open Home page shows the other desks' bookings
  // again within seconds, without a restart of the desk.
  void liveRefreshComesBackAfterTheServerRestarts() {
    const QString folder =
        QDir::tempPath() +
        QStringLiteral("/halvern-restart-%1").arg(QCoreApplication::applicationPid());
    // A port of its own beside the tests' server (a socket's name carries the port).
    const QString port = QString::number(20000 + QCoreApplication::applicationPid() % 10000);
    const auto server = [&](const char* AAction) {
      return QProcess::execute(QStringLiteral(HALVERN_PG_SERVER_SCRIPT),
                               {QLatin1String(AAction), folder, port});
    };
    QCOMPARE(server("start"), 0);
    const auto stop = qScopeGuard([&] { server("stop"); });
    TTwoDesks desks(QStringLiteral("host=%1 port=%2 user=halvern").arg(folder, port));
    TBedList beds;
    SaveRoomA101(desks.Gate.Manager, 1, beds);
    TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(server("restart"), 0);
    QElapsedTimer sinceBack;
    sinceBack.start();
    TDesk late(desks.Server);
    Book(late.Manager, *beds.Items(0), QStringLiteral("Ann"));
    const TGridView& arrivals =
        Child<TGridView>(*form.ActiveFrame(), QStringLiteral("CheckInGrid"));
    QTRY_COMPARE_WITH_TIMEOUT(arrivals.model()->rowCount(), 1, 5000);
    qInfo("a booking made after the server's return showed on the open Home page after %lld ms",
          sinceBack.elapsed());
  }

  // A desk whose save waits for another desk's (stalled in the middle of a booking, holding the
  // reservation counter) says so in its wait dialog, and saves once the other lets go.
  void aSaveThatWaitsForAnotherDeskSaysSo() {
    TTwoDesks desks;
    TBedList beds;
    SaveRoomA101(desks.Gate.Manager, 1, beds);
    auto& gate = static_cast<TPgEngine&>(desks.Gate.Module.MainConnection());
    gate.BeginTransaction();
    gate.ExecuteNative(QStringLiteral("Update namecount Set count = count + 0"));
    QString said;
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&] {
      for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QProgressDialog*>(window);
        if (!dialog || !dialog->isVisible() || dialog->objectName() != u"dlgWait") continue;
        said = dialog->labelText();
        if (said.startsWith(QStringLiteral("Waiting")) && gate.InTransaction()) gate.Rollback();
      }
    });
    watch.start(50);
    WaitForManager(QStringLiteral("Saving..."),
                   [&] { Book(desks.Front.Manager, *beds.Items(0), QStringLiteral("Ann")); });
    QCOMPARE(said, QStringLiteral("Waiting for another desk…"));
    TDataSet stored;
    desks.Gate.Module.OpenQuery(stored, QStringLiteral("Select Count(*) From Reservation"));
    QCOMPARE(stored.Fields(0).AsInteger(), 1);
  }

  // A stay moved on the chart while another desk holds its row in a save: the window goes on
  // painting, says after a second that it waits for another desk, and Cancel leaves the stay where
  // it was, without an error box.
  void aChartMoveThatWaitsForAnotherDeskIsCancelled() {
    TTwoDesks desks;
    TBedList beds;
    const auto page = ShowChartWithAnn(desks, beds);
    auto& chart = Child<TCampChartView>(*page, QStringLiteral("GridTable"));
    const QModelIndex stay = chart.model()->index(0, QDate::currentDate().dayOfWeek());
    const QString id = stay.data(TCampChartModel::ReservationIDRole).toString();
    QVERIFY(!id.isEmpty());
    const TStayPlace before = desks.Gate.Manager.StayPlaceByID(id);
    auto& gate = static_cast<TPgEngine&>(desks.Gate.Module.MainConnection());
    gate.BeginTransaction();
    gate.ExecuteNative(
        QStringLiteral("Update reservation Set status = status Where id = '%1'").arg(id));
    QString said;
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&] {
      for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QProgressDialog*>(window);
            dialog && dialog->isVisible() && dialog->objectName() == u"dlgWait") {
          said = dialog->labelText();
          if (said.startsWith(QStringLiteral("Waiting")))
            Child<QPushButton>(*dialog, QStringLiteral("btnCancel")).click();
        }
    });
    watch.start(50);
    chart.setFocus();
    chart.setCurrentIndex(stay);
    const int boxes = QueuedModalAnswers();
    const double stall =
        LongestStallMs([&] { QTest::keyClick(&chart, Qt::Key_Down, Qt::ControlModifier); });
    gate.Rollback();
    qInfo("the window's longest stall while the move waited: %.1f ms", stall);
    QCOMPARE(said, QStringLiteral("Waiting for another desk…"));
    QVERIFY2(stall < 100, qPrintable(QString::number(stall)));
    QCOMPARE(QueuedModalAnswers(), boxes);
    QCOMPARE(desks.Gate.Manager.StayPlaceByID(id), before);
  }

  // A desk whose connection is cut: a press on a stay, the chart's scrolling and Home's own timer
  // each end in the offline message or in nothing, and never throw through Qt's frames (a test
  // would abort there).
  void eventsOfADeskThatLostItsServerShowTheOfflineMessage() {
    TTwoDesks desks;
    TBedList beds;
    const auto chartPage = ShowChartWithAnn(desks, beds);
    auto& chart = Child<TCampChartView>(*chartPage, QStringLiteral("GridTable"));
    auto homePage = CreateSectionForm<THomeSectionForm>();
    homePage->show();
    QVERIFY(QTest::qWaitForWindowExposed(homePage.get()));
    const QRect stay = chart.visualRect(chart.model()->index(0, QDate::currentDate().dayOfWeek()));

    EndFrontSession(desks);

    QStringList shown(2);
    QueueMessageAnswer(QDialog::Accepted, &shown[0]);
    QTest::mouseClick(chart.viewport(), Qt::LeftButton, Qt::NoModifier, stay.center());
    chart.horizontalScrollBar()->setValue(chart.horizontalScrollBar()->maximum());
    chart.verticalScrollBar()->setValue(chart.verticalScrollBar()->maximum());
    chart.viewport()->repaint();
    QueueMessageAnswer(QDialog::Accepted, &shown[1]);
    auto& date = Child<QDateEdit>(*homePage, QStringLiteral("edtDate"));
    date.setDate(date.date().addDays(1));
    QTRY_VERIFY_WITH_TIMEOUT(QueuedModalAnswers() == 0, 3000);
    for (const QString& text : shown)
      QVERIFY2(text.startsWith(QStringLiteral("This desk has lost its connection")),
               qPrintable(text));
  }

  // The chart reads on a session of its own: when the server ends it, the chart says so once and
  // reads again by itself once the session is back, and never paints a read's failure.
  void aChartReadThatFailsSaysSoOnceAndReadsAgain() {
    TTwoDesks desks;
    TBedList beds;
    const auto page = ShowChartWithAnn(desks, beds);
    auto& chart = Child<TCampChartView>(*page, QStringLiteral("GridTable"));
    auto& model = dynamic_cast<TCampChartModel&>(*chart.SourceModel());
    QSignalSpy said(&model, &TCampChartModel::ReadFailed);
    TPgEngine admin;
    admin.Connect(desks.Server);
    admin.ExecuteNative(
        QStringLiteral("Select pg_terminate_backend(pid) From pg_stat_activity Where datname = "
                       "current_database() And pid <> pg_backend_pid()"));
    model.ReloadDays();
    chart.viewport()->repaint();
    QTRY_COMPARE_WITH_TIMEOUT(said.count(), 1, 5000);
    const int todayColumn = QDate::currentDate().dayOfWeek();
    // The days read before stay on show meanwhile.
    QCOMPARE(chart.model()->index(0, todayColumn).data().toString(),
             QStringLiteral("Ann (Confirmed)"));
    // The other desk lost its session too, and takes it up again first.
    desks.Gate.Manager.ConnectionLost();
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
          TDataSet probe;
          try {
            desks.Gate.Module.OpenQuery(probe, QStringLiteral("Select 1"));
            return true;
          } catch (const EDatabaseError&) {
            desks.Gate.Manager.PollReconnect();
            return false;
          }
        }(),
        10000);
    Book(desks.Gate.Manager, *beds.Items(1), QStringLiteral("Bo"));
    model.ReloadDays();
    QTRY_COMPARE_WITH_TIMEOUT(chart.model()->index(1, todayColumn).data().toString(),
                              QStringLiteral("Bo (Confirmed)"), 15000);
    QCOMPARE(said.count(), 1);
  }

  // The Users page of a front desk says where users are changed, and offers no change; the same
  // user at the administrator's desk gets them.
  void aFrontDesksUsersPageSendsToTheAdministratorsDesk() {
    TTwoDesks desks;
    TDesk clerk(FrontDeskConnection(desks.Server), QStringLiteral("clerk"));
    for (TDesk* desk : {&clerk, &desks.Front}) {
      const bool front = desk == &clerk;
      MainDataModule = &desk->Module;
      FrameManager = &desk->Manager;
      TMainForm form;
      form.show();
      QVERIFY(QTest::qWaitForWindowExposed(&form));
      form.ShowSection(form.SectionPage(TSection::Admin));
      QCOMPARE(Child<QLabel>(*form.ActiveFrame(), QStringLiteral("lblRoleNote")).isVisible(),
               front);
      QCOMPARE(Child<QAction>(*form.ActiveFrame(), QStringLiteral("AddAction")).isEnabled(),
               !front);
    }
  }

  // On a server camp the user dialog gives a new user his first password, typed twice; the server
  // then checks it, and the desk sent no statement that holds it.
  void theUserDialogGivesANewUserHisFirstPassword() {
    TTwoDesks desks;
    MainDataModule = &desks.Front.Module;
    FrameManager = &desks.Front.Manager;
    QStringList statements;
    desks.Front.Module.OnStatement = [&](const QString& ASQL) { statements += ASQL; };
    TSysUser user;
    TSysUserEditForm dialog;
    dialog.InitialInstance(user);
    const auto type = [&](const char* AName, const QString& AText) {
      Child<QLineEdit>(dialog, QLatin1String(AName)).setText(AText);
    };
    type("edtName", QStringLiteral("Dora"));
    type("edtCode", QStringLiteral("dora"));
    type("edtPassword", QStringLiteral("d0ra's first"));
    type("edtConfirm", QStringLiteral("d0ra's frist"));
    QString said;
    QueueMessageAnswer(QDialog::Accepted, &said);
    QCOMPARE(ClickOK(dialog), int(QDialog::Rejected));
    QVERIFY(said.contains(QStringLiteral("differ")));
    type("edtConfirm", QStringLiteral("d0ra's first"));
    QCOMPARE(ClickOK(dialog), int(QDialog::Accepted));
    QVERIFY(!statements.join(u'\n').contains(QStringLiteral("d0ra's first")));
    TMainDataModule module(std::make_unique<TPgEngine>(),
                           PasswordCheckedConnection(desks.Server) + QStringLiteral(" user=''"));
    TFrameManager dora(module);
    QCOMPARE(dora.Login(QStringLiteral("dora"), QStringLiteral("wrong")), QString());
    QCOMPARE(dora.Login(QStringLiteral("dora"), QStringLiteral("d0ra's first")),
             QStringLiteral("dora"));
    QVERIFY(!dora.MayAdministerUsers());
  }
};

HALVERN_FORMS_TEST_MAIN(TOtherDesksTest)
#include "OtherDesksTest.moc"
