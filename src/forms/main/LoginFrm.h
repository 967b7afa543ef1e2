#pragma once

#include "forms/common/DialogBaseFrm.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The login: three attempts against the user accounts, remembering the last login name. After a
// success the manager holds the user; the dialog closes with Accepted. Esc, the close box or the
// third failure close it with Rejected and no user.
class TLoginForm : public TDialogBaseForm {
  Q_OBJECT
 public:
  explicit TLoginForm(QWidget* AParent = nullptr);
  static constexpr int MaxTryCount = 3;

 protected:
  void showEvent(QShowEvent* AEvent) override;

 private:
  void SetCaptions();
  void edtUserNameChange();
  void edtPasswordChange();
  void btnOKClick();
  void ShowRetry();
  QString LoginCaption(const QString& AName, const QString& ADefault) const;

  int FTryCount = 0;
  QLineEdit* edtUserName;
  QLineEdit* edtPassword;
  QLabel* lblUserName;
  QLabel* lblPassword;
  QLabel* lblInfo;
  QPushButton* btnOK;
};
