#pragma once

#include <QString>

#include "common/WorkProgress.h"

// Proves that a file is a database of this system before anyone relies on it: it opens, passes
// SQLite's integrity check, was not written by a newer version, holds no schema object the
// program does not make (trigger, view, extra table or index), holds every table with every
// column this version uses, and has a live user. Raises EDatabaseError naming the first fault.
// Older versions pass (the program upgrades them when it opens them). The file is opened for
// writing, so check a copy that nobody else uses. Setting *ACancel stops the check, which then
// raises EWorkCancelled.
void CheckCampDatabase(const QString& AFileName, const TCancelFlag* ACancel = nullptr);

class TDbEngine;
// The check of the database in use at start-up: it holds no trigger and no view, which would run
// inside the program on its saves. Raises EDatabaseError naming the first one.
void CheckNoActiveObjects(TDbEngine& AEngine);

class TPgEngine;
// The same proof for a camp on a PostgreSQL server, on its connection: not written by a newer
// version, no trigger, rule or view, every table with every column, and a live user.
void CheckServerDatabase(TPgEngine& AEngine);
// The check of an opened camp that suits its engine: a server's, or a file's active objects.
void CheckOpenedDatabase(TDbEngine& AEngine);
