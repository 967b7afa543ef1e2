/*
 * Asks for the old password and, twice, the new one, and has the frame manager make the change.
 * The constructor builds the boxes and buttons, and InitialInstance must follow to give them their
 * texts and fix the size. A wrong entry shows a message and keeps the dialog open at the box to
 * correct; only a completed change accepts it.
 */
#include "forms/admin/PasswordFrm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/AppError.h"
#include "forms/common/DialogRows.h"
#include "forms/common/ErrorBox.h"
#include "forms/common/FormUtils.h"
#include "forms/common/MessageDialogFrm.h"
#include "operations/FrameManagerClasses.h"

TPasswordForm::TPasswordForm(QWidget* AParent) : TDialogBaseForm(AParent) {
  setObjectName(QStringLiteral("PasswordForm"));
  MainPanel = new QWidget(this);
  MainPanel->setObjectName(QStringLiteral("MainPanel"));
  // A local helper is enough: the layout and boxes it creates belong to MainPanel and outlive it.
  TFormRows rows(*MainPanel);
  edtOldPassword =
      rows.Add<QLineEdit>(QStringLiteral("lblOldPassword"), QStringLiteral("edtOldPassword"));
  edtNewPassword =
      rows.Add<QLineEdit>(QStringLiteral("lblNewPassword"), QStringLiteral("edtNewPassword"));
  edtConfirmPassword = rows.Add<QLineEdit>(QStringLiteral("lblConfirmPassword"),
                                           QStringLiteral("edtConfirmPassword"));
  for (QLineEdit* edit : {edtOldPassword, edtNewPassword, edtConfirmPassword})
    edit->setEchoMode(QLineEdit::Password);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MainPanel);
  const TOkCancelButtons buttons = AddOkCancelButtons(*this, *layout);
  btnOK = buttons.btnOK;
  btnCancel = buttons.btnCancel;
  // OK runs the check instead of accept, so clicking it doesn't close the dialog by itself.
  connect(btnOK, &QPushButton::clicked, this, Guarded([this] { btnOKClick(); }));
}

void TPasswordForm::InitialInstance() {
  SetDefaultFont(*MainPanel);
  setWindowTitle(
      Caption(objectName(), QStringLiteral("Caption"), QStringLiteral("Change Password")));
  SetComponentCaptions(*this, {{"lblOldPassword", "O&ld Password"},
                               {"lblNewPassword", "&New Password"},
                               {"lblConfirmPassword", "&Confirm"},
                               {"btnOK", "&OK"},
                               {"btnCancel", "&Cancel"}});
  // Comes after the captions, since the size is computed from the texts; 320 is the least width,
  // and a least height of 0 leaves the height to the layout.
  FixDialogSize(*this, 320, 0);
}

void TPasswordForm::btnOKClick() {
  // Compared before the frame manager is called, so a typing slip changes nothing. The comparison
  // is exact, including case.
  if (edtNewPassword->text() != edtConfirmPassword->text()) {
    ShowInfoDialog(Caption(objectName(), QStringLiteral("ConfirmFail"),
                           QStringLiteral("The password was not correctly confirmed. Please ensure "
                                          "that the password and confirmation match exactly.")));
    edtNewPassword->setFocus();
    return;
  }
  // Only a wrong old password is handled here. Any other exception leaves this method before
  // accept, so the dialog stays open with what was typed.
  try {
    FrameManager->ChangePassword(edtOldPassword->text(), edtNewPassword->text());
  } catch (const EPasswordMismatch&) {
    // Any other failure is reported as the error it is, by the general handler.
    ShowInfoDialog(Caption(objectName(), QStringLiteral("PasswordError"),
                           QStringLiteral("The old password do not match.")));
    edtOldPassword->setFocus();
    return;
  }
  ShowInfoDialog(Caption(objectName(), QStringLiteral("Success"),
                         QStringLiteral("The password has been updated successfully.")));
  accept();
}
