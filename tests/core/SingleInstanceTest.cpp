/*
 * Runs the probe program in separate processes, because the guard works between processes, and
 * follows it by its output and exit codes. A probe prints "acquired" once it holds the guard of
 * its folder and "raised" when another copy asks it to come forward, after which it ends with 0.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "common/IniFiles.h"
#include "common/SingleInstance.h"

namespace {

// A probe holding the guard of the data folder AFolder (a prefix ending in '/').
void Start(QProcess& AProcess, const QString& AFolder) {
  AProcess.start(QStringLiteral(PROBE_PATH), {AFolder});
  // A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_TRUE(AProcess.waitForStarted());
}

void ExpectAcquired(QProcess& AProcess) {
  ASSERT_TRUE(AProcess.waitForReadyRead(10000));
  EXPECT_EQ(AProcess.readLine().trimmed(), QByteArray("acquired"));
}

void Stop(QProcess& AProcess) {
  // The probe gets no chance to clean up, so its lock file can stay behind, which the last test
  // relies on.
  AProcess.kill();
  AProcess.waitForFinished();
}

class SingleInstance : public ::testing::Test {
 protected:
  QString Folder(const char* AName) const { return FRoot.filePath(QLatin1String(AName)) + u'/'; }
  QTemporaryDir FRoot;
};

}  // namespace

TEST_F(SingleInstance, SecondCopyOnTheSameFolderExitsSilentlyAndRaisesTheFirst) {
  QProcess first;
  Start(first, Folder("desk"));
  ExpectAcquired(first);

  QProcess second;
  // The same folder written another way is still the same folder.
  Start(second, FRoot.path() + QStringLiteral("/./desk//"));
  // The second copy ends inside the guard check, before it could print "acquired", hence the empty
  // output.
  ASSERT_TRUE(second.waitForFinished(10000));
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
  EXPECT_TRUE(second.readAllStandardError().isEmpty());

  ASSERT_TRUE(first.waitForFinished(10000));
  EXPECT_TRUE(first.readAll().contains("raised"));
  // 0 means it ended on the raise request; its own 20 second timeout would give 3.
  EXPECT_EQ(first.exitCode(), 0);
}

TEST_F(SingleInstance, CopiesOnTwoDataFoldersRunSideBySide) {
  QProcess first;
  Start(first, Folder("desk1"));
  ExpectAcquired(first);
  QProcess second;
  Start(second, Folder("desk2"));
  ExpectAcquired(second);
  EXPECT_EQ(first.state(), QProcess::Running);
  Stop(second);
  Stop(first);
}

TEST_F(SingleInstance, LockOfAKilledCopyDoesNotBlockTheNextStart) {
  QProcess crashed;
  Start(crashed, Folder("desk"));
  ExpectAcquired(crashed);
  Stop(crashed);
  // Gives this process the probe's folder, so that SingleInstanceName yields the name of the
  // probe's lock file.
  SetDBFolderOverride(Folder("desk"));
  ASSERT_TRUE(QFile::exists(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
                            u'/' + SingleInstanceName() + QStringLiteral(".lock")));

  QProcess next;
  Start(next, Folder("desk"));
  ExpectAcquired(next);
  Stop(next);
}
