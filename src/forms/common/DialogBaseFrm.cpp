/*
 * Gives dialogs their parent window, default font and fixed size; FixDialogSize belongs after the
 * texts and fonts are set.
 */
#include "forms/common/DialogBaseFrm.h"

#include <QApplication>
#include <QLayout>

#include "forms/common/FormUtils.h"

QWidget* DialogParent(QWidget* AParent) {
  return AParent ? AParent : QApplication::activeWindow();
}

void FixDialogSize(QDialog& ADialog, int AMinWidth, int AMinHeight) {
  // Applies pending layout changes first, so the size hint matches the current contents.
  if (QLayout* layout = ADialog.layout()) layout->activate();
  const QSize needed = ADialog.sizeHint().expandedTo(ADialog.minimumSizeHint());
  ADialog.setFixedSize(needed.expandedTo(QSize(AMinWidth, AMinHeight)));
}

TDialogBaseForm::TDialogBaseForm(QWidget* AParent) : QDialog(DialogParent(AParent)) {
  SetDefaultFont(*this);
}
