/*
 * Hands the grid, the list and the caption of the question to the shared confirm-and-delete
 * helper, with a function that deletes the chosen lodger by ID through FrameManager.
 */
#include "forms/guests/GuestActions.h"

#include "forms/common/FormUtils.h"
#include "forms/common/GridRecords.h"
#include "forms/common/MessageDialogFrm.h"
#include "operations/FrameManagerClasses.h"

bool DeleteSelectedGuest(QWidget& AForm, TGridView& AGrid, TGuestList& AList) {
  return DeleteSelectedAfterConfirm(
      AGrid, AList,
      Caption(AForm.objectName(), QStringLiteral("GuestDelete"),
              QStringLiteral("Are you sure you want to delete this guest?")),
      [](const TGuest& AGuest) { FrameManager->DeleteGuestByID(AGuest.ID); });
}
