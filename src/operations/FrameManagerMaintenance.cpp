#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <vector>

#include "common/FileTimeStamp.h"
#include "common/IniFiles.h"
#include "operations/FrameManagerClasses.h"
#include "storage/DatabaseCheck.h"
#include "storage/MainDM.h"
#include "storage/SqliteEngine.h"

namespace {

// Bytes copied per read and write: the progress moves and a cancel is heard within a moment.
constexpr qint64 CopyChunkBytes = qint64{4} << 20;

// Copies ASource into the new, owner-only file ATarget and syncs it to disk; raises when ATarget
// exists. Cancelled or failing, it removes ATarget.
void CopyToNewFile(const QString& ASource, const QString& ATarget, const TProgressFunc& AProgress,
                   const TCancelFlag* ACancel) {
  QFile source(ASource);
  if (!source.open(QIODevice::ReadOnly))
    throw EFileError(QStringLiteral("Could not read '%1': %2").arg(ASource, source.errorString()));
  TSqliteEngine::CreateFile(ATarget);
  try {
    QFile target(ATarget);
    if (!target.open(QIODevice::WriteOnly))
      throw EFileError(
          QStringLiteral("Could not write '%1': %2").arg(ATarget, target.errorString()));
    const qint64 total = source.size();
    std::vector<char> buffer(static_cast<size_t>(CopyChunkBytes));
    qint64 done = 0;
    ReportProgress(AProgress, done, total);
    for (;;) {
      CheckCancelled(ACancel);
      const qint64 read = source.read(buffer.data(), CopyChunkBytes);
      if (read < 0)
        throw EFileError(
            QStringLiteral("Could not read '%1': %2").arg(ASource, source.errorString()));
      if (read == 0) break;
      if (target.write(buffer.data(), read) != read)
        throw EFileError(
            QStringLiteral("Could not write '%1': %2").arg(ATarget, target.errorString()));
      done += read;
      ReportProgress(AProgress, done, std::max(total, done));
    }
    // On disk before the configuration names it as the database of the next start.
    if (!target.flush() || ::fsync(target.handle()) != 0)
      throw EFileError(QStringLiteral("Could not write '%1'.").arg(ATarget));
  } catch (...) {
    TSqliteEngine::DeleteFile(ATarget);
    throw;
  }
}

}  // namespace

void TFrameManager::BackupDatabase(const QString& AFileName, const TProgressFunc& AProgress,
                                   const TCancelFlag* ACancel) {
  FMainDataModule.MainConnection().BackupTo(AFileName, AProgress, ACancel);
}

QString TFrameManager::RestoreDatabase(const QString& ABackupFileName, const QDateTime& ATime,
                                       const TProgressFunc& AProgress, const TCancelFlag* ACancel) {
  // The copy would become the file of the next start, which a server camp never opens.
  if (FMainDataModule.MainConnection().Kind() == TDbEngine::TKind::Postgres)
    throw EDatabaseError(QStringLiteral(
        "A camp on a PostgreSQL server is restored with the server's own tools (pg_restore)."));
  const QString name = QStringLiteral("KDB") + FileTimeStamp(ATime) + QStringLiteral(".mdb");
  const QString target = GetDBFolder() + name;
  // The check opens the file for writing, so it runs on the copy, never on the user's backup.
  CopyToNewFile(ABackupFileName, target, AProgress, ACancel);
  try {
    ReportProgress(AProgress, 0, 0);
    CheckCampDatabase(target, ACancel);
    CheckCancelled(ACancel);
    // Without the name stored the next start would open the old database: no restore then.
    SetDBName(name);
  } catch (...) {
    TSqliteEngine::DeleteFile(target);
    throw;
  }
  return name;
}
