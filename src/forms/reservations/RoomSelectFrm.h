#pragma once

#include <memory>

#include "forms/common/DialogBaseFrm.h"
#include "records/BedDSClasses.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTimer;
class TDateEdit;
class TGridView;

// ABedID (named ABedName) as the free-bed list for the nights from ACheckIn up to ACheckOut has
// it, or null when it is taken on one of them. AReservationID's own nights count as free.
std::unique_ptr<TBed> FreeBed(const QString& ABedID, const QString& ABedName, TDateTime ACheckIn,
                              TDateTime ACheckOut, const QString& AReservationID);

// Picks a bed that is free for a stay: the live beds no other live reservation holds on any
// night from arrival up to departure. The list follows the dates and the filter 600 ms after the
// last change; Up and Down in the boxes move through it. OK only with a bed selected. The dates
// chosen here are the stay's: the caller takes them with the bed.
class TRoomSelectForm : public TDialogBaseForm {
  Q_OBJECT
 public:
  explicit TRoomSelectForm(QWidget* AParent = nullptr);
  ~TRoomSelectForm() override;
  // AReservationID: the reservation being edited (empty for a new one), whose own nights do not
  // count against its bed. ACurrentBedID, when free, is the bed selected in the list.
  void InitialInstance(TDateTime ACheckIn, TDateTime ACheckOut, const QString& AReservationID,
                       const QString& ACurrentBedID = {});
  // The chosen bed after OK; null without one.
  const TBed* SelectedBed() const;
  QDate CheckIn() const;
  QDate CheckOut() const;

 private:
  void SetCaptions();
  void Search();
  void btnOKClick();

  QString FReservationID;
  QString FCurrentBedID;
  std::unique_ptr<TBedList> FBedList;
  std::unique_ptr<TBedDataSource> FBedDS;
  QTimer* FilterTimer;
  QGroupBox* grpOption;
  TDateEdit* edtCheckIn;
  TDateEdit* edtCheckOut;
  QLineEdit* edtFilter;
  TGridView* MainGrid;
  QPushButton* btnOK;
  QPushButton* btnCancel;
};
