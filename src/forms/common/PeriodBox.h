#pragma once

class QComboBox;
class QDateEdit;

// The period presets of a From and To pair of date boxes: the past list (looking back) and the
// future list (looking ahead). Filling keeps the selected position; applying writes the
// position's dates into the boxes and shows the preset again; a date changed by hand selects
// "Custom".
void FillPastPeriodList(QComboBox& APeriod);
void ApplyPastPeriod(QDateEdit& AFrom, QDateEdit& ATo, QComboBox& APeriod);
void FillFuturePeriodList(QComboBox& APeriod);
void ApplyFuturePeriod(QDateEdit& AFrom, QDateEdit& ATo, QComboBox& APeriod);
void SetPeriodCustom(QComboBox& APeriod);

// Wires a period box and its date boxes as every screen does: a preset fills the dates, a date
// changed by hand selects "Custom", and the list starts at AStart.
void ConnectPastPeriod(QComboBox& APeriod, QDateEdit& AFrom, QDateEdit& ATo, int AStart);
void ConnectFuturePeriod(QComboBox& APeriod, QDateEdit& AFrom, QDateEdit& ATo, int AStart);
