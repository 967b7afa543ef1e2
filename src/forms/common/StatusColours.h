#pragma once

#include <QBrush>
#include <QColor>

// The colours of the stays' statuses and of nights out of service, alike on every screen that
// draws them (the chart, its key, the Occupancy page).
QColor StatusColour(int AStatus);
QColor OutOfServiceColour();
// The hatching of a bed's nights out of service on the chart.
QBrush OutOfServiceBrush();
