// The child process of the crash and full-disk tests. It opens the camp of the data folder
// (XDG_DATA_HOME) through the manager, resumes it and runs a random workload, telling its parent
// on standard output, one line each, what it is about to do and what it did:
//   READY                        the manager is open and logged in
//   BEGIN <fact>                 the intended state of the key the next call changes
//   DONE <fact> / REFUSED <fact> the key's state after the call
//   FAILED <key> <message>       the call raised a database error
//   MISMATCH <text>              the manager disagreed with the reference model
//   LIMIT <bytes> / LIFT         the file-size limit was set / lifted (full-disk mode)
// Modes: "crash <seed>" runs until killed; "fsize <seed>" runs saves into a file-size limit, then
// lifts it and saves on, and exits 0; "firststart <seed>" makes the database of a first start.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

#include "CampWorkload.h"
#include "common/IniFiles.h"
#include "data/FrameManagerClasses.h"
#include "data/MainDM.h"
#include "data/Schema.h"

namespace {

void Say(const QString& ALine) {
  const QByteArray line = (ALine + u'\n').toUtf8();
  // One write per line: a line is never torn by a kill.
  if (::write(STDOUT_FILENO, line.constData(), static_cast<size_t>(line.size())) < 0) std::_Exit(3);
}

bool RaisingWrite(TStepKind AKind) {
  // Check-in and check-out swallow their errors by design; every other write raises.
  return AKind != TStepKind::CheckIn && AKind != TStepKind::CheckOut;
}

// Runs one step; a database error is reported and survived.
void RunStep(TCampWorkload& AWorkload, const TStep& AStep, QString& AKey, int& AFailures) {
  try {
    const TStepOutcome out = AWorkload.Apply(AStep);
    if (out.Skipped) return;
    Say((out.Refused ? QStringLiteral("REFUSED ") : QStringLiteral("DONE ")) + out.Fact);
    if (!out.Mismatch.isEmpty()) Say(QStringLiteral("MISMATCH ") + out.Mismatch);
  } catch (const EDatabaseError& e) {
    ++AFailures;
    Say(QStringLiteral("FAILED ") + AKey + u' ' + e.Message().simplified());
  }
}

void SetFileSizeLimit(rlim_t ALimit) {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = ALimit;
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
    Say(QStringLiteral("MISMATCH cannot set the file-size limit"));
    std::_Exit(4);
  }
}

int FullDisk(TCampWorkload& AWorkload, std::mt19937_64& ARandom, QString& AKey) {
  int failures = 0;
  // A camp to write into, with the limit not yet set.
  while (AWorkload.Model.Rooms.size() < 4 || AWorkload.Model.Guests.size() < 4) {
    TStep step = RandomStep(ARandom);
    step.Kind = AWorkload.Model.Rooms.size() < 4 ? TStepKind::NewRoom : TStepKind::NewGuest;
    step.B = 4;
    RunStep(AWorkload, step, AKey, failures);
  }
  const QString file = GetDBFileName();
  const qint64 size =
      std::max(QFileInfo(file).size(), QFileInfo(file + QStringLiteral("-wal")).size());
  const rlim_t limit = static_cast<rlim_t>(size) + 64 * 1024 + ARandom() % (256 * 1024);
  signal(SIGXFSZ, SIG_IGN);
  SetFileSizeLimit(limit);
  Say(QStringLiteral("LIMIT %1").arg(limit));
  failures = 0;
  for (int i = 0; i < 3000 && failures < 25; ++i) {
    const TStep step = RandomStep(ARandom);
    if (RaisingWrite(step.Kind)) RunStep(AWorkload, step, AKey, failures);
  }
  SetFileSizeLimit(RLIM_INFINITY);
  Say(QStringLiteral("LIFT"));
  failures = 0;
  for (int i = 0; i < 40; ++i) {
    const TStep step = RandomStep(ARandom);
    if (RaisingWrite(step.Kind)) RunStep(AWorkload, step, AKey, failures);
  }
  return failures == 0 ? 0 : 5;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s crash|fsize|firststart <seed>\n", argv[0]);
    return 2;
  }
  const QString mode = QString::fromLocal8Bit(argv[1]);
  std::mt19937_64 random(std::strtoull(argv[2], nullptr, 10));
  if (mode == u"firststart") {
    Say(QStringLiteral("READY"));
    Say(CreateDatabaseIfFirstStart() ? QStringLiteral("CREATED") : QStringLiteral("NOT CREATED"));
    return 0;
  }
  try {
    TMainDataModule dataModule;
    TFrameManager manager(dataModule);
    FrameManager = &manager;
    manager.InitialInstance();
    if (manager.Login(QStringLiteral("Admin"), {}).isEmpty()) {
      Say(QStringLiteral("MISMATCH login failed"));
      return 2;
    }
    TCampWorkload workload(manager, GetDBFileName());
    {
      TSqliteEngine reader;
      reader.Connect(GetDBFileName());
      workload.Model.Load(reader);
    }
    QString key;
    workload.BeforeCall = [&key](const QString& AKey, const QString& AIntended) {
      key = AKey;
      Say(QStringLiteral("BEGIN ") + AIntended);
    };
    Say(QStringLiteral("READY"));
    if (mode == u"fsize") return FullDisk(workload, random, key);
    int failures = 0;
    for (;;) RunStep(workload, RandomStep(random), key, failures);
  } catch (const std::exception& e) {
    Say(QStringLiteral("MISMATCH unexpected error: ") + QString::fromUtf8(e.what()).simplified());
    return 1;
  }
}
