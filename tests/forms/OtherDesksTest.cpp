// Two front desks on one camp on the tests' PostgreSQL server: what one books shows on the other's
// open Home page and Camp Search Center without a refresh, within two seconds.
#include <QTemporaryDir>

#include "FormsTestSupport.h"
#include "TestServer.h"
#include "forms/common/GridView.h"
#include "forms/main/MainFrm.h"
#include "forms/roomsearch/CampChart.h"
#include "storage/PgEngine.h"

namespace {

// One desk: its own connection, manager and login.
struct TDesk {
  TMainDataModule Module;
  TFrameManager Manager;
  explicit TDesk(const QString& AServer)
      : Module(std::make_unique<TPgEngine>(), AServer), Manager(Module) {
    Manager.InitialInstance();
    Manager.Login(QStringLiteral("Admin"), {});
  }
};

}  // namespace

class TOtherDesksTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    if (TestServerConnection().isEmpty())
      QSKIP("runs on the tests' PostgreSQL server (HALVERN_TEST_PG)");
  }

  void anotherDesksBookingShowsWithoutRefresh() {
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const QString server = NewServerDatabase();
    TDesk front(server);
    MainDataModule = &front.Module;
    FrameManager = &front.Manager;
    TDesk gate(server);
    TRoom room;
    room.BlockNo = QStringLiteral("A");
    room.RoomNo = QStringLiteral("101");
    room.BedNum = 2;
    gate.Manager.InsertOrUpdateRoom(room);
    TBedList beds;
    const TDateTime today = DateToDateTime(QDate::currentDate());
    gate.Manager.RefreshRoomSelectList(beds, today, today + 2, {}, {});
    QCOMPARE(beds.Count(), 2);
    const auto book = [&gate, &beds, today](int ABed, const QString& AName) {
      TGuest guest;
      guest.Name = AName;
      gate.Manager.InsertOrUpdateGuest(guest);
      TReservation r;
      r.GuestID = guest.ID;
      r.GuestName = guest.Name;
      r.BedID = beds.Items(ABed)->ID;
      r.RoomID = beds.Items(ABed)->RoomID;
      r.Bed = beds.Items(ABed)->Name;
      r.CheckInDate = today;
      r.CheckOutDate = today + 2;
      r.Status = rsConfirmed;
      gate.Manager.InsertOrUpdateReservation(r);
    };

    TMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const TGridView& arrivals =
        Child<TGridView>(*form.ActiveFrame(), QStringLiteral("CheckInGrid"));
    QCOMPARE(arrivals.model()->rowCount(), 0);
    book(0, QStringLiteral("Ann"));
    QTRY_COMPARE_WITH_TIMEOUT(arrivals.model()->rowCount(), 1, 2000);

    form.ShowSection(form.SectionPage(TSection::RoomSearch));
    const TCampChartView& chart =
        Child<TCampChartView>(*form.ActiveFrame(), QStringLiteral("GridTable"));
    const int todayColumn = QDate::currentDate().dayOfWeek();
    QCOMPARE(chart.model()->index(1, todayColumn).data().toString(), QString());
    book(1, QStringLiteral("Bo"));
    QTRY_COMPARE_WITH_TIMEOUT(chart.model()->index(1, todayColumn).data().toString(),
                              QStringLiteral("Bo (Confirmed)"), 2000);
    FrameManager = nullptr;
    MainDataModule = nullptr;
  }
};

HALVERN_FORMS_TEST_MAIN(TOtherDesksTest)
#include "OtherDesksTest.moc"
