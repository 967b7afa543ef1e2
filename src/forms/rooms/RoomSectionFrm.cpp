/*
 * Runs the page that lists rooms in a grid, reading them through FrameManager with the filter text
 * and offering actions on the selected one. InitialInstance must come before any refresh or
 * action, because it creates the list and data source that the other methods dereference. The
 * handlers look the room up from the grid's selection each time, and UpdateActions follows
 * whatever may change that selection.
 */
#include "forms/rooms/RoomSectionFrm.h"

#include <QAction>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

#include "forms/common/DialogRows.h"
#include "forms/common/ErrorBox.h"
#include "forms/common/FormUtils.h"
#include "forms/common/GridColumnWidths.h"
#include "forms/common/GridRecords.h"
#include "forms/common/GridView.h"
#include "forms/common/MessageDialogFrm.h"
#include "forms/common/ModalDialogs.h"
#include "forms/rooms/OutOfServiceFrm.h"
#include "forms/rooms/RoomEditFrm.h"
#include "operations/FrameManagerClasses.h"

TRoomSectionForm::TRoomSectionForm(QWidget* AParent)
    : TListSectionForm(QStringLiteral("RoomSectionForm"), QStringLiteral("Camps/Beds"),
                       QStringLiteral("MainGrid"), AParent) {
  edtFilter = AddFilterBox(QStringLiteral("lblFilter"), QStringLiteral("&Filter"),
                           QStringLiteral("edtFilter"));
  OutOfServiceAction = NewAction(*this, QStringLiteral("OutOfServiceAction"));
  btnOutOfService =
      NewActionButton(*grpGroups, QStringLiteral("btnOutOfService"), *OutOfServiceAction);
  grpGroups->layout()->addWidget(btnOutOfService);
  connect(OutOfServiceAction, &QAction::triggered, this,
          Guarded([this] { OutOfServiceActionExecute(); }));
}

void TRoomSectionForm::SetCaptions() {
  TListSectionForm::SetCaptions();
  OutOfServiceAction->setText(
      GetComponentCaption(*this, *OutOfServiceAction, QStringLiteral("&Out of service...")));
}

void TRoomSectionForm::OutOfServiceActionExecute() {
  const TRoom* selected = SelectedRecord(*MainGrid, *FRoomList);
  // SelectedRecord gives null when no row is selected, and the dialog needs a real room.
  if (!selected) return;
  TOutOfServiceForm dialog(this);
  dialog.InitialInstance(*selected);
  ExecModal(dialog);
}

TRoomSectionForm::~TRoomSectionForm() {
  // Runs while the list and the data source still exist, since members are destroyed only after
  // this body.
  FormDestroy();
}

void TRoomSectionForm::InitialInstance() {
  // The list comes first because the data source is built on its raw pointer. Its rooms are read
  // later, by RefreshSection.
  FRoomList = std::make_unique<TRoomList>();
  FRoomDS = std::make_unique<TRoomDataSource>(FRoomList.get());
  SetUpGrid(FRoomDS.get(), ColumnNames(*FRoomDS), QStringLiteral(",0 Room(s)"), 1);
  SetCaptions();
  LoadColumnWidths();
  UpdateActions();
}

void TRoomSectionForm::RefreshSection() {
  FrameManager->RefreshRoomList(*FRoomList, edtFilter->text());
  // The first row is focused before UpdateActions, which enables the actions by whether a room is
  // selected.
  MainGrid->FocusFirstRow();
  UpdateActions();
}

void TRoomSectionForm::UpdateActions() {
  const bool admin = IsAdministrator();
  const bool selected = SelectedRecord(*MainGrid, *FRoomList) != nullptr;
  AddAction->setEnabled(admin);
  EditAction->setEnabled(admin && selected);
  DeleteAction->setEnabled(admin && selected);
  OutOfServiceAction->setEnabled(admin && selected);
}

void TRoomSectionForm::AddActionExecute() {
  if (AddThroughDialog<TRoomEditForm>(*this, *MainGrid, *FRoomList)) UpdateActions();
}

void TRoomSectionForm::EditActionExecute() {
  // UpdateActions is not needed here: it depends on the user's rights and on a room being
  // selected, not on the room's values.
  EditThroughDialog<TRoomEditForm>(*this, *MainGrid, *FRoomList, *FRoomDS);
}

void TRoomSectionForm::DeleteActionExecute() {
  const TRoom* selected = SelectedRecord(*MainGrid, *FRoomList);
  if (!selected) return;
  // Asked before the confirmation, so the user is not made to confirm a deletion that is then
  // refused.
  if (FrameManager->ExistUsingBed(selected->ID)) {
    ShowInfoDialog(Caption(objectName(), QStringLiteral("ExistUsingBed"),
                           QStringLiteral("This room is not empty, it cannot be deleted.")));
    return;
  }
  if (DeleteSelectedAfterConfirm(
          *MainGrid, *FRoomList,
          Caption(objectName(), QStringLiteral("RoomDelete"),
                  QStringLiteral("Are you sure you want to delete this room?")),
          [](const TRoom& ARoom) { FrameManager->DeleteRoomByID(ARoom.ID); }))
    UpdateActions();
}
