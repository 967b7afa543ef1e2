#pragma once

#include "forms/common/DialogBaseFrm.h"
#include "records/SysUserDSClasses.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// Adds or changes one user account, which it saves itself; OK when saved. A new account gets the
// ordinary role and an empty password; an edit never touches the password. On a server camp an
// administrator gives the first password and may set a new one.
class TSysUserEditForm : public TDialogBaseForm {
  Q_OBJECT
 public:
  explicit TSysUserEditForm(QWidget* AParent = nullptr);
  void InitialInstance(TSysUser& ASysUser);

 private:
  void btnOKClick();

  TSysUser* FSysUser = nullptr;
  QWidget* MainPanel;
  QLineEdit* edtName;
  QLineEdit* edtCode;
  QLineEdit* edtPhone;
  // Only on a server camp.
  QLineEdit* edtPassword = nullptr;
  QLineEdit* edtConfirm = nullptr;
  QCheckBox* edtStatus;
  QPushButton* btnOK;
  QPushButton* btnCancel;
};
