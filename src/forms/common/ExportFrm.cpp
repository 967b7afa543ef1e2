/*
 * Builds a small dialog with three format choices and passes the chosen one to ExportGridToFile.
 * Construction only creates and names the widgets; InitialInstance then supplies the captions, the
 * grid and the proposed file name, so it has to run before the dialog is shown. ShowExportDialog
 * follows that order and keeps the dialog on the stack for the length of the modal run.
 */
#include "forms/common/ExportFrm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "forms/common/ErrorBox.h"
#include "forms/common/FormUtils.h"
#include "forms/common/GridExport.h"
#include "forms/common/ModalDialogs.h"

namespace {

// The group must already have a layout, since the button is added to it. Buttons sharing one
// parent exclude each other, so checking one choice clears the others.
QRadioButton* AddChoice(QGroupBox& AGroup, const QString& AName) {
  auto* choice = new QRadioButton(&AGroup);
  choice->setObjectName(AName);
  AGroup.layout()->addWidget(choice);
  return choice;
}

}  // namespace

TExportForm::TExportForm(QWidget* AParent)
    : TDialogBaseForm(AParent),
      grpExportFormat(new QGroupBox(this)),
      btnExport(new QPushButton(this)),
      btnCancel(new QPushButton(this)) {
  // The object names set in this constructor are the keys InitialInstance looks captions up by;
  // renaming one loses its stored caption.
  setObjectName(QStringLiteral("ExportForm"));
  grpExportFormat->setObjectName(QStringLiteral("grpExportFormat"));
  new QVBoxLayout(grpExportFormat);
  edtExcel = AddChoice(*grpExportFormat, QStringLiteral("edtExcel"));
  edtHTML = AddChoice(*grpExportFormat, QStringLiteral("edtHTML"));
  edtPlainText = AddChoice(*grpExportFormat, QStringLiteral("edtPlainText"));
  btnExport->setObjectName(QStringLiteral("btnExport"));
  btnExport->setDefault(true);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnExport);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grpExportFormat, 1);
  layout->addLayout(buttons);

  // Guarded shows an error raised during the export here, instead of letting it unwind through
  // Qt's signal code.
  connect(btnExport, &QPushButton::clicked, this, Guarded([this] { btnExportClick(); }));
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TExportForm::InitialInstance(QTableView* AGrid, const QString& ADefaultExportFileName) {
  setWindowTitle(GetComponentCaption(*this, QStringLiteral("ExportForm"),
                                     QStringLiteral("Export File Formats")));
  grpExportFormat->setTitle(
      GetComponentCaption(*this, *grpExportFormat, QStringLiteral("Export File Formats")));
  edtExcel->setText(GetComponentCaption(*this, *edtExcel, QStringLiteral("&Excel")));
  edtHTML->setText(GetComponentCaption(*this, *edtHTML, QStringLiteral("&HTML")));
  edtPlainText->setText(GetComponentCaption(*this, *edtPlainText, QStringLiteral("&Plain Text")));
  btnExport->setText(GetComponentCaption(*this, *btnExport, QStringLiteral("E&xport...")));
  btnCancel->setText(GetComponentCaption(*this, *btnCancel, QStringLiteral("&Cancel")));
  // One choice is always preset, so Export can be pressed at once.
  edtExcel->setChecked(true);
  FGrid = AGrid;
  FDefaultExportFileName = ADefaultExportFileName;
  FixDialogSize(*this, 225, 140);
}

void TExportForm::btnExportClick() {
  // Excel is the fallback: it is taken when neither of the other two is checked.
  const TExportFormat format = edtHTML->isChecked()        ? TExportFormat::HTML
                               : edtPlainText->isChecked() ? TExportFormat::PlainText
                                                           : TExportFormat::Excel;
  // Closes only after a file was written. After a cancelled or failed export the dialog stays, and
  // the user can pick another format or try again.
  if (ExportGridToFile(*FGrid, FDefaultExportFileName, format)) accept();
}

void ShowExportDialog(QTableView& AGrid, const QString& ADefaultExportFileName) {
  TExportForm dialog(AGrid.window());
  dialog.InitialInstance(&AGrid, ADefaultExportFileName);
  ExecModal(dialog);
}
