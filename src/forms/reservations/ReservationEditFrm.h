#pragma once

#include "common/AppError.h"
#include "forms/common/DialogBaseFrm.h"
#include "records/BedDSClasses.h"
#include "records/ReservationDSClasses.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QLabel;
class TDateEdit;
class TGenderPicker;
class TLookupPicker;

// Enters or changes one reservation, which it saves itself; OK when saved. The caller passes a
// record it may throw away (a new one, a clone or one just loaded) and owns it. A bed given as
// ABed is preset, as when booking from a free day of the camp chart. A date change keeps the bed
// while it is free on the new nights.
class TReservationEditForm : public TDialogBaseForm {
  Q_OBJECT
 public:
  explicit TReservationEditForm(QWidget* AParent = nullptr);
  void InitialInstance(TReservation& AReservation, const TBed* ABed = nullptr);
  // Arrival and departure for a new reservation (the defaults are today and tomorrow).
  void SetStay(const QDate& AArrival, const QDate& ADeparture);

 protected:
  void showEvent(QShowEvent* AEvent) override;

 private:
  void SetCaptions();
  void UpdateOK();
  void UpdateNights();
  void ArrivalChanged();
  void DepartureChanged();
  // Sets both dates without the arrival and departure rules.
  void SetDates(const QDate& AArrival, const QDate& ADeparture);
  void KeepBedIfFree();
  void DropBed();
  // Saves the boxes into the stay; on OK the dialog closes.
  void Save(TOtherStays AOtherStays);
  void ShowBed(const TBed& ABed);
  void btnLodgerNameClick();
  void btnBedNameClick();
  bool BedStillExists();
  void btnOKClick();

  TReservation* FReservation = nullptr;
  bool FInitializing = false;
  QWidget* MainPanel;
  QLineEdit* edtCode;
  QComboBox* cbbStatus;
  TDateEdit* edtArrivalDate;
  TDateEdit* edtDepartDate;
  QLabel* lblNights;
  QLineEdit* edtLodgerName;
  QToolButton* btnLodgerName;
  QComboBox* cbbGender;
  QLineEdit* edtIDCard;
  QLineEdit* edtPassport;
  QComboBox* cbbNationality;
  QLineEdit* edtCompany;
  QComboBox* cbbPosition;
  QComboBox* cbbLodgerType;
  QLineEdit* edtPhone;
  QLineEdit* edtEmail;
  QLineEdit* edtBedName;
  QLabel* lblBedNote;
  QToolButton* btnBedName;
  QLineEdit* edtBlockNo;
  QLineEdit* edtCampNo;
  QLineEdit* edtBedNo;
  QComboBox* cbbCampType;
  QComboBox* cbbBedType;
  QPlainTextEdit* memNotes;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  TGenderPicker* FGender;
  TLookupPicker* FNationalities;
  TLookupPicker* FPositions;
  TLookupPicker* FLodgerTypes;
  TLookupPicker* FCampTypes;
  TLookupPicker* FBedTypes;
};
