/*
 * Copies the open database to a file the user picks, and makes such a file the database of the
 * next start. A restore works on a new file in the data folder: it is copied, made writable and
 * checked, and only then named through SetDBName. Because that switch comes last, a failed copy or
 * check leaves the current database name in place.
 */
#include "BackupRestore.h"

#include <QFile>

#include "DatabaseCheck.h"
#include "FileDialogs.h"
#include "FormsLogging.h"
#include "IniFiles.h"
#include "MainDM.h"
#include "MessageDialogFrm.h"

namespace {

const char* const BackupFilter = "Halvern Database Backup Files(*.bak)";
const char* const BackupExtension = "bak";

void RemoveDatabaseFile(const QString& AFileName) {
  // The empty suffix is the database file itself; the others are SQLite's side files, which
  // opening the copy may have created.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"})
    QFile::remove(AFileName + QLatin1String(suffix));
}

}  // namespace

QString FileTimeStamp(const QDateTime& ATime) {
  // Fixed width and 24-hour, so the names sort by time: 5 March 2024, 14:07:09 gives
  // 20240305140709.
  return ATime.toString(QStringLiteral("yyyyMMddhhmmss"));
}

void BackupDatabase(QWidget* AParent) {
  const QString fileName =
      ChooseSaveFileName(AParent, QLatin1String(BackupFilter),
                         QStringLiteral("Orvell") + FileTimeStamp(QDateTime::currentDateTime()),
                         QLatin1String(BackupExtension));
  if (fileName.isEmpty()) return;
  bool done = false;
  try {
    MainDataModule->MainConnection().BackupTo(fileName);
    done = true;
  } catch (const std::exception& e) {
    qCWarning(lcForms).noquote() << "Backup to" << fileName << "failed:" << e.what();
  }
  ShowInfoDialog(done ? QStringLiteral("The backup operation has been completed successfully.")
                      : QStringLiteral("Failed to backup, Please try again."));
}

QString RestoreDatabaseFile(const QString& ABackupFileName, const QDateTime& ATime) {
  // Two restores within the same second get the same name; the second finds the file there and
  // returns empty.
  const QString name = QStringLiteral("KDB") + FileTimeStamp(ATime) + QStringLiteral(".mdb");
  const QString target = GetDBFolder() + name;
  // The check opens the file for writing, so it runs on the copy, never on the user's backup.
  if (QFile::exists(target) || !QFile::copy(ABackupFileName, target)) return {};
  // QFile::copy carries the permissions over, so a read-only backup would give a copy that the
  // check can't open for writing.
  QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
  try {
    CheckCampDatabase(target);
  } catch (const std::exception& e) {
    qCWarning(lcForms).noquote() << "Not restored," << ABackupFileName
                                 << "is unusable:" << e.what();
    RemoveDatabaseFile(target);
    return {};
  }
  SetDBName(name);
  return name;
}

void RestoreDatabase(QWidget* AParent) {
  const QString fileName =
      ChooseOpenFileName(AParent, QLatin1String(BackupFilter), QLatin1String(BackupExtension));
  if (fileName.isEmpty()) return;
  ShowInfoDialog(
      RestoreDatabaseFile(fileName, QDateTime::currentDateTime()).isEmpty()
          ? QStringLiteral("Failed to restore, Please try again.")
          : QStringLiteral(
                "The restore operation has been completed successfully, please restart the "
                "application."));
}
