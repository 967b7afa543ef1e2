#include "forms/roomsearch/RoomSearchSectionFrm.h"

#include <QAction>
#include <QMenu>

#include "forms/common/DateEdit.h"
#include "forms/common/DialogRows.h"
#include "forms/common/ErrorBox.h"
#include "forms/common/FormUtils.h"
#include "forms/common/ManagerWait.h"
#include "forms/common/MessageDialogFrm.h"
#include "forms/common/ModalDialogs.h"
#include "forms/common/PeriodFields.h"
#include "forms/reservations/ReservationEditFrm.h"
#include "forms/reservations/RoomSelectFrm.h"
#include "forms/rooms/RoomEditFrm.h"
#include "forms/roomsearch/CampChart.h"
#include "operations/FrameManagerClasses.h"

namespace {

constexpr int ThisWeek = 2;

}  // namespace

TRoomSearchSectionForm::TRoomSearchSectionForm(QWidget* AParent)
    : TListSectionForm(QStringLiteral("RoomSearchSectionForm"),
                       QStringLiteral("Camp Search Center"), new TCampChartView, AParent),
      edtFrom(new TDateEdit(QStringLiteral("edtFrom"), this)),
      edtTo(new TDateEdit(QStringLiteral("edtTo"), this)),
      GridTable(static_cast<TCampChartView*>(MainGrid)),
      FChartModel(new TCampChartModel(this)),
      PopupMenu(new QMenu(this)) {
  HideRecordCommands();
  FPeriod = AddPeriodFields(edtFrom, edtTo);

  ReservationAction = NewAction(*this, QStringLiteral("ReservationAction"));
  ReservationEditAction = NewAction(*this, QStringLiteral("ReservationEditAction"));
  CheckInAction = NewAction(*this, QStringLiteral("CheckInAction"));
  CheckOutAction = NewAction(*this, QStringLiteral("CheckOutAction"));
  RoomEditAction = NewAction(*this, QStringLiteral("RoomEditAction"));
  PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
  PopupMenu->addAction(ReservationAction);
  PopupMenu->addSeparator();
  PopupMenu->addAction(ReservationEditAction);
  PopupMenu->addSeparator();
  PopupMenu->addAction(CheckInAction);
  PopupMenu->addAction(CheckOutAction);
  PopupMenu->addSeparator();
  PopupMenu->addAction(RoomEditAction);

  connect(ReservationAction, &QAction::triggered, this,
          Guarded([this] { ReservationActionExecute(); }));
  connect(ReservationEditAction, &QAction::triggered, this,
          Guarded([this] { ReservationEditActionExecute(); }));
  connect(CheckInAction, &QAction::triggered, this, Guarded([this] { CheckInActionExecute(); }));
  connect(CheckOutAction, &QAction::triggered, this, Guarded([this] { CheckOutActionExecute(); }));
  connect(RoomEditAction, &QAction::triggered, this, Guarded([this] { RoomEditActionExecute(); }));
  connect(GridTable, &TCampChartView::MenuRequested, this,
          [this](const QPoint& APos) { Guarded([this, APos] { ShowMenu(APos); })(); });
  connect(GridTable, &TCampChartView::CellActivated, this, Guarded([this] { CellActivated(); }));
}

TRoomSearchSectionForm::~TRoomSearchSectionForm() {
  FChartModel->setSourceModel(nullptr);
  FormDestroy();
}

void TRoomSearchSectionForm::InitialInstance() {
  PopupMenu->setFont(DefaultFont());
  FPeriod->Connect(true, ThisWeek);
  FRoomSearchList = std::make_unique<TRoomSearchList>();
  FRoomSearchDS = std::make_unique<TRoomSearchDataSource>(FRoomSearchList.get());
  FChartModel->setSourceModel(FRoomSearchDS.get());
  SetUpGrid(FChartModel, {QStringLiteral("colRoom")}, {}, 0);
  SetCaptions();
  ReservationAction->setEnabled(true);
  UpdateActions();
}

void TRoomSearchSectionForm::SetCaptions() {
  TListSectionForm::SetCaptions();
  const std::pair<QAction*, const char*> actions[] = {
      {ReservationAction, "&New Reservation"},
      {ReservationEditAction, "&Edit Reservation Details"},
      {CheckInAction, "&Check In"},
      {CheckOutAction, "Check &Out"},
      {RoomEditAction, "E&dit Camp Details"},
  };
  for (const auto& [action, text] : actions)
    action->setText(GetComponentCaption(*this, *action, QLatin1String(text)));
}

void TRoomSearchSectionForm::RefreshSection() {
  if (!FPeriod->InOrder()) return;
  FFromDate = edtFrom->date();
  FRoomSearchDS->SetDayCount(int(edtFrom->date().daysTo(edtTo->date())) + 1);
  FChartModel->SetFirstDay(FFromDate);
  RefreshWaiting(
      *FRoomSearchList, QStringLiteral("Loading the chart..."),
      [from = DateToDateTime(edtFrom->date()), to = DateToDateTime(edtTo->date())](
          TRoomSearchList& AList) { FrameManager->RefreshRoomSearchList(AList, from, to); });
  GridTable->FocusFirstRow();
  UpdateActions();
}

const TRoomSearch* TRoomSearchSectionForm::SelectedRow() const {
  const int row = GridTable->currentIndex().row();
  return row >= 0 && row < FRoomSearchList->Count() ? FRoomSearchList->Items(row) : nullptr;
}

const TSearchCell* TRoomSearchSectionForm::FocusedCell() const {
  const TRoomSearch* row = SelectedRow();
  const int day = GridTable->currentIndex().column() - 1;
  return row && day >= 0 && day < row->Cells.Count() ? row->Cells.Items(day) : nullptr;
}

void TRoomSearchSectionForm::UpdateActions() {
  if (!FRoomSearchList) return;
  const TSearchCell* cell = FocusedCell();
  const bool booked = cell && !cell->ReservationID.isEmpty();
  ReservationEditAction->setEnabled(booked);
  CheckInAction->setEnabled(
      booked && (cell->ReservationStatus == rsNew || cell->ReservationStatus == rsConfirmed));
  CheckOutAction->setEnabled(booked && cell->ReservationStatus == rsCheckIn);
  RoomEditAction->setEnabled(SelectedRow() != nullptr);
}

void TRoomSearchSectionForm::ShowMenu(const QPoint& AGlobalPos) {
  UpdateActions();
  PopupMenu->exec(AGlobalPos);
}

void TRoomSearchSectionForm::CellActivated() {
  // Enter opens the stay under the cell, or books the free bed from that day.
  if (ReservationEditAction->isEnabled())
    ReservationEditAction->trigger();
  else if (FocusedCell())
    ReservationAction->trigger();
}

bool TRoomSearchSectionForm::SelectedRun(int& ARow, int& AFirstColumn, int& ALastColumn) const {
  const QModelIndexList selected = GridTable->selectionModel()->selectedIndexes();
  if (selected.size() < 2) return false;
  ARow = selected.first().row();
  AFirstColumn = ALastColumn = selected.first().column();
  for (const QModelIndex& index : selected) {
    if (index.row() != ARow || index.column() < 1) return false;
    AFirstColumn = std::min(AFirstColumn, index.column());
    ALastColumn = std::max(ALastColumn, index.column());
  }
  return ALastColumn - AFirstColumn + 1 == selected.size();
}

void TRoomSearchSectionForm::ReservationActionExecute() {
  TReservation reservation;
  int row = 0, first = 0, last = 0;
  const TSearchCell* cell = FocusedCell();
  if (SelectedRun(row, first, last))
    EditReservation(reservation, FRoomSearchList->Items(row), FChartModel->DayOfColumn(first),
                    FChartModel->DayOfColumn(last).addDays(1));
  else if (cell && cell->ReservationID.isEmpty()) {
    const QDate day = FChartModel->DayOfColumn(GridTable->currentIndex().column());
    EditReservation(reservation, SelectedRow(), day, day.addDays(1));
  } else
    EditReservation(reservation, nullptr, {}, {});
}

void TRoomSearchSectionForm::ReservationEditActionExecute() {
  const TRoomSearch* row = SelectedRow();
  if (!row) return;
  const QDate day = FFromDate.addDays(GridTable->currentIndex().column() - 1);
  TReservation reservation;
  FrameManager->LoadReservationByBedIDAndDate(reservation, row->BedID, DateToDateTime(day));
  EditReservation(reservation, nullptr, {}, {});
}

void TRoomSearchSectionForm::EditReservation(TReservation& AReservation,
                                             const TRoomSearch* APresetBed, const QDate& AArrival,
                                             const QDate& ADeparture) {
  TReservationEditForm form(this);
  // The bed as the free-bed list has it for those nights, so a bed taken meanwhile is not
  // offered.
  const std::unique_ptr<TBed> bed =
      APresetBed ? FreeBed(APresetBed->BedID, APresetBed->Bed, DateToDateTime(AArrival),
                           DateToDateTime(ADeparture), {})
                 : nullptr;
  form.InitialInstance(AReservation, bed.get());
  if (APresetBed) form.SetStay(AArrival, ADeparture);
  if (ExecModal(form) != QDialog::Accepted) return;
  RefreshSection();
  FocusReservation(AReservation);
}

void TRoomSearchSectionForm::FocusReservation(const TReservation& AReservation) {
  for (int row = 0; row < FRoomSearchList->Count(); ++row) {
    const TRoomSearch& bed = *FRoomSearchList->Items(row);
    if (bed.BedID != AReservation.BedID) continue;
    int column = bed.Cells.Count();
    for (int day = 0; day < bed.Cells.Count(); ++day)
      if (bed.Cells.Items(day)->ReservationID == AReservation.ID) {
        column = day + 1;
        break;
      }
    const QModelIndex index = GridTable->model()->index(row, column);
    GridTable->setCurrentIndex(index);
    GridTable->scrollTo(index);
    UpdateActions();
    return;
  }
}

void TRoomSearchSectionForm::CheckInActionExecute() {
  const TSearchCell* cell = FocusedCell();
  if (!cell || cell->ReservationID.isEmpty()) return;
  if (!FrameManager->CheckInReservationByID(cell->ReservationID)) {
    // The manager keeps the reason to itself; the user must not think it was done.
    ShowInfoDialog(Caption(objectName(), QStringLiteral("CheckInFailed"),
                           QStringLiteral("The lodger could not be checked in. Please search "
                                          "again and retry.")));
    return;
  }
  const QModelIndex at = GridTable->currentIndex();
  RefreshSection();
  GridTable->setCurrentIndex(GridTable->model()->index(at.row(), at.column()));
}

void TRoomSearchSectionForm::CheckOutActionExecute() {
  const TSearchCell* cell = FocusedCell();
  if (!cell || cell->ReservationID.isEmpty()) return;
  const QString id = cell->ReservationID;
  FrameManager->CheckOutReservationByID(id);
  // Check-out keeps its reason to itself; the stored status tells whether it was done.
  if (FrameManager->ReservationStatusByID(id) != rsCheckOut) {
    ShowInfoDialog(Caption(objectName(), QStringLiteral("CheckOutFailed"),
                           QStringLiteral("The lodger could not be checked out. Please search "
                                          "again and retry.")));
    return;
  }
  const QModelIndex at = GridTable->currentIndex();
  RefreshSection();
  GridTable->setCurrentIndex(GridTable->model()->index(at.row(), at.column()));
}

void TRoomSearchSectionForm::RoomEditActionExecute() {
  const TRoomSearch* row = SelectedRow();
  if (!row) return;
  TRoom room;
  FrameManager->LoadRoomByID(room, row->RoomID);
  TRoomEditForm form(this);
  form.InitialInstance(room);
  if (ExecModal(form) == QDialog::Accepted) RefreshSection();
}
