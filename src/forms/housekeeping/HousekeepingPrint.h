#pragma once

#include <QDate>

#include "records/HousekeepingDSClasses.h"

class QPrinter;

// Prints the day's list as the sheets cleaners carry, one page per block (more when a block's
// beds do not fit on one): the block and day as heading, then room, bed, task and lodger, with a
// box to tick.
void PrintHousekeeping(const THousekeepingList& AList, const QDate& ADay, QPrinter& APrinter);
