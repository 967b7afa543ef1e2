#pragma once

#include <memory>

#include "forms/common/GridView.h"
#include "records/RecordModel.h"

// What a list screen does to its list after a dialog saved: the list follows what was saved
// without a reload, and the grid's focus follows the record.

// The record under the grid's selected row, or null.
template <class T>
T* SelectedRecord(const TGridView& AGrid, const TObjectList<T>& AList) {
  const int index = AGrid.SelectedIndex();
  return index >= 0 && index < AList.Count() ? AList.Items(index) : nullptr;
}

// Appends a saved record and focuses its row, wherever sorting puts it.
template <class T>
void AppendAndFocus(TGridView& AGrid, TObjectList<T>& AList, std::unique_ptr<T> ARecord) {
  AList.Add(std::move(ARecord));
  AGrid.FocusSourceRow(AList.Count() - 1);
}

// Removes the selected record and focuses the row above it (the first row when it was first).
template <class T>
void RemoveSelectedAndFocusPrevious(TGridView& AGrid, TObjectList<T>& AList) {
  const int index = AGrid.SelectedIndex();
  if (index < 0) return;
  const int viewRow = AGrid.SelectedViewRow();
  AList.Delete(index);
  AGrid.FocusViewRow(viewRow - 1);
}

// Copies a saved working copy back into the listed record; the grid shows it at once.
template <class T>
void CopyBack(TRecordModel<T>& AModel, T& AListed, const T& ASaved) {
  AListed.Clone(ASaved);
  AModel.RecordsChanged();
}

// Runs AWriteAndSave on a record a dialog edits; when the save fails, the record returns to what
// it was, so nothing half changed stays in memory and a second try starts from the same record.
template <class T, class F>
void SaveOrRestore(T& ARecord, F&& AWriteAndSave) {
  const T before = ARecord;
  try {
    AWriteAndSave();
  } catch (...) {
    ARecord = before;
    throw;
  }
}
