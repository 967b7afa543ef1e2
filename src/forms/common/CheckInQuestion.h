#pragma once

#include <QString>
#include <functional>

#include "common/AppError.h"

// Asks before a check-in onto a bed that is neither Clean nor Inspected ("B01-101-2 is Dirty
// since 9:40 (check-out of Jon Smith). Check in anyway?"), unless the settings turned the
// question off. True when there is nothing to ask or the user agreed.
bool ConfirmCheckInOnBed(const QString& ABedID, const QString& ABedName);

// Runs ASave refusing a second live stay of the lodger; when the manager names one, asks "<what
// it said>\n\nAQuestion" and, on Yes, runs ASave again accepting it.
void SaveAskingAboutOtherStays(const QString& AQuestion,
                               const std::function<void(TOtherStays)>& ASave);
