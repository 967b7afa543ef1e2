#pragma once

#include <QModelIndex>
#include <QPoint>
#include <optional>

#include "records/ReservationDSClasses.h"

class QKeyEvent;
class QMouseEvent;
class QPainter;
class QTableView;
class TCampChartModel;

// Dragging a stay's bar on the chart: the bar to another bed or day, or its first or last day's
// edge to move the arrival or the departure. While it lasts a ghost bar shows where the stay
// would go, green where every night there is free and red where one is taken or out of service; Esc
// drops it. The keyboard asks the same from the focused stay. What the user asks for is only a
// wish: the page checks it and saves it.
class TCampChartDrag {
 public:
  TCampChartDrag(QTableView& AView, const TCampChartModel& AModel);

  // Each takes the event when it belongs to a drag.
  bool Press(const QMouseEvent& AEvent);
  bool Move(const QMouseEvent& AEvent);
  // The stay's place before and where it is dropped; none when nothing moved.
  std::optional<std::pair<TStayPlace, TStayPlace>> Release(const QMouseEvent& AEvent);
  bool Cancel();
  bool Dragging() const { return FDragging; }
  void PaintGhost(QPainter& APainter) const;
  // The edge under the mouse, for the cursor to show that it moves.
  bool OverEdge(const QPoint& APos) const;

  // Ctrl with an arrow on a stay: to the bed above or below, or a day earlier or later; with
  // Shift as well, the departure a day earlier or later. None when the key asks for nothing.
  std::optional<std::pair<TStayPlace, TStayPlace>> KeyMove(const QKeyEvent& AEvent) const;

 private:
  enum class TPart { Bar, Arrival, Departure };
  // The stay under a cell, as stored now; none on a free day or a heading, or when it could not be
  // read (the reason is shown).
  std::optional<TStayPlace> StayAt(const QModelIndex& AIndex) const;
  TPart PartAt(const TStayPlace& AStay, const QModelIndex& AIndex, const QPoint& APos) const;
  TStayPlace Target() const;
  // The next bed row up (-1) or down (+1) from ARow; -1 when none.
  int NextBedRow(int ARow, int AStep) const;

  QTableView& FView;
  const TCampChartModel& FModel;
  TStayPlace FFrom;
  TPart FPart = TPart::Bar;
  QModelIndex FPressed;
  QPoint FPressPos;
  QModelIndex FOver;
  bool FDragging = false;
};
