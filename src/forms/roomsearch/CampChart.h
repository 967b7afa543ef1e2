#pragma once

#include <QDate>
#include <QIdentityProxyModel>
#include <QStyledItemDelegate>

#include "forms/common/GridView.h"

// The camp chart's view of the bed-by-day matrix: day headers with the date and the weekday
// (today's in bold), cells centred; a day cell reads "name (status)" (as exports show it). The
// stay of a cell comes through the matrix's typed roles (TRoomSearchDataSource).
class TCampChartModel : public QIdentityProxyModel {
  Q_OBJECT
 public:
  explicit TCampChartModel(QObject* AParent = nullptr);
  void SetFirstDay(const QDate& AFirstDay);
  QDate DayOfColumn(int AColumn) const { return FFirstDay.addDays(AColumn - 1); }

  QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
  QVariant headerData(int ASection, Qt::Orientation AOrientation,
                      int ARole = Qt::DisplayRole) const override;

 private:
  QDate FFirstDay;
  QStringList FWeekdays;  // Mon ... Sun, in the caption language
};

// The colour a reservation status is drawn in.
QColor StatusColour(int AStatus);

// Draws a day cell as the lodger's name over the status word, both in the status colour.
class TCampCellDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
             const QModelIndex& AIndex) const override;
};

// The chart grid: tall rows of bed days, any cells selectable, Enter on a cell and the context
// menu (by mouse or by the menu key) reported with the cell they concern.
class TCampChartView : public TGridView {
  Q_OBJECT
 public:
  explicit TCampChartView(QWidget* AParent = nullptr);

 signals:
  void CellActivated();
  void MenuRequested(const QPoint& AGlobalPos);

 protected:
  void keyPressEvent(QKeyEvent* AEvent) override;
  void contextMenuEvent(QContextMenuEvent* AEvent) override;
};
