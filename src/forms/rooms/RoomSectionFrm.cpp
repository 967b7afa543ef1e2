#include "forms/rooms/RoomSectionFrm.h"

#include <QAction>
#include <QLineEdit>

#include "data/FrameManagerClasses.h"
#include "forms/common/FormUtils.h"
#include "forms/common/GridColumnWidths.h"
#include "forms/common/GridRecords.h"
#include "forms/common/GridView.h"
#include "forms/common/MessageDialogFrm.h"
#include "forms/common/ModalDialogs.h"
#include "forms/rooms/RoomEditFrm.h"

TRoomSectionForm::TRoomSectionForm(QWidget* AParent)
    : TListSectionForm(QStringLiteral("RoomSectionForm"), QStringLiteral("Camps/Beds"),
                       QStringLiteral("MainGrid"), AParent) {
  edtFilter = AddFilterBox(QStringLiteral("lblFilter"), QStringLiteral("&Filter"),
                           QStringLiteral("edtFilter"));
}

TRoomSectionForm::~TRoomSectionForm() {
  FormDestroy();
}

void TRoomSectionForm::InitialInstance() {
  FRoomList = std::make_unique<TRoomList>();
  FRoomDS = std::make_unique<TRoomDataSource>(FRoomList.get());
  SetUpGrid(FRoomDS.get(), ColumnNames(*FRoomDS), QStringLiteral(",0 Room(s)"), 1);
  SetCaptions();
  LoadColumnWidths();
  UpdateActions();
}

void TRoomSectionForm::RefreshSection() {
  FrameManager->RefreshRoomList(*FRoomList, edtFilter->text());
  MainGrid->FocusFirstRow();
  UpdateActions();
}

void TRoomSectionForm::UpdateActions() {
  const bool admin = IsAdministrator();
  const bool selected = SelectedRecord(*MainGrid, *FRoomList) != nullptr;
  AddAction->setEnabled(admin);
  EditAction->setEnabled(admin && selected);
  DeleteAction->setEnabled(admin && selected);
}

void TRoomSectionForm::AddActionExecute() {
  auto room = std::make_unique<TRoom>();
  TRoomEditForm form(this);
  form.InitialInstance(*room);
  if (ExecModal(form) != QDialog::Accepted) return;
  AppendAndFocus(*MainGrid, *FRoomList, std::move(room));
  UpdateActions();
}

void TRoomSectionForm::EditActionExecute() {
  TRoom* selected = SelectedRecord(*MainGrid, *FRoomList);
  if (!selected) return;
  TRoom room;
  room.Clone(*selected);
  TRoomEditForm form(this);
  form.InitialInstance(room);
  if (ExecModal(form) == QDialog::Accepted) CopyBack(*FRoomDS, *selected, room);
}

void TRoomSectionForm::DeleteActionExecute() {
  const TRoom* selected = SelectedRecord(*MainGrid, *FRoomList);
  if (!selected) return;
  if (FrameManager->ExistUsingBed(selected->ID)) {
    ShowInfoDialog(Caption(objectName(), QStringLiteral("ExistUsingBed"),
                           QStringLiteral("This room is not empty, it cannot be deleted.")));
    return;
  }
  if (!ShowConfirmDialog(Caption(objectName(), QStringLiteral("RoomDelete"),
                                 QStringLiteral("Are you sure you want to delete this room?"))))
    return;
  FrameManager->DeleteRoomByID(selected->ID);
  RemoveSelectedAndFocusPrevious(*MainGrid, *FRoomList);
  UpdateActions();
}
