#pragma once

#include <QString>

// The life of a stay: which status may follow which. New and Confirmed become each other, or
// CheckIn, or Cancel; CheckIn becomes CheckOut; Cancel becomes New or Confirmed again (when the
// bed is still free); CheckOut is final. The chart's undo may also take back any of these
// changes (a check-out undone puts the stay back as it was).
bool StatusChangeAllowed(int AFrom, int ATo);
// The reverse of an allowed change, as the chart's undo and redo make it.
bool StatusChangeUndoes(int AFrom, int ATo);
// Why a stay of code ACode may not go from AFrom to ATo: "Stay 20261213-0042 is checked out; a
// checked-out stay cannot be cancelled".
QString StatusChangeRefusal(const QString& ACode, int AFrom, int ATo);
