/*
 * Builds message dialogs on one shared frame and runs each of them modally for the caller. The
 * frame's constructor lays out a picture, an empty text column and an empty button row; a derived
 * InitialInstance then adds the texts and buttons and ends with FixSize. The free functions at the
 * end create a dialog on the stack, fill it and pass it to ExecModal, so a queued answer can take
 * the user's place. InitialInstance is meant to run once per dialog, since a second run would add
 * its texts and buttons again.
 */
#include "forms/common/MessageDialogFrm.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "forms/common/DialogBaseFrm.h"
#include "forms/common/FormUtils.h"
#include "forms/common/ModalDialogs.h"
#include "forms/common/Resources.h"

namespace {

constexpr int PictureSize = 97;
constexpr int MessagePointSize = 10;

}  // namespace

TMessageDialogForm::TMessageDialogForm(const QString& AFormName, const QString& APicture,
                                       QWidget* AParent)
    : QDialog(DialogParent(AParent)) {
  setObjectName(AFormName);
  SetDefaultFont(*this);
  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("imgPicture"));
  picture->setPixmap(ResourcePixmap(APicture, {PictureSize, PictureSize}));
  picture->setFixedSize(PictureSize, PictureSize);
  // Mouse events over the picture go to the dialog beneath it, as if the picture were bare
  // background.
  picture->setAttribute(Qt::WA_TransparentForMouseEvents);

  // Both inner layouts start without a parent; the addLayout calls below hand them to the outer
  // layouts, which then own them.
  FTexts = new QVBoxLayout;
  FTexts->setSpacing(6);
  FButtons = new QHBoxLayout;
  // The stretch goes in before any button, so the buttons added later gather at the right in the
  // order of their AddButton calls.
  FButtons->addStretch();

  auto* top = new QHBoxLayout;
  top->addWidget(picture, 0, Qt::AlignTop);
  top->addSpacing(8);
  top->addLayout(FTexts, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(FButtons);
}

QLabel* TMessageDialogForm::AddText(const QString& AName, int AWidth, int AHeight) {
  auto* label = new QLabel(this);
  label->setObjectName(AName);
  label->setFont(BoldFont(MessagePointSize));
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setMinimumSize(AWidth, AHeight);
  FTexts->addWidget(label);
  return label;
}

QPushButton* TMessageDialogForm::AddButton(const QString& AName, int AResult) {
  auto* button = new QPushButton(this);
  button->setObjectName(AName);
  button->setMinimumWidth(85);
  // The button carries its own result: done() closes the dialog and makes AResult the value that
  // exec() returns.
  connect(button, &QPushButton::clicked, this, [this, AResult] { done(AResult); });
  FButtons->addWidget(button);
  return button;
}

void TMessageDialogForm::FixSize(int AClientWidth, int AClientHeight) {
  // The stretch takes the spare height below the last text and keeps the texts together at the
  // top. A text added after this call would land beneath the stretch, so FixSize comes last.
  FTexts->addStretch();
  FixDialogSize(*this, AClientWidth, AClientHeight);
}

TInfoDialogForm::TInfoDialogForm(QWidget* AParent)
    : TMessageDialogForm(QStringLiteral("InfoDialogForm"), QStringLiteral("info"), AParent) {}

void TInfoDialogForm::InitialInstance(const QString& ACaption, const QString& AInfo,
                                      const QString& ACloseButtonCaption) {
  setWindowTitle(ACaption);
  AddText(QStringLiteral("lblInfo"), 248, 81)->setText(AInfo);
  QPushButton* close = AddButton(QStringLiteral("btnClose"), Accepted);
  close->setText(ACloseButtonCaption);
  // Bold marks the button that Enter presses, in step with setDefault below.
  close->setFont(BoldFont(DefaultFont().pointSize()));
  close->setDefault(true);
  FixSize(391, 146);
}

TConfirmDialogForm::TConfirmDialogForm(QWidget* AParent)
    : TMessageDialogForm(QStringLiteral("ConfirmDialogForm"), QStringLiteral("question"), AParent) {
}

void TConfirmDialogForm::InitialInstance(const QString& ACaption, const QString& AInfo,
                                         const QString& AOKButtonCaption,
                                         const QString& ACancelButtonCaption) {
  setWindowTitle(ACaption);
  AddText(QStringLiteral("lblConfirmInfo"), 248, 89)->setText(AInfo);
  QPushButton* ok = AddButton(QStringLiteral("btnOK"), Accepted);
  ok->setText(AOKButtonCaption);
  ok->setFont(BoldFont(DefaultFont().pointSize()));
  ok->setDefault(true);
  // Rejected is also what Esc and the close box give, so a caller needs to test for Accepted
  // alone.
  AddButton(QStringLiteral("btnCancel"), Rejected)->setText(ACancelButtonCaption);
  FixSize(391, 146);
}

TOpenFileConfirmForm::TOpenFileConfirmForm(QWidget* AParent)
    : TMessageDialogForm(QStringLiteral("OpenFileConfirmForm"), QStringLiteral("export"), AParent) {
}

void TOpenFileConfirmForm::InitialInstance() {
  setWindowTitle(ApplicationTitle());
  // A height of 0 sets no minimum, so each of the two texts takes the height its own wording needs
  // and the second follows closely.
  AddText(QStringLiteral("lblTitle"), 248, 0)->setText(QStringLiteral("Export Successfully!"));
  AddText(QStringLiteral("lblOpenFile"), 248, 0)
      ->setText(QStringLiteral("Do you want to open this file?"));
  QPushButton* open = AddButton(QStringLiteral("btnOpen"), Accepted);
  open->setText(QStringLiteral("&Open"));
  open->setFont(BoldFont(MessagePointSize));
  open->setDefault(true);
  AddButton(QStringLiteral("btnCancel"), Rejected)->setText(QStringLiteral("&Cancel"));
  FixSize(441, 179);
}

void ShowInfoDialog(const QString& AText) {
  TInfoDialogForm dialog;
  dialog.InitialInstance(ApplicationTitle(), AText, QStringLiteral("&Close"));
  ExecModal(dialog);
}

bool ShowConfirmDialog(const QString& AText, const QString& AYes, const QString& ANo) {
  TConfirmDialogForm dialog;
  dialog.InitialInstance(ApplicationTitle(), AText, AYes, ANo);
  return ExecModal(dialog) == QDialog::Accepted;
}

bool ShowOpenFileConfirm() {
  TOpenFileConfirmForm dialog;
  dialog.InitialInstance();
  return ExecModal(dialog) == QDialog::Accepted;
}
