#pragma once

#include "forms/common/DialogBaseFrm.h"
#include "records/BedDSClasses.h"
#include "records/OutOfServiceDSClasses.h"
#include "records/RoomDSClasses.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class TDateEdit;
class TGridView;

// A room's periods out of service: the whole room or one bed, from a day to a day, with the
// reason the desks see. A period is added, changed (to end it early, say) or deleted here.
class TOutOfServiceForm : public TDialogBaseForm {
  Q_OBJECT
 public:
  explicit TOutOfServiceForm(QWidget* AParent = nullptr);
  ~TOutOfServiceForm() override;
  void InitialInstance(const TRoom& ARoom);

 private:
  void Refresh(const QString& AFocusID);
  void ShowSelected();
  void btnNewClick();
  void btnSaveClick();
  void btnDeleteClick();
  const TOutOfService* Selected() const;

  TGridView* PeriodGrid;
  QComboBox* cbbBeds;
  TDateEdit* edtFrom;
  TDateEdit* edtTo;
  QLineEdit* edtReason;
  QPushButton* btnNew;
  QPushButton* btnSave;
  QPushButton* btnDelete;
  QPushButton* btnClose;
  QString FRoomID;
  TBedList FBeds;
  TOutOfServiceList FPeriods;
  TOutOfServiceDataSource FPeriodsDS{&FPeriods};
  QString FEditingID;  // "" while a new period is being filled in
};
