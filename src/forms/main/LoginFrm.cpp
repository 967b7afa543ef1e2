/*
 * Asks for a user name and password and passes them to the manager's Login. The constructor builds
 * the window, connects the editors and then fills in the remembered name, in that order. Typing in
 * either box runs ShowRetry, which shows the attempts left once one has failed. FTryCount carries
 * the failures from btnOKClick to ShowRetry and belongs to this dialog object, so a new dialog
 * counts from zero.
 */
#include "forms/main/LoginFrm.h"

#include <QAction>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/AppError.h"
#include "common/IniFiles.h"
#include "forms/common/FormUtils.h"
#include "forms/common/FormsLogging.h"
#include "forms/common/MessageDialogFrm.h"
#include "forms/common/Resources.h"
#include "operations/FrameManagerClasses.h"

namespace {

// Used for the pixmap and for the label's fixed height, so that both stay equal; the banner width
// of 331 likewise repeats the dialog width given to FixDialogSize.
constexpr int BannerHeight = 64;

QWidget* Panel(QWidget& AParent, const QString& AName) {
  auto* panel = new QWidget(&AParent);
  panel->setObjectName(AName);
  SetDefaultFont(*panel);
  return panel;
}

}  // namespace

TLoginForm::TLoginForm(QWidget* AParent) : TDialogBaseForm(AParent) {
  setObjectName(QStringLiteral("LoginForm"));
  setWindowTitle(ApplicationTitle());

  auto* banner = new QLabel(this);
  banner->setObjectName(QStringLiteral("imgBanner"));
  banner->setPixmap(ResourcePixmap(QStringLiteral("banner"), {331, BannerHeight}));
  banner->setScaledContents(true);
  banner->setFixedHeight(BannerHeight);

  QWidget* mainPanel = Panel(*this, QStringLiteral("MainPanel"));
  lblUserName = new QLabel(mainPanel);
  lblUserName->setObjectName(QStringLiteral("lblUserName"));
  edtUserName = new QLineEdit(mainPanel);
  edtUserName->setObjectName(QStringLiteral("edtUserName"));
  // With a buddy set, the & shortcut in the label's text moves the focus to this editor.
  lblUserName->setBuddy(edtUserName);
  lblPassword = new QLabel(mainPanel);
  lblPassword->setObjectName(QStringLiteral("lblPassword"));
  edtPassword = new QLineEdit(mainPanel);
  edtPassword->setObjectName(QStringLiteral("edtPassword"));
  edtPassword->setEchoMode(QLineEdit::Password);
  edtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
  lblPassword->setBuddy(edtPassword);
  auto* infoIcon = new QLabel(mainPanel);
  infoIcon->setObjectName(QStringLiteral("imgInfo"));
  infoIcon->setPixmap(ResourcePixmap(QStringLiteral("info"), {16, 16}));
  lblInfo = new QLabel(mainPanel);
  lblInfo->setObjectName(QStringLiteral("lblInfo"));
  lblInfo->setMinimumWidth(284);

  auto* fields = new QFormLayout;
  fields->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  fields->addRow(lblUserName, edtUserName);
  fields->addRow(lblPassword, edtPassword);
  auto* info = new QHBoxLayout;
  info->addWidget(infoIcon);
  info->addWidget(lblInfo, 1);
  auto* mainLayout = new QVBoxLayout(mainPanel);
  mainLayout->setContentsMargins(20, 12, 20, 4);
  mainLayout->addLayout(fields);
  mainLayout->addLayout(info);

  QWidget* buttonPanel = Panel(*this, QStringLiteral("ButtonPanel"));
  btnOK = new QPushButton(buttonPanel);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  // Disabled until edtUserNameChange sees a name.
  btnOK->setEnabled(false);
  btnOK->setMinimumWidth(85);
  auto* buttonLayout = new QHBoxLayout(buttonPanel);
  buttonLayout->setContentsMargins(20, 4, 20, 12);
  buttonLayout->addStretch();
  buttonLayout->addWidget(btnOK);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(banner);
  layout->addWidget(mainPanel);
  layout->addStretch();
  layout->addWidget(buttonPanel);

  auto* exitAction = new QAction(this);
  exitAction->setObjectName(QStringLiteral("ExitAction"));
  exitAction->setShortcut(Qt::Key_Escape);
  addAction(exitAction);
  connect(exitAction, &QAction::triggered, this, &QDialog::reject);
  connect(edtUserName, &QLineEdit::textChanged, this, &TLoginForm::edtUserNameChange);
  // textEdited reports typing by the user, not changes made by code; the name box uses textChanged
  // because the constructor fills it by code and OK has to follow that too.
  connect(edtPassword, &QLineEdit::textEdited, this, &TLoginForm::edtPasswordChange);
  connect(btnOK, &QPushButton::clicked, this, &TLoginForm::btnOKClick);

  SetCaptions();
  LimitTextEditLength(*mainPanel);
  // Comes after the connections: a remembered name fires textChanged and so enables OK, while an
  // empty one changes nothing and leaves it disabled.
  edtUserName->setText(GetLastUserName());
  FixDialogSize(*this, 331, 214);
}

QString TLoginForm::LoginCaption(const QString& AName, const QString& ADefault) const {
  return Caption(objectName(), AName, ADefault);
}

void TLoginForm::SetCaptions() {
  btnOK->setText(GetComponentCaption(*this, *btnOK, QStringLiteral("L&ogin")));
  lblUserName->setText(GetComponentCaption(*this, *lblUserName, QStringLiteral("&User")));
  lblPassword->setText(GetComponentCaption(*this, *lblPassword, QStringLiteral("&Password")));
  // The hint would tell anyone the way in once Admin has a password of his own.
  lblInfo->setText(
      FrameManager && FrameManager->DefaultLoginOpen()
          ? GetComponentCaption(*this, *lblInfo,
                                QStringLiteral("The default user is Admin, its password is empty"))
          : QString());
}

void TLoginForm::showEvent(QShowEvent* AEvent) {
  TDialogBaseForm::showEvent(AEvent);
  // With the name already filled in, the user can type the password at once; otherwise the name
  // box is still to be filled and the focus is left alone.
  if (!edtUserName->text().isEmpty()) edtPassword->setFocus();
}

void TLoginForm::ShowRetry() {
  // Before the first failure the text set by SetCaptions stays in place.
  if (FTryCount <= 0) return;
  lblInfo->setText(
      LoginCaption(QStringLiteral("Retry"),
                   QStringLiteral("You have %d times to try to login this application."))
          .replace(QStringLiteral("%d"), QString::number(MaxTryCount - FTryCount)));
}

void TLoginForm::edtUserNameChange() {
  // The name is not trimmed here, so a single blank enables OK. The password plays no part, since
  // it may be empty.
  btnOK->setEnabled(!edtUserName->text().isEmpty());
  ShowRetry();
}

void TLoginForm::edtPasswordChange() {
  ShowRetry();
}

void TLoginForm::btnOKClick() {
  btnOK->setFocus();
  try {
    // A non-empty result means the login succeeded.
    if (!FrameManager->Login(edtUserName->text(), edtPassword->text()).isEmpty()) {
      // Only a convenience for the next start: a settings file that cannot be written must not
      // keep the user out.
      LogErrorAndGoOn(lcForms, "The last user name was not saved:", [this] {
        SetLastUserName(edtUserName->text());
      });
      accept();
      return;
    }
    // Reached when Login returned an empty result; an exception jumps past it, so the attempt is
    // not counted.
    ++FTryCount;
    lblInfo->setText(LoginCaption(QStringLiteral("UserPasswordError"),
                                  QStringLiteral("User or Password Error")));
    // The password is typed again where it stays hidden, over the wrong one.
    edtPassword->setFocus();
    // Selecting emits no textEdited, so the error text stays until the next key, when ShowRetry
    // replaces it: after the first failure with 3 - 1 = 2 attempts.
    edtPassword->selectAll();
    // Closes on the third failure, so ShowRetry does not get to announce 0 attempts.
    if (FTryCount >= MaxTryCount) reject();
  } catch (const std::exception& e) {
    // A server out of reach is no wrong password: the user may try again once it is back.
    ShowInfoDialog(QString::fromUtf8(e.what()));
    edtPassword->setFocus();
  }
}
