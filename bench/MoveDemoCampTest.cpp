// A demo camp moves from its file to the tests' PostgreSQL server whole: every table's rows, and
// the camp search matrix, a month's report and the free beds of a week read the same on both.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "CampWorkload.h"
#include "DemoCamp.h"
#include "TestSupport.h"
#include "storage/MoveToServer.h"

namespace {

struct TDesk {
  TMainDataModule Module;
  TFrameManager Manager;
  TDesk(std::unique_ptr<TDbEngine> AEngine, const QString& ASource)
      : Module(std::move(AEngine), ASource), Manager(Module) {
    FrameManager = &Manager;
    Manager.InitialInstance();
  }
  ~TDesk() { FrameManager = nullptr; }
};

int Day(const QDate& ADate) {
  return DateTimeDays(DateToDateTime(ADate));
}

}  // namespace

TEST(MoveDemoCamp, EveryRowAndEveryViewArriveOnTheServer) {
  if (TestServerConnection().isEmpty())
    GTEST_SKIP() << "runs on the tests' PostgreSQL server (HALVERN_TEST_PG)";
  QTemporaryDir folder;
  qputenv("XDG_DATA_HOME", folder.path().toUtf8());
  const QString file = folder.filePath(QStringLiteral("KDB.mdb"));
  TDemoCampOptions options;
  options.Seed = 11;
  options.Blocks = 3;
  options.RoomsPerBlock = 6;
  options.BedsPerRoom = 3;
  options.Guests = 120;
  options.Start = QDate(2024, 6, 1);
  options.Days = 45;
  const TDemoCampCounts made = GenerateDemoCamp(file, options);
  ASSERT_GT(made.Reservations, 100);

  const QString server = ServerConnectionAs(NewServerDatabase());
  ResetServerDatabase(server, true);
  const QList<TTableCount> counts = MoveCampToServer(file, server, TServerRoles());
  ASSERT_EQ(counts.size(), CampTableColumns().size());
  for (const TTableCount& count : counts)
    EXPECT_EQ(count.Target, count.Source) << count.Table.toStdString();
  // A second move into the same database is refused, and changes nothing.
  EXPECT_THROW(MoveCampToServer(file, server, TServerRoles()), EDatabaseError);

  TDesk onFile(std::make_unique<TSqliteEngine>(), file);
  TDesk onServer(std::make_unique<TPgEngine>(),
                 ServerConnectionAs(server, TServerRoles().UserRole(QStringLiteral("Admin"))));
  const int week = Day(QDate(2024, 6, 10));
  const QStringList matrix = ManagerSearchView(onFile.Manager, week, week + 6);
  EXPECT_EQ(ManagerSearchView(onServer.Manager, week, week + 6), matrix);
  EXPECT_EQ(matrix.size(), made.Beds);
  // The same lines; letters without a base letter (Ł, Ø, Þ) sort apart on the two engines.
  const auto sorted = [](QStringList ALines) {
    ALines.sort();
    return ALines;
  };
  const int first = Day(QDate(2024, 6, 1));
  const int last = Day(QDate(2024, 6, 30));
  const QStringList report = ManagerReportView(onFile.Manager, first, last, {}, nullptr);
  EXPECT_EQ(sorted(ManagerReportView(onServer.Manager, first, last, {}, nullptr)), sorted(report));
  EXPECT_FALSE(report.isEmpty());
  const QStringList free = ManagerSelectView(onFile.Manager, week, week + 7, {}, {});
  EXPECT_EQ(ManagerSelectView(onServer.Manager, week, week + 7, {}, {}), free);
  // The server desk goes on where the file left off: the next number follows the last one.
  EXPECT_EQ(onServer.Manager.GetNoByName(QStringLiteral("Reservation")), made.NextReservationNo);
}
