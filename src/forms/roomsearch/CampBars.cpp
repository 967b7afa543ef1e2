/*
 * Draws the stays of the chart in two passes. The delegate first paints each cell by itself:
 * background, grid lines and its piece of a bar. BarLabels then gathers the cells in view into
 * whole bars, and PaintBarLabels writes one text over each, which must come after the cells or
 * they would cover it. Both passes use SameBar to tell where a stay goes on and BarInset for its
 * margin, so the texts fit the bars.
 */
#include "forms/roomsearch/CampBars.h"

#include <QDate>
#include <QPainter>
#include <QPainterPath>
#include <QTableView>

#include "forms/common/StatusColours.h"
#include "forms/roomsearch/CampChartModel.h"
#include "forms/roomsearch/CampDayHeader.h"
#include "records/ReservationDSClasses.h"

namespace {

constexpr int IDRole = TCampChartModel::ReservationIDRole;
constexpr int StatusRole = TCampChartModel::ReservationStatusRole;

// Two days belong to one bar when one reservation holds the bed in one status on both.
bool SameBar(const QModelIndex& A, const QModelIndex& B) {
  // An index past the last column is invalid and column 0 holds the bed, so a bar begins at the
  // first day column and ends at the last one at the latest.
  if (!A.isValid() || !B.isValid() || B.column() < 1) return false;
  const QString id = A.data(IDRole).toString();
  // Without the test for an empty ID two free days would count as one bar.
  return !id.isEmpty() && id == B.data(IDRole).toString() &&
         A.data(StatusRole) == B.data(StatusRole);
}

void DrawFocus(QPainter& APainter, const QRect& ACell) {
  APainter.save();
  APainter.setPen(QPen(QColor(20, 20, 20), 2));
  // The pen is 2 pixels wide and centred on its line, so the rectangle is moved in by one to keep
  // the frame inside the cell.
  APainter.drawRect(ACell.adjusted(1, 1, -1, -1));
  APainter.restore();
}

int BarInset(int ARowHeight) {
  // A row 36 pixels high gives 4; one of 12 would give 1 and is raised to 2.
  return std::max(2, ARowHeight / 9);
}

// The cell's bottom line, and its right line but for AInset pixels at either end: a bar going on
// into the next day leaves its inset, a heading none, so no day line runs through a stay's name.
void DrawGridLines(QPainter& APainter, const QStyleOptionViewItem& AOption, const QRect& ACell,
                   int AInset) {
  APainter.save();
  APainter.setPen(QColor::fromRgba(static_cast<QRgb>(AOption.widget->style()->styleHint(
      QStyle::SH_Table_GridLineColor, &AOption, AOption.widget))));
  APainter.drawLine(ACell.bottomLeft(), ACell.bottomRight());
  // An inset as high as the cell asks for the whole line; the caller passes the cell's height
  // where no bar goes on.
  if (AInset >= ACell.height()) {
    APainter.drawLine(ACell.topRight(), ACell.bottomRight());
  } else if (AInset > 0) {
    // With an inset of 4 this covers the top pixel and the 3 below it, as a line includes both its
    // ends.
    APainter.drawLine(ACell.topRight(), ACell.topRight() + QPoint(0, AInset - 1));
    APainter.drawLine(ACell.bottomRight() - QPoint(0, AInset - 1), ACell.bottomRight());
  }
  APainter.restore();
}

}  // namespace

void TCampCellDelegate::paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
                              const QModelIndex& AIndex) const {
  if (AIndex.column() == 0) {
    QStyledItemDelegate::paint(APainter, AOption, AIndex);
    return;
  }
  if (AIndex.data(TCampChartModel::BlockRole).isValid()) {
    // A block's heading: a band across the days, its focused cell framed like any other.
    APainter->fillRect(AOption.rect, QColor(218, 228, 242));
    DrawGridLines(*APainter, AOption, AOption.rect, 0);
    if (AOption.state & QStyle::State_HasFocus) DrawFocus(*APainter, AOption.rect);
    return;
  }
  QStyleOptionViewItem option = AOption;
  initStyleOption(&option, AIndex);
  // The style draws only the background and the selection here: the name belongs to the whole bar,
  // and the focus frame is drawn last, or the bar would cover it.
  option.text.clear();
  const bool focused = option.state & QStyle::State_HasFocus;
  option.state &= ~QStyle::State_HasFocus;
  option.widget->style()->drawControl(QStyle::CE_ItemViewItem, &option, APainter, option.widget);
  const QRect cell = option.rect;
  APainter->save();
  const bool selected = option.state & QStyle::State_Selected;
  const QDate day = AIndex.model()
                        ->headerData(AIndex.column(), Qt::Horizontal, TCampChartModel::DayRole)
                        .toDate();
  // Today's tint comes before the weekend's and shows on selected cells too; the weekend tint
  // gives way to the selection.
  if (day == QDate::currentDate()) {
    APainter->fillRect(cell, TodayTint());
    APainter->fillRect(QRect(cell.left(), cell.top(), 1, cell.height()), TodayLine());
    APainter->fillRect(QRect(cell.right(), cell.top(), 1, cell.height()), TodayLine());
  } else if (!selected && day.isValid() && day.dayOfWeek() >= Qt::Saturday)
    APainter->fillRect(cell, WeekendTint());
  // A day not read yet: a light placeholder until its tile arrives.
  if (!AIndex.data(TCampChartModel::LoadedRole).toBool())
    APainter->fillRect(cell, QColor(128, 128, 128, 24));
  else if (AIndex.data(TCampChartModel::OutOfServiceRole).isValid())
    APainter->fillRect(cell, OutOfServiceBrush());

  const QVariant status = AIndex.data(StatusRole);
  // A day without a stay counts as an end, so it gets its whole right line.
  const bool ends =
      !status.isValid() || !SameBar(AIndex, AIndex.siblingAtColumn(AIndex.column() + 1));
  DrawGridLines(*APainter, option, cell, ends ? cell.height() : BarInset(cell.height()));
  if (status.isValid()) {
    const bool starts = !SameBar(AIndex, AIndex.siblingAtColumn(AIndex.column() - 1));
    const int inset = BarInset(cell.height());
    // In a row 36 pixels high the inset is 4 and the bar 28 high. On a first day that goes on, the
    // bar starts 4 pixels in and runs to the cell's right edge, where the next day's piece joins
    // it.
    const QRect bar = cell.adjusted(starts ? inset : 0, inset, ends ? -inset : 0, -inset);
    const qreal radius = std::min(bar.height() / 2.0, 8.0);
    // A rounded rectangle reaching past the cell's open sides, cut at the cell: only the stay's
    // first and last days show round ends.
    QPainterPath path;
    // The 20 pixels exceed the largest radius of 8, so the corners on an open side fall wholly
    // outside the clip.
    path.addRoundedRect(QRectF(bar.adjusted(starts ? 0 : -20, 0, ends ? 0 : 20, 0)), radius,
                        radius);
    APainter->setClipRect(cell);
    APainter->setRenderHint(QPainter::Antialiasing);
    const QColor colour = StatusColour(status.toInt());
    APainter->fillPath(path, selected ? colour.darker(150) : colour);
  }
  if (focused) {
    // The bar may have left its clip and smoothing set; the frame is drawn without either.
    APainter->setClipping(false);
    APainter->setRenderHint(QPainter::Antialiasing, false);
    DrawFocus(*APainter, cell);
  }
  APainter->restore();
}

QList<TBarLabel> BarLabels(const QTableView& AView) {
  QList<TBarLabel> labels;
  const QAbstractItemModel* model = AView.model();
  // Column 0 is the bed, so fewer than two columns means there are no days to label.
  if (!model || model->rowCount() == 0 || model->columnCount() < 2) return labels;
  const QRect area = AView.viewport()->rect();
  const int firstRow = AView.rowAt(area.top());
  int lastRow = AView.rowAt(area.bottom());
  // rowAt gives -1 below the last row, as when the rows do not fill the view; the last row is then
  // the end. The last column is treated alike.
  if (lastRow < 0) lastRow = model->rowCount() - 1;
  int firstColumn = std::max(AView.columnAt(area.left()), 1);
  int lastColumn = AView.columnAt(area.right());
  if (lastColumn < 0) lastColumn = model->columnCount() - 1;
  if (firstRow < 0) return labels;
  for (int row = firstRow; row <= lastRow; ++row)
    for (int column = firstColumn; column <= lastColumn; ++column) {
      const QModelIndex start = model->index(row, column);
      const QVariant status = start.data(StatusRole);
      if (!status.isValid()) continue;
      // Takes in the following days of the same bar. For a stay in columns 3 to 6, last becomes 6,
      // one label is added, and the loop goes on at column 7.
      int last = column;
      while (last < lastColumn && SameBar(start, model->index(row, last + 1))) ++last;
      const QRect first = AView.visualRect(start);
      const QRect end = AView.visualRect(model->index(row, last));
      // Cut to the view across only: a row half in view keeps its text where its bar is.
      const QRect bar(QPoint(std::max(first.left(), area.left()), first.top()),
                      QPoint(std::min(end.right(), area.right()), end.bottom()));
      labels.append({bar, row, column, start.data(TCampChartModel::GuestNameRole).toString(),
                     ReservationStatusText(status.toInt())});
      column = last;
    }
  return labels;
}

void PaintBarLabels(QPainter& APainter, const QList<TBarLabel>& ALabels) {
  if (ALabels.isEmpty()) return;
  APainter.save();
  APainter.setPen(Qt::white);
  // The smallest rows are lower than a line of the grid's font: the names shrink to the bar.
  const int inset = BarInset(ALabels.first().Rect.height());
  const int barHeight = ALabels.first().Rect.height() - 2 * inset;
  // In a row 12 pixels high the bar is 8 high; a font 14 high exceeds 10, so it is set to 8
  // pixels, which is also the least size used.
  if (QFontMetrics(APainter.font()).height() > barHeight + 2) {
    QFont font = APainter.font();
    font.setPixelSize(std::max(barHeight, 8));
    APainter.setFont(font);
  }
  const QFontMetrics metrics(APainter.font());
  for (const TBarLabel& label : ALabels) {
    const QRect text = label.Rect.adjusted(inset + 3, inset, -inset - 2, -inset);
    // A piece narrower than an average letter gets no text.
    if (text.width() < metrics.averageCharWidth()) continue;
    // Replaces the clip of the label before, so each text is confined to its own bar.
    APainter.setClipRect(text);
    // With letters 14 high, two lines need 28 pixels. The name sits at the bottom of the upper
    // half and the status at the top of the lower, so they meet at the bar's middle.
    if (text.height() >= 2 * metrics.height()) {
      const QRect upper = text.adjusted(0, 0, 0, -text.height() / 2);
      const QRect lower = text.adjusted(0, text.height() / 2, 0, 0);
      APainter.drawText(upper, Qt::AlignLeft | Qt::AlignBottom,
                        metrics.elidedText(label.Name, Qt::ElideRight, text.width()));
      APainter.drawText(lower, Qt::AlignLeft | Qt::AlignTop,
                        metrics.elidedText(label.Status, Qt::ElideRight, text.width()));
    } else
      APainter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                        metrics.elidedText(label.Name + QStringLiteral(" (") + label.Status + u')',
                                           Qt::ElideRight, text.width()));
  }
  APainter.restore();
}
