#pragma once

#include "forms/options/OptionBaseFrm.h"

class QCheckBox;
class QGroupBox;
class QSpinBox;
class QLabel;
class QLineEdit;

// The "Common" settings page: the currency symbol and the housekeeping rules, stored in the
// configuration table.
class TCommonOptionFrame : public TOptionBaseFrame {
  Q_OBJECT
 public:
  TCommonOptionFrame();
  void InitFrame() override;
  void ShowFrame() override;
  void Apply() override;
  bool IsModified() const override;

 private:
  QGroupBox* grpCurrency;
  QLabel* lblCurrency;
  QLineEdit* edtCurrency;
  QGroupBox* grpHousekeeping;
  QLabel* lblWeeklyClean;
  QSpinBox* edtWeeklyClean;
  QCheckBox* chkAskBeforeCheckIn;
};
