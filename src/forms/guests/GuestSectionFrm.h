#pragma once

#include <memory>

#include "forms/common/ListSectionFrm.h"
#include "records/GuestDSClasses.h"
#include "records/ReservationDSClasses.h"

// The lodgers, and under them the reservations of the focused lodger. Anyone adds and edits
// lodgers; administrators delete them.
class TGuestSectionForm : public TListSectionForm {
  Q_OBJECT
 public:
  explicit TGuestSectionForm(QWidget* AParent = nullptr);
  ~TGuestSectionForm() override;
  void InitialInstance() override;
  void SetCaptions() override;
  void RefreshSection() override;

 protected:
  void AddActionExecute() override;
  void EditActionExecute() override;
  void DeleteActionExecute() override;
  void UpdateActions() override;
  QString ExportFileName() const override { return QStringLiteral("Guests"); }

 private:
  void FocusedGuestChanged();
  // The lodgers selected, one person recorded more than once, become the one the user keeps.
  void MergeClick();

  QLineEdit* edtFilter;
  QPushButton* btnMerge;
  std::unique_ptr<TGuestList> FGuestList;
  std::unique_ptr<TGuestDataSource> FGuestDS;
  std::unique_ptr<TReservationList> FReservationList;
  std::unique_ptr<TReservationDataSource> FReservationDS;
  QTabWidget* ReservationPages;
  QWidget* ReservationTab;
  TGridView* ReservationGrid;
  QString FShownGuestID;
};
