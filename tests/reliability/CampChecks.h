#pragma once

#include <QString>
#include <QStringList>

#include "storage/SqliteEngine.h"

// What must hold in a camp database whatever happened to the process that wrote it: the file
// passes SQLite's integrity check; every live room has exactly the live beds 1..BedNum; every
// live, not cancelled reservation has exactly one live occupation row per occupied day (arrival
// up to, not including, departure), on its bed and in its status, and no other reservation has
// live rows; no bed has two live rows on one day; the reservation counter is above every number
// already handed out. Returns the faults found (empty when the file is whole).
QStringList CheckCampFile(const QString& AFileName);
// The same rules, the integrity check aside, on a connected camp of either engine.
QStringList CheckCamp(TDbEngine& AEngine);

// The stored state of a key in the form the workload reports it ("ROOM <id> <BedNum> <live>",
// "RES <id> <Code> <Status> <live>", "GUEST <id> <live>", or "<key> none").
QString StoredFact(TDbEngine& AEngine, const QString& AKey);

// A fact matches a stored one; "*" in the intended fact stands for any reservation number.
bool FactMatches(const QString& AStored, const QString& AIntended);
