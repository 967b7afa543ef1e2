#pragma once

#include <QDialog>

// The base of the edit and selection dialogs: a fixed frame with the default font, centred on the
// window that is active when it is created. Each dialog adds its own InitialInstance with the
// arguments it needs; its opener creates it, prepares it, shows it modally (ExecModal) and frees
// it. The close box gives Cancel (QDialog::Rejected).
class TDialogBaseForm : public QDialog {
  Q_OBJECT
 public:
  explicit TDialogBaseForm(QWidget* AParent = nullptr);
};

// The window a new dialog centres on: AParent, else the active window.
QWidget* DialogParent(QWidget* AParent);
// Sizes a dialog to its layout's needs, but at least the designed AMinWidth × AMinHeight, and
// fixes that size: a larger font must not clip the texts.
void FixDialogSize(QDialog& ADialog, int AMinWidth, int AMinHeight);
