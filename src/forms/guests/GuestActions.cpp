#include "forms/guests/GuestActions.h"

#include <QDialog>

#include "data/FrameManagerClasses.h"
#include "forms/common/FormUtils.h"
#include "forms/common/GridRecords.h"
#include "forms/common/MessageDialogFrm.h"
#include "forms/common/ModalDialogs.h"
#include "forms/guests/GuestEditFrm.h"

bool AddGuest(QWidget& AForm, TGridView& AGrid, TGuestList& AList) {
  auto guest = std::make_unique<TGuest>();
  TGuestEditForm form(&AForm);
  form.InitialInstance(*guest);
  if (ExecModal(form) != QDialog::Accepted) return false;
  AppendAndFocus(AGrid, AList, std::move(guest));
  return true;
}

bool EditSelectedGuest(QWidget& AForm, TGridView& AGrid, TGuestList& AList,
                       TGuestDataSource& AModel) {
  TGuest* selected = SelectedRecord(AGrid, AList);
  if (!selected) return false;
  TGuest guest;
  guest.Clone(*selected);
  TGuestEditForm form(&AForm);
  form.InitialInstance(guest);
  if (ExecModal(form) != QDialog::Accepted) return false;
  CopyBack(AModel, *selected, guest);
  return true;
}

bool DeleteSelectedGuest(QWidget& AForm, TGridView& AGrid, TGuestList& AList) {
  const TGuest* selected = SelectedRecord(AGrid, AList);
  if (!selected) return false;
  if (!ShowConfirmDialog(Caption(AForm.objectName(), QStringLiteral("GuestDelete"),
                                 QStringLiteral("Are you sure you want to delete this guest?"))))
    return false;
  FrameManager->DeleteGuestByID(selected->ID);
  RemoveSelectedAndFocusPrevious(AGrid, AList);
  return true;
}
