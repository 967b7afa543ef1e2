#pragma once

#include <QHeaderView>

// The chart's day headers: the date over the weekday, today's column marked and weekends shaded as
// in the cells; under them a strip with the night's free beds. Days too narrow for the date show
// the day of the month, under a line that names the month and year where each month starts and
// at the left edge.
class TCampDayHeader : public QHeaderView {
  Q_OBJECT
 public:
  explicit TCampDayHeader(QWidget* AParent = nullptr);
  // The strip's height, for the bed column's corner to line up with it.
  int FreeStripHeight() const;
  // After the days' width changed: whether a day still holds its date, and the header's height.
  void FitDayWidth();

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void paintSection(QPainter* APainter, const QRect& ARect, int ASection) const override;

 private:
  int MonthLineHeight() const { return FNarrow ? fontMetrics().height() + 2 : 0; }

  // A day too narrow for its date: the month line is shown. Set as the width changes, not in
  // every section's paint.
  bool FNarrow = false;
};

// Day tints shared by the header and the cells.
QColor WeekendTint();
QColor TodayTint();
QColor TodayLine();
