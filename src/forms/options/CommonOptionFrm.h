#pragma once

#include "forms/options/OptionBaseFrm.h"

class QGroupBox;
class QLabel;
class QLineEdit;

// The "Common" settings page: the currency symbol, stored in the configuration table.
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
};
