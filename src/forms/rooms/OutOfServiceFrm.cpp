/*
 * Keeps the periods in which a room or one of its beds is out of service. The grid shows the saved
 * periods and the boxes below edit one of them: selecting a row copies it into the boxes, while
 * New empties them for another. FEditingID ties the two together, as Save writes the boxes under
 * that ID and an empty one stands for a new period. After a save or a delete the list is loaded
 * again from the manager.
 */
#include "forms/rooms/OutOfServiceFrm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "forms/common/DateEdit.h"
#include "forms/common/DialogRows.h"
#include "forms/common/ErrorBox.h"
#include "forms/common/FormUtils.h"
#include "forms/common/GridRecords.h"
#include "forms/common/GridView.h"
#include "forms/common/ManagerWait.h"
#include "forms/common/MessageDialogFrm.h"
#include "operations/FrameManagerClasses.h"

TOutOfServiceForm::TOutOfServiceForm(QWidget* AParent) : TDialogBaseForm(AParent) {
  setObjectName(QStringLiteral("OutOfServiceForm"));
  PeriodGrid = new TGridView(QStringLiteral("PeriodGrid"), this);
  PeriodGrid->SetSourceModel(&FPeriodsDS);
  PeriodGrid->setMinimumHeight(140);
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("MainPanel"));
  TFormRows rows(*panel);
  cbbBeds = rows.Add<QComboBox>(QStringLiteral("lblBeds"), QStringLiteral("cbbBeds"));
  edtFrom = new TDateEdit(QStringLiteral("edtFrom"), panel);
  edtTo = new TDateEdit(QStringLiteral("edtTo"), panel);
  rows.Add(QStringLiteral("lblFrom"), edtFrom);
  rows.Add(QStringLiteral("lblTo"), edtTo);
  edtReason = rows.Add<QLineEdit>(QStringLiteral("lblReason"), QStringLiteral("edtReason"));
  btnNew = new QPushButton(this);
  btnNew->setObjectName(QStringLiteral("btnNew"));
  btnSave = new QPushButton(this);
  btnSave->setObjectName(QStringLiteral("btnSave"));
  btnSave->setDefault(true);
  btnDelete = new QPushButton(this);
  btnDelete->setObjectName(QStringLiteral("btnDelete"));
  btnClose = new QPushButton(this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {btnNew, btnSave, btnDelete}) buttons->addWidget(button);
  buttons->addStretch();
  buttons->addWidget(btnClose);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PeriodGrid, 1);
  layout->addWidget(panel);
  layout->addLayout(buttons);

  // The grid's own insert and delete requests share the handlers of the buttons, so both ways
  // behave alike.
  connect(PeriodGrid, &TGridView::SelectedRecordChanged, this, [this] { ShowSelected(); });
  connect(PeriodGrid, &TGridView::InsertRequested, this, Guarded([this] { btnNewClick(); }));
  connect(PeriodGrid, &TGridView::DeleteRequested, this, Guarded([this] { btnDeleteClick(); }));
  connect(btnNew, &QPushButton::clicked, this, Guarded([this] { btnNewClick(); }));
  connect(btnSave, &QPushButton::clicked, this, Guarded([this] { btnSaveClick(); }));
  connect(btnDelete, &QPushButton::clicked, this, Guarded([this] { btnDeleteClick(); }));
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

TOutOfServiceForm::~TOutOfServiceForm() {
  // FPeriodsDS is a member and is destroyed before the grid, which is a child widget, so the grid
  // must let go of it first.
  PeriodGrid->SetSourceModel(nullptr);
}

void TOutOfServiceForm::InitialInstance(const TRoom& ARoom) {
  SetDefaultFont(*this);
  SetComponentCaptions(*this, {{"lblBeds", "&Beds"},
                               {"lblFrom", "&From"},
                               {"lblTo", "&To"},
                               {"lblReason", "&Reason"},
                               {"btnNew", "&New"},
                               {"btnSave", "&Save"},
                               {"btnDelete", "&Delete"},
                               {"btnClose", "Close"}});
  setWindowTitle(
      Caption(objectName(), QStringLiteral("Caption"), QStringLiteral("Out of Service")) +
      QStringLiteral(": ") + ARoom.BlockNo + u'-' + ARoom.RoomNo);
  // Must be set before the loads below, which ask for the beds and the periods by this ID.
  FRoomID = ARoom.ID;
  WaitForManager(QStringLiteral("Loading..."),
                 [&] { FrameManager->RefreshBedListByRoomID(FBeds, FRoomID); });
  // This item carries no data, so btnSaveClick reads an empty BedID from it, which stands for the
  // whole room. It must stay at index 0, where ShowSelected and btnNewClick expect it.
  cbbBeds->addItem(Caption(objectName(), QStringLiteral("AllBeds"), QStringLiteral("All beds")));
  for (const auto& bed : FBeds) cbbBeds->addItem(bed->Name, bed->ID);
  Refresh({});
  // The dialog opens ready for a new period rather than on an existing one.
  btnNewClick();
  FixDialogSize(*this, 520, 380);
}

const TOutOfService* TOutOfServiceForm::Selected() const {
  return SelectedRecord(*PeriodGrid, FPeriods);
}

void TOutOfServiceForm::Refresh(const QString& AFocusID) {
  // The grid watches the list: it is filled off this thread and then swapped in.
  RefreshWaiting(FPeriods, QStringLiteral("Loading..."), [this](TOutOfServiceList& AList) {
    FrameManager->RefreshOutOfServiceList(AList, FRoomID);
  });
  PeriodGrid->FitColumnsToWidth();
  // An empty AFocusID matches no saved period, so this leaves the row alone.
  for (int row = 0; row < FPeriods.Count(); ++row)
    if (FPeriods.Items(row)->ID == AFocusID) PeriodGrid->FocusSourceRow(row);
  btnDelete->setEnabled(Selected() != nullptr);
}

void TOutOfServiceForm::ShowSelected() {
  const TOutOfService* period = Selected();
  btnDelete->setEnabled(period != nullptr);
  // Without a selection the boxes and FEditingID keep their values, so clearing the selection does
  // not wipe what is being entered.
  if (!period) return;
  FEditingID = period->ID;
  // For a whole-room period findData finds no bed and gives -1, which max turns into 0, the item
  // for all beds. The second bed of the list gives 2.
  cbbBeds->setCurrentIndex(std::max(0, cbbBeds->findData(period->BedID)));
  edtFrom->setDate(DateTimeToDate(period->FromDate));
  edtTo->setDate(DateTimeToDate(period->ToDate));
  edtReason->setText(period->Reason);
}

void TOutOfServiceForm::btnNewClick() {
  // From here on Save adds a period instead of changing the one selected before.
  FEditingID.clear();
  PeriodGrid->clearSelection();
  btnDelete->setEnabled(false);
  cbbBeds->setCurrentIndex(0);
  edtFrom->setDate(QDate::currentDate());
  // A starting suggestion: on the 1st the boxes show the 1st to the 10th.
  edtTo->setDate(QDate::currentDate().addDays(9));
  edtReason->clear();
  cbbBeds->setFocus();
}

void TOutOfServiceForm::btnSaveClick() {
  TOutOfService period;
  // Empty for a new period, otherwise the ID of the row last shown in the boxes.
  period.ID = FEditingID;
  period.RoomID = FRoomID;
  period.BedID = cbbBeds->currentData().toString();
  period.FromDate = DateToDateTime(edtFrom->date());
  period.ToDate = DateToDateTime(edtTo->date());
  period.Reason = edtReason->text().trimmed();
  WaitForManager(QStringLiteral("Saving..."),
                 [&] { FrameManager->InsertOrUpdateOutOfService(period); });
  // Takes the ID from the record after the save, not from FEditingID, which is empty for a new
  // period. If the save throws, this is skipped and the boxes keep their entries.
  Refresh(period.ID);
}

void TOutOfServiceForm::btnDeleteClick() {
  const TOutOfService* period = Selected();
  if (!period) return;
  if (!ShowConfirmDialog(Caption(objectName(), QStringLiteral("Delete"),
                                 QStringLiteral("Delete this period out of service?"))))
    return;
  // A copy, so the delete does not depend on a record that belongs to FPeriods, which the refresh
  // below replaces.
  const QString id = period->ID;
  WaitForManager(QStringLiteral("Deleting..."), [&] { FrameManager->DeleteOutOfServiceByID(id); });
  Refresh({});
  // Also clears FEditingID; otherwise the next Save would carry the ID of the period just deleted.
  btnNewClick();
}
