#pragma once

#include <QHeaderView>

// The chart's frozen bed column: each bed's name, and a dot before it while the bed is not ready
// for a lodger (TCampChartModel::BedStateRole). The dot has a gutter of its own, so it never
// covers the name, however narrow the zoom makes the column.
class TCampBedHeader : public QHeaderView {
  Q_OBJECT
 public:
  explicit TCampBedHeader(QWidget* AParent = nullptr);
  // Where a row's dot is drawn in a section of ARect.
  static QRect MarkRect(const QRect& ARect);

 protected:
  void paintSection(QPainter* APainter, const QRect& ARect, int ASection) const override;
};
