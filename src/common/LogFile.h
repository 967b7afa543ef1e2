#pragma once

#include <QString>

// The program's log file: $XDG_STATE_HOME/halvern/halvern.log (~/.local/state/halvern/ by
// default). Every message Qt logs goes there too, with the time, as well as where it went before.
// When the file passes AMaxBytes it becomes halvern.log.1 (the older .1 becomes .2, and so on up
// to AKeep files), so the log never takes more than a few megabytes.
QString LogFileName();
void InstallLogFile(qint64 AMaxBytes = 2 * 1024 * 1024, int AKeep = 3);
