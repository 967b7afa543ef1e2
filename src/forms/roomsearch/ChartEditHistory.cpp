/*
 * Keeps chart edits on two stacks and passes each between them as it is undone or redone.
 */
#include "forms/roomsearch/ChartEditHistory.h"

#include "operations/FrameManagerClasses.h"

void TChartEditHistory::Record(const TChartEdit& AEdit) {
  FDone.append(AEdit);
  if (FDone.size() > MaxEdits) FDone.removeFirst();
  FUndone.clear();
}

// Call only when CanUndo(), as last() needs an entry. Saving comes before the lists change, so an
// exception leaves the edit available to try again.
TStayPlace TChartEditHistory::Undo() {
  const TChartEdit edit = FDone.last();
  FrameManager->ChangeStayPlace(edit.After, edit.Before, TChangeKind::Undone);
  FUndone.append(FDone.takeLast());
  return edit.Before;
}

TStayPlace TChartEditHistory::Redo() {
  const TChartEdit edit = FUndone.last();
  FrameManager->ChangeStayPlace(edit.Before, edit.After, TChangeKind::Redone);
  FDone.append(FUndone.takeLast());
  return edit.After;
}
