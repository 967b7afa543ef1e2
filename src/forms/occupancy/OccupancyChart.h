#pragma once

#include <QChartView>

#include "records/OccupancyDSClasses.h"

// The nights of a period as stacked bars: the stays by status (in their status colours), the
// beds out of service and the free beds, which add up to the camp's live beds each night. A
// totals row (one without a day) is not drawn.
class TOccupancyChartView : public QChartView {
  Q_OBJECT
 public:
  explicit TOccupancyChartView(QWidget* AParent = nullptr);
  void Show(const TOccupancyDayList& ADays);
};
