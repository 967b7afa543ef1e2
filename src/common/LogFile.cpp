/*
 * Appends Qt's messages to a log file of limited size and passes them on to the handler installed
 * before. InstallLogFile opens the file and then hooks in WriteMessage, which writes and rotates
 * under the lock of the one shared TLogFile.
 */
#include "common/LogFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

#include "common/Logging.h"

namespace {

struct TLogFile {
  QMutex Lock;
  QFile File;
  qint64 MaxBytes = 0;
  int Keep = 0;
  QtMessageHandler Previous = nullptr;
};

TLogFile& Log() {
  static TLogFile log;
  return log;
}

// The caller holds the lock. The oldest file goes first because QFile::rename does not overwrite:
// with Keep 3, .3 is removed, .2 becomes .3, .1 becomes .2 and the current file .1.
void Rotate(TLogFile& ALog) {
  const QString name = ALog.File.fileName();
  ALog.File.close();
  QFile::remove(QStringLiteral("%1.%2").arg(name).arg(ALog.Keep));
  for (int i = ALog.Keep - 1; i >= 1; --i)
    QFile::rename(QStringLiteral("%1.%2").arg(name).arg(i),
                  QStringLiteral("%1.%2").arg(name).arg(i + 1));
  QFile::rename(name, name + QStringLiteral(".1"));
  ALog.File.open(QIODevice::Append | QIODevice::Text);
}

void WriteMessage(QtMsgType AType, const QMessageLogContext& AContext, const QString& AMessage) {
  TLogFile& log = Log();
  {
    QMutexLocker locker(&log.Lock);
    if (log.File.isOpen()) {
      static const char* const kinds[] = {"debug", "warning", "critical", "fatal", "info"};
      const int kind = int(AType);
      const QString line =
          QStringLiteral("%1 %2 %3: %4\n")
              .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs),
                   QLatin1String(kind >= 0 && kind < 5 ? kinds[kind] : "?"),
                   QLatin1String(AContext.category ? AContext.category : "default"),
                   MaskSecrets(AMessage));
      log.File.write(line.toUtf8());
      // Hands the line to the system at once, as a fatal message ends the program soon after.
      log.File.flush();
      if (log.File.size() > log.MaxBytes) Rotate(log);
    }
  }
  // Outside the lock, so a slow handler does not hold up the file.
  if (log.Previous) log.Previous(AType, AContext, AMessage);
}

}  // namespace

QString LogFileName() {
  QString state = qEnvironmentVariable("XDG_STATE_HOME");
  // A relative path counts as unset; the log would otherwise depend on the working directory.
  if (state.isEmpty() || QDir::isRelativePath(state))
    state = QDir::homePath() + QStringLiteral("/.local/state");
  return state + QStringLiteral("/halvern/halvern.log");
}

void InstallLogFile(qint64 AMaxBytes, int AKeep) {
  TLogFile& log = Log();
  QMutexLocker locker(&log.Lock);
  const QString name = LogFileName();
  QDir().mkpath(QFileInfo(name).absolutePath());
  log.File.setFileName(name);
  log.MaxBytes = AMaxBytes;
  log.Keep = AKeep;
  // Without a log file the program still runs; messages then go where they always went.
  if (!log.File.open(QIODevice::Append | QIODevice::Text)) return;
  log.File.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  if (!log.Previous) log.Previous = qInstallMessageHandler(WriteMessage);
}
