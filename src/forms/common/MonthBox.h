#pragma once

#include <QDate>

class QComboBox;

// A month chooser: one "yyyyMM" item per month of the years the program serves, this month
// chosen.
void FillMonthBox(QComboBox& ABox);
// The first day of the month chosen in ABox.
QDate FirstDayOfMonthBox(const QComboBox& ABox);
