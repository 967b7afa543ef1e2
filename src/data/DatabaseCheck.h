#pragma once

#include <QString>

// Proves that a file is a database of this system before anyone relies on it: it opens, passes
// SQLite's integrity check, was not written by a newer version, holds every table with every
// column this version uses, and has a live user. Raises EDatabaseError naming the first fault.
// The file is opened for writing, so check a copy that nobody else uses.
void CheckCampDatabase(const QString& AFileName);
