#pragma once

#include "forms/common/DialogBaseFrm.h"

class QLineEdit;
class QPushButton;

// The logged-in user changes the own password; OK when it was changed.
class TPasswordForm : public TDialogBaseForm {
  Q_OBJECT
 public:
  explicit TPasswordForm(QWidget* AParent = nullptr);
  void InitialInstance();

 private:
  void btnOKClick();

  QWidget* MainPanel;
  QLineEdit* edtOldPassword;
  QLineEdit* edtNewPassword;
  QLineEdit* edtConfirmPassword;
  QPushButton* btnOK;
  QPushButton* btnCancel;
};
