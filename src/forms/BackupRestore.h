#pragma once

#include <QDateTime>
#include <QString>

class QWidget;

// "yyyymmddhhnnss": fourteen digits that name backups and restored databases.
QString FileTimeStamp(const QDateTime& ATime);

// Asks for a backup file name and makes a consistent copy of the open database there; never
// overwrites. Tells the user how it went.
void BackupDatabase(QWidget* AParent);
// Asks for a backup file; when it is a database of this system, copies it into the data folder
// as "KDB<time stamp>.mdb" and makes that the database of the next start. Tells the user how it
// went; a failure changes nothing.
void RestoreDatabase(QWidget* AParent);
// The copy and check of RestoreDatabase: the new database file name, or empty on failure.
QString RestoreDatabaseFile(const QString& ABackupFileName, const QDateTime& ATime);
