#pragma once

#include <QString>
#include <functional>

#include "common/AppError.h"

// Runs ASave refusing a second live stay of the lodger; when the manager names one, asks "<what
// it said>\n\nAQuestion" and, on Yes, runs ASave again accepting it.
void SaveAskingAboutOtherStays(const QString& AQuestion,
                               const std::function<void(TOtherStays)>& ASave);
