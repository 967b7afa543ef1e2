#pragma once

class QComboBox;
class QDateEdit;

// Wires a period box and its From and To date boxes as every screen does: the past list (looking
// back) or the future list (looking ahead), a preset fills the dates, a date changed by hand
// selects "Custom", and the list starts at AStart.
void ConnectPastPeriod(QComboBox& APeriod, QDateEdit& AFrom, QDateEdit& ATo, int AStart);
void ConnectFuturePeriod(QComboBox& APeriod, QDateEdit& AFrom, QDateEdit& ATo, int AStart);
