// The program's command line, run as a child process with no display.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "common/Version.h"

namespace {

// What one finished run left behind. An ExitCode of -1 stands for a run that did not end normally,
// so it cannot match the 0 or 2 that a case expects.
struct TRun {
  int ExitCode = -1;
  QString Out;
  QString Err;
};

// The environment of a terminal without a display: no X11, no Wayland, no platform chosen.
QProcessEnvironment NoDisplay(const QTemporaryDir& AHome) {
  // The child starts from the caller's own environment, so PATH and library settings still reach
  // it; the names in the loop are then taken out.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    environment.remove(QLatin1String(name));
  // On Linux Qt derives the default data location from XDG_DATA_HOME, so whatever the child stores
  // there lands in the temporary folder and goes with it.
  environment.insert(QStringLiteral("XDG_DATA_HOME"), AHome.filePath(QStringLiteral("share")));
  return environment;
}

// Blocks until the child ends or ten seconds pass. home is declared before process and so is
// destroyed after it: the child is gone before its folder is removed.
TRun RunProgram(const QStringList& AArguments) {
  QTemporaryDir home;
  QProcess process;
  process.setProcessEnvironment(NoDisplay(home));
  process.start(QStringLiteral(HALVERN_PATH), AArguments);
  EXPECT_TRUE(process.waitForFinished(10000));
  // exitCode() means nothing after a crash, hence the -1.
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromLocal8Bit(process.readAllStandardOutput()),
          QString::fromLocal8Bit(process.readAllStandardError())};
}

// An empty Out or Err is a demand too: that stream must then stay empty.
struct TCase {
  QStringList Arguments;
  int ExitCode;
  QString Out;  // printed on stdout (a part of it)
  QString Err;  // printed on stderr (a part of it)
};

}  // namespace

TEST(CommandLine, AnswersWithoutADisplay) {
  const QString version =
      QStringLiteral("Halvern Camp Management System %1\n").arg(QLatin1String(HalvernVersion));
  const QString usage = QStringLiteral("Usage: halvern [--data-dir DIR]\n");
  const QString hint = QStringLiteral("Try 'halvern --help'");
  // Successful runs write only to stdout and exit with 0, refused ones write only to stderr and
  // exit with 2. In the case with three arguments /tmp/x is taken as the folder, so the complaint
  // is about -v.
  const TCase cases[] = {
      {{QStringLiteral("--help")}, 0, usage, {}},
      {{QStringLiteral("--version")}, 0, version, {}},
      {{QStringLiteral("--bogus")}, 2, {}, QStringLiteral("unknown option '--bogus'")},
      {{QStringLiteral("--data-dir"), QStringLiteral("/tmp/x"), QStringLiteral("-v")},
       2,
       {},
       QStringLiteral("unknown option '-v'")},
      {{QStringLiteral("camp.mdb")}, 2, {}, QStringLiteral("unexpected argument 'camp.mdb'")},
      {{QStringLiteral("--data-dir")}, 2, {}, QStringLiteral("a folder must follow")},
      {{QStringLiteral("--data-dir=")}, 2, {}, QStringLiteral("must not be empty")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
    const TRun run = RunProgram(c.Arguments);
    EXPECT_EQ(run.ExitCode, c.ExitCode);
    // Emptiness needs its own check, because contains() with an empty string is true for any text.
    if (c.Out.isEmpty())
      EXPECT_TRUE(run.Out.isEmpty()) << run.Out.toStdString();
    else
      EXPECT_TRUE(run.Out.contains(c.Out)) << run.Out.toStdString();
    if (c.Err.isEmpty()) {
      EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();
    } else {
      EXPECT_TRUE(run.Err.contains(c.Err)) << run.Err.toStdString();
      EXPECT_TRUE(run.Err.contains(hint)) << run.Err.toStdString();
    }
  }
}

// Two desks on one machine, each on its own data folder, run side by side; a relative folder is
// taken from the working folder, and the usual data folder stays untouched.
TEST(CommandLine, TwoDesksRunOnTheirOwnDataFolders) {
  QTemporaryDir home;
  QProcessEnvironment environment = NoDisplay(home);
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
  // The folder sub is not created here, so the second path leads to desk2 only if "sub/.." is
  // resolved as text before the file system sees it.
  const struct {
    QStringList Arguments;
    const char* Folder;
  } desks[] = {{{QStringLiteral("--data-dir=desk1")}, "desk1"},
               {{QStringLiteral("--data-dir"), QStringLiteral("./sub/../desk2")}, "desk2"}};
  // Both are started before either is waited for, so that their start-ups overlap.
  QProcess processes[2];
  for (int i = 0; i < 2; ++i) {
    processes[i].setProcessEnvironment(environment);
    processes[i].setWorkingDirectory(home.path());
    processes[i].start(QStringLiteral(HALVERN_PATH), desks[i].Arguments);
    ASSERT_TRUE(processes[i].waitForStarted());
  }
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(desks[i].Folder);
    const QString database = home.filePath(QLatin1String(desks[i].Folder) + "/KDB.mdb");
    QElapsedTimer timer;
    timer.start();
    // Polls every 50 ms for up to 20 seconds, and stops early when the child ends so that its
    // error text is reported without the full wait.
    while (!QFile::exists(database) && processes[i].state() == QProcess::Running &&
           timer.elapsed() < 20000)
      QThread::msleep(50);
    EXPECT_TRUE(QFile::exists(database)) << processes[i].readAllStandardError().toStdString();
  }
  // Both still run: each waits at its login.
  QThread::msleep(300);
  for (QProcess& process : processes) {
    EXPECT_EQ(process.state(), QProcess::Running);
    // A program waiting at its login does not end by itself; waiting after the kill lets it go
    // before home is deleted.
    process.kill();
    process.waitForFinished();
  }
  // NoDisplay set XDG_DATA_HOME to share, so a desk that ignored its --data-dir would have left
  // its folder here.
  EXPECT_FALSE(QDir(home.filePath(QStringLiteral("share/Halvern"))).exists());
}
