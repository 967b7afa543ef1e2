#include "forms/common/FileDialogs.h"

#include <QFileDialog>
#include <QStandardPaths>

#include "forms/common/ModalDialogs.h"

namespace {

QString Choose(QFileDialog& ADialog, const QString& AFilter, const QString& ADefaultSuffix) {
  ADialog.setNameFilter(AFilter);
  ADialog.setDefaultSuffix(ADefaultSuffix);
  if (ExecModal(ADialog) != QDialog::Accepted) return {};
  return ADialog.selectedFiles().value(0);
}

QString StartFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

}  // namespace

QString ChooseSaveFileName(QWidget* AParent, const QString& AFilter, const QString& AProposedName,
                           const QString& ADefaultSuffix) {
  QFileDialog dialog(AParent, {}, StartFolder());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.selectFile(AProposedName);
  return Choose(dialog, AFilter, ADefaultSuffix);
}

QString ChooseOpenFileName(QWidget* AParent, const QString& AFilter,
                           const QString& ADefaultSuffix) {
  QFileDialog dialog(AParent, {}, StartFolder());
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  return Choose(dialog, AFilter, ADefaultSuffix);
}
