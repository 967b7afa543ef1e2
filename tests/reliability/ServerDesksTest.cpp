// Several desks on one camp on the tests' PostgreSQL server, each a process of its own
// (reliability_driver race): they book the same few beds at the same moments, and one is killed
// in the middle of its saves.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <map>
#include <memory>
#include <set>

#include "CampChecks.h"
#include "ChildProcess.h"
#include "ReliabilitySupport.h"
#include "TestSupport.h"

namespace {

// What the desks said: every booking they began and how each ended.
struct TDeskReport {
  std::map<QString, QString> Done;  // id -> number
  std::map<QString, int> Status;    // id -> last saved status
  std::set<QString> Uncertain;      // its status change was under way when the desk was killed
  QStringList Unsaved;              // ids refused or failed
  int Refused = 0, Failed = 0, StatusChanges = 0;
  QStringList Mismatches;

  void Read(const QStringList& ALines) {
    QString begun;
    for (const QString& line : ALines) {
      const QStringList words = line.split(u' ');
      const QString& kind = words.at(0);
      if (kind == u"BEGIN") begun = words.value(1);
      if (kind == u"DONE") {
        Done[words.value(1)] = words.value(2);
        Status[words.value(1)] = rsConfirmed;
        begun.clear();
      }
      if (kind == u"STATUS") {
        Status[words.value(1)] = words.value(2).toInt();
        ++StatusChanges;
      }
      // A refused status change leaves a saved reservation as it was.
      if ((kind == u"REFUSED" || kind == u"FAILED") && words.value(1) == begun) {
        if (!Done.count(begun)) Unsaved += begun;
        begun.clear();
      }
      if (kind == u"REFUSED") ++Refused;
      if (kind == u"FAILED") ++Failed;
      if (kind == u"MISMATCH") Mismatches += line;
    }
  }
};

}  // namespace

class ServerDesks : public ::testing::Test {
 protected:
  void SetUp() override {
    if (TestServerConnection().isEmpty())
      GTEST_SKIP() << "runs on the tests' PostgreSQL server (HALVERN_TEST_PG)";
    FConnection = NewServerDatabase();
    TMainDataModule module(std::make_unique<TPgEngine>(), FConnection);
    TFrameManager manager(module);
    FrameManager = &manager;
    manager.InitialInstance();
    ASSERT_FALSE(manager.Login(QStringLiteral("Admin"), {}).isEmpty());
    // Few beds, so that the desks meet on them all the time.
    for (int n = 1; n <= 6; ++n) {
      TRoom room;
      room.BlockNo = QStringLiteral("A");
      room.RoomNo = QString::number(n);
      room.BedNum = 2;
      manager.InsertOrUpdateRoom(room);
    }
    TGuest guest;
    guest.Name = QStringLiteral("Desk Guest");
    manager.InsertOrUpdateGuest(guest);
    FrameManager = nullptr;
  }

  std::unique_ptr<TChildProcess> StartDesk(uint64_t ASeed, int ASeconds) {
    return std::make_unique<TChildProcess>(
        DRIVER_PATH, QStringList{QStringLiteral("race"), QString::number(ASeed),
                                 QString::number(ASeconds), FConnection});
  }

  // The camp's invariants, and the desks' reports against the stored reservations.
  QStringList Faults(const TDeskReport& AReport) {
    TPgEngine engine;
    engine.Connect(FConnection);
    QStringList faults = CheckCamp(engine);
    TDataSet q;
    engine.Open(QStringLiteral("Select Code From Reservation Group By Code Having Count(*) > 1"),
                q);
    for (q.First(); !q.Eof(); q.Next())
      faults += QStringLiteral("the number %1 was handed out twice").arg(q.StringAt(0));
    for (const auto& [id, code] : AReport.Done) {
      engine.Open(
          QStringLiteral("Select Code, Status From Reservation Where ID = %1").arg(QuotedStr(id)),
          q);
      const QString stored =
          q.RecordCount() == 1 ? q.StringAt(0) + u' ' + q.StringAt(1) : QStringLiteral("none");
      const QString said = code + u' ' + QString::number(AReport.Status.at(id));
      const bool statusKnown = !AReport.Uncertain.count(id);
      if (statusKnown ? stored != said : stored.section(u' ', 0, 0) != code)
        faults += QStringLiteral("saved %1 as %2, stored %3").arg(id, said, stored);
    }
    for (const QString& id : AReport.Unsaved) {
      engine.Open(QStringLiteral("Select ID From Reservation Where ID = %1 Union All Select ID "
                                 "From RoomOccupation Where ReservationID = %1")
                      .arg(QuotedStr(id)),
                  q);
      if (q.RecordCount() > 0)
        faults += QStringLiteral("the unsaved %1 left %2 rows").arg(id).arg(q.RecordCount());
    }
    return faults;
  }

  QString FConnection;
};

TEST_F(ServerDesks, EightDesksNeverDoubleBookNorRepeatANumberNorLoseASave) {
  const uint64_t seed = TestSeed();
  const int seconds = EnvironmentCount("HALVERN_RACE_SECONDS", 30);
  std::vector<std::unique_ptr<TChildProcess>> desks;
  for (uint64_t i = 0; i < 8; ++i) desks.push_back(StartDesk(seed + i, seconds));
  TDeskReport report;
  for (auto& desk : desks) {
    EXPECT_EQ(desk->Wait(), 0);
    report.Read(desk->Lines);
  }
  EXPECT_EQ(report.Mismatches, QStringList());
  EXPECT_EQ(Faults(report), QStringList());
  std::cout << "8 desks, " << seconds << " s: " << report.Done.size() << " bookings saved, "
            << report.Refused << " refused (bed taken), " << report.Failed
            << " failed with a database error, " << report.StatusChanges
            << " status changes saved\n";
  // A race with no saves or no refusals would prove nothing.
  EXPECT_GT(report.Done.size(), 100u);
  EXPECT_GT(report.Refused, 10);
}

TEST_F(ServerDesks, ADeskKilledInTheMiddleOfASaveLeavesTheCampWhole) {
  const uint64_t seed = TestSeed();
  std::mt19937_64 random(seed);
  TDeskReport report;
  int killedInSave = 0;
  for (int round = 0; round < 6; ++round) {
    auto victim = StartDesk(seed + 100 + round, 20);
    auto other = StartDesk(seed + 200 + round, 3);
    ASSERT_TRUE(victim->WaitForLine(QStringLiteral("READY"), std::chrono::seconds(30)));
    // The desk saves all the time: a kill after a while of saves most often lands inside one.
    // Its output is read meanwhile: a full pipe would stop it in a write, between two saves.
    victim->ReadUntil(std::chrono::steady_clock::now() +
                      std::chrono::milliseconds(200 + random() % 1500));
    victim->Kill();
    EXPECT_EQ(other->Wait(), 0);
    // The save under way may be stored whole or not at all; the rest is as the desk saw it.
    QStringList lines = victim->Lines;
    QString underWay;
    if (!lines.isEmpty() && lines.last().startsWith(u"BEGIN")) {
      ++killedInSave;
      underWay = lines.takeLast().section(u' ', 1, 1);
    }
    report.Read(lines);
    if (report.Done.count(underWay)) report.Uncertain.insert(underWay);
    report.Read(other->Lines);
    ASSERT_EQ(Faults(report), QStringList()) << "round " << round;
  }
  std::cout << "6 kills, " << killedInSave << " with a save under way; " << report.Done.size()
            << " bookings saved in all\n";
  EXPECT_GT(killedInSave, 0);
}
