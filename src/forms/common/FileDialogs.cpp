#include "forms/common/FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "forms/common/ModalDialogs.h"

namespace {

// The folder of the last file chosen in this run.
QString& LastFolder() {
  static QString folder;
  return folder;
}

QString Choose(QFileDialog& ADialog, const QString& AFilter, const QString& ADefaultSuffix) {
  ADialog.setNameFilter(AFilter);
  ADialog.setDefaultSuffix(ADefaultSuffix);
  if (ExecModal(ADialog) != QDialog::Accepted) return {};
  const QString file = ADialog.selectedFiles().value(0);
  if (!file.isEmpty()) LastFolder() = QFileInfo(file).absolutePath();
  return file;
}

// The last folder used, else the user's documents (made when missing: a dialog given a folder
// that does not exist opens the one the program was started from).
QString StartFolder() {
  if (!LastFolder().isEmpty() && QFileInfo(LastFolder()).isDir()) return LastFolder();
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  QDir().mkpath(documents);
  return documents;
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
