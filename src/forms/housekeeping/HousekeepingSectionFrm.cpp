/*
 * Shows one day's beds in a grid, marks the selected ones clean or inspected, and prints the list.
 * Choosing a day, or saving a mark, leads to RefreshSection, which reads the list again through
 * FrameManager into FTasks, the list behind the grid. Both marks go through MarkSelected, and
 * printing uses the list already in FTasks. InitialInstance must run after construction, as it
 * ties the grid to its data source and sets the first day.
 */
#include "forms/housekeeping/HousekeepingSectionFrm.h"

#include <QAction>
#include <QGroupBox>
#include <QLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSet>

#include "forms/common/DateEdit.h"
#include "forms/common/DialogRows.h"
#include "forms/common/ErrorBox.h"
#include "forms/common/FormUtils.h"
#include "forms/common/GridColumnWidths.h"
#include "forms/common/GridView.h"
#include "forms/common/ManagerWait.h"
#include "forms/common/ModalDialogs.h"
#include "forms/housekeeping/HousekeepingPrint.h"
#include "operations/FrameManagerClasses.h"

THousekeepingSectionForm::THousekeepingSectionForm(QWidget* AParent)
    : TListSectionForm(QStringLiteral("HousekeepingSectionForm"), QStringLiteral("Housekeeping"),
                       QStringLiteral("MainGrid"), AParent),
      FTasksDS(std::make_unique<THousekeepingDataSource>(&FTasks)) {
  HideRecordCommands();
  edtDate = new TDateEdit(QStringLiteral("edtDate"), grpGroups);
  AddFilterField(QStringLiteral("lblDate"), QStringLiteral("&Day"), edtDate);
  // Space and I act on the list's selection, where they would otherwise only select.
  CleanAction = NewAction(*MainGrid, QStringLiteral("CleanAction"));
  CleanAction->setShortcut(Qt::Key_Space);
  InspectedAction = NewAction(*MainGrid, QStringLiteral("InspectedAction"));
  InspectedAction->setShortcut(Qt::Key_I);
  // The widget context limits both keys to the grid having the focus, so a space or an "i" typed
  // in another field stays with that field.
  for (QAction* action : {CleanAction, InspectedAction})
    action->setShortcutContext(Qt::WidgetShortcut);
  btnClean = NewActionButton(*grpGroups, QStringLiteral("btnClean"), *CleanAction);
  btnInspected = NewActionButton(*grpGroups, QStringLiteral("btnInspected"), *InspectedAction);
  btnPrint = new QPushButton(grpGroups);
  btnPrint->setObjectName(QStringLiteral("btnPrint"));
  for (QPushButton* button : {btnClean, btnInspected, btnPrint})
    grpGroups->layout()->addWidget(button);
  connect(CleanAction, &QAction::triggered, this, Guarded([this] { MarkSelected(bcClean); }));
  connect(InspectedAction, &QAction::triggered, this,
          Guarded([this] { MarkSelected(bcInspected); }));
  connect(btnPrint, &QPushButton::clicked, this, Guarded([this] { PrintClick(); }));
  // Several rows can be selected together, so one key press can mark a whole run of beds.
  MainGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  connect(MainGrid, &TGridView::SelectedRecordChanged, this, [this] { UpdateActions(); });
}

THousekeepingSectionForm::~THousekeepingSectionForm() {
  // Done here because FTasks and FTasksDS still exist in this body; they are gone by the time the
  // base class's destructor runs.
  FormDestroy();
}

void THousekeepingSectionForm::InitialInstance() {
  SetUpGrid(FTasksDS.get(), ColumnNames(*FTasksDS), QStringLiteral(",0 Bed(s)"), 2);
  SetCaptions();
  LoadColumnWidths();
  // The day is set before ShowDayAtOnce is given the handler that reads the list.
  edtDate->SetToday();
  ShowDayAtOnce(*edtDate, Guarded([this] { RefreshSection(); }));
  UpdateActions();
}

void THousekeepingSectionForm::SetCaptions() {
  TListSectionForm::SetCaptions();
  CleanAction->setText(GetComponentCaption(*this, QStringLiteral("CleanAction"),
                                           QStringLiteral("Mark &clean (Space)")));
  InspectedAction->setText(GetComponentCaption(*this, QStringLiteral("InspectedAction"),
                                               QStringLiteral("Mark i&nspected (I)")));
  btnPrint->setText(GetComponentCaption(*this, *btnPrint, QStringLiteral("&Print the sheets...")));
}

void THousekeepingSectionForm::RefreshSection() {
  const int day = DateTimeDays(DateToDateTime(edtDate->date()));
  // The read fills a local list that is swapped in only afterwards, so a read that throws leaves
  // the shown list as it was.
  THousekeepingList tasks;
  WaitForManager(QStringLiteral("Reading the day's beds..."),
                 [&] { FrameManager->RefreshHousekeepingList(tasks, day); });
  FTasks.SwapItems(tasks);
  MainGrid->FitColumnsOnFirstRows();
  MainGrid->FocusFirstRow();
  UpdateActions();
}

void THousekeepingSectionForm::UpdateActions() {
  const bool any = !MainGrid->SelectedIndexes().isEmpty();
  CleanAction->setEnabled(any);
  InspectedAction->setEnabled(any);
}

// Saves the state for the selected beds in one call, then reads the day again so that the grid
// shows what was stored. Without a selection nothing is saved or read.
void THousekeepingSectionForm::MarkSelected(int AState) {
  QStringList beds;
  QSet<QString> seen;
  // One bed can stand in several rows, so each is collected once, in the order first met: rows for
  // beds A, B, A give A, B.
  for (const int row : MainGrid->SelectedIndexes())
    if (const QString& bed = FTasks.Items(row)->BedID; !seen.contains(bed)) {
      seen.insert(bed);
      beds += bed;
    }
  if (beds.isEmpty()) return;
  // Noted before the refresh, which moves the focus to the first row. With five rows, marking row
  // 1 leads to row 2, while marking the last row, 4, stays there because of the limit Count - 1.
  const int current = MainGrid->SelectedViewRow();
  WaitForManager(QStringLiteral("Saving the beds..."),
                 [&] { FrameManager->SetBedCleanStates(beds, AState); });
  RefreshSection();
  // On to the next bed, as a cleaner's list is worked down.
  MainGrid->FocusViewRow(std::min(current + 1, FTasks.Count() - 1));
}

void THousekeepingSectionForm::PrintOn(QPrinter& APrinter) {
  PrintHousekeeping(FTasks, edtDate->date(), APrinter);
}

void THousekeepingSectionForm::PrintClick() {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  // The ampersand marks the button's shortcut letter and would show as a plain character in a
  // window title. text() returns a copy, so the button keeps its own.
  dialog.setWindowTitle(btnPrint->text().remove(u'&'));
  // The dialog writes the user's choices into printer, which PrintOn then uses; cancelling prints
  // nothing.
  if (ExecModal(dialog) != QDialog::Accepted) return;
  PrintOn(printer);
}
