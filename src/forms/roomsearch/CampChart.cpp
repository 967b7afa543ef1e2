#include "forms/roomsearch/CampChart.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>
#include <QWheelEvent>

#include "forms/common/FormUtils.h"
#include "forms/roomsearch/CampBars.h"
#include "forms/roomsearch/CampBedHeader.h"
#include "forms/roomsearch/CampChartDrag.h"
#include "forms/roomsearch/CampChartExport.h"
#include "forms/roomsearch/CampChartModel.h"
#include "forms/roomsearch/CampChartZoom.h"
#include "forms/roomsearch/CampDayHeader.h"

namespace {

constexpr int StatusMessageMs = 10000;

}  // namespace

TCampChartView::TCampChartView(QWidget* AParent)
    : TGridView(QStringLiteral("GridTable"), AParent),
      FDayHeader(new TCampDayHeader(this)),
      FReadAhead(new QTimer(this)),
      FFreeBedsCaption(Caption(QStringLiteral("RoomSearchSectionForm"), QStringLiteral("FreeBeds"),
                               QStringLiteral("Free beds"))) {
  setHorizontalHeader(FDayHeader);
  setVerticalHeader(new TCampBedHeader(this));
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setItemDelegate(new TCampCellDelegate(this));
  // The cells draw their own lines, which stop at the bars.
  setShowGrid(false);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setStretchLastSection(false);
  horizontalHeader()->setSectionsMovable(false);
  horizontalHeader()->setHighlightSections(false);
  // The bed's name stays in view however far the days scroll: the row header is the bed column.
  verticalHeader()->show();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  verticalHeader()->setHighlightSections(true);
  verticalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(verticalHeader(), &QWidget::customContextMenuRequested, this, [this](const QPoint& APos) {
    const int row = verticalHeader()->logicalIndexAt(APos);
    if (row < 0) return;
    setCurrentIndex(model()->index(row, 0));
    emit MenuRequested(verticalHeader()->mapToGlobal(APos));
  });
  // A click on a block's heading closes or opens the block.
  connect(verticalHeader(), &QHeaderView::sectionClicked, this, [this](int ARow) {
    if (FChart && FChart->IsHeading(ARow)) FChart->ToggleBlock(ARow);
  });
  FCorner = findChild<QAbstractButton*>();
  if (FCorner) FCorner->installEventFilter(this);
  FReadAhead->setSingleShot(true);
  FReadAhead->setInterval(0);
  connect(FReadAhead, &QTimer::timeout, this, &TCampChartView::ReadAhead);
  connect(model(), &QAbstractItemModel::modelReset, this, [this] {
    setColumnHidden(0, true);
    ApplyZoom();
  });
  ApplyZoom();
}

TCampChartView::~TCampChartView() = default;

void TCampChartView::SetChartModel(TCampChartModel* AModel) {
  FChart = AModel;
  FDrag = std::make_unique<TCampChartDrag>(*this, *AModel);
  // Said once where the window keeps its state; the chart reads the part again by itself.
  connect(AModel, &TCampChartModel::ReadFailed, this, [this](const QString& AFailure) {
    if (auto* main = qobject_cast<QMainWindow*>(window()))
      main->statusBar()->showMessage(
          QStringLiteral("Part of the chart could not be read (%1). It is read again in a moment.")
              .arg(AFailure.trimmed()),
          StatusMessageMs);
  });
  // The cursor tells where a stay's end can be dragged.
  viewport()->setMouseTracking(true);
  setColumnHidden(0, true);
}

void TCampChartView::SetZoom(int AZoom) {
  AZoom = std::clamp(AZoom, 0, CampZoomCount - 1);
  if (AZoom == FZoom) return;
  // The cell under the focus stays in view through the change.
  const QModelIndex focus = currentIndex();
  FZoom = AZoom;
  ApplyZoom();
  if (focus.isValid()) scrollTo(focus);
  emit ZoomChanged(FZoom);
}

void TCampChartView::ApplyZoom() {
  const TCampZoom& zoom = CampZoomSteps[FZoom];
  verticalHeader()->setMinimumSectionSize(zoom.RowHeight);
  verticalHeader()->setDefaultSectionSize(zoom.RowHeight);
  verticalHeader()->setFixedWidth(CampBedWidth);
  horizontalHeader()->setMinimumSectionSize(zoom.DayWidth);
  // Every shown day takes the new default width; the hidden bed column stays hidden.
  horizontalHeader()->setDefaultSectionSize(zoom.DayWidth);
  FDayHeader->FitDayWidth();
}

void TCampChartView::keyPressEvent(QKeyEvent* AEvent) {
  const int key = AEvent->key();
  // On a block's heading Enter and Space close or open it, whatever the page's actions show.
  if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && FChart &&
      currentIndex().isValid() && FChart->IsHeading(currentIndex().row())) {
    FChart->ToggleBlock(currentIndex().row());
    return;
  }
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && currentIndex().isValid()) {
    emit CellActivated();
    return;
  }
  if (FDrag && AEvent->key() == Qt::Key_Escape && FDrag->Cancel()) return;
  if (FDrag)
    if (const auto move = FDrag->KeyMove(*AEvent)) {
      emit StayEditRequested(move->first, move->second);
      return;
    }
  // Delete and Insert mean nothing on the chart; the arrows move from cell to cell.
  QTableView::keyPressEvent(AEvent);
}

void TCampChartView::mousePressEvent(QMouseEvent* AEvent) {
  QTableView::mousePressEvent(AEvent);
  if (FDrag) FDrag->Press(*AEvent);
}

void TCampChartView::mouseMoveEvent(QMouseEvent* AEvent) {
  if (FDrag && FDrag->Move(*AEvent)) return;
  if (FDrag && AEvent->buttons() == Qt::NoButton)
    viewport()->setCursor(FDrag->OverEdge(AEvent->position().toPoint()) ? Qt::SizeHorCursor
                                                                        : Qt::ArrowCursor);
  QTableView::mouseMoveEvent(AEvent);
}

void TCampChartView::mouseReleaseEvent(QMouseEvent* AEvent) {
  if (FDrag && FDrag->Dragging()) {
    const auto move = FDrag->Release(*AEvent);
    if (move) emit StayEditRequested(move->first, move->second);
    return;
  }
  if (FDrag) FDrag->Cancel();
  QTableView::mouseReleaseEvent(AEvent);
}

void TCampChartView::wheelEvent(QWheelEvent* AEvent) {
  if (!(AEvent->modifiers() & Qt::ControlModifier)) {
    QTableView::wheelEvent(AEvent);
    return;
  }
  const int steps = AEvent->angleDelta().y() / 120;
  // Away from the user zooms out: more beds and days.
  if (steps != 0) SetZoom(FZoom - steps);
  AEvent->accept();
}

void TCampChartView::contextMenuEvent(QContextMenuEvent* AEvent) {
  QPoint at = AEvent->pos();
  if (AEvent->reason() == QContextMenuEvent::Keyboard && currentIndex().isValid())
    at = visualRect(currentIndex()).center();
  emit MenuRequested(viewport()->mapToGlobal(at));
}

std::unique_ptr<TExportSource> TCampChartView::ExportSource(const QList<int>& AColumns,
                                                            const TCancelFlag& ACancel) const {
  if (!FChart) return TGridView::ExportSource(AColumns, ACancel);
  return std::make_unique<TCampChartExport>(*FChart, ACancel);
}

void TCampChartView::paintEvent(QPaintEvent* AEvent) {
  QTableView::paintEvent(AEvent);
  QPainter painter(viewport());
  PaintBarLabels(painter, BarLabels(*this));
  PaintHeadings(painter);
  if (FDrag) FDrag->PaintGhost(painter);
  if (FChart) FReadAhead->start();
}

void TCampChartView::ReadAhead() {
  if (!FChart || !isVisible()) return;
  const QRect area = viewport()->rect();
  const int rows = std::max(1, area.height() / CampZoomSteps[FZoom].RowHeight);
  const int days = std::max(1, area.width() / CampZoomSteps[FZoom].DayWidth);
  const int firstRow = std::max(rowAt(area.top()), 0);
  const int firstDay = std::max(columnAt(area.left()), 1) - 1;
  TCampTiles& tiles = FChart->Tiles();
  // The free beds of the days in view first, then of a page beyond the view each way; then the
  // tiles in view, then those a page around it. A closed block's beds are not read.
  const int lastDay = std::min(firstDay + 2 * days, tiles.DayCount() - 1);
  for (const int from : {firstDay, std::max(firstDay - days, 0)})
    for (int day = from / TCampTiles::FreeDays * TCampTiles::FreeDays; day <= lastDay;
         day += TCampTiles::FreeDays)
      tiles.AskFreeBeds(day);
  QList<int> beds;
  for (int row = std::max(firstRow - rows, 0);
       row < std::min(firstRow + 2 * rows, FChart->rowCount()); ++row)
    if (const int bed = FChart->BedIndex(row); bed >= 0) beds += bed;
  tiles.AskMissing(beds, firstDay, firstDay + days);
  tiles.AskMissing(beds, firstDay - days, firstDay + 2 * days);
}

void TCampChartView::PaintHeadings(QPainter& APainter) const {
  if (!FChart || !FChart->HasBlocks()) return;
  const QRect area = viewport()->rect();
  const int first = rowAt(area.top());
  int last = rowAt(area.bottom());
  if (first < 0) return;
  if (last < 0) last = FChart->rowCount() - 1;
  QFont font = APainter.font();
  font.setBold(true);
  font.setPixelSize(std::min(QFontMetrics(font).ascent(), CampZoomSteps[FZoom].RowHeight - 4));
  APainter.save();
  APainter.setFont(font);
  APainter.setPen(palette().color(QPalette::Text));
  // The heading's words stay at the view's left edge however far the days scroll.
  for (int row = first; row <= last; ++row)
    if (FChart->IsHeading(row))
      APainter.drawText(
          QRect(area.left() + 6, rowViewportPosition(row), area.width() - 12, rowHeight(row)),
          Qt::AlignLeft | Qt::AlignVCenter,
          FChart->index(row, 1).data(TCampChartModel::BlockRole).toString());
  APainter.restore();
}

bool TCampChartView::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched == FCorner && AEvent->type() == QEvent::Paint) {
    PaintCorner(*FCorner);
    return true;
  }
  return TGridView::eventFilter(AWatched, AEvent);
}

void TCampChartView::PaintCorner(QWidget& ACorner) {
  // The corner heads the bed column and names the free-bed strip beside it.
  QPainter painter(&ACorner);
  const QRect area = ACorner.rect();
  painter.fillRect(area, palette().color(QPalette::Button));
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawLine(area.topRight(), area.bottomRight());
  painter.drawLine(area.bottomLeft(), area.bottomRight());
  const int strip = FDayHeader->FreeStripHeight();
  const QRect free(area.left(), area.bottom() - strip + 1, area.width(), strip);
  painter.fillRect(free.adjusted(0, 0, -1, -1), QColor(236, 246, 236));
  painter.setPen(palette().color(QPalette::ButtonText));
  const QFontMetrics metrics(painter.font());
  const QString bed = model() ? model()->headerData(0, Qt::Horizontal).toString() : QString();
  painter.drawText(area.adjusted(2, 0, -2, -strip), Qt::AlignCenter,
                   metrics.elidedText(bed, Qt::ElideRight, area.width() - 4));
  painter.setPen(QColor(0, 100, 0));
  painter.drawText(free, Qt::AlignCenter,
                   metrics.elidedText(FFreeBedsCaption, Qt::ElideRight, area.width() - 4));
}
