/*
 * Shows records through a sorting proxy and turns keys and double clicks into signals, leaving the
 * action to the screen that owns the grid. View rows are positions on screen and source rows are
 * positions in the record list; they differ once the grid is sorted, so the selection and focus
 * methods translate between them through the proxy. Column fitting can be requested before any
 * rows exist and is carried out when rows and a usable width are both there. Helpers at the end
 * let search boxes move the grid's selection and delay a search until typing pauses.
 */
#include "forms/common/GridView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTimer>

#include "forms/common/GridStyle.h"
#include "records/RecordModel.h"

TGridView::TGridView(const QString& AName, QWidget* AParent)
    : QTableView(AParent), FProxy(new QSortFilterProxyModel(this)) {
  setObjectName(AName);
  ApplyGridStyle(*this);
  // Sorting compares what the model returns for RawValueRole instead of the displayed text.
  FProxy->setSortRole(RawValueRole);
  FProxy->setSortCaseSensitivity(Qt::CaseInsensitive);
  FProxy->setSortLocaleAware(true);
  // The model has to be set before the selection is connected below, because setModel gives the
  // view a new selection model.
  setModel(FProxy);
  horizontalHeader()->setStretchLastSection(true);
  horizontalHeader()->setSortIndicatorShown(false);
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& AIndex) {
    if (AIndex.isValid()) emit ActivateRequested();
  });
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TGridView::SelectedRecordChanged);
  // A model reset clears the selection without a selectionChanged signal, so it is reported
  // separately.
  connect(FProxy, &QAbstractItemModel::modelReset, this, &TGridView::SelectedRecordChanged);
  connect(FProxy, &QAbstractItemModel::modelReset, this, &TGridView::FitIfPending);
}

void TGridView::FitIfPending() {
  // Rows may arrive before the grid has its real width (a dialog fills it before it shows).
  if (FFitPending && FProxy->rowCount() > 0 && isVisible() && viewport()->width() > 100) {
    // Cleared before fitting, because new column widths can resize the viewport and lead back here
    // through resizeEvent.
    FFitPending = false;
    FitColumnsToWidth();
  }
}

void TGridView::resizeEvent(QResizeEvent* AEvent) {
  QTableView::resizeEvent(AEvent);
  FitIfPending();
}

void TGridView::FitColumnsOnFirstRows() {
  // Only notes the wish; the fitting happens at a later model reset or resize.
  FFitPending = true;
}

void TGridView::WidenColumnToContents(int AColumn) {
  // The rows in view and a few pages beyond: thousands of rows would take a noticeable moment.
  constexpr int MeasuredRows = 200;
  // The precision is how many rows Qt measures for a size hint. It is put back afterwards, so
  // other size hints keep their usual cost.
  const int precision = horizontalHeader()->resizeContentsPrecision();
  horizontalHeader()->setResizeContentsPrecision(MeasuredRows);
  // Taking the current width into the maximum means that a column never gets narrower here.
  setColumnWidth(AColumn, std::max({columnWidth(AColumn), sizeHintForColumn(AColumn),
                                    horizontalHeader()->sectionSizeHint(AColumn)}));
  horizontalHeader()->setResizeContentsPrecision(precision);
}

void TGridView::FitColumnsToWidth() {
  QList<int> columns;
  QList<int> needs;
  int total = 0;
  for (int column = 0; column < FProxy->columnCount(); ++column) {
    if (isColumnHidden(column)) continue;
    // Each column needs room for its heading and its measured cells, and at least 48 pixels.
    const int need =
        std::max({horizontalHeader()->sectionSizeHint(column), sizeHintForColumn(column), 48});
    columns += column;
    needs += need;
    total += need;
  }
  // With all columns hidden there is nothing to fit, and the division below would be by zero.
  if (total == 0) return;
  // The rows have just arrived: the vertical scroll bar may not be there yet.
  const int room = viewport()->width() - verticalScrollBar()->sizeHint().width() - 2;
  // Spare room is shared in proportion to need, and columns are never shrunk. Needs of 100 and 200
  // in a room of 600 give a scale of 2 and widths of 200 and 400; in a room of 250 the scale stays
  // 1 and the grid scrolls sideways.
  const double scale = std::max(1.0, double(room) / total);
  for (int i = 0; i < columns.size(); ++i) setColumnWidth(columns[i], int(needs[i] * scale));
}

void TGridView::SetSourceModel(QAbstractItemModel* AModel) {
  FProxy->setSourceModel(AModel);
}

QAbstractItemModel* TGridView::SourceModel() const {
  return FProxy->sourceModel();
}

void TGridView::SetSortable(bool ASortable) {
  // Turning sorting on sorts at once by the header's current column; the call with column -1 below
  // undoes that.
  setSortingEnabled(ASortable);
  horizontalHeader()->setSortIndicatorShown(ASortable);
  // Until the user picks a column the list keeps the order it was loaded in.
  if (ASortable) sortByColumn(-1, Qt::AscendingOrder);
}

// The result is an index into the source model, or -1 when no row is selected or the row has no
// valid source. Callers use it directly as a list index.
int TGridView::SelectedIndex() const {
  const int viewRow = SelectedViewRow();
  if (viewRow < 0) return -1;
  const QModelIndex source = FProxy->mapToSource(FProxy->index(viewRow, 0));
  if (!source.isValid() || !FProxy->sourceModel() ||
      source.row() >= FProxy->sourceModel()->rowCount())
    return -1;
  return source.row();
}

QList<int> TGridView::SelectedIndexes() const {
  QModelIndexList rows = selectionModel()->selectedRows();
  // Sorted by screen position, so the indexes come in the order the user sees, not in list order.
  // If view rows 0 and 2 hold source rows 7 and 5, the result is 7, 5.
  std::sort(rows.begin(), rows.end(),
            [](const QModelIndex& A, const QModelIndex& B) { return A.row() < B.row(); });
  QList<int> indexes;
  for (const QModelIndex& row : rows)
    if (const QModelIndex source = FProxy->mapToSource(row); source.isValid())
      indexes += source.row();
  return indexes;
}

int TGridView::SelectedViewRow() const {
  const QModelIndexList rows = selectionModel()->selectedRows();
  if (rows.isEmpty()) return -1;
  int first = rows.first().row();
  // Qt does not promise an order for the selected rows, so the topmost is searched for.
  for (const QModelIndex& row : rows) first = std::min(first, row.row());
  return first;
}

std::unique_ptr<TExportSource> TGridView::ExportSource(const QList<int>& AColumns,
                                                       const TCancelFlag&) const {
  // Reads through the proxy rather than the source model, so the rows come in the order on screen.
  return std::make_unique<TTableSource>(ReadExportTable(*model(), AColumns));
}

void TGridView::FocusViewRow(int ARow) {
  const int count = FProxy->rowCount();
  if (count == 0) {
    clearSelection();
    return;
  }
  // Out-of-range rows are pulled to the nearest end, so callers can pass a row plus or minus one
  // unchecked. After the first row is deleted, a request for -1 selects the new first row.
  const QModelIndex index = FProxy->index(std::clamp(ARow, 0, count - 1), 0);
  selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  scrollTo(index);
}

void TGridView::FocusSourceRow(int ARow) {
  if (!FProxy->sourceModel() || ARow < 0 || ARow >= FProxy->sourceModel()->rowCount()) return;
  // The row is looked up after sorting, so a record appended to the list is focused wherever it
  // landed.
  FocusViewRow(FProxy->mapFromSource(FProxy->sourceModel()->index(ARow, 0)).row());
}

void TGridView::FocusFirstRow() {
  FocusViewRow(0);
}

void TGridView::keyPressEvent(QKeyEvent* AEvent) {
  switch (AEvent->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter is used up even with nothing selected; passed on, it could press the default button
      // of a surrounding dialog.
      if (SelectedViewRow() >= 0) emit ActivateRequested();
      return;
    case Qt::Key_Delete:
      emit DeleteRequested();
      return;
    case Qt::Key_Insert:
      emit InsertRequested();
      return;
    default:
      QTableView::keyPressEvent(AEvent);
  }
}

namespace {

// Watches keys sent to other widgets and moves the grid's selection for Up and Down, so the focus
// can stay in a search box. The grid is its parent, so it lives no longer than the grid it refers
// to.
class TUpDownForwarder : public QObject {
 public:
  explicit TUpDownForwarder(TGridView& AGrid) : QObject(&AGrid), FGrid(AGrid) {}

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
    if (AEvent->type() != QEvent::KeyPress) return QObject::eventFilter(AWatched, AEvent);
    const int key = static_cast<QKeyEvent*>(AEvent)->key();
    // Other keys go on to the box, so typing is not disturbed.
    if (key != Qt::Key_Up && key != Qt::Key_Down) return false;
    const int row = FGrid.SelectedViewRow();
    // With nothing selected either key picks the first row; at the ends FocusViewRow keeps the row
    // in range.
    FGrid.FocusViewRow(row < 0 ? 0 : row + (key == Qt::Key_Down ? 1 : -1));
    return true;
  }

 private:
  TGridView& FGrid;
};

}  // namespace

void ForwardUpDownToGrid(TGridView& AGrid, std::initializer_list<QWidget*> ABoxes) {
  auto* forwarder = new TUpDownForwarder(AGrid);
  // One forwarder serves all the boxes, since it keeps no state for any of them.
  for (QWidget* box : ABoxes) box->installEventFilter(forwarder);
}

// Runs ASearch once, 600 milliseconds after the last start. The timer is already running when
// returned; starting it again before it fires begins the wait anew. AOwner owns the timer, so the
// search cannot fire after the owner is gone.
QTimer* StartInputPause(QObject& AOwner, std::function<void()> ASearch) {
  constexpr int PauseMs = 600;
  auto* timer = new QTimer(&AOwner);
  timer->setSingleShot(true);
  timer->setInterval(PauseMs);
  QObject::connect(timer, &QTimer::timeout, &AOwner, std::move(ASearch));
  timer->start();
  return timer;
}
