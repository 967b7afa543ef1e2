/*
 * Shows the settings pages one at a time in a single panel and saves the changed ones on OK. The
 * pages are created in InitialInstance, which has to run before the dialog is shown, and
 * FOptionFrameList owns them throughout; MainPanel is the parent of just the active one. A choice
 * in the list goes through lstFrameListClick to SetActiveFrame, which swaps the pages, and then to
 * ShowFrame for the focus.
 */
#include "forms/options/OptionFrm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "forms/common/DialogRows.h"
#include "forms/common/ErrorBox.h"
#include "forms/common/FormUtils.h"
#include "forms/options/CommonOptionFrm.h"

namespace {

constexpr int RowHeight = 27;

}  // namespace

TOptionForm::TOptionForm(QWidget* AParent)
    : TDialogBaseForm(AParent),
      lstFrameList(new QListWidget(this)),
      grpFrameCaption(new QGroupBox(this)),
      MainPanel(new QWidget(grpFrameCaption)) {
  setObjectName(QStringLiteral("OptionForm"));
  lstFrameList->setObjectName(QStringLiteral("lstFrameList"));
  lstFrameList->setFixedWidth(140);
  grpFrameCaption->setObjectName(QStringLiteral("grpFrameCaption"));
  MainPanel->setObjectName(QStringLiteral("MainPanel"));

  auto* panelLayout = new QVBoxLayout(MainPanel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  auto* groupLayout = new QVBoxLayout(grpFrameCaption);
  groupLayout->addWidget(MainPanel);
  auto* pages = new QHBoxLayout;
  pages->addWidget(lstFrameList);
  pages->addWidget(grpFrameCaption, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(pages, 1);
  const TOkCancelButtons buttons = AddOkCancelButtons(*this, *layout);
  btnOK = buttons.btnOK;
  btnCancel = buttons.btnCancel;

  connect(lstFrameList, &QListWidget::currentRowChanged, this, &TOptionForm::lstFrameListClick);
  connect(btnOK, &QPushButton::clicked, this, Guarded([this] { btnOKClick(); }));
}

TOptionForm::~TOptionForm() {
  // The pages go before the panel that may hold one of them.
  FActiveFrame = nullptr;
  // A destroyed page leaves its parent's list of children, so MainPanel does not delete it a
  // second time.
  FOptionFrameList.clear();
}

void TOptionForm::InitialInstance(const QString& AFrameName) {
  setWindowTitle(Caption(objectName(), QStringLiteral("Caption"), QStringLiteral("Settings")));
  btnOK->setText(GetComponentCaption(*this, *btnOK, QStringLiteral("&OK")));
  btnCancel->setText(GetComponentCaption(*this, *btnCancel, QStringLiteral("&Cancel")));

  FOptionFrameList.push_back(CreateOptionFrame<TCommonOptionFrame>());
  // Stays 0, the first page, when AFrameName matches none.
  int selected = 0;
  for (int i = 0; i < static_cast<int>(FOptionFrameList.size()); ++i) {
    TOptionBaseFrame& frame = *FOptionFrameList[size_t(i)];
    auto* item = new QListWidgetItem(frame.Title(), lstFrameList);
    item->setSizeHint({0, RowHeight});
    if (frame.objectName() == AFrameName) selected = i;
  }
  {
    // The first page is placed here without being shown: ShowFrame runs when the dialog shows.
    const QSignalBlocker blocker(lstFrameList);
    lstFrameList->setCurrentRow(selected);
  }
  SetActiveFrame(FOptionFrameList[size_t(selected)].get());
  FixDialogSize(*this, 516, 512);
}

void TOptionForm::SetActiveFrame(TOptionBaseFrame* AFrame) {
  if (FActiveFrame) {
    FActiveFrame->hide();
    MainPanel->layout()->removeWidget(FActiveFrame);
    // Without a parent the page belongs to FOptionFrameList alone; it keeps its typed text until
    // it is shown again or applied.
    FActiveFrame->setParent(nullptr);
  }
  FActiveFrame = AFrame;
  MainPanel->layout()->addWidget(AFrame);
  AFrame->show();
  grpFrameCaption->setTitle(AFrame->Title());
}

void TOptionForm::showEvent(QShowEvent* AEvent) {
  TDialogBaseForm::showEvent(AEvent);
  if (FActiveFrame) FActiveFrame->ShowFrame();
}

void TOptionForm::lstFrameListClick(int ARow) {
  // The row is -1 when the list has no current item.
  if (ARow < 0 || ARow >= static_cast<int>(FOptionFrameList.size())) return;
  TOptionBaseFrame* frame = FOptionFrameList[size_t(ARow)].get();
  if (frame == FActiveFrame) return;
  SetActiveFrame(frame);
  frame->ShowFrame();
}

void TOptionForm::btnOKClick() {
  // A shortcut can press OK with the focus still in a box; moving it lets that box finish its
  // editing before the values are read.
  if (btnOK->focusPolicy() != Qt::NoFocus) btnOK->setFocus();
  for (const auto& frame : FOptionFrameList)
    if (frame->IsModified()) frame->Apply();
  // An exception from Apply skips this line, so the dialog stays open.
  accept();
}
