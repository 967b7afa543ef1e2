#pragma once

#include <QBrush>
#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <QStyledItemDelegate>

class QPainter;
class QTableView;

// Draws a day cell: its day's tint (today, weekends), and for a stay its piece of the stay's
// bar, rounded where the stay starts or ends. The name is not drawn per day (see BarLabels). A
// cell whose part of the chart is not read yet is hatched.
class TCampCellDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
             const QModelIndex& AIndex) const override;
};

// The text of one bar in view: where the bar (its part in view across) lies in the viewport, and
// the stay it names. A bar whose start is scrolled off is named at the view's left edge.
struct TBarLabel {
  QRect Rect;
  int Row;
  int FirstColumn;
  QString Name;
  QString Status;
};

// The bars of the rows and days AView shows, one label each.
QList<TBarLabel> BarLabels(const QTableView& AView);
// Writes the labels over their bars: name over status where the row holds two lines, else on one.
void PaintBarLabels(QPainter& APainter, const QList<TBarLabel>& ALabels);
