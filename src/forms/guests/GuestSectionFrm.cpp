/*
 * Lists the lodgers in the upper grid and, below it, the reservations of the one selected.
 * RefreshSection loads the lodgers under the filter; a selection change then runs
 * FocusedGuestChanged, which reads the reservations when the lodger is another one, and
 * UpdateActions, which sets what may be clicked. Adding and editing go through TGuestEditForm,
 * deleting through DeleteSelectedGuest, and merging through a choice of the lodger to keep.
 * InitialInstance has to run before RefreshSection or SetCaptions, as it creates the lists and
 * sources they use.
 */
#include "forms/guests/GuestSectionFrm.h"

#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "forms/common/ErrorBox.h"
#include "forms/common/FormUtils.h"
#include "forms/common/GridColumnWidths.h"
#include "forms/common/GridRecords.h"
#include "forms/common/GridView.h"
#include "forms/common/ManagerWait.h"
#include "forms/common/ModalDialogs.h"
#include "forms/common/RecordCountFooter.h"
#include "forms/guests/GuestActions.h"
#include "forms/guests/GuestEditFrm.h"
#include "operations/FrameManagerClasses.h"

namespace {

// The reservation grid's columns as this page names them, in the grid source's order, with
// whether the page shows them (the lodger's own fields are the row above).
struct TReservationColumn {
  // The key for the column's caption and for its saved width; renaming it loses both.
  const char* Name;
  bool Shown;
};
// An entry's position is its column number in the source, so hidden columns need their entries
// too: without the nine hidden ones, colReservationCamp would be 4 instead of 13.
constexpr TReservationColumn ReservationColumns[] = {
    {"colReservationCode", true},         {"colReservationStatus", true},
    {"colReservationArrivalDate", true},  {"colReservationDepartureDate", true},
    {"colReservationGuestName", false},   {"colReservationGuestGender", false},
    {"colReservationGuestIDCard", false}, {"colReservationPassport", false},
    {"colReservationNationality", false}, {"colReservationCompany", false},
    {"colReservationPosition", false},    {"colReservationPhone", false},
    {"colReservationEmail", false},       {"colReservationCamp", true},
    {"colReservationBed", true},          {"colReservationBedType", true},
};

QStringList ReservationColumnNames() {
  QStringList names;
  for (const auto& column : ReservationColumns) names += QLatin1String(column.Name);
  return names;
}

}  // namespace

TGuestSectionForm::TGuestSectionForm(QWidget* AParent)
    : TListSectionForm(QStringLiteral("GuestSectionForm"), QStringLiteral("Lodgers"),
                       QStringLiteral("MainGrid"), AParent) {
  edtFilter = AddFilterBox(QStringLiteral("lblFilter"), QStringLiteral("&Filter"),
                           QStringLiteral("edtFilter"));
  ReservationPages = new QTabWidget(this);
  ReservationPages->setObjectName(QStringLiteral("ReservationPages"));
  ReservationTab = new QWidget(ReservationPages);
  ReservationTab->setObjectName(QStringLiteral("ReservationTab"));
  ReservationGrid = new TGridView(QStringLiteral("ReservationGrid"), ReservationTab);
  ReservationGrid->SetSortable(true);
  // A cell shows at most two lines of text.
  ReservationGrid->setWordWrap(true);
  // Two lines of text and 6 pixels to spare: with a line spacing of 15 a row is 36 high.
  ReservationGrid->verticalHeader()->setDefaultSectionSize(
      2 * ReservationGrid->fontMetrics().lineSpacing() + 6);
  auto* tabLayout = new QVBoxLayout(ReservationTab);
  tabLayout->setContentsMargins(0, 0, 0, 0);
  tabLayout->setSpacing(0);
  tabLayout->addWidget(ReservationGrid);
  ReservationPages->addTab(ReservationTab, QString());
  AddLowerPart(ReservationPages);
  DataSplitter->setSizes({400, 200});
  setTabOrder(ExportImage, ReservationGrid);
  connect(MainGrid, &TGridView::SelectedRecordChanged, this,
          Guarded([this] { FocusedGuestChanged(); }));
  // Several lodgers are chosen (Shift or Ctrl with the arrows or a click) to be merged.
  MainGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  btnMerge = new QPushButton(grpGroups);
  btnMerge->setObjectName(QStringLiteral("btnMerge"));
  grpGroups->layout()->addWidget(btnMerge);
  connect(btnMerge, &QPushButton::clicked, this, Guarded([this] { MergeClick(); }));
  connect(MainGrid, &TGridView::SelectedRecordChanged, this, Guarded([this] { UpdateActions(); }));
}

TGuestSectionForm::~TGuestSectionForm() {
  // The widths are saved while the grid still has its source. The source is then detached because
  // the unique_ptr members are destroyed before the base class deletes the child widgets, and the
  // grid would otherwise outlive the model it points to.
  SaveGridColumnWidths(objectName(), *ReservationGrid, ReservationColumnNames());
  ReservationGrid->SetSourceModel(nullptr);
  // Runs here while the lodger list and its source still exist; they go when this body ends.
  FormDestroy();
}

void TGuestSectionForm::InitialInstance() {
  // Each list is made before the data source that is given its plain pointer, and both sources
  // before SetCaptions, which writes captions into the reservation source.
  FGuestList = std::make_unique<TGuestList>();
  FGuestDS = std::make_unique<TGuestDataSource>(FGuestList.get());
  FReservationList = std::make_unique<TReservationList>();
  FReservationDS = std::make_unique<TReservationDataSource>(FReservationList.get());
  SetUpGrid(FGuestDS.get(), ColumnNames(*FGuestDS), QStringLiteral(",0 Lodger(s)"), 0);
  ReservationGrid->SetSourceModel(FReservationDS.get());
  for (int column = 0; column < int(std::size(ReservationColumns)); ++column)
    ReservationGrid->setColumnHidden(column, !ReservationColumns[column].Shown);
  AddRecordCountFooter(*ReservationGrid, QStringLiteral(",0 Reservation(s)"), 0);
  SetCaptions();
  LoadColumnWidths();
  LoadGridColumnWidths(objectName(), *ReservationGrid, ReservationColumnNames());
  FocusedGuestChanged();
  UpdateActions();
}

void TGuestSectionForm::SetCaptions() {
  TListSectionForm::SetCaptions();
  btnMerge->setText(GetComponentCaption(*this, *btnMerge, QStringLiteral("&Merge...")));
  ReservationPages->setTabText(
      0, GetComponentCaption(*this, *ReservationTab, QStringLiteral("Reservations")));
  const QStringList names = ReservationColumnNames();
  const char* const defaults[] = {"Code", "Status", "Arrival Date", "Departure Date"};
  // The first four columns have their own default captions here and the others fall back on the
  // source's: column 2 gives "Arrival Date", column 4 takes Columns()[4].Caption.
  for (int column = 0; column < names.size(); ++column) {
    const QString fallback = column < 4 ? QLatin1String(defaults[column])
                                        : FReservationDS->Columns()[size_t(column)].Caption;
    FReservationDS->SetColumnCaption(column, GetComponentCaption(*this, names[column], fallback));
  }
}

void TGuestSectionForm::RefreshSection() {
  // The filter text is copied into the function, so the loading itself reads no widget.
  RefreshWaiting(*FGuestList, QStringLiteral("Loading the lodgers..."),
                 [filter = edtFilter->text()](TGuestList& AList) {
                   FrameManager->RefreshGuestList(AList, filter);
                 });
  MainGrid->FocusFirstRow();
  UpdateActions();
}

void TGuestSectionForm::FocusedGuestChanged() {
  // With no lodger selected the ID stays empty, and the reservations are cleared below instead of
  // read.
  const TGuest* guest = FGuestList ? SelectedRecord(*MainGrid, *FGuestList) : nullptr;
  const QString id = guest ? guest->ID : QString();
  // Selection changes that keep the lodger (a repaint, a re-sort) need no new read.
  if (id == FShownGuestID && (!id.isEmpty() || FReservationList->Count() == 0)) return;
  FShownGuestID = id;
  if (id.isEmpty())
    FReservationList->Clear();
  else
    FrameManager->RefreshReservationListByGuestID(*FReservationList, id);
  ReservationGrid->FocusFirstRow();
}

void TGuestSectionForm::UpdateActions() {
  // The list is tested first because it exists only from InitialInstance on.
  const bool selected = FGuestList && SelectedRecord(*MainGrid, *FGuestList);
  AddAction->setEnabled(true);
  EditAction->setEnabled(selected);
  DeleteAction->setEnabled(selected && IsAdministrator());
  // A merge needs at least two lodgers and, like deleting, an administrator.
  btnMerge->setEnabled(FGuestList && MainGrid->SelectedIndexes().size() > 1 && IsAdministrator());
}

void TGuestSectionForm::MergeClick() {
  QStringList choices;
  QStringList ids;
  // Builds two lists in step, the description offered and the ID behind it. Empty details are left
  // out: a lodger named A with passport P1 and neither ID card nor company reads "A, P1".
  for (const int index : MainGrid->SelectedIndexes()) {
    const TGuest& guest = *FGuestList->Items(index);
    QStringList details{guest.Name};
    for (const QString& detail : {guest.IDCard, guest.Passport, guest.Company})
      if (!detail.isEmpty()) details += detail;
    choices += details.join(QStringLiteral(", "));
    ids += guest.ID;
  }
  // One lodger alone leaves nothing to merge, so the question is not asked.
  if (ids.size() < 2) return;
  QInputDialog dialog(this);
  dialog.setObjectName(QStringLiteral("MergeDialog"));
  dialog.setWindowTitle(QStringLiteral("Merge lodgers"));
  dialog.setLabelText(QStringLiteral("The stays of the %1 lodgers chosen move to the one kept, "
                                     "and the others are deleted.\nKeep:")
                          .arg(ids.size()));
  dialog.setComboBoxItems(choices);
  dialog.setComboBoxEditable(false);
  if (ExecModal(dialog) != QDialog::Accepted) return;
  const QString keptID = ids[choices.indexOf(dialog.textValue())];
  // ids holds all the lodgers selected, the kept one included; the first argument tells which of
  // them stays.
  WaitForManager(QStringLiteral("Merging the lodgers..."),
                 [&] { FrameManager->MergeLodgers(keptID, ids); });
  // The lodgers merged away are still in the loaded list, so it is read again. That puts the focus
  // on the first row, and the loop then moves it to the kept lodger. If the filter leaves him out,
  // the first row keeps it.
  RefreshSection();
  for (int row = 0; row < FGuestList->Count(); ++row)
    if (FGuestList->Items(row)->ID == keptID) MainGrid->FocusSourceRow(row);
}

void TGuestSectionForm::AddActionExecute() {
  // The same dialog serves adding and editing; it tells them apart by whether the lodger's ID is
  // empty.
  if (AddThroughDialog<TGuestEditForm>(*this, *MainGrid, *FGuestList)) UpdateActions();
}

void TGuestSectionForm::EditActionExecute() {
  EditThroughDialog<TGuestEditForm>(*this, *MainGrid, *FGuestList, *FGuestDS);
}

void TGuestSectionForm::DeleteActionExecute() {
  // The buttons are worked out again only after a real deletion, since a refused question leaves
  // the selection as it was.
  if (DeleteSelectedGuest(*this, *MainGrid, *FGuestList)) UpdateActions();
}
