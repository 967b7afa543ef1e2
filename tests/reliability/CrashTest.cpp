#include <sys/wait.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <iostream>
#include <map>
#include <random>
#include <thread>

#include "CampChecks.h"
#include "ChildProcess.h"
#include "ReliabilitySupport.h"
#include "TestSupport.h"

using namespace std::chrono_literals;

namespace {

#ifdef HALVERN_SANITIZE
constexpr unsigned KillWindowMs = 250;  // every call is several times slower
#else
constexpr unsigned KillWindowMs = 60;
#endif

// The driver's reports, replayed: the last state each key was acknowledged in, and the call
// that was under way when the output stopped.
struct TLedger {
  std::map<QString, QString> Confirmed;
  QString InFlightKey, InFlightFact;
  int Done = 0;
  QStringList Mismatches;

  static QString KeyOf(const QString& AFact) { return AFact.section(u' ', 0, 1); }

  void Read(const QStringList& ALines) {
    for (const QString& line : ALines) {
      const QString word = line.section(u' ', 0, 0), rest = line.section(u' ', 1);
      if (word == u"BEGIN") {
        InFlightKey = KeyOf(rest);
        InFlightFact = rest;
      } else if (word == u"DONE" || word == u"REFUSED") {
        Confirmed[KeyOf(rest)] = rest;
        InFlightKey.clear();
        Done += word == u"DONE";
      } else if (word == u"FAILED") {
        InFlightKey.clear();
      } else if (word == u"MISMATCH") {
        Mismatches += rest;
      }
    }
  }

  // Every acknowledged state is in the file; the call under way is there whole or not at all,
  // and whichever it is becomes the acknowledged state.
  QStringList Verify(const QString& AFileName) {
    QStringList faults;
    TSqliteEngine engine;
    engine.Connect(AFileName);
    std::map<QString, QString> keys = Confirmed;
    if (!InFlightKey.isEmpty() && !keys.count(InFlightKey))
      keys[InFlightKey] = InFlightKey + QStringLiteral(" none");
    for (const auto& [key, fact] : keys) {
      const QString stored = StoredFact(engine, key);
      if (FactMatches(stored, fact)) continue;
      if (key == InFlightKey && FactMatches(stored, InFlightFact)) {
        Confirmed[key] = stored;
        continue;
      }
      faults += QStringLiteral("stored '%1', acknowledged '%2'%3")
                    .arg(stored, fact,
                         key == InFlightKey ? QStringLiteral(" or under way '%1'").arg(InFlightFact)
                                            : QString());
    }
    InFlightKey.clear();
    return faults;
  }
};

}  // namespace

class CrashConsistency : public TCampFixture {};

// The driver is killed at random moments, most of them in the middle of a write; after every
// kill the file must be whole and hold every write the driver saw return.
TEST_F(CrashConsistency, KilledWritersLeaveWholeFiles) {
  CreateDb();
  const uint64_t seed = TestSeed();
  std::mt19937_64 random(seed);
  constexpr int Kills = 60;
  int duringWrite = 0;
  TLedger ledger;
  for (int kill = 0; kill < Kills; ++kill) {
    TChildProcess driver(DRIVER_PATH, {QStringLiteral("crash"), QString::number(seed + kill)});
    if (kill % 10 == 9) {
      // Now and then during start-up.
      driver.ReadUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(random() % 80));
    } else {
      ASSERT_TRUE(driver.WaitForLine(QStringLiteral("READY"), 60s))
          << "seed " << seed << ", run " << kill << ": " << driver.Lines.join(u'\n').toStdString();
      driver.ReadUntil(std::chrono::steady_clock::now() +
                       std::chrono::milliseconds(1 + random() % KillWindowMs));
    }
    const int status = driver.Kill();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the driver ended by itself: " << driver.Lines.join(u'\n').toStdString();
    if (!driver.Lines.isEmpty() && driver.Lines.last().startsWith(u"BEGIN")) ++duringWrite;
    ledger.Read(driver.Lines);
    ASSERT_TRUE(ledger.Mismatches.isEmpty())
        << "seed " << seed << ": " << ledger.Mismatches.join(u'\n').toStdString() << "\n"
        << driver.Lines
               .mid(std::max<qsizetype>(
                        0,
                        driver.Lines.indexOf(QRegularExpression(QStringLiteral("MISMATCH.*"))) - 3),
                    4)
               .join(u'\n')
               .toStdString();
    const QStringList faults = CheckCampFile(GetDBFileName()) + ledger.Verify(GetDBFileName());
    ASSERT_TRUE(faults.isEmpty()) << "seed " << seed << ", after kill " << kill + 1 << ":\n"
                                  << faults.join(u'\n').toStdString();
  }
  std::cout << "crash consistency: seed " << seed << ", " << Kills << " kills survived, "
            << duringWrite << " of them during a write, " << ledger.Done
            << " acknowledged writes checked\n";
  EXPECT_GT(duringWrite, Kills / 4) << "too few kills landed during a write to prove anything";
  EXPECT_GE(ledger.Done, Kills / 2) << "too few writes were acknowledged to check durability";
}

// A first start cut short (the database being made when the power goes) must not leave a file
// that stops every later start with "database error". The driver holds at each step of the
// making until told to go on, so every kill is aimed: in turn at each step and after the end.
// At a step it lands there exactly, or, every other round, a random few hundred microseconds
// after the driver was let go on, inside the work that follows.
TEST_F(CrashConsistency, FirstStartCutShortStartsNextTime) {
  const QStringList steps{QStringLiteral("FolderReady"), QStringLiteral("FileCreated"),
                          QStringLiteral("SchemaWritten"), QStringLiteral("SchemaCommitted")};
  const uint64_t seed = TestSeed();
  std::mt19937_64 random(seed);
  constexpr int Kills = 40;
  const int targets = int(steps.size()) + 1;
  int duringCreation = 0, heldAtStep = 0;
  for (int kill = 0; kill < Kills; ++kill) {
    QDir(DataFolder()).removeRecursively();
    const int target = kill % targets;
    const bool atStep = target < int(steps.size());
    const bool letGo = (kill / targets) % 2 == 1;
    {
      TChildProcess driver(DRIVER_PATH, {QStringLiteral("firststart"), QString::number(seed)});
      const auto waitFor = [&driver](const QString& ALine) {
        return driver.WaitForLine(ALine, 60s);
      };
      ASSERT_TRUE(waitFor(QStringLiteral("READY"))) << driver.Lines.join(u'\n').toStdString();
      for (int step = 0; step < target; ++step) {
        ASSERT_TRUE(waitFor(QStringLiteral("STEP ") + steps[step]))
            << driver.Lines.join(u'\n').toStdString();
        ASSERT_TRUE(driver.Write("\n"));
      }
      if (atStep) {
        ASSERT_TRUE(waitFor(QStringLiteral("STEP ") + steps[target]))
            << driver.Lines.join(u'\n').toStdString();
        if (letGo) {
          ASSERT_TRUE(driver.Write("\n"));
          std::this_thread::sleep_for(std::chrono::microseconds(random() % 500));
        }
      } else {
        ASSERT_TRUE(waitFor(QStringLiteral("CREATED"))) << driver.Lines.join(u'\n').toStdString();
      }
      driver.Kill();
      const bool created = driver.Lines.contains(QStringLiteral("CREATED"));
      if (atStep && !letGo) {
        // Held there, the driver cannot have gone on: the next start meets the half-made file.
        ASSERT_FALSE(created) << "the driver went on past " << steps[target].toStdString();
        EXPECT_FALSE(QFile::exists(GetDBFileName())) << steps[target].toStdString();
        EXPECT_EQ(!QDir(DataFolder()).isEmpty(QDir::Files), target > 0)
            << steps[target].toStdString() << ": the data folder holds "
            << QDir(DataFolder()).entryList(QDir::Files).join(u' ').toStdString();
        ++heldAtStep;
      }
      duringCreation += !created;
    }
    try {
      CreateDatabaseIfFirstStart();
      StartManager();
      EXPECT_EQ(FManager->Login(QStringLiteral("Admin"), {}), QStringLiteral("Admin"));
    } catch (const std::exception& e) {
      ADD_FAILURE() << "seed " << seed << ", kill " << kill + 1 << " (aimed at "
                    << (atStep ? steps[target].toStdString() : "CREATED")
                    << "): start-up failed with " << e.what() << "; the data folder holds "
                    << QDir(DataFolder()).entryList(QDir::Files).join(u' ').toStdString();
    }
    StopManager();
  }
  std::cout << "first start: " << Kills << " kills, " << duringCreation
            << " during the making of the database, " << heldAtStep << " of them held at a step\n";
  EXPECT_GT(duringCreation, 0);
}

class FullDisk : public TCampFixture {};

// Saves run into a file-size limit (the way a full disk fails writes): each failing call raises a
// database error that says so, nothing is half written, and once the limit is lifted the same
// process saves on.
TEST_F(FullDisk, FailedWritesRaiseAndLeaveNothingHalfDone) {
  CreateDb();
  const uint64_t seed = TestSeed();
  TChildProcess driver(DRIVER_PATH, {QStringLiteral("fsize"), QString::number(seed)});
  const int status = driver.Wait();
  const std::string output = driver.Lines.join(u'\n').toStdString();
  ASSERT_TRUE(WIFEXITED(status)) << "seed " << seed << ": the driver crashed\n" << output;
  ASSERT_EQ(WEXITSTATUS(status), 0) << "seed " << seed << "\n" << output;

  const qsizetype limit = driver.Lines.indexOf(QRegularExpression(QStringLiteral("LIMIT \\d+")));
  const qsizetype lift = driver.Lines.indexOf(QStringLiteral("LIFT"));
  ASSERT_GE(limit, 0) << output;
  ASSERT_GT(lift, limit) << output;
  const QRegularExpression clear(QStringLiteral("disk|full|I/O"),
                                 QRegularExpression::CaseInsensitiveOption);
  int failedUnderLimit = 0, doneAfterLift = 0;
  for (qsizetype i = limit; i < driver.Lines.size(); ++i) {
    const QString& line = driver.Lines[i];
    ASSERT_FALSE(line.startsWith(u"MISMATCH")) << "seed " << seed << ": " << line.toStdString();
    if (!line.startsWith(u"FAILED")) {
      doneAfterLift += i > lift && line.startsWith(u"DONE");
      continue;
    }
    ASSERT_LT(i, lift) << "a save failed after the limit was lifted: " << line.toStdString();
    EXPECT_TRUE(clear.match(line).hasMatch()) << "unclear error: " << line.toStdString();
    ++failedUnderLimit;
  }
  EXPECT_GT(failedUnderLimit, 0) << "the limit was never reached\n" << output;
  EXPECT_GT(doneAfterLift, 10) << output;

  TLedger ledger;
  ledger.Read(driver.Lines);
  const QStringList faults = CheckCampFile(GetDBFileName()) + ledger.Verify(GetDBFileName());
  EXPECT_TRUE(faults.isEmpty()) << "seed " << seed << ":\n" << faults.join(u'\n').toStdString();
  std::cout << "full disk: seed " << seed << ", " << failedUnderLimit
            << " saves refused at the limit, " << doneAfterLift << " saves after it was lifted\n";
}
