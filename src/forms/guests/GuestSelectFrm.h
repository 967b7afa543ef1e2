#pragma once

#include <memory>

#include "forms/common/DialogBaseFrm.h"
#include "records/GuestDSClasses.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class TGridView;

// Picks a lodger for a reservation, with add, edit and delete at hand. The list follows the
// filter 600 ms after the last keystroke; Up and Down in the filter move through the list.
class TGuestSelectForm : public TDialogBaseForm {
  Q_OBJECT
 public:
  explicit TGuestSelectForm(QWidget* AParent = nullptr);
  ~TGuestSelectForm() override;
  // AGuest receives a copy of the chosen lodger on OK; Cancel leaves it as it was.
  void InitialInstance(TGuest& AGuest);

 private:
  void SetCaptions();
  void Search();
  void UpdateButtons();
  void btnOKClick();

  TGuest* FGuest = nullptr;
  std::unique_ptr<TGuestList> FGuestList;
  std::unique_ptr<TGuestDataSource> FGuestDS;
  QTimer* FilterTimer;
  QLabel* lblFilter;
  QLineEdit* edtFilter;
  QPushButton* btnAdd;
  QPushButton* btnEdit;
  QPushButton* btnDelete;
  TGridView* MainGrid;
  QPushButton* btnOK;
  QPushButton* btnCancel;
};
