#include "forms/admin/SysUserEditFrm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Identifiers.h"
#include "forms/common/DialogRows.h"
#include "forms/common/ErrorBox.h"
#include "forms/common/FormUtils.h"
#include "forms/common/GridRecords.h"
#include "forms/common/MessageDialogFrm.h"
#include "forms/history/ChangeHistoryFrm.h"
#include "operations/FrameManagerClasses.h"

TSysUserEditForm::TSysUserEditForm(QWidget* AParent) : TDialogBaseForm(AParent) {
  setObjectName(QStringLiteral("SysUserEditForm"));
  MainPanel = new QWidget(this);
  MainPanel->setObjectName(QStringLiteral("MainPanel"));
  TFormRows rows(*MainPanel);
  edtName = rows.Add<QLineEdit>(QStringLiteral("lblName"), QStringLiteral("edtName"));
  edtCode = rows.Add<QLineEdit>(QStringLiteral("lblCode"), QStringLiteral("edtCode"));
  edtPhone = rows.Add<QLineEdit>(QStringLiteral("lblPhone"), QStringLiteral("edtPhone"));
  // On a server each user logs in with a password the server keeps: the administrator gives the
  // first one and may set a new one.
  if (FrameManager && FrameManager->OnServer()) {
    edtPassword = rows.Add<QLineEdit>(QStringLiteral("lblPassword"), QStringLiteral("edtPassword"));
    edtConfirm = rows.Add<QLineEdit>(QStringLiteral("lblConfirm"), QStringLiteral("edtConfirm"));
    for (QLineEdit* edit : {edtPassword, edtConfirm}) edit->setEchoMode(QLineEdit::Password);
  }
  edtStatus = new QCheckBox(MainPanel);
  edtStatus->setObjectName(QStringLiteral("edtStatus"));
  // rowCount is the first row below the boxes: 3 with name, code and phone, 5 with the password
  // boxes as well. Column 1 lines the check box up with the boxes.
  rows.Layout().addWidget(edtStatus, rows.Layout().rowCount(), 1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MainPanel);
  const TOkCancelButtons buttons = AddOkCancelButtons(*this, *layout);
  btnOK = buttons.btnOK;
  btnCancel = buttons.btnCancel;
  // A user needs a name, so OK is available only while the name box has text.
  connect(edtName, &QLineEdit::textChanged, this,
          [this] { btnOK->setEnabled(!edtName->text().isEmpty()); });
  connect(btnOK, &QPushButton::clicked, this, Guarded([this] { btnOKClick(); }));
}

void TSysUserEditForm::InitialInstance(TSysUser& ASysUser) {
  SetDefaultFont(*MainPanel);
  SetComponentCaptions(*this, {{"lblName", "&Name"},
                               {"lblCode", "Co&de"},
                               {"lblPhone", "P&hone"},
                               {"edtStatus", "&Available"},
                               {"btnOK", "&OK"},
                               {"btnCancel", "&Cancel"},
                               {"lblPassword", "&Password"},
                               {"lblConfirm", "Con&firm"}});
  FSysUser = &ASysUser;
  if (!ASysUser.ID.isEmpty()) {
    setWindowTitle(
        Caption(objectName(), QStringLiteral("EditCaption"), QStringLiteral("Edit User")));
    edtName->setText(ASysUser.Name);
    edtCode->setText(ASysUser.Code);
    edtPhone->setText(ASysUser.Phone);
    edtStatus->setChecked(ASysUser.Status == 1);
    if (edtPassword) edtPassword->setPlaceholderText(QStringLiteral("unchanged when empty"));
  } else {
    setWindowTitle(Caption(objectName(), QStringLiteral("AddCaption"), QStringLiteral("Add User")));
    ASysUser.Password = PasswordDigest({});
    ASysUser.RoleID = 2;
  }
  btnOK->setEnabled(!edtName->text().isEmpty());
  AddHistoryButton(*this, *btnOK, QStringLiteral("SysUser"), ASysUser.ID, ASysUser.Name,
                   QStringLiteral("Histor&y..."));
  FixDialogSize(*this, 320, 0);
}

void TSysUserEditForm::btnOKClick() {
  // Checked before any field is written, so a name already in use leaves the record as it was.
  if (FrameManager->ExistSysUser(FSysUser->ID, edtName->text())) {
    ShowInfoDialog(
        Caption(objectName(), QStringLiteral("UserExist"), QStringLiteral("This user exists")));
    edtName->setFocus();
    return;
  }
  // Stays empty without password boxes, and also when an administrator leaves them empty for an
  // existing user.
  const QString password = edtPassword ? edtPassword->text() : QString();
  // For an existing user, two empty boxes pass and mean no new password. For a new user they are
  // refused. "abc" against "abd" is refused for both.
  if (edtPassword &&
      (password != edtConfirm->text() || (FSysUser->ID.isEmpty() && password.isEmpty()))) {
    ShowInfoDialog(password.isEmpty()
                       ? QStringLiteral("Give the new user a first password, typed twice.")
                       : QStringLiteral("The two passwords differ: type the password again in "
                                        "both boxes."));
    edtPassword->setFocus();
    edtPassword->selectAll();
    return;
  }
  // The fields are written and saved inside this one call, and accept follows only when it returns
  // normally; an exception that comes out of it keeps the dialog open.
  SaveOrRestore(*FSysUser, [&] {
    FSysUser->Name = edtName->text();
    FSysUser->Code = edtCode->text();
    FSysUser->Phone = edtPhone->text();
    FSysUser->Status = edtStatus->isChecked() ? 1 : 0;
    // The typed password travels beside the record; the record's own Password field isn't set
    // here.
    FrameManager->InsertOrUpdateSysUser(*FSysUser, password);
  });
  accept();
}
