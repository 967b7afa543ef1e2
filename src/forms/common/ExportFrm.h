#pragma once

#include "forms/common/DialogBaseFrm.h"

class QGroupBox;
class QPushButton;
class QRadioButton;
class QTableView;

// Asks for the format of a grid export, then runs it; stays open when nothing was written.
class TExportForm : public TDialogBaseForm {
  Q_OBJECT
 public:
  explicit TExportForm(QWidget* AParent = nullptr);
  void InitialInstance(QTableView* AGrid, const QString& ADefaultExportFileName);

 private:
  void btnExportClick();

  QTableView* FGrid = nullptr;
  QString FDefaultExportFileName;
  QGroupBox* grpExportFormat;
  QRadioButton* edtExcel;
  QRadioButton* edtHTML;
  QRadioButton* edtPlainText;
  QPushButton* btnExport;
  QPushButton* btnCancel;
};

// What a screen's export picture does: the format dialog for AGrid, shown modally.
void ShowExportDialog(QTableView& AGrid, const QString& ADefaultExportFileName);
