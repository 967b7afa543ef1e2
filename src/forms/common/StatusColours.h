#pragma once

#include <QBrush>
#include <QColor>

// The colours of the stays' statuses, of nights out of service and of beds to clean, alike on every
// screen that draws them (the chart, its key, the Occupancy page).
QColor StatusColour(int AStatus);
QColor OutOfServiceColour();
// The mark of a bed not ready for a lodger (Dirty).
QColor BedNotReadyColour();
// The hatching of a bed's nights out of service on the chart.
QBrush OutOfServiceBrush();
