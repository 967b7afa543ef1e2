/*
 * Declares the lodger editor, which is used in two steps: construction builds the widgets, then
 * InitialInstance ties the dialog to a lodger and fills it.
 */
#pragma once

#include "forms/common/DialogBaseFrm.h"
#include "records/GuestDSClasses.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TGenderPicker;
class TLookupPicker;

// Adds or changes one lodger, which it saves itself; OK when saved. The caller owns the lodger.
class TGuestEditForm : public TDialogBaseForm {
  Q_OBJECT
 public:
  explicit TGuestEditForm(QWidget* AParent = nullptr);
  // Keeps a pointer to AGuest, which must therefore outlive the dialog; OK writes into it.
  void InitialInstance(TGuest& AGuest);

 private:
  void SetCaptions();
  void UpdateOK();
  void btnOKClick();

  // Set by InitialInstance, so that call has to come before OK can be clicked.
  TGuest* FGuest = nullptr;
  QWidget* MainPanel;
  QLineEdit* edtName;
  QComboBox* cbbGender;
  QLineEdit* edtIDCard;
  QLineEdit* edtPassport;
  QComboBox* cbbNationality;
  QLineEdit* edtCompany;
  QLineEdit* edtEmployeeNo;
  QComboBox* cbbPosition;
  QComboBox* cbbGuestType;
  QLineEdit* edtPhone;
  QLineEdit* edtEmail;
  QToolButton* btnNationality;
  QToolButton* btnPosition;
  QToolButton* btnGuestType;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  TGenderPicker* FGender;
  // These wrap the combo boxes and ellipsis buttons above and supply the ID and name to save.
  TLookupPicker* FNationalities;
  TLookupPicker* FPositions;
  TLookupPicker* FGuestTypes;
};
