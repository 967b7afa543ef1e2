#pragma once

#include <QDate>
#include <functional>

class QComboBox;

// A month chooser: one "yyyyMM" item per month of the years the program serves, this month
// chosen.
void FillMonthBox(QComboBox& ABox);
// The first day of the month chosen in ABox.
QDate FirstDayOfMonthBox(const QComboBox& ABox);
// Calls AShow a moment after the user stops on a month (a pick, or the last of a run of arrow
// keys): the window takes no keys while a month is read and would lose the steps of a held key.
void ShowMonthOnPause(QComboBox& ABox, std::function<void()> AShow);
