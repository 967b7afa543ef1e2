#pragma once

#include <QDate>

#include "records/OccupancyDSClasses.h"

class QPrinter;

// Prints the headcount on APrinter for the night of ANight, one page per block (more when a
// block's lodgers do not fit on one): the block as heading, then each lodger's name, bed and
// company; then, the same way, those due out that day.
void PrintHeadcount(const THeadcountList& ATonight, const THeadcountList& ADueOut,
                    const QDate& ANight, QPrinter& APrinter);
