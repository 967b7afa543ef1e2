/*
 * Edits one room's block number, room number, bed count and two lookup types in a modal form. The
 * constructor builds the boxes and wires their signals, so InitialInstance must run before the
 * dialog is shown: it keeps a pointer to the caller's record and fills the boxes from it. Each
 * text change then recomputes the displayed name and the state of OK. The record stays untouched
 * until OK, which checks for a duplicate, copies the boxes into it and saves it through
 * FrameManager.
 */
#include "forms/rooms/RoomEditFrm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

#include "forms/common/DialogRows.h"
#include "forms/common/ErrorBox.h"
#include "forms/common/FormUtils.h"
#include "forms/common/GridRecords.h"
#include "forms/common/ManagerWait.h"
#include "forms/common/MessageDialogFrm.h"
#include "forms/history/ChangeHistoryFrm.h"
#include "forms/lookups/LookupComboBox.h"
#include "operations/FrameManagerClasses.h"

TRoomEditForm::TRoomEditForm(QWidget* AParent) : TDialogBaseForm(AParent) {
  setObjectName(QStringLiteral("RoomEditForm"));
  MainPanel = new QWidget(this);
  MainPanel->setObjectName(QStringLiteral("MainPanel"));
  // The two ellipsis buttons exist before the rows because rows.Add and the lookup pickers below
  // both take them.
  btnRoomType = NewEllipsisButton(*MainPanel, QStringLiteral("btnRoomType"));
  btnBedType = NewEllipsisButton(*MainPanel, QStringLiteral("btnBedType"));
  TFormRows rows(*MainPanel);
  edtRoomName = rows.Add<QLineEdit>(QStringLiteral("lblRoomName"), QStringLiteral("edtRoomName"));
  edtBlockNo = rows.Add<QLineEdit>(QStringLiteral("lblBlockNo"), QStringLiteral("edtBlockNo"));
  edtRoomNo = rows.Add<QLineEdit>(QStringLiteral("lblRoomNo"), QStringLiteral("edtRoomNo"));
  edtBedNum = rows.Add<QSpinBox>(QStringLiteral("lblBedNum"), QStringLiteral("edtBedNum"));
  // A spin box's own default range is 0 to 99 and would silently clamp a stored count such as 120.
  // The full int range shows the count as it is, and UpdateOK demands a positive one.
  edtBedNum->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  cbbRoomType = rows.Add<QComboBox>(QStringLiteral("lblRoomType"), QStringLiteral("cbbRoomType"),
                                    btnRoomType);
  cbbBedType =
      rows.Add<QComboBox>(QStringLiteral("lblBedType"), QStringLiteral("cbbBedType"), btnBedType);
  edtRoomName->setFocusPolicy(Qt::NoFocus);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MainPanel);
  const TOkCancelButtons buttons = AddOkCancelButtons(*this, *layout);
  btnOK = buttons.btnOK;
  btnCancel = buttons.btnCancel;
  setTabOrder(edtBlockNo, edtRoomNo);
  setTabOrder(edtRoomNo, edtBedNum);
  setTabOrder(edtBedNum, cbbRoomType);
  setTabOrder(cbbRoomType, btnRoomType);
  setTabOrder(btnRoomType, cbbBedType);
  setTabOrder(cbbBedType, btnBedType);
  setTabOrder(btnBedType, btnOK);
  setTabOrder(btnOK, btnCancel);

  FRoomTypes = new TLookupPicker(ltRoomType, *cbbRoomType, btnRoomType);
  FBedTypes = new TLookupPicker(ltBedType, *cbbBedType, btnBedType);
  // Connected for changes made in code too, so the setText calls in InitialInstance also fill
  // edtRoomName.
  connect(edtBlockNo, &QLineEdit::textChanged, this, [this] { RoomNumberChange(); });
  connect(edtRoomNo, &QLineEdit::textChanged, this, [this] { RoomNumberChange(); });
  connect(edtBedNum, &QSpinBox::valueChanged, this, [this] { UpdateOK(); });
  connect(btnOK, &QPushButton::clicked, this, Guarded([this] { btnOKClick(); }));
}

void TRoomEditForm::SetCaptions() {
  SetComponentCaptions(*this, {{"lblRoomName", "Room &Name"},
                               {"lblBlockNo", "&Block No. *"},
                               {"lblRoomNo", "&Room No. *"},
                               {"lblBedNum", "Be&d Num *"},
                               {"lblRoomType", "Room &Type"},
                               {"lblBedType", "Bed T&ype"},
                               {"btnOK", "&OK"},
                               {"btnCancel", "&Cancel"}});
}

// ARoom is held by address, not copied: it must outlive the dialog. An empty ID means a new room.
void TRoomEditForm::InitialInstance(TRoom& ARoom) {
  SetDefaultFont(*MainPanel);
  SetCaptions();
  FRoom = &ARoom;
  SetEditReadOnly(*edtRoomName, true);
  LimitTextEditLength(*MainPanel);
  MarkRequiredLabels(*MainPanel);
  FRoomTypes->Reload();
  FBedTypes->Reload();
  if (!ARoom.ID.isEmpty()) {
    setWindowTitle(
        Caption(objectName(), QStringLiteral("EditCaption"), QStringLiteral("Edit Room")));
    edtBlockNo->setText(ARoom.BlockNo);
    edtRoomNo->setText(ARoom.RoomNo);
    edtBedNum->setValue(ARoom.BedNum);
    FRoomTypes->SetID(ARoom.RoomTypeID);
    FBedTypes->SetID(ARoom.BedTypeID);
  } else {
    setWindowTitle(Caption(objectName(), QStringLiteral("AddCaption"), QStringLiteral("Add Room")));
  }
  // For a new room no box changes, so no signal has fired; without this call OK would start
  // enabled over empty numbers.
  UpdateOK();
  // Block B and room 12 give "room B-12".
  AddHistoryButton(*this, *btnOK, QStringLiteral("Room"), ARoom.ID,
                   QStringLiteral("room %1-%2").arg(ARoom.BlockNo, ARoom.RoomNo));
  FixDialogSize(*this, 360, 0);
}

void TRoomEditForm::showEvent(QShowEvent* AEvent) {
  TDialogBaseForm::showEvent(AEvent);
  edtBlockNo->setFocus();
}

void TRoomEditForm::RoomNumberChange() {
  edtRoomName->setText(RoomName(edtBlockNo->text().trimmed(), edtRoomNo->text().trimmed()));
  UpdateOK();
}

// Text is judged trimmed, as it is saved: a block of only spaces keeps OK disabled, and so does a
// bed count of 0 or less.
void TRoomEditForm::UpdateOK() {
  btnOK->setEnabled(!edtBlockNo->text().trimmed().isEmpty() &&
                    !edtRoomNo->text().trimmed().isEmpty() && edtBedNum->value() > 0);
}

void TRoomEditForm::btnOKClick() {
  const QString blockNo = edtBlockNo->text().trimmed();
  const QString roomNo = edtRoomNo->text().trimmed();
  // Asked before the record is written, so a duplicate leaves it unchanged and the dialog open for
  // another number.
  if (FrameManager->ExistRoom(FRoom->ID, blockNo, roomNo)) {
    ShowInfoDialog(
        Caption(objectName(), QStringLiteral("ExistRoom"), QStringLiteral("This room exists")));
    edtBlockNo->setFocus();
    return;
  }
  // Focus leaves the box being edited before edtBedNum is read, so a count still being typed is
  // settled first.
  btnOK->setFocus();
  // The fields are set first because InsertOrUpdateRoom reads them from the record itself. Each
  // type's ID and name are copied together so that they stay a pair. An exception leaving this
  // call skips accept().
  SaveOrRestore(*FRoom, [&] {
    FRoom->BlockNo = blockNo;
    FRoom->RoomNo = roomNo;
    FRoom->BedNum = edtBedNum->value();
    FRoom->RoomTypeID = FRoomTypes->ID();
    FRoom->RoomType = FRoomTypes->Name();
    FRoom->BedTypeID = FBedTypes->ID();
    FRoom->BedType = FBedTypes->Name();
    WaitForManager(QStringLiteral("Saving the room..."),
                   [this] { FrameManager->InsertOrUpdateRoom(*FRoom); });
  });
  accept();
}
