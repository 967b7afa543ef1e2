#pragma once

#include <QDialog>
#include <memory>

#include "forms/common/GridView.h"
#include "forms/common/MessageDialogFrm.h"
#include "forms/common/ModalDialogs.h"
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

// Runs a new record through its edit dialog (which saves it); on OK appends it to the list and
// focuses its row. True when added.
template <class TDialog, class T>
bool AddThroughDialog(QWidget& AOpener, TGridView& AGrid, TObjectList<T>& AList) {
  auto record = std::make_unique<T>();
  TDialog form(&AOpener);
  form.InitialInstance(*record);
  if (ExecModal(form) != QDialog::Accepted) return false;
  AppendAndFocus(AGrid, AList, std::move(record));
  return true;
}

// Runs a copy of the selected record through its edit dialog; on OK the listed record takes the
// saved copy. Nothing changes on Cancel or a failed save. True when saved.
template <class TDialog, class T>
bool EditThroughDialog(QWidget& AOpener, TGridView& AGrid, TObjectList<T>& AList,
                       TRecordModel<T>& AModel) {
  T* selected = SelectedRecord(AGrid, AList);
  if (!selected) return false;
  T copy = *selected;
  TDialog form(&AOpener);
  form.InitialInstance(copy);
  if (ExecModal(form) != QDialog::Accepted) return false;
  CopyBack(AModel, *selected, copy);
  return true;
}

// Asks AQuestion; on OK deletes the selected record through ADelete (a manager operation given
// the record) and drops it from the list, focusing the row above. True when deleted.
template <class T, class F>
bool DeleteSelectedAfterConfirm(TGridView& AGrid, TObjectList<T>& AList, const QString& AQuestion,
                                F&& ADelete) {
  const T* selected = SelectedRecord(AGrid, AList);
  if (!selected || !ShowConfirmDialog(AQuestion)) return false;
  ADelete(*selected);
  RemoveSelectedAndFocusPrevious(AGrid, AList);
  return true;
}
