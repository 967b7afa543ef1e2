#pragma once

#include "forms/common/DialogBaseFrm.h"
#include "records/SysUserDSClasses.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// Adds or changes one user account, which it saves itself; OK when saved. A new account gets the
// ordinary role and an empty password; an edit never touches the password.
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
  QCheckBox* edtStatus;
  QPushButton* btnOK;
  QPushButton* btnCancel;
};
