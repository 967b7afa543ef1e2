/*
 * Lists the changes of one record in a grid, with the selected entry's text below it, and brings a
 * deleted reservation or lodger back. InitialInstance notes the table and record ID, and Refresh
 * reads the entries for them; a change of selection runs ShowSelected, which sets the text and the
 * Restore button. After a restore the history is read again, so the list and the button follow the
 * new state. Two free functions open this dialog and put a button for it on other dialogs.
 */
#include "forms/history/ChangeHistoryFrm.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "forms/common/ErrorBox.h"
#include "forms/common/FormUtils.h"
#include "forms/common/GridRecords.h"
#include "forms/common/GridView.h"
#include "forms/common/ManagerWait.h"
#include "forms/common/MessageDialogFrm.h"
#include "forms/common/ModalDialogs.h"
#include "operations/FrameManagerClasses.h"

TChangeHistoryForm::TChangeHistoryForm(QWidget* AParent) : TDialogBaseForm(AParent) {
  setObjectName(QStringLiteral("ChangeHistoryForm"));
  HistoryGrid = new TGridView(QStringLiteral("HistoryGrid"), this);
  HistoryGrid->SetSourceModel(&FEntriesDS);
  // The newest entry first, as read.
  HistoryGrid->SetSortable(false);
  memChanges = new QPlainTextEdit(this);
  memChanges->setObjectName(QStringLiteral("memChanges"));
  memChanges->setReadOnly(true);
  memChanges->setMaximumHeight(110);
  memChanges->setTabChangesFocus(true);
  btnRestore = new QPushButton(this);
  btnRestore->setObjectName(QStringLiteral("btnRestore"));
  btnClose = new QPushButton(this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  btnClose->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnRestore);
  buttons->addStretch();
  buttons->addWidget(btnClose);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(HistoryGrid, 1);
  layout->addWidget(memChanges);
  layout->addLayout(buttons);
  connect(HistoryGrid, &TGridView::SelectedRecordChanged, this, [this] { ShowSelected(); });
  connect(btnRestore, &QPushButton::clicked, this, Guarded([this] { btnRestoreClick(); }));
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

TChangeHistoryForm::~TChangeHistoryForm() {
  // The entries and their data source are members and go right after this body, while the grid is
  // a child widget that lives until the base class destructor. Detaching it here keeps it from
  // reaching a source that is gone.
  HistoryGrid->SetSourceModel(nullptr);
}

void TChangeHistoryForm::InitialInstance(const QString& ATable, const QString& ARecordID,
                                         const QString& ATitle) {
  SetDefaultFont(*this);
  SetComponentCaptions(*this, {{"btnRestore", "&Restore"}, {"btnClose", "Close"}});
  setWindowTitle(Caption(objectName(), QStringLiteral("Caption"), QStringLiteral("History")) +
                 QStringLiteral(": ") + ATitle);
  // Both must be set before Refresh, which reads by them; CanRestore looks at the table too.
  FTable = ATable;
  FRecordID = ARecordID;
  Refresh();
  FixDialogSize(*this, 760, 420);
}

void TChangeHistoryForm::Refresh() {
  RefreshWaiting(FEntries, QStringLiteral("Reading the history..."),
                 [this](TChangeEntryList& AList) {
                   FrameManager->RefreshRecordHistory(AList, FTable, FRecordID);
                 });
  HistoryGrid->FitColumnsToWidth();
  HistoryGrid->FocusFirstRow();
  // Called directly so that the text and the button are right even when focusing the first row
  // signals no change, as may happen with an empty history.
  ShowSelected();
}

// With no entry selected the text is cleared. The Restore button does not depend on the selection:
// it follows the newest entry, whichever one is shown.
void TChangeHistoryForm::ShowSelected() {
  const TChangeEntry* entry = SelectedRecord(*HistoryGrid, FEntries);
  memChanges->setPlainText(entry ? entry->ChangesText() : QString());
  btnRestore->setEnabled(CanRestore());
}

// Relies on the entries being newest first, since it looks at entry 0 alone. A record made,
// changed and then deleted has the deletion at 0 and can be restored; once something newer stands
// there, it cannot. The count is tested first because an empty history has no entry 0.
bool TChangeHistoryForm::CanRestore() const {
  // The newest entry tells whether the record is deleted now.
  return (FTable == u"Reservation" || FTable == u"Guest") && FEntries.Count() > 0 &&
         FEntries.Items(0)->ChangeKind() == TChangeKind::Deleted;
}

void TChangeHistoryForm::btnRestoreClick() {
  // Also protects the choice below, which takes any table other than "Reservation" to be "Guest".
  if (!CanRestore()) return;
  // A refusal (the bed taken meanwhile) names the holder and leaves the record deleted.
  WaitForManager(QStringLiteral("Restoring..."), [this] {
    if (FTable == u"Reservation")
      FrameManager->RestoreDeletedReservation(FRecordID);
    else
      FrameManager->RestoreDeletedGuest(FRecordID);
  });
  Refresh();
}

void ShowRecordHistory(QWidget* AParent, const QString& ATable, const QString& ARecordID,
                       const QString& ATitle) {
  TChangeHistoryForm form(AParent);
  form.InitialInstance(ATable, ARecordID, ATitle);
  ExecModal(form);
}

void AddHistoryButton(QDialog& ADialog, QPushButton& AOK, const QString& ATable,
                      const QString& ARecordID, const QString& ATitle, const QString& ACaption) {
  if (ARecordID.isEmpty()) return;
  QHBoxLayout* row = nullptr;
  // Finds the row by the button in it: indexOf gives -1 for a layout that does not hold AOK
  // directly. AOK must therefore already sit in a QHBoxLayout of the dialog, otherwise no button
  // is added.
  for (QHBoxLayout* layout : ADialog.findChildren<QHBoxLayout*>())
    if (layout->indexOf(&AOK) >= 0) row = layout;
  if (!row) return;
  auto* button = new QPushButton(&ADialog);
  button->setObjectName(QStringLiteral("btnHistory"));
  button->setText(Caption(ADialog.objectName(), QStringLiteral("btnHistory"), ACaption));
  row->insertWidget(0, button);
  QWidget::setTabOrder(&AOK, button);
  // The strings are captured as copies because the caller's may be gone by the time of the click;
  // the title thus keeps the name the record had when the button was added. ADialog may be
  // captured by reference since it is also the context of the connection, which ends with it.
  QObject::connect(button, &QPushButton::clicked, &ADialog,
                   Guarded([&ADialog, ATable, ARecordID, ATitle] {
                     ShowRecordHistory(&ADialog, ATable, ARecordID, ATitle);
                   }));
}
