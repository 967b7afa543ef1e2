/*
 * Runs the chart page: it loads the beds for the chosen period and block, turns menu commands,
 * keys and drags into saves, and brings the chart and its focus up to date afterwards. Commands
 * take their target from the view's current index, read through FChartModel, and UpdateActions
 * enables them to suit. Status changes, moves, undo and redo save through FrameManager and end in
 * ShowStay, which reads the days again but keeps the rows. The reservation and room dialogs end in
 * RefreshSection instead, which rebuilds the rows and forgets the last search. FHistory gets an
 * edit only after its save went through.
 */
#include "forms/roomsearch/RoomSearchSectionFrm.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "common/AppError.h"
#include "common/DateUtils.h"
#include "common/IniFiles.h"
#include "forms/common/CheckInQuestion.h"
#include "forms/common/CheckOutQuestion.h"
#include "forms/common/DateEdit.h"
#include "forms/common/DialogRows.h"
#include "forms/common/ErrorBox.h"
#include "forms/common/FormUtils.h"
#include "forms/common/FormsLogging.h"
#include "forms/common/ManagerWait.h"
#include "forms/common/MessageDialogFrm.h"
#include "forms/common/ModalDialogs.h"
#include "forms/common/OtherStaysQuestion.h"
#include "forms/common/PeriodFields.h"
#include "forms/history/ChangeHistoryFrm.h"
#include "forms/reservations/ReservationEditFrm.h"
#include "forms/reservations/RoomSelectFrm.h"
#include "forms/rooms/RoomEditFrm.h"
#include "forms/roomsearch/CampChart.h"
#include "forms/roomsearch/CampChartModel.h"
#include "forms/roomsearch/StatusLegend.h"
#include "operations/FrameManagerClasses.h"

namespace {

constexpr int ThisWeek = 2;
// The zoom is kept with the page's column widths.
const QString ZoomKey = QStringLiteral("ChartZoom");
constexpr int ZoomButtonWidth = 76;

// What the wait dialog says while the chart reads or saves a stay.
QString Reading() {
  return QStringLiteral("Reading the stay...");
}
QString Saving() {
  return QStringLiteral("Saving the stay...");
}

}  // namespace

// GridTable is the same object as MainGrid: the cast holds because the view handed to the base
// class here is a TCampChartView. Passing another kind of view would break it.
TRoomSearchSectionForm::TRoomSearchSectionForm(QWidget* AParent)
    : TListSectionForm(QStringLiteral("RoomSearchSectionForm"),
                       QStringLiteral("Camp Search Center"), new TCampChartView, AParent),
      edtFrom(new TDateEdit(QStringLiteral("edtFrom"), this)),
      edtTo(new TDateEdit(QStringLiteral("edtTo"), this)),
      cbbBlock(new QComboBox(this)),
      GridTable(static_cast<TCampChartView*>(MainGrid)),
      FChartModel(new TCampChartModel(this)),
      PopupMenu(new QMenu(this)) {
  HideRecordCommands();
  FPeriod = AddPeriodFields(edtFrom, edtTo);
  cbbBlock->setObjectName(QStringLiteral("cbbBlock"));
  AddFilterField(QStringLiteral("lblBlock"), QStringLiteral("&Block"), cbbBlock);
  // activated comes only from the user's own choice, so refilling the list in ApplyBlockFilter
  // does not start another search.
  connect(cbbBlock, &QComboBox::activated, this, [this] { SearchAction->trigger(); });
  edtFind = new QLineEdit(this);
  edtFind->setObjectName(QStringLiteral("edtFind"));
  edtFind->setPlaceholderText(QStringLiteral("name, code, ID card"));
  edtFind->setClearButtonEnabled(true);
  edtFind->setMinimumWidth(200);
  AddCommandBarField(QStringLiteral("lblFind"), QStringLiteral("Fi&nd lodger"), edtFind);
  FindAction = NewAction(*this, QStringLiteral("FindAction"));
  FindAction->setShortcut(QKeySequence::Find);
  FindNextAction = NewAction(*this, QStringLiteral("FindNextAction"));
  FindNextAction->setShortcut(QKeySequence::FindNext);
  // The shortcuts work only while the focus is on this page or inside it, so another page can use
  // the same keys for itself.
  for (QAction* action : {FindAction, FindNextAction})
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(FindAction, &QAction::triggered, this, [this] {
    edtFind->setFocus(Qt::ShortcutFocusReason);
    edtFind->selectAll();
  });
  connect(FindNextAction, &QAction::triggered, this, Guarded([this] { FindNext(); }));
  connect(edtFind, &QLineEdit::returnPressed, this, Guarded([this] { FindNext(); }));

  ReservationAction = NewAction(*this, QStringLiteral("ReservationAction"));
  ReservationEditAction = NewAction(*this, QStringLiteral("ReservationEditAction"));
  HistoryAction = NewAction(*this, QStringLiteral("HistoryAction"));
  CheckInAction = NewAction(*this, QStringLiteral("CheckInAction"));
  CheckOutAction = NewAction(*this, QStringLiteral("CheckOutAction"));
  RoomEditAction = NewAction(*this, QStringLiteral("RoomEditAction"));
  CancelAction = NewAction(*this, QStringLiteral("CancelAction"));
  UndoAction = NewAction(*this, QStringLiteral("UndoAction"));
  RedoAction = NewAction(*this, QStringLiteral("RedoAction"));
  UndoAction->setShortcuts(QKeySequence::Undo);
  RedoAction->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  for (QAction* action : {UndoAction, RedoAction})
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  BlockAction = NewAction(*this, QStringLiteral("BlockAction"));
  CloseBlocksAction = NewAction(*this, QStringLiteral("CloseBlocksAction"));
  OpenBlocksAction = NewAction(*this, QStringLiteral("OpenBlocksAction"));
  PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
  PopupMenu->addAction(ReservationAction);
  PopupMenu->addSeparator();
  PopupMenu->addAction(ReservationEditAction);
  PopupMenu->addAction(HistoryAction);
  PopupMenu->addSeparator();
  PopupMenu->addAction(CheckInAction);
  PopupMenu->addAction(CheckOutAction);
  PopupMenu->addAction(CancelAction);
  PopupMenu->addSeparator();
  PopupMenu->addAction(UndoAction);
  PopupMenu->addAction(RedoAction);
  PopupMenu->addSeparator();
  PopupMenu->addAction(RoomEditAction);
  PopupMenu->addSeparator();
  PopupMenu->addAction(BlockAction);
  PopupMenu->addAction(CloseBlocksAction);
  PopupMenu->addAction(OpenBlocksAction);

  ZoomInAction = NewAction(*this, QStringLiteral("ZoomInAction"));
  ZoomOutAction = NewAction(*this, QStringLiteral("ZoomOutAction"));
  // On many keyboards the plus sign needs Shift, so Ctrl with the equals key zooms in as well.
  ZoomInAction->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  ZoomOutAction->setShortcuts(QKeySequence::ZoomOut);
  auto* zoom = new QHBoxLayout;
  zoom->setSpacing(2);
  for (const auto& [action, button] :
       {std::pair{ZoomOutAction, "btnZoomOut"}, std::pair{ZoomInAction, "btnZoomIn"}}) {
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QPushButton* zoomButton = NewActionButton(*grpGroups, QLatin1String(button), *action);
    // Two side by side within the panel's width.
    zoomButton->setMinimumWidth(ZoomButtonWidth);
    zoom->addWidget(zoomButton);
  }
  grpGroups->layout()->addItem(zoom);
  grpGroups->layout()->addWidget(NewStatusLegend(*grpGroups));
  // Step 0 has the tallest rows, so zooming in counts down: from step 3 to step 2 the rows grow
  // from 26 to 32 pixels.
  connect(ZoomInAction, &QAction::triggered, this,
          [this] { GridTable->SetZoom(GridTable->Zoom() - 1); });
  connect(ZoomOutAction, &QAction::triggered, this,
          [this] { GridTable->SetZoom(GridTable->Zoom() + 1); });
  // Kept under the page's name and ZoomKey, the same pair InitialInstance reads it back by.
  // Changing one without the other loses the user's zoom.
  connect(GridTable, &TCampChartView::ZoomChanged, this, [this](int AZoom) {
    LogErrorAndGoOn(lcForms, "Chart zoom not kept:", [&] {
      WriteColumnWidths(objectName(), {ZoomKey}, {AZoom});
    });
  });

  connect(ReservationAction, &QAction::triggered, this,
          Guarded([this] { ReservationActionExecute(); }));
  connect(ReservationEditAction, &QAction::triggered, this,
          Guarded([this] { ReservationEditActionExecute(); }));
  connect(CheckInAction, &QAction::triggered, this, Guarded([this] { CheckInActionExecute(); }));
  connect(CheckOutAction, &QAction::triggered, this, Guarded([this] { CheckOutActionExecute(); }));
  connect(RoomEditAction, &QAction::triggered, this, Guarded([this] { RoomEditActionExecute(); }));
  connect(CancelAction, &QAction::triggered, this, Guarded([this] { CancelActionExecute(); }));
  connect(HistoryAction, &QAction::triggered, this, Guarded([this] { HistoryActionExecute(); }));
  connect(UndoAction, &QAction::triggered, this, Guarded([this] { UndoRedo(true); }));
  connect(RedoAction, &QAction::triggered, this, Guarded([this] { UndoRedo(false); }));
  // The guarded call is built and run in the same statement, so the references it captures are
  // still valid.
  connect(GridTable, &TCampChartView::StayEditRequested, this,
          [this](const TStayPlace& AFrom, const TStayPlace& ATo) {
            Guarded([&] { MoveStay(AFrom, ATo); })();
          });
  // ToggleBlock ignores a row that is not a heading, so no check is needed here.
  connect(BlockAction, &QAction::triggered, this,
          [this] { FChartModel->ToggleBlock(GridTable->currentIndex().row()); });
  // SetAllBlocksClosed resets the model, which clears the view's current index. The focus is
  // therefore set again, and only then do the actions look at it.
  for (const auto& [action, closed] :
       {std::pair{CloseBlocksAction, true}, std::pair{OpenBlocksAction, false}})
    connect(action, &QAction::triggered, this, [this, closed = closed] {
      FChartModel->SetAllBlocksClosed(closed);
      GridTable->FocusFirstRow();
      UpdateActions();
    });
  connect(GridTable, &TCampChartView::MenuRequested, this,
          [this](const QPoint& APos) { Guarded([this, APos] { ShowMenu(APos); })(); });
  connect(GridTable, &TCampChartView::CellActivated, this, Guarded([this] { CellActivated(); }));
  // The days arrive from the chart's reader after the focus moved: the focused day's commands
  // follow what it turned out to hold.
  connect(FChartModel, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& ATopLeft, const QModelIndex& ABottomRight) {
            // The view's index is its proxy's: compared by place.
            const QModelIndex focus = GridTable->currentIndex();
            // With no focus the row is -1 and lies outside the range, so nothing happens; the same
            // goes for days that arrive elsewhere on the chart.
            if (focus.row() >= ATopLeft.row() && focus.row() <= ABottomRight.row() &&
                focus.column() >= ATopLeft.column() && focus.column() <= ABottomRight.column())
              UpdateActions();
          });
}

TRoomSearchSectionForm::~TRoomSearchSectionForm() {
  FormDestroy();
}

void TRoomSearchSectionForm::InitialInstance() {
  PopupMenu->setFont(DefaultFont());
  FPeriod->Connect(true, ThisWeek);
  SetUpGrid(FChartModel, {QStringLiteral("colRoom")}, {}, 0);
  GridTable->SetChartModel(FChartModel);
  // When no zoom was kept, value(0) falls back to 0, the step with the tallest rows.
  GridTable->SetZoom(ReadColumnWidths(objectName(), {ZoomKey}, 0).value(0));
  SetCaptions();
  ReservationAction->setEnabled(true);
  UpdateActions();
}

void TRoomSearchSectionForm::SetCaptions() {
  TListSectionForm::SetCaptions();
  // Undo and Redo are not in this table, because UpdateActions words them anew from the history
  // each time. InitialInstance calls it right after this method.
  const std::pair<QAction*, const char*> actions[] = {
      {ReservationAction, "&New Reservation"},
      {ReservationEditAction, "&Edit Reservation Details"},
      {HistoryAction, "&History of the Reservation..."},
      {CheckInAction, "&Check In"},
      {CheckOutAction, "Check &Out"},
      {CancelAction, "Cance&l Reservation"},
      {RoomEditAction, "E&dit Camp Details"},
      {BlockAction, "Close or open this &block"},
      {CloseBlocksAction, "Close a&ll blocks"},
      {OpenBlocksAction, "Open all bloc&ks"},
      {ZoomOutAction, "Zoom o&ut"},
      {ZoomInAction, "Zoom &in"},
  };
  for (const auto& [action, text] : actions)
    action->setText(GetComponentCaption(*this, *action, QLatin1String(text)));
}

void TRoomSearchSectionForm::RefreshSection() {
  // While the two dates are out of order the chart stays as it was.
  if (!FPeriod->InOrder()) return;
  // The date is kept as of this refresh, so a command on a column still finds the right day after
  // the user has changed edtFrom without searching. Emptying FFound makes the next FindNext look
  // the lodger up again.
  FFromDate = edtFrom->date();
  FFound.Clear();
  // The bed rows only: the days are read as the view reaches them, so every refresh (also after
  // a save at another desk) shows what the database holds now.
  auto beds = std::make_unique<TRoomSearchList>();
  // Taken once, so that the states read and the tooltips made from them refer to the same day even
  // around midnight.
  const TDateTime today = Today();
  QHash<QString, TBedState> notReady;
  try {
    WaitForManager(QStringLiteral("Loading the chart..."), [&] {
      FrameManager->RefreshRoomSearchList(*beds, 0, 0);
      notReady = FrameManager->BedsNotReady(DateTimeDays(today));
    });
  } catch (...) {
    // The old beds must not stay on show for a period they were not read for, so a failed read
    // leaves an empty chart with no days, and the error goes on to the caller.
    FChartModel->SetPeriod(std::make_unique<TRoomSearchList>(), FFromDate, 0);
    throw;
  }
  // Filtering comes after the read because the choices in cbbBlock are themselves made from the
  // full bed list.
  ApplyBlockFilter(beds);
  // Both end dates are shown: from the 1st to the 7th daysTo gives 6, and the chart has 7 day
  // columns.
  FChartModel->SetPeriod(std::move(beds), FFromDate,
                         int(edtFrom->date().daysTo(edtTo->date())) + 1);
  FChartModel->SetBedStates(std::move(notReady), today);
  // The new period reset the model and with it the focus, so a row is focused before UpdateActions
  // reads the focus.
  GridTable->FocusFirstRow();
  UpdateActions();
}

void TRoomSearchSectionForm::ApplyBlockFilter(std::unique_ptr<TRoomSearchList>& ABeds) {
  // Taken before the list is cleared, and by name, since a block's place shifts as others come and
  // go. Place 0 is the entry for all blocks. A name no longer found gives indexOf -1, which plus
  // one is that same place 0.
  const QString chosen = cbbBlock->currentIndex() > 0 ? cbbBlock->currentText() : QString();
  QStringList blocks;
  for (const auto& bed : *ABeds) blocks += bed->BlockNo;
  blocks.removeDuplicates();
  blocks.sort(Qt::CaseInsensitive);
  const QSignalBlocker quiet(cbbBlock);
  cbbBlock->clear();
  cbbBlock->addItem(
      Caption(objectName(), QStringLiteral("AllBlocks"), QStringLiteral("All blocks")));
  cbbBlock->addItems(blocks);
  // A block gone since (its rooms deleted) shows all beds again.
  cbbBlock->setCurrentIndex(chosen.isEmpty() ? 0 : int(blocks.indexOf(chosen)) + 1);
  if (cbbBlock->currentIndex() == 0) return;
  // The list owns its rows, so the chosen block's beds are copied into a new one. Only these five
  // fields come along: if the chart starts using another, it must be copied here too, or it will
  // be empty whenever a block is chosen.
  auto shown = std::make_unique<TRoomSearchList>();
  for (const auto& bed : *ABeds)
    if (bed->BlockNo == chosen) {
      auto row = std::make_unique<TRoomSearch>();
      row->BedID = bed->BedID;
      row->RoomID = bed->RoomID;
      row->Bed = bed->Bed;
      row->BlockNo = bed->BlockNo;
      row->RoomNo = bed->RoomNo;
      shown->Add(std::move(row));
    }
  ABeds = std::move(shown);
}

// Null on a heading or without a focus. The row belongs to the model's bed list, so do not hold
// the pointer across RefreshSection, which replaces that list.
const TRoomSearch* TRoomSearchSectionForm::SelectedRow() const {
  return FChartModel->Bed(GridTable->currentIndex().row());
}

// Column 0 is the bed's name, so the days begin at 1.
bool TRoomSearchSectionForm::FocusOnDay() const {
  return SelectedRow() && GridTable->currentIndex().column() >= 1;
}

std::optional<TSearchCell> TRoomSearchSectionForm::FocusedStay() const {
  const QModelIndex at = GridTable->currentIndex();
  return FChartModel->Stay(at.row(), at.column());
}

void TRoomSearchSectionForm::UpdateActions() {
  // A day not read yet counts as having no stay, so its commands are off until the dataChanged
  // handler set up in the constructor calls this again.
  const std::optional<TSearchCell> stay = FocusedStay();
  ReservationEditAction->setEnabled(stay.has_value());
  HistoryAction->setEnabled(stay.has_value());
  for (const auto& [action, status] :
       {std::pair{CheckInAction, rsCheckIn}, std::pair{CheckOutAction, rsCheckOut},
        std::pair{CancelAction, rsCancel}})
    action->setEnabled(stay && StatusChangeAllowed(stay->ReservationStatus, status));
  // The menu says what an undo or a redo would do.
  for (const auto& [action, what, word, plain] :
       {std::tuple{UndoAction, FHistory.UndoWhat(), "UndoWhat", "&Undo"},
        std::tuple{RedoAction, FHistory.RedoWhat(), "RedoWhat", "&Redo"}}) {
    // An empty text means there is nothing to undo or redo. Otherwise it fills the caption, as in
    // "&Undo move of Ann Berg to A-101-2".
    action->setEnabled(!what.isEmpty());
    action->setText(what.isEmpty()
                        ? Caption(objectName(), action->objectName(), QLatin1String(plain))
                        : Caption(objectName(), QLatin1String(word),
                                  QLatin1String(plain) + QStringLiteral(" %1"))
                              .arg(what));
  }
  RoomEditAction->setEnabled(SelectedRow() != nullptr);
  BlockAction->setEnabled(FChartModel->IsHeading(GridTable->currentIndex().row()));
  // Without headings there is nothing to close or open.
  CloseBlocksAction->setEnabled(FChartModel->HasBlocks());
  OpenBlocksAction->setEnabled(FChartModel->HasBlocks());
}

void TRoomSearchSectionForm::ShowMenu(const QPoint& AGlobalPos) {
  // exec() shows the actions as they stand and returns only when the menu closes, so they are
  // brought up to date first.
  UpdateActions();
  PopupMenu->exec(AGlobalPos);
}

// The enabled states set by UpdateActions choose the case, so a change to when an action is
// enabled also changes what Enter does. On a bed's name none of the cases applies and nothing
// happens.
void TRoomSearchSectionForm::CellActivated() {
  // Enter opens the stay under the cell, or books the free bed from that day; on a block's
  // heading it closes or opens the block.
  if (BlockAction->isEnabled())
    BlockAction->trigger();
  else if (ReservationEditAction->isEnabled())
    ReservationEditAction->trigger();
  else if (FocusOnDay())
    ReservationAction->trigger();
}

// Gives the row and the end columns when the selection is an unbroken run of days on one bed. The
// three results mean something only when it returns true, as they are already written to while
// checking.
bool TRoomSearchSectionForm::SelectedRun(int& ARow, int& AFirstColumn, int& ALastColumn) const {
  const QModelIndexList selected = GridTable->selectionModel()->selectedIndexes();
  // A single cell is left to the caller, which goes by the focus instead.
  if (selected.size() < 2) return false;
  ARow = selected.first().row();
  AFirstColumn = ALastColumn = selected.first().column();
  for (const QModelIndex& index : selected) {
    if (index.row() != ARow || index.column() < 1) return false;
    AFirstColumn = std::min(AFirstColumn, index.column());
    ALastColumn = std::max(ALastColumn, index.column());
  }
  // The cells come in no promised order, so gaps are found by counting: columns 3, 4 and 6 span 4
  // places but are only 3 cells, which is no run.
  return ALastColumn - AFirstColumn + 1 == selected.size();
}

void TRoomSearchSectionForm::ReservationActionExecute() {
  TReservation reservation;
  int row = 0, first = 0, last = 0;
  // A selected run wins over the focus. Its last column is the last night, so the departure is the
  // day after: columns 3 to 5 make a stay of 3 nights.
  if (SelectedRun(row, first, last))
    EditReservation(reservation, FChartModel->Bed(row), FChartModel->DayOfColumn(first),
                    FChartModel->DayOfColumn(last).addDays(1));
  else if (FocusOnDay() && !FocusedStay()) {
    const QDate day = FChartModel->DayOfColumn(GridTable->currentIndex().column());
    // One free day gives a stay of one night. In the remaining cases the form opens with no bed or
    // dates filled in.
    EditReservation(reservation, SelectedRow(), day, day.addDays(1));
  } else
    EditReservation(reservation, nullptr, {}, {});
}

void TRoomSearchSectionForm::ReservationEditActionExecute() {
  const TRoomSearch* row = SelectedRow();
  if (!row) return;
  // Column 1 is FFromDate itself, so column 4 is three days later. The reservation is then read by
  // bed and day, so the dialog starts from what is stored now and not from the chart's cell.
  const QDate day = FFromDate.addDays(GridTable->currentIndex().column() - 1);
  TReservation reservation;
  WaitForManager(Reading(), [&] {
    FrameManager->LoadReservationByBedIDAndDate(reservation, row->BedID, DateToDateTime(day));
  });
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
  // The bed can be null even when one was asked for. The dates are still set in that case, so the
  // user keeps the period and only has to pick another bed.
  form.InitialInstance(AReservation, bed.get());
  if (APresetBed) form.SetStay(AArrival, ADeparture);
  // A cancelled dialog leaves the chart, its focus and its scroll position untouched.
  if (ExecModal(form) != QDialog::Accepted) return;
  // This replaces the bed list that APresetBed points into, so that pointer must not be used
  // below. The bed and dates to focus are taken from AReservation as the dialog left them.
  RefreshSection();
  FocusReservation(AReservation);
}

void TRoomSearchSectionForm::FocusReservation(const TReservation& AReservation) {
  // This may open a closed block and so insert rows, which is why the index is made only
  // afterwards. A bed that is not on the chart, as when another block is chosen, leaves the focus
  // alone.
  const int row = FChartModel->RowOfBed(AReservation.BedID);
  if (row < 0) return;
  // The stay's first day in the period, from its dates: the chart's days may not be read yet. A
  // stay outside the period leaves the focus on the period's nearest day.
  const int column = std::clamp(FChartModel->ColumnOfDay(DateTimeDays(AReservation.CheckInDate)), 1,
                                FChartModel->columnCount() - 1);
  // The index must come from the view's own model, which is a proxy: the view does not accept an
  // index of FChartModel. Row and column are the same in both.
  const QModelIndex index = GridTable->model()->index(row, column);
  GridTable->setCurrentIndex(index);
  GridTable->scrollTo(index);
  UpdateActions();
}

void TRoomSearchSectionForm::FindNext() {
  // Spaces at the ends and doubled ones inside are dropped, so retyping the same name with other
  // spacing still steps to the next stay instead of searching again.
  const QString text = edtFind->text().simplified();
  if (text.isEmpty()) return;
  // A new text, or a chart read again since, is looked up afresh; else the next stay found.
  if (text != FFindText || FFound.Count() == 0) {
    const TDateTime from = DateToDateTime(edtFrom->date());
    const TDateTime to = DateToDateTime(edtTo->date());
    // The search fills a list of its own, swapped in only on success, so an error leaves the
    // previous finds and their position in place.
    TReservationList found;
    WaitForManager(QStringLiteral("Finding the lodger..."),
                   [&] { FrameManager->FindStaysOnChart(found, from, to, text); });
    FFound.SwapItems(found);
    FFindText = text;
    // One before the first, so that the step below lands on 0.
    FFoundIndex = -1;
  }
  if (FFound.Count() == 0)
    throw EAppError(QStringLiteral("No stay of this period is of a lodger \"%1\". Try part of "
                                   "the name, the code, or widen the period.")
                        .arg(text));
  // Goes round: with three stays found the index runs 0, 1, 2 and then 0 again. The check for an
  // empty list above also keeps this from dividing by zero.
  FFoundIndex = (FFoundIndex + 1) % FFound.Count();
  const TReservation& stay = *FFound.Items(FFoundIndex);
  FocusReservation(stay);
  SelectBar(GridTable->currentIndex().row(), DateTimeDays(stay.CheckInDate),
            DateTimeDays(stay.CheckOutDate));
  // The chart in focus: Ctrl and the arrows move the stay at once.
  GridTable->setFocus(Qt::OtherFocusReason);
}

// Selects the nights of a stay on one row, cut to the period. At least one day column must exist,
// or the bounds given to clamp would be the wrong way round.
void TRoomSearchSectionForm::SelectBar(int ARow, int AArrival, int ADeparture) {
  if (ARow < 0) return;
  const int last = FChartModel->columnCount() - 1;
  const int first = std::clamp(FChartModel->ColumnOfDay(AArrival), 1, last);
  // The departure day is not a night, hence the -1: arrival in column 4 and departure in column 7
  // select 4 to 6. With first as the lower bound the end cannot come before the start, even when
  // the stay lies outside the period.
  const int end = std::clamp(FChartModel->ColumnOfDay(ADeparture) - 1, first, last);
  const QAbstractItemModel& shown = *GridTable->model();
  GridTable->selectionModel()->select(
      QItemSelection(shown.index(ARow, first), shown.index(ARow, end)),
      QItemSelectionModel::ClearAndSelect);
}

void TRoomSearchSectionForm::CheckInActionExecute() {
  // The focused stay is on the focused row's bed.
  const TRoomSearch* bed = SelectedRow();
  // The question comes last in the condition, so the user is asked only when there is a stay and a
  // bed to check in to.
  if (!FocusedStay() || !bed || !ConfirmCheckInOnBed(bed->BedID, bed->Bed)) return;
  // As Home does: a refusal says why.
  SaveAskingAboutOtherStays(QStringLiteral("Check in anyway?"), [this](TOtherStays AOtherStays) {
    // The save is handed over as a callback taking AOtherStays, so the same steps can be run with
    // a different answer. An exception from the manager leaves ChangeFocusedStatus before it
    // records anything.
    ChangeFocusedStatus(QStringLiteral("check-in of %1"), [AOtherStays](const QString& AID) {
      FrameManager->UpdateReservationStatus(AID, rsCheckIn, AOtherStays);
    });
  });
}

void TRoomSearchSectionForm::CheckOutActionExecute() {
  const std::optional<TSearchCell> stay = FocusedStay();
  if (!stay) return;
  TStayPlace place;
  // The dates for the question are read from the database by the stay's number, since the chart's
  // cell may be older than a change made at another desk.
  WaitForManager(Reading(), [&] { place = FrameManager->StayPlaceByID(stay->ReservationID); });
  if (!ConfirmEarlyCheckOut(stay->GuestName, place.Arrival, place.Departure)) return;
  ChangeFocusedStatus(QStringLiteral("check-out of %1"), [](const QString& AID) {
    FrameManager->UpdateReservationStatus(AID, rsCheckOut);
  });
}

void TRoomSearchSectionForm::HistoryActionExecute() {
  const std::optional<TSearchCell> stay = FocusedStay();
  if (!stay) return;
  ShowRecordHistory(this, QStringLiteral("Reservation"), stay->ReservationID, stay->GuestName);
}

void TRoomSearchSectionForm::CancelActionExecute() {
  // The focused stay is copied, so its guest name stays usable in the question and does not depend
  // on the tile it came from.
  const std::optional<TSearchCell> stay = FocusedStay();
  if (!stay || !ShowConfirmDialog(Caption(objectName(), QStringLiteral("CancelQuestion"),
                                          QStringLiteral("Cancel the reservation of %1?"))
                                      .arg(stay->GuestName)))
    return;
  ChangeFocusedStatus(QStringLiteral("cancellation of %1's stay"), [](const QString& AID) {
    FrameManager->UpdateReservationStatus(AID, rsCancel);
  });
}

// AWhat needs a %1 for the guest's name; AChange gets the reservation's ID and does the save. When
// AChange throws, nothing is recorded and the chart is not read again.
void TRoomSearchSectionForm::ChangeFocusedStatus(
    const QString& AWhat, const std::function<void(const QString&)>& AChange) {
  const std::optional<TSearchCell> stay = FocusedStay();
  if (!stay) return;
  TStayPlace before, after;
  WaitForManager(Saving(), [&] {
    // The place is read on both sides of the change, as an undo hands the manager both: the state
    // it expects to find and the one to go back to.
    before = FrameManager->StayPlaceByID(stay->ReservationID);
    AChange(stay->ReservationID);
    after = FrameManager->StayPlaceByID(stay->ReservationID);
  });
  // A change that left the place as it was is not recorded, or the user would get an undo that
  // does nothing.
  if (after != before) FHistory.Record({AWhat.arg(stay->GuestName), before, after});
  ShowStay(after, GridTable->currentIndex().column());
}

void TRoomSearchSectionForm::MoveStay(const TStayPlace& AFrom, const TStayPlace& ATo) {
  // These two refusals come before anything is saved or recorded, so the chart still shows the
  // stay where it was.
  if (AFrom.Status == rsCheckOut)
    throw EAppError(Caption(objectName(), QStringLiteral("CheckedOutStays"),
                            QStringLiteral("A checked-out stay cannot be moved.")));
  if (AFrom.Status == rsCheckIn && ATo.Arrival != AFrom.Arrival)
    throw EAppError(Caption(objectName(), QStringLiteral("CheckedInArrival"),
                            QStringLiteral("The lodger is checked in, so the arrival cannot "
                                           "change. The departure and the bed can.")));
  // Only the focused cell gives a name, and only when it holds the stay being moved; otherwise the
  // name stays empty rather than being another guest's.
  const std::optional<TSearchCell> stay = FocusedStay();
  const QString name =
      stay && stay->ReservationID == AFrom.ReservationID ? stay->GuestName : QString();
  const int shift = ATo.Arrival - AFrom.Arrival;
  // Both ends shifted alike means the whole bar moved: days 10 to 13 becoming 12 to 15 is a shift
  // of 2 at each end. 10 to 13 becoming 10 to 14 is 0 against 1, so only an edge was moved. A
  // change of bed with the same dates is 0 at both ends and counts as a move.
  const bool moved = shift == ATo.Departure - AFrom.Departure;
  QString what;
  if (moved) {
    // The text names the new bed, or the new arrival date when the bed is the same or is not on
    // the chart. Looking the row up also opens the target's block if it was closed.
    const int row = FChartModel->RowOfBed(ATo.BedID);
    what = QStringLiteral("move of %1 to %2")
               .arg(name, ATo.BedID != AFrom.BedID && row >= 0 ? FChartModel->Bed(row)->Bed
                                                               : DisplayDate(ATo.Arrival));
  } else
    what =
        QStringLiteral("new dates of %1 (%2)").arg(name, StayDatesText(ATo.Arrival, ATo.Departure));
  // The place before goes along with the new one, so the manager can tell whether the stay has
  // changed since. Recording waits until the save is through, as a refused move must not become
  // something to undo.
  WaitForManager(Saving(), [&] { FrameManager->ChangeStayPlace(AFrom, ATo); });
  FHistory.Record({what, AFrom, ATo});
  // The focus travels with a moved bar, keeping its place within the stay. When only an edge moved
  // it stays in its column.
  ShowStay(ATo, GridTable->currentIndex().column() + (moved ? shift : 0));
}

void TRoomSearchSectionForm::UndoRedo(bool AUndo) {
  // Undo() and Redo() take the last entry without looking, so an empty list must be stopped here.
  if (AUndo ? !FHistory.CanUndo() : !FHistory.CanRedo()) return;
  TStayPlace place;
  WaitForManager(Saving(), [&] { place = AUndo ? FHistory.Undo() : FHistory.Redo(); });
  ShowStay(place, GridTable->currentIndex().column());
}

void TRoomSearchSectionForm::ShowStay(const TStayPlace& APlace, int AColumn) {
  // Reads only the days again, so the rows, the scroll position and the closed blocks stay as the
  // user left them.
  FChartModel->ReloadDays();
  // A check-out leaves its bed to clean; an undone one may not.
  const TDateTime today = Today();
  QHash<QString, TBedState> notReady;
  WaitForManager(Reading(), [&] { notReady = FrameManager->BedsNotReady(DateTimeDays(today)); });
  FChartModel->SetBedStates(std::move(notReady), today);
  const int row = FChartModel->RowOfBed(APlace.BedID);
  // A bed that is not on the chart, or a stay without a single night, has no bar to go to, so the
  // focus stays put.
  if (row >= 0 && APlace.Departure > APlace.Arrival) {
    const int column = std::clamp(
        AColumn, std::max(FChartModel->ColumnOfDay(APlace.Arrival), 1),
        std::min(FChartModel->ColumnOfDay(APlace.Departure) - 1, FChartModel->columnCount() - 1));
    const QModelIndex index = GridTable->model()->index(row, std::max(column, 1));
    GridTable->setCurrentIndex(index);
    GridTable->scrollTo(index);
    // The selection follows the stay to its new place, not left behind on the old days.
    SelectBar(row, APlace.Arrival, APlace.Departure);
  }
  UpdateActions();
}

void TRoomSearchSectionForm::RoomEditActionExecute() {
  const TRoomSearch* row = SelectedRow();
  if (!row) return;
  TRoom room;
  // The whole room is loaded by the number the bed's row carries, as the row has only a few of its
  // fields.
  WaitForManager(Reading(), [&] { FrameManager->LoadRoomByID(room, row->RoomID); });
  TRoomEditForm form(this);
  form.InitialInstance(room);
  // Editing a room can change its beds, and ReloadDays would keep the old rows, so everything is
  // read again. The row pointer taken above is no longer valid after this.
  if (ExecModal(form) == QDialog::Accepted) RefreshSection();
}
