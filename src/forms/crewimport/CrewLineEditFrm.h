#pragma once

#include "common/ManifestRows.h"
#include "forms/common/DialogBaseFrm.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class TDateEdit;
class TGenderPicker;

// Corrects what a line of a crew list says of its worker (name, documents, gender) and of one
// of his stays (its dates), so that a slip in the list needs no trip back to the spreadsheet. A
// line without a stay (a row the list gave no dates to) gets one.
class TCrewLineEditForm : public TDialogBaseForm {
  Q_OBJECT
 public:
  explicit TCrewLineEditForm(QWidget* AParent = nullptr);
  // AStay: the stay of ARow the line shows, or -1 for none.
  void InitialInstance(const TCrewRow& ARow, int AStay);
  // The row as corrected, its fault cleared; valid after OK.
  const TCrewRow& Row() const { return FRow; }

 private:
  void SetCaptions();
  void UpdateOK();
  void btnOKClick();

  TCrewRow FRow;
  int FStay = -1;
  QWidget* MainPanel;
  QLineEdit* edtName;
  QComboBox* cbbGender;
  QLineEdit* edtIDCard;
  QLineEdit* edtPassport;
  QLineEdit* edtEmployeeNo;
  TDateEdit* edtArrivalDate;
  TDateEdit* edtDepartDate;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  TGenderPicker* FGender;
};
