#pragma once

#include <QString>

// Asks before a check-in onto a bed that is neither Clean nor Inspected ("B01-101-2 is Dirty
// since 9:40 (check-out of Jon Smith). Check in anyway?"), unless the settings turned the
// question off. True when there is nothing to ask or the user agreed.
bool ConfirmCheckInOnBed(const QString& ABedID, const QString& ABedName);
