/*
 * Turns a mouse drag or a key press into a pair of places for a stay, where it was and where it
 * should go, and leaves carrying out the change to the caller. Press reads the stay and notes
 * which part was taken and in which cell, Move follows the pointer, and Release returns the pair.
 * Target works out the new place from that state for both Release and PaintGhost, so the outline
 * shows what a drop would ask for. KeyMove needs none of that state and starts from the view's
 * current cell.
 */
#include "forms/roomsearch/CampChartDrag.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTableView>

#include "forms/common/ErrorBox.h"
#include "forms/common/ManagerWait.h"
#include "forms/roomsearch/CampChartModel.h"
#include "operations/FrameManagerClasses.h"

namespace {

// The handle of a bar's end: 8 pixels, or a third of a narrow day (the middle third moves it).
int EdgeWidth(const QRect& ACell) {
  // A day 30 pixels wide gives 8; one of 12 gives 4, leaving 4 in the middle for moving the whole
  // bar.
  return std::min(8, ACell.width() / 3);
}

QString StayID(const QModelIndex& AIndex) {
  return AIndex.data(TCampChartModel::ReservationIDRole).toString();
}

}  // namespace

// Keeps references to both, so the view and the model must outlive this object.
TCampChartDrag::TCampChartDrag(QTableView& AView, const TCampChartModel& AModel)
    : FView(AView), FModel(AModel) {}

std::optional<TStayPlace> TCampChartDrag::StayAt(const QModelIndex& AIndex) const {
  if (!AIndex.isValid() || AIndex.column() < 1 || StayID(AIndex).isEmpty()) return std::nullopt;
  TStayPlace stay;
  // Reached from the mouse and the keys: a failure is shown here, never thrown through Qt's
  // frames, and there is then no stay to drag.
  try {
    WaitForManager(QStringLiteral("Reading the stay..."),
                   [&] { stay = FrameManager->StayPlaceByID(StayID(AIndex)); });
  } catch (...) {
    ShowCurrentError();
    return std::nullopt;
  }
  // A negative status means there is no stay to drag.
  if (stay.Status < 0) return std::nullopt;
  return stay;
}

TCampChartDrag::TPart TCampChartDrag::PartAt(const TStayPlace& AStay, const QModelIndex& AIndex,
                                             const QPoint& APos) const {
  const QRect cell = FView.visualRect(AIndex);
  // Compared with the stay's real dates, not with the bar as shown, so an end outside the chart's
  // days cannot be taken there and the press moves the whole bar.
  if (AIndex.column() == FModel.ColumnOfDay(AStay.Arrival) &&
      APos.x() - cell.left() < EdgeWidth(cell))
    return TPart::Arrival;
  // The departure day is not a night of the stay: for one leaving on the 10th the last cell is
  // that of the 9th, hence the minus one.
  if (AIndex.column() == FModel.ColumnOfDay(AStay.Departure) - 1 &&
      cell.right() - APos.x() < EdgeWidth(cell))
    return TPart::Departure;
  return TPart::Bar;
}

bool TCampChartDrag::OverEdge(const QPoint& APos) const {
  // Works from the IDs the model holds rather than asking the manager as StayAt does, since it
  // answers while the pointer merely hovers.
  const QModelIndex at = FView.indexAt(APos);
  const QString id = StayID(at);
  if (id.isEmpty() || at.column() < 1) return false;
  // Seen from the days read: a stay's end at the period's edge may go on beyond it.
  const QRect cell = FView.visualRect(at);
  const auto endsAt = [&](int AColumn) {
    return AColumn >= 1 && AColumn < FModel.columnCount() &&
           StayID(at.siblingAtColumn(AColumn)) != id;
  };
  return (endsAt(at.column() - 1) && APos.x() - cell.left() < EdgeWidth(cell)) ||
         (endsAt(at.column() + 1) && cell.right() - APos.x() < EdgeWidth(cell));
}

bool TCampChartDrag::Press(const QMouseEvent& AEvent) {
  // Clears what an earlier press may have left, so a refused press cannot go on with the old stay.
  Cancel();
  if (AEvent.button() != Qt::LeftButton || AEvent.modifiers() != Qt::NoModifier) return false;
  const QModelIndex at = FView.indexAt(AEvent.position().toPoint());
  const std::optional<TStayPlace> stay = StayAt(at);
  if (!stay) return false;
  FFrom = *stay;
  FPart = PartAt(FFrom, at, AEvent.position().toPoint());
  // Both start at the same cell, so the shift is 0 until the pointer reaches another.
  FPressed = FOver = at;
  FPressPos = AEvent.position().toPoint();
  return true;
}

bool TCampChartDrag::Move(const QMouseEvent& AEvent) {
  if (!FPressed.isValid() || !(AEvent.buttons() & Qt::LeftButton)) return false;
  const QPoint pos = AEvent.position().toPoint();
  // A small tremble during a click is not a drag, yet the event is claimed so that the view does
  // not act on it. Once the drag has begun, coming back near the start does not end it.
  if (!FDragging && (pos - FPressPos).manhattanLength() < QApplication::startDragDistance())
    return true;
  FDragging = true;
  const QModelIndex over = FView.indexAt(pos);
  // Off the cells or over the bed column, the last day cell reached stays the target.
  if (over.isValid() && over.column() >= 1 && over != FOver) {
    FOver = over;
    FView.viewport()->update();
  }
  return true;
}

std::optional<std::pair<TStayPlace, TStayPlace>> TCampChartDrag::Release(const QMouseEvent&) {
  const bool dragged = FDragging;
  // Taken before Cancel, which clears the two cells Target works from. FFrom survives Cancel and
  // is still good for the comparison.
  const TStayPlace to = Target();
  Cancel();
  if (!dragged || to == FFrom) return std::nullopt;
  return std::pair{FFrom, to};
}

bool TCampChartDrag::Cancel() {
  const bool was = FDragging;
  FDragging = false;
  FPressed = FOver = QModelIndex();
  // Repaints to remove the outline, needed only if a drag was being shown.
  if (was) FView.viewport()->update();
  return was;
}

TStayPlace TCampChartDrag::Target() const {
  TStayPlace to = FFrom;
  if (!FOver.isValid() || !FPressed.isValid()) return to;
  // One column is one day: pressed in column 5 and now over column 8, a stay from the 10th to the
  // 12th goes to the 13th to the 15th.
  const int shift = FOver.column() - FPressed.column();
  switch (FPart) {
    case TPart::Bar:
      to.Arrival += shift;
      to.Departure += shift;
      // Over a block's heading the stay keeps its bed.
      if (const TRoomSearch* bed = FModel.Bed(FOver.row())) to.BedID = bed->BedID;
      break;
    case TPart::Arrival:
      // At least one night remains: for the 10th to the 12th, a shift of 5 would give the 15th and
      // is held at the 11th. The departure below is likewise held at the day after arrival.
      to.Arrival = std::min(FFrom.Arrival + shift, FFrom.Departure - 1);
      break;
    case TPart::Departure:
      to.Departure = std::max(FFrom.Departure + shift, FFrom.Arrival + 1);
      break;
  }
  return to;
}

void TCampChartDrag::PaintGhost(QPainter& APainter) const {
  if (!FDragging) return;
  const TStayPlace to = Target();
  // Only a whole bar changes rows; a dragged end, or a bar over a heading, is shown in the row
  // where it was pressed.
  const int row = FPart == TPart::Bar && FModel.Bed(FOver.row()) ? FOver.row() : FPressed.row();
  // Cuts the outline to the chart's day columns; when none of the nights falls there, nothing is
  // drawn.
  const int first = std::max(FModel.ColumnOfDay(to.Arrival), 1);
  const int last = std::min(FModel.ColumnOfDay(to.Departure) - 1, FModel.columnCount() - 1);
  if (first > last) return;
  // Each night green when free for the stay, red when taken or out of service; the outline red
  // when any is.
  const QAbstractItemModel& view = *FView.model();
  bool allFree = true;
  APainter.save();
  for (int column = first; column <= last; ++column) {
    const std::optional<TSearchCell> stay = FModel.Stay(row, column);
    // The stay's own nights count as free, or a shift by one day would collide with itself.
    const bool free = (!stay || stay->ReservationID == FFrom.ReservationID) &&
                      !FModel.index(row, column).data(TCampChartModel::OutOfServiceRole).isValid();
    allFree = allFree && free;
    APainter.fillRect(FView.visualRect(view.index(row, column)).adjusted(0, 1, 0, -1),
                      free ? QColor(0, 160, 0, 80) : QColor(210, 0, 0, 90));
  }
  const QRect ghost = FView.visualRect(view.index(row, first))
                          .united(FView.visualRect(view.index(row, last)))
                          .adjusted(1, 1, -1, -1);
  APainter.setPen(QPen(allFree ? QColor(0, 140, 0) : QColor(210, 0, 0), 2, Qt::DashLine));
  APainter.drawRect(ghost);
  APainter.restore();
}

int TCampChartDrag::NextBedRow(int ARow, int AStep) const {
  // Steps over block headings, which have no bed, and gives -1 when no bed lies that way.
  for (int row = ARow + AStep; row >= 0 && row < FModel.rowCount(); row += AStep)
    if (FModel.Bed(row)) return row;
  return -1;
}

std::optional<std::pair<TStayPlace, TStayPlace>> TCampChartDrag::KeyMove(
    const QKeyEvent& AEvent) const {
  // Other modifiers are dropped, as some platforms mark the arrow keys with the keypad modifier
  // and the exact comparison would then fail.
  const Qt::KeyboardModifiers modifiers =
      AEvent.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  const bool shift = modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
  if (modifiers != Qt::ControlModifier && !shift) return std::nullopt;
  const int key = AEvent.key();
  if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_Left && key != Qt::Key_Right)
    return std::nullopt;
  const QModelIndex at = FView.currentIndex();
  const std::optional<TStayPlace> from = StayAt(at);
  if (!from) return std::nullopt;
  TStayPlace to = *from;
  const int step = key == Qt::Key_Up || key == Qt::Key_Left ? -1 : 1;
  if (key == Qt::Key_Up || key == Qt::Key_Down) {
    // Ctrl with Shift changes only the departure, so it has no meaning for up and down.
    if (shift) return std::nullopt;
    const int row = NextBedRow(at.row(), step);
    if (row < 0) return std::nullopt;
    // Bed cannot be null here, as NextBedRow returns only rows that have one.
    to.BedID = FModel.Bed(row)->BedID;
  } else if (shift)
    to.Departure = std::max(to.Departure + step, to.Arrival + 1);
  else {
    to.Arrival += step;
    to.Departure += step;
  }
  // Shortening a stay of one night is held at the same departure, so nothing has changed and no
  // move is reported.
  if (to == *from) return std::nullopt;
  return std::pair{*from, to};
}
