/*
 * Offers the beds that are free for a stay and checks whether one given bed still is. Both ask the
 * manager for the same free-bed list, leaving out the nights of the reservation being edited. In
 * the dialog a change of date or filter starts FilterTimer, and its timeout runs Search, which
 * refills the list and selects a row. OK accepts a selected bed, after which the caller reads
 * SelectedBed, CheckIn and CheckOut while the dialog still exists.
 */
#include "forms/reservations/RoomSelectFrm.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "forms/common/DateEdit.h"
#include "forms/common/DialogRows.h"
#include "forms/common/ErrorBox.h"
#include "forms/common/FormUtils.h"
#include "forms/common/GridRecords.h"
#include "forms/common/GridView.h"
#include "forms/common/ManagerWait.h"
#include "forms/common/RecordCountFooter.h"
#include "operations/FrameManagerClasses.h"

std::unique_ptr<TBed> FreeBed(const QString& ABedID, const QString& ABedName, TDateTime ACheckIn,
                              TDateTime ACheckOut, const QString& AReservationID) {
  TBedList free;
  WaitForManager(QStringLiteral("Checking the bed..."), [&] {
    FrameManager->RefreshRoomSelectList(free, ACheckIn, ACheckOut, ABedName, AReservationID);
  });
  // The name only narrows the list; the ID decides, since a filter on the name may bring other
  // beds too. The match is copied because the local list ends with this function.
  for (const auto& bed : free)
    if (bed->ID == ABedID) return std::make_unique<TBed>(*bed);
  return nullptr;
}

TRoomSelectForm::TRoomSelectForm(QWidget* AParent) : TDialogBaseForm(AParent) {
  setObjectName(QStringLiteral("RoomSelectForm"));
  grpOption = new QGroupBox(this);
  grpOption->setObjectName(QStringLiteral("grpOption"));
  TFormRows rows(*grpOption);
  edtCheckIn = new TDateEdit(QStringLiteral("edtCheckIn"), grpOption);
  rows.Add(QStringLiteral("lblCheckIn"), edtCheckIn);
  edtCheckOut = new TDateEdit(QStringLiteral("edtCheckOut"), grpOption);
  rows.Add(QStringLiteral("lblCheckOut"), edtCheckOut);
  edtFilter = rows.Add<QLineEdit>(QStringLiteral("lblFilter"), QStringLiteral("edtFilter"));
  edtFilter->setClearButtonEnabled(true);

  btnOK = new QPushButton(this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  btnCancel = new QPushButton(this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  buttons->addStretch();
  auto* top = new QHBoxLayout;
  top->addWidget(grpOption, 1);
  top->addLayout(buttons);
  MainGrid = new TGridView(QStringLiteral("MainGrid"), this);
  MainGrid->FitColumnsOnFirstRows();
  ForwardUpDownToGrid(*MainGrid, {edtCheckIn, edtCheckOut, edtFilter});
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(MainGrid, 1);

  auto* searchAction = NewAction(*this, QStringLiteral("SearchAction"));
  searchAction->setShortcut(Qt::Key_F5);
  connect(searchAction, &QAction::triggered, this, Guarded([this] { Search(); }));
  FilterTimer = StartInputPause(*this, Guarded([this] { Search(); }));
  // start on a running timer begins the pause anew, so fast typing leads to one search after the
  // last key.
  connect(edtFilter, &QLineEdit::textChanged, FilterTimer, qOverload<>(&QTimer::start));
  // A stay is at least one night: the other date gives way to the one just set.
  connect(edtCheckIn, &QDateEdit::dateChanged, this, [this] {
    // With a stay from the 10th to the 11th, setting check-in to the 12th moves check-out to the
    // 13th. That setDate runs the other handler, which finds 12 before 13 and changes nothing, so
    // the two do not chase each other.
    if (edtCheckIn->date() >= edtCheckOut->date())
      edtCheckOut->setDate(edtCheckIn->date().addDays(1));
    FilterTimer->start();
  });
  connect(edtCheckOut, &QDateEdit::dateChanged, this, [this] {
    // The mirror case: for a stay from the 10th to the 11th, check-out set to the 9th moves
    // check-in to the 8th.
    if (edtCheckIn->date() >= edtCheckOut->date())
      edtCheckIn->setDate(edtCheckOut->date().addDays(-1));
    FilterTimer->start();
  });
  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(MainGrid, &TGridView::ActivateRequested, this, [this] { btnOKClick(); });
  connect(MainGrid, &TGridView::SelectedRecordChanged, this,
          [this] { btnOK->setEnabled(SelectedBed() != nullptr); });
}

TRoomSelectForm::~TRoomSelectForm() {
  // The data source is a member and is destroyed before the child widgets, so the grid must let go
  // of it first.
  MainGrid->SetSourceModel(nullptr);
}

void TRoomSelectForm::InitialInstance(TDateTime ACheckIn, TDateTime ACheckOut,
                                      const QString& AReservationID, const QString& ACurrentBedID) {
  // Both calls go through the date handlers above. A date that changes starts the timer, but its
  // timeout needs the event loop, so the list created below exists by the time Search uses it.
  edtCheckOut->setDate(DateTimeToDate(ACheckOut));
  edtCheckIn->setDate(DateTimeToDate(ACheckIn));
  FReservationID = AReservationID;
  FCurrentBedID = ACurrentBedID;
  FBedList = std::make_unique<TBedList>();
  FBedDS = std::make_unique<TBedDataSource>(FBedList.get());
  MainGrid->SetSourceModel(FBedDS.get());
  SetCaptions();
  AddRecordCountFooter(
      *MainGrid, Caption(objectName(), QStringLiteral("Count"), QStringLiteral(",0 Record(s)")), 0);
  // No bed is listed yet; Search and the selection signal enable the button later.
  btnOK->setEnabled(false);
  setFixedSize(QSize(494, 436).expandedTo(minimumSizeHint()));
  edtFilter->setFocus();
}

void TRoomSelectForm::SetCaptions() {
  setWindowTitle(Caption(objectName(), QStringLiteral("Caption"), QStringLiteral("Select a room")));
  SetComponentCaptions(*this, {{"grpOption", "Search"},
                               {"lblCheckIn", "Check &In"},
                               {"lblCheckOut", "Check O&ut"},
                               {"lblFilter", "&Filter"},
                               {"btnOK", "&OK"},
                               {"btnCancel", "&Cancel"}});
  SetColumnCaptions(*this, *FBedDS);
}

void TRoomSelectForm::Search() {
  // When F5 or OK starts the search, a pause still running would only repeat it. btnOKClick also
  // takes an active timer as a sign that the list is behind the boxes.
  FilterTimer->stop();
  FrameManager->RefreshRoomSelectList(*FBedList, DateToDateTime(edtCheckIn->date()),
                                      DateToDateTime(edtCheckOut->date()),
                                      edtFilter->text().trimmed(), FReservationID);
  // The stay's own bed first, so Enter never moves the lodger without being asked to.
  MainGrid->FocusFirstRow();
  // An empty current ID skips the loop. If the current bed is not in the list, the first row stays
  // selected.
  for (int row = 0; !FCurrentBedID.isEmpty() && row < FBedList->Count(); ++row)
    if (FBedList->Items(row)->ID == FCurrentBedID) MainGrid->FocusSourceRow(row);
  // Set here as well, so the button fits the new list whether or not the selection signal came.
  btnOK->setEnabled(SelectedBed() != nullptr);
}

// Null before InitialInstance has made the list. The bed belongs to this dialog, so a caller that
// needs it longer must copy it.
const TBed* TRoomSelectForm::SelectedBed() const {
  return FBedList ? SelectedRecord(*MainGrid, *FBedList) : nullptr;
}

QDate TRoomSelectForm::CheckIn() const {
  return edtCheckIn->date();
}

QDate TRoomSelectForm::CheckOut() const {
  return edtCheckOut->date();
}

void TRoomSelectForm::btnOKClick() {
  // Enter right after typing takes the first bed the typed filter finds, not the old list's.
  if (FilterTimer->isActive()) Search();
  // Checked again because the search above may have found nothing; the dialog then stays open. A
  // double use as the handler of the grid's activation makes the check needed there too, as the
  // button's disabled state does not cover that path.
  if (SelectedBed()) accept();
}
