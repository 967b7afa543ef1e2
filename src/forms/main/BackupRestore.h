#pragma once

class QWidget;

// Asks for a backup file name and makes a consistent copy of the open database there; never
// overwrites. The copy runs behind a progress dialog whose Cancel leaves no file. Tells the user
// how it went.
void BackupDatabase(QWidget* AParent);
// Asks for a backup file; when it is a database of this system, copies it into the data folder
// as "KDB<time stamp>.mdb" and makes that the database of the next start, behind a progress
// dialog. Tells the user how it went; a failure or a cancel changes nothing.
void RestoreDatabase(QWidget* AParent);
