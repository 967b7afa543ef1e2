#pragma once

#include <QString>

// Asks before a check-out ahead of the departure day, which ends the stay today, saying how many
// nights it gives back. True when there is nothing to ask or the user agreed. Days are day
// numbers.
bool ConfirmEarlyCheckOut(const QString& AName, int AArrival, int ADeparture);
