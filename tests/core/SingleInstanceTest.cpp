#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

void Start(QProcess& AProcess) {
  AProcess.start(QStringLiteral(PROBE_PATH), {});
  ASSERT_TRUE(AProcess.waitForStarted());
}

}  // namespace

TEST(SingleInstance, SecondCopyExitsSilentlyAndRaisesTheFirst) {
  QProcess first;
  Start(first);
  ASSERT_TRUE(first.waitForReadyRead(10000));
  EXPECT_EQ(first.readLine().trimmed(), QByteArray("acquired"));

  QProcess second;
  Start(second);
  ASSERT_TRUE(second.waitForFinished(10000));
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
  EXPECT_TRUE(second.readAllStandardError().isEmpty());

  ASSERT_TRUE(first.waitForFinished(10000));
  EXPECT_TRUE(first.readAll().contains("raised"));
  EXPECT_EQ(first.exitCode(), 0);
}

TEST(SingleInstance, LockOfAKilledCopyDoesNotBlockTheNextStart) {
  QProcess crashed;
  Start(crashed);
  ASSERT_TRUE(crashed.waitForReadyRead(10000));
  crashed.kill();
  crashed.waitForFinished();
  ASSERT_TRUE(QFile::exists(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
                            "/Orvell.lock"));

  QProcess next;
  Start(next);
  ASSERT_TRUE(next.waitForReadyRead(10000));
  EXPECT_EQ(next.readLine().trimmed(), QByteArray("acquired"));
  next.kill();
  next.waitForFinished();
}
