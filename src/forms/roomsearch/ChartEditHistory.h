#pragma once

#include <QList>
#include <QString>

#include "records/ReservationDSClasses.h"

// One edit made on the chart: the stay's place before and after, and what it did in words
// ("move of Ann Berg to A-101-2").
struct TChartEdit {
  QString What;
  TStayPlace Before;
  TStayPlace After;
};

// The chart's undo and redo. An undo or a redo is itself a checked save through the manager: when
// it is refused (another desk took the bed or changed the stay meanwhile) it raises and both
// lists stay as they were.
class TChartEditHistory {
 public:
  static constexpr int MaxEdits = 100;

  // A new edit: the oldest goes past MaxEdits, and nothing is left to redo.
  void Record(const TChartEdit& AEdit);
  bool CanUndo() const { return !FDone.isEmpty(); }
  bool CanRedo() const { return !FUndone.isEmpty(); }
  // What the next undo or redo would do; empty when there is none.
  QString UndoWhat() const { return CanUndo() ? FDone.last().What : QString(); }
  QString RedoWhat() const { return CanRedo() ? FUndone.last().What : QString(); }
  // The place the stay has afterwards.
  TStayPlace Undo();
  TStayPlace Redo();

 private:
  QList<TChartEdit> FDone;
  QList<TChartEdit> FUndone;
};
