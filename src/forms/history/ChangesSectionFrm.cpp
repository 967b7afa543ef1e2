/*
 * Lists the changes made within a period, narrowed by the filter fields, and gives the edit and
 * delete actions of the base section new meanings: opening a record's history and deleting old
 * entries. The constructor adds the fields, InitialInstance fills the kinds and sets up the period
 * and the grid, and RefreshSection reads the list from the state of the fields. Both actions end
 * by reading the list again. Deleting is kept to administrators, both where the action is enabled
 * and where it runs.
 */
#include "forms/history/ChangesSectionFrm.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "forms/common/DateEdit.h"
#include "forms/common/FormUtils.h"
#include "forms/common/GridColumnWidths.h"
#include "forms/common/GridRecords.h"
#include "forms/common/GridView.h"
#include "forms/common/ManagerWait.h"
#include "forms/common/MessageDialogFrm.h"
#include "forms/common/PeriodFields.h"
#include "forms/history/ChangeHistoryFrm.h"
#include "operations/FrameManagerClasses.h"

namespace {

constexpr int ThisWeek = 3;  // of the past periods

}  // namespace

TChangesSectionForm::TChangesSectionForm(QWidget* AParent)
    : TListSectionForm(QStringLiteral("ChangesSectionForm"), QStringLiteral("Changes"),
                       QStringLiteral("MainGrid"), AParent),
      edtFrom(new TDateEdit(QStringLiteral("edtFrom"), this)),
      edtTo(new TDateEdit(QStringLiteral("edtTo"), this)),
      FEntriesDS(std::make_unique<TChangeEntryDataSource>(&FEntries)) {
  FPeriod = AddPeriodFields(edtFrom, edtTo);
  edtUser =
      AddFilterBox(QStringLiteral("lblUser"), QStringLiteral("&User"), QStringLiteral("edtUser"));
  edtDesk =
      AddFilterBox(QStringLiteral("lblDesk"), QStringLiteral("De&sk"), QStringLiteral("edtDesk"));
  cbbKind = new QComboBox(this);
  cbbKind->setObjectName(QStringLiteral("cbbKind"));
  AddFilterField(QStringLiteral("lblKind"), QStringLiteral("&Kind"), cbbKind);
  edtText =
      AddFilterBox(QStringLiteral("lblText"), QStringLiteral("Te&xt"), QStringLiteral("edtText"));
  // There is nothing to add by hand here: AddActionExecute is empty.
  btnAdd->hide();
  // Newest first, as read; a header click may sort otherwise.
  connect(cbbKind, &QComboBox::currentIndexChanged, SearchAction, &QAction::trigger);
}

TChangesSectionForm::~TChangesSectionForm() {
  // Called here because the entries and their source belong to this class and are already gone
  // when the base destructor runs.
  FormDestroy();
}

void TChangesSectionForm::InitialInstance() {
  // "All" takes index 0 and carries no data; RefreshSection reads index 0 as no filter by kind.
  cbbKind->addItem(Caption(objectName(), QStringLiteral("AllKinds"), QStringLiteral("All")));
  // Offers each value from Made to HistoryDeleted, so the kinds must stay consecutive with these
  // two at the ends. A kind placed after HistoryDeleted would be missing from the box.
  for (int kind = int(TChangeKind::Made); kind <= int(TChangeKind::HistoryDeleted); ++kind)
    cbbKind->addItem(ChangeKindName(TChangeKind(kind)), kind);
  FPeriod->Connect(false, ThisWeek);
  SetUpGrid(FEntriesDS.get(), ColumnNames(*FEntriesDS), QStringLiteral(",0 Change(s)"), 0);
  SetCaptions();
  LoadColumnWidths();
  UpdateActions();
}

void TChangesSectionForm::SetCaptions() {
  // The base sets its own captions first; the two actions are then renamed for what they do here.
  TListSectionForm::SetCaptions();
  EditAction->setText(
      GetComponentCaption(*this, QStringLiteral("HistoryAction"), QStringLiteral("&History...")));
  DeleteAction->setText(GetComponentCaption(*this, QStringLiteral("DeleteOldAction"),
                                            QStringLiteral("&Delete the entries before From...")));
}

void TChangesSectionForm::RefreshSection() {
  // A period that is not in order leaves the list as it stands.
  if (!FPeriod->InOrder()) return;
  TFrameManager::THistoryFilter filter{
      edtUser->text().trimmed(), edtDesk->text().trimmed(), {}, edtText->text().trimmed()};
  // The kind comes from the item's data, not from its index, so the numbers of the kinds need not
  // start at 1.
  if (cbbKind->currentIndex() > 0) filter.Kind = TChangeKind(cbbKind->currentData().toInt());
  // The dates and the filter go into the lambda as copies, so the reading itself touches no
  // widget.
  RefreshWaiting(
      FEntries, QStringLiteral("Reading the changes..."),
      [from = DateToDateTime(edtFrom->date()), to = DateToDateTime(edtTo->date()), filter](
          TChangeEntryList& AList) { FrameManager->RefreshChangeList(AList, from, to, filter); });
  MainGrid->FocusFirstRow();
  UpdateActions();
}

void TChangesSectionForm::UpdateActions() {
  EditAction->setEnabled(SelectedRecord(*MainGrid, FEntries) != nullptr);
  DeleteAction->setEnabled(IsAdministrator());
}

void TChangesSectionForm::EditActionExecute() {
  const TChangeEntry* entry = SelectedRecord(*MainGrid, FEntries);
  if (!entry) return;
  // The entry belongs to the list that the next line reads again, so it must not be used after
  // that. The new reading is needed because the history dialog can restore a record.
  ShowRecordHistory(this, entry->TableName, entry->RecordID, entry->Label);
  RefreshSection();
}

void TChangesSectionForm::DeleteActionExecute() {
  if (!IsAdministrator()) return;
  // The From date alone sets the limit. The user, desk, kind and text filters do not narrow the
  // deletion: with a user typed in, the older entries of other users go as well.
  const TDateTime before = DateToDateTime(edtFrom->date());
  if (!ShowConfirmDialog(QStringLiteral("Delete every history entry before %1? This cannot be "
                                        "undone; the deletion itself is kept.")
                             .arg(DisplayDate(before))))
    return;
  int deleted = 0;
  WaitForManager(QStringLiteral("Deleting old entries..."),
                 [&] { deleted = FrameManager->DeleteHistoryBefore(before); });
  ShowInfoDialog(QStringLiteral("%1 entries deleted.").arg(deleted));
  RefreshSection();
}
