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
// lifts it and saves on, and exits 0; "firststart <seed>" makes the database of a first start:
//   STEP <step>                  the making reached <step> (FolderReady, FileCreated,
//                                SchemaWritten, SchemaCommitted); it goes on when a line (or the
//                                end) arrives on standard input, so the parent can kill it there
//   CREATED / NOT CREATED        the database was made / it was not (one was there, or it could
//                                not be made)
// "race <seed> <seconds> <connection>" is one desk of a camp on a PostgreSQL server: it books
// random beds and days, and cancels and revives its own bookings, for the given time:
//   BEGIN <id>                   a booking of a new reservation <id>, or a status change of an
//                                own one, is sent
//   DONE <id> <code>             it was saved with that number
//   STATUS <id> <status>         a status change of an own reservation was saved
//   REFUSED <id> / FAILED <id> <message>
//                                the save was refused (bed taken) / raised a database error
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "CampWorkload.h"
#include "common/DateUtils.h"
#include "common/Identifiers.h"
#include "common/IniFiles.h"
#include "operations/FrameManagerClasses.h"
#include "storage/MainDM.h"
#include "storage/PgEngine.h"
#include "storage/Schema.h"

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

QString StepName(TCreationStep AStep) {
  switch (AStep) {
    case TCreationStep::FolderReady:
      return QStringLiteral("FolderReady");
    case TCreationStep::FileCreated:
      return QStringLiteral("FileCreated");
    case TCreationStep::SchemaWritten:
      return QStringLiteral("SchemaWritten");
    case TCreationStep::SchemaCommitted:
      return QStringLiteral("SchemaCommitted");
  }
  return QStringLiteral("unknown");
}

// Holds the process until the parent sends a line or closes standard input. One byte at a time:
// a buffered read could swallow the line meant for the next step.
void WaitForParent() {
  char c = 0;
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0 || c == '\n') return;
  }
}

// Runs ASave, telling the parent how it ended.
void Report(const QString& AID, const std::function<QString()>& ASave) {
  try {
    Say(ASave());
  } catch (const EDatabaseError& e) {
    Say(QStringLiteral("FAILED %1 %2").arg(AID, e.Message().simplified()));
  } catch (const EAppError&) {
    Say(QStringLiteral("REFUSED ") + AID);
  }
}

int Race(std::mt19937_64& ARandom, int ASeconds, const QString& AConnection) {
  TMainDataModule dataModule(std::make_unique<TPgEngine>(), AConnection);
  TFrameManager manager(dataModule);
  FrameManager = &manager;
  manager.InitialInstance();
  if (manager.Login(QStringLiteral("Admin"), {}).isEmpty()) return 2;
  TDataSet beds;
  dataModule.OpenQuery(beds, QStringLiteral("Select ID, RoomID, Name From Bed Where IsDelete = 0"));
  TDataSet guest;
  dataModule.OpenQuery(guest, QStringLiteral("Select ID, Name From Guest"));
  if (beds.RecordCount() == 0 || guest.RecordCount() == 0) return 2;
  const int firstDay = DateTimeDays(DateToDateTime(QDate(2030, 1, 1)));
  std::vector<TReservation> own;
  Say(QStringLiteral("READY"));
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(ASeconds);
  while (std::chrono::steady_clock::now() < end) {
    if (!own.empty() && ARandom() % 5 == 0) {
      const TReservation& r = own[ARandom() % own.size()];
      const int status = ARandom() % 2 ? rsCancel : rsConfirmed;
      Say(QStringLiteral("BEGIN ") + r.ID);
      Report(r.ID, [&] {
        manager.UpdateReservationStatus(r.ID, status);
        return QStringLiteral("STATUS %1 %2").arg(r.ID).arg(status);
      });
      continue;
    }
    beds.First();
    for (int skip = int(ARandom() % uint64_t(beds.RecordCount())); skip > 0; --skip) beds.Next();
    TReservation r;
    r.ID = NewID();
    r.GuestID = guest.StringAt(0);
    r.GuestName = guest.StringAt(1);
    r.BedID = beds.StringAt(0);
    r.RoomID = beds.StringAt(1);
    r.Bed = beds.StringAt(2);
    const int arrival = firstDay + int(ARandom() % 40);
    r.CheckInDate = arrival;
    r.CheckOutDate = arrival + 1 + int(ARandom() % 4);
    r.Status = rsConfirmed;
    Say(QStringLiteral("BEGIN ") + r.ID);
    Report(r.ID, [&] {
      manager.InsertOrUpdateReservation(r);
      own.push_back(r);
      return QStringLiteral("DONE %1 %2").arg(r.ID, r.Code);
    });
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  if (argc != (mode == u"race" ? 5 : 3)) {
    std::fprintf(stderr,
                 "usage: %s crash|fsize|firststart <seed>\n"
                 "       %s race <seed> <seconds> <connection>\n",
                 argv[0], argv[0]);
    return 2;
  }
  std::mt19937_64 random(std::strtoull(argv[2], nullptr, 10));
  if (mode == u"race") {
    try {
      return Race(random, std::atoi(argv[3]), QString::fromLocal8Bit(argv[4]));
    } catch (const std::exception& e) {
      Say(QStringLiteral("MISMATCH unexpected error: ") + QString::fromUtf8(e.what()).simplified());
      return 1;
    }
  }
  if (mode == u"firststart") {
    Say(QStringLiteral("READY"));
    const bool created = CreateDatabaseIfFirstStart([](TCreationStep AStep) {
      Say(QStringLiteral("STEP ") + StepName(AStep));
      WaitForParent();
    });
    Say(created ? QStringLiteral("CREATED") : QStringLiteral("NOT CREATED"));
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
    auto reader = std::make_unique<TSqliteEngine>();
    reader->Connect(GetDBFileName());
    TCampWorkload workload(manager, std::move(reader));
    {
      TSqliteEngine loader;
      loader.Connect(GetDBFileName());
      workload.Model.Load(loader);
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
