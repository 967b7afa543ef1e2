/*
 * Builds the parts that dialogs and pages share: button rows, labelled boxes, and buttons tied to
 * actions. Every widget and action gets a Qt parent when it is created, so callers keep plain
 * pointers and free nothing. Texts are mostly left to the caller, who finds the parts by their
 * object names.
 */
#include "forms/common/DialogRows.h"

#include <QAction>
#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "forms/common/Resources.h"

TOkCancelButtons AddOkCancelButtons(QDialog& ADialog, QBoxLayout& ALayout) {
  TOkCancelButtons buttons{new QPushButton(&ADialog), new QPushButton(&ADialog)};
  buttons.btnOK->setObjectName(QStringLiteral("btnOK"));
  buttons.btnOK->setDefault(true);
  buttons.btnCancel->setObjectName(QStringLiteral("btnCancel"));
  for (QPushButton* button : {buttons.btnOK, buttons.btnCancel}) button->setMinimumWidth(85);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(buttons.btnOK);
  row->addWidget(buttons.btnCancel);
  ALayout.addLayout(row);
  // Only Cancel is connected; OK does nothing until the caller connects it, which lets a dialog
  // check its input before it accepts.
  QObject::connect(buttons.btnCancel, &QPushButton::clicked, &ADialog, &QDialog::reject);
  return buttons;
}

TFormRows::TFormRows(QWidget& APanel, int APairsPerRow)
    : FPanel(APanel), FLayout(new QGridLayout(&APanel)), FPairsPerRow(APairsPerRow) {
  FLayout->setHorizontalSpacing(8);
  // Boxes take the spare width; labels keep their own.
  for (int pair = 0; pair < APairsPerRow; ++pair) FLayout->setColumnStretch(pair * 2 + 1, 1);
}

QLabel* TFormRows::Add(const QString& ALabelName, QWidget* AField, QWidget* ATrailing) {
  auto* label = new QLabel(&FPanel);
  label->setObjectName(ALabelName);
  label->setBuddy(AField);
  // With two pairs a row, the third pair (FCount 2) goes to row 1, columns 0 and 1, and the fourth
  // to row 1, columns 2 and 3.
  const int row = FCount / FPairsPerRow;
  const int column = (FCount % FPairsPerRow) * 2;
  // Counts only pairs placed by Add. Widgets put in through Layout() aren't counted, so they
  // belong after the last Add or a later pair may land on them.
  ++FCount;
  FLayout->addWidget(label, row, column);
  if (!ATrailing) {
    FLayout->addWidget(AField, row, column + 1);
    return label;
  }
  // The box and its button share one cell, so the column count stays at two per pair.
  auto* box = new QHBoxLayout;
  box->setSpacing(2);
  box->addWidget(AField, 1);
  box->addWidget(ATrailing);
  FLayout->addLayout(box, row, column + 1);
  return label;
}

QToolButton* NewEllipsisButton(QWidget& AParent, const QString& AName) {
  auto* button = new QToolButton(&AParent);
  button->setText(QStringLiteral("..."));
  button->setObjectName(AName);
  // Tool buttons take focus only by Tab by default; this lets a click take it too, so the box
  // being edited loses focus first.
  button->setFocusPolicy(Qt::StrongFocus);
  return button;
}

void BindButton(QPushButton& AButton, QAction& AAction) {
  const auto sync = [&AButton, &AAction] {
    AButton.setText(AAction.text());
    AButton.setEnabled(AAction.isEnabled());
  };
  // Needed once by hand, because changed reports only later changes.
  sync();
  // The button is the context object, so the connection ends with it and sync isn't called on a
  // destroyed button.
  QObject::connect(&AAction, &QAction::changed, &AButton, sync);
  QObject::connect(&AButton, &QPushButton::clicked, &AAction, &QAction::trigger);
}

QPushButton* NewActionButton(QWidget& AParent, const QString& AName, QAction& AAction) {
  auto* button = new QPushButton(&AParent);
  button->setObjectName(AName);
  button->setMinimumWidth(85);
  BindButton(*button, AAction);
  return button;
}

QAction* NewAction(QWidget& AOwner, const QString& AName) {
  auto* action = new QAction(&AOwner);
  action->setObjectName(AName);
  // Ownership alone isn't enough: an action's shortcut works only once the action is added to a
  // widget.
  AOwner.addAction(action);
  return action;
}

void TriggerIfEnabled(QAction& AAction) {
  if (AAction.isEnabled()) AAction.trigger();
}

QToolButton* NewExportPicture(QWidget& AParent, const QString& AName) {
  auto* picture = new QToolButton(&AParent);
  picture->setObjectName(AName);
  picture->setIcon(ResourceIcon(QStringLiteral("export")));
  picture->setIconSize({24, 24});
  picture->setAutoRaise(true);
  // No text is set here, so only the icon shows until the caller gives one.
  picture->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  picture->setCursor(Qt::PointingHandCursor);
  return picture;
}
