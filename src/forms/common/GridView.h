#pragma once

#include <QTableView>
#include <functional>
#include <initializer_list>
#include <memory>

#include "common/ExportWriters.h"
#include "common/WorkProgress.h"

class QSortFilterProxyModel;
class QTimer;

// A read-only grid in the common style over a record model, seen through a sorting proxy. "The
// selected record" is the source row of the first selected row, so sorting by a column header
// never changes what Edit or Delete act on. Enter, Delete and Insert on the grid, and a double
// click on a row, are reported as signals; the page decides whether the action is enabled.
class TGridView : public QTableView {
  Q_OBJECT
 public:
  explicit TGridView(const QString& AName, QWidget* AParent = nullptr);

  void SetSourceModel(QAbstractItemModel* AModel);
  QAbstractItemModel* SourceModel() const;
  // Sorting by a click on a column header (list pages sort; dialogs keep the list's order).
  void SetSortable(bool ASortable);

  // Shares the width among the shown columns by what their captions and first rows need, once
  // the grid first shows rows.
  void FitColumnsOnFirstRows();
  // Widens a column to its heading and the texts of the rows near the view; never narrows it.
  void WidenColumnToContents(int AColumn);
  void FitColumnsToWidth();

  // What an export of the grid writes: the columns AColumns of every row of the model, here read
  // whole. A grid whose model holds only the part in view reads the rest a part at a time as the
  // writer asks, and stops (EWorkCancelled) once ACancel is set. Runs on the export's worker
  // thread while the window takes no input.
  virtual std::unique_ptr<TExportSource> ExportSource(const QList<int>& AColumns,
                                                      const TCancelFlag& ACancel) const;

  // The source row of the first selected row; -1 without one.
  int SelectedIndex() const;
  // The source rows of every selected row, in view order.
  QList<int> SelectedIndexes() const;
  // Selects the row showing source row ARow and makes it current (nothing for -1).
  void FocusSourceRow(int ARow);
  void FocusFirstRow();
  // Selects the row at view position ARow, clamped to the rows there are.
  void FocusViewRow(int ARow);
  // The view position of the selected row; -1 without one.
  int SelectedViewRow() const;

 signals:
  void ActivateRequested();  // Enter or a double click on a row
  void DeleteRequested();
  void InsertRequested();
  void SelectedRecordChanged();

 protected:
  void keyPressEvent(QKeyEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;

 private:
  void FitIfPending();
  QSortFilterProxyModel* FProxy;
  bool FFitPending = false;
};

// Up and Down in each of ABoxes move AGrid's selection, as in a list the boxes filter.
void ForwardUpDownToGrid(TGridView& AGrid, std::initializer_list<QWidget*> ABoxes);

// The pause after typing in a picker's boxes: a single-shot timer of 600 ms that each change
// restarts and that runs ASearch when it fires, so a burst of keys makes one search. It runs
// from its creation, so the list fills soon after the picker opens.
QTimer* StartInputPause(QObject& AOwner, std::function<void()> ASearch);
