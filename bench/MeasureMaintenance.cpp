// measure_maintenance [DEMO_DB]
// Runs the Maintenance tab's Backup and Restore commands, dialogs answered, on a copy of a demo
// camp (default: $HALVERN_DEMO_DB, else /tmp/demo/KDB.mdb; make one with generate_demo_camp) and
// prints, for each, the total time and how long the window went without answering: the longest
// gap between the ticks of a 10 ms timer on the user-interface thread. Then times how long a
// Cancel takes to end each (the backup while copying, the restore while checking) and checks that
// it left no file. Runs offscreen unless QT_QPA_PLATFORM says otherwise.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>

#include "WindowStall.h"
#include "common/IniFiles.h"
#include "forms/common/ModalDialogs.h"
#include "forms/main/BackupRestore.h"
#include "operations/FrameManagerClasses.h"
#include "storage/MainDM.h"

namespace {

struct TRun {
  double TotalMs = 0;
  double LongestGapMs = 0;
  int Ticks = 0;
  double CancelMs = -1;  // from the click on Cancel to the command's return; -1: not cancelled
  QString Message;       // the message the command showed, if any
};

double Ms(qint64 ANanoseconds) {
  return static_cast<double>(ANanoseconds) / 1e6;
}

void QueueFile(const QString& AFileName) {
  QueueModalAnswer([AFileName](QDialog& ADialog) {
    dynamic_cast<QFileDialog&>(ADialog).selectFile(AFileName);
    return int(QDialog::Accepted);
  });
}

void QueueMessage(QString* AText) {
  QueueModalAnswer([AText](QDialog& ADialog) {
    if (const auto* label = ADialog.findChild<QLabel*>(QStringLiteral("lblInfo")))
      *AText = label->text();
    return int(QDialog::Accepted);
  });
}

QProgressDialog* ProgressDialog() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->objectName() == u"dlgProgress" && window->isVisible())
      return qobject_cast<QProgressDialog*>(window);
  return nullptr;
}

// Runs ACommand with its dialogs answered while a 10 ms timer measures the gaps between its
// ticks. ACancelWhen, given the progress dialog on each tick, tells when to click its Cancel.
TRun Measure(const std::function<void()>& ACommand, const QString& AFileName,
             const std::function<bool(const QProgressDialog&, double AElapsedMs)>& ACancelWhen) {
  TRun run;
  QueueFile(AFileName);
  QueueMessage(&run.Message);
  QElapsedTimer clock;
  qint64 clicked = -1;
  clock.start();
  run.LongestGapMs = LongestStallMs(ACommand, 10, [&](qint64) {
    ++run.Ticks;
    const qint64 now = clock.nsecsElapsed();
    QProgressDialog* dialog = ProgressDialog();
    if (dialog && clicked < 0 && ACancelWhen && ACancelWhen(*dialog, Ms(now))) {
      dialog->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
      clicked = clock.nsecsElapsed();
    }
  });
  const qint64 end = clock.nsecsElapsed();
  run.TotalMs = Ms(end);
  if (clicked >= 0) run.CancelMs = Ms(end - clicked);
  // A cancelled command shows no message: its answer is still queued.
  ClearModalAnswers();
  return run;
}

void Print(const char* AWhat, const TRun& ARun) {
  std::printf("%-34s total %9.1f ms  longest UI gap %7.1f ms  ticks %5d", AWhat, ARun.TotalMs,
              ARun.LongestGapMs, ARun.Ticks);
  if (ARun.CancelMs >= 0) std::printf("  cancel took %6.1f ms", ARun.CancelMs);
  std::printf("\n%-34s %s\n", "",
              qPrintable(ARun.Message.isEmpty() ? QStringLiteral("(no message)") : ARun.Message));
}

QStringList Files(const QString& AFolder) {
  return QDir(AFolder).entryList(QDir::Files, QDir::Name);
}

}  // namespace

int main(int argc, char** argv) {
  QString demo = QString::fromLocal8Bit(qgetenv("HALVERN_DEMO_DB"));
  if (argc > 1) demo = QString::fromLocal8Bit(argv[1]);
  if (demo.isEmpty()) demo = QStringLiteral("/tmp/demo/KDB.mdb");
  if (!QFileInfo::exists(demo)) {
    std::fprintf(stderr, "no demo camp at %s: make one with generate_demo_camp FILE\n",
                 qPrintable(demo));
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Beside the demo camp, so that the copies stay on its disk.
  QTemporaryDir work(QFileInfo(demo).absolutePath() + QStringLiteral("/measure-XXXXXX"));
  QDir().mkpath(work.filePath(QStringLiteral("runtime")));
  QFile::setPermissions(work.filePath(QStringLiteral("runtime")),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", work.filePath(QStringLiteral("runtime")).toUtf8());
  qputenv("XDG_DATA_HOME", work.filePath(QStringLiteral("data")).toUtf8());
  QApplication application(argc, argv);

  QDir().mkpath(GetDBFolder());
  QElapsedTimer copyClock;
  copyClock.start();
  if (!QFile::copy(demo, GetDBFileName())) {
    std::fprintf(stderr, "cannot copy %s\n", qPrintable(demo));
    return 1;
  }
  std::printf("demo camp %s, %.0f MB (copied in %.1f s)\n", qPrintable(demo),
              double(QFileInfo(demo).size()) / 1e6, double(copyClock.elapsed()) / 1e3);

  TMainDataModule dataModule;
  MainDataModule = &dataModule;
  auto manager = std::make_unique<TFrameManager>(dataModule);
  FrameManager = manager.get();
  manager->InitialInstance();

  const QString backups = work.filePath(QStringLiteral("backups"));
  QDir().mkpath(backups);
  const QString backup = backups + QStringLiteral("/camp.bak");
  const QStringList dataFiles = Files(GetDBFolder());

  Print("Backup", Measure([] { BackupDatabase(nullptr); }, backup, {}));
  Print("Restore", Measure([] { RestoreDatabase(nullptr); }, backup, {}));
  for (const QString& name : Files(GetDBFolder()))
    if (!dataFiles.contains(name)) QFile::remove(GetDBFolder() + name);
  SetDBName(QStringLiteral("KDB.mdb"));
  const QStringList dataFilesBeforeCancel = Files(GetDBFolder());

  const QString cancelled = backups + QStringLiteral("/cancelled.bak");
  Print("Backup, Cancel after 1 s",
        Measure([] { BackupDatabase(nullptr); }, cancelled,
                [](const QProgressDialog&, double AElapsedMs) { return AElapsedMs > 1000; }));
  QElapsedTimer busy;
  Print("Restore, Cancel 1 s into the check", Measure([] { RestoreDatabase(nullptr); }, backup,
                                                      [&](const QProgressDialog& ADialog, double) {
                                                        if (ADialog.maximum() != 0) return false;
                                                        if (!busy.isValid()) busy.start();
                                                        return busy.elapsed() > 1000;
                                                      }));
  const bool clean = Files(backups) == QStringList{QStringLiteral("camp.bak")} &&
                     Files(GetDBFolder()) == dataFilesBeforeCancel && GetDBName() == u"KDB.mdb";
  std::printf("cancelled work left nothing behind: %s\n", clean ? "yes" : "NO");

  manager.reset();
  FrameManager = nullptr;
  MainDataModule = nullptr;
  return clean ? 0 : 1;
}
