#pragma once

#include <QHeaderView>

// The chart's day headers: the date over the weekday, shortened to what the day's width holds
// (the day of the month, or the month's name on its first day), today's column marked and
// weekends shaded as in the cells; under them a strip with the night's free beds.
class TCampDayHeader : public QHeaderView {
  Q_OBJECT
 public:
  explicit TCampDayHeader(QWidget* AParent = nullptr);
  // The strip's height, for the bed column's corner to line up with it.
  int FreeStripHeight() const;

 protected:
  void paintSection(QPainter* APainter, const QRect& ARect, int ASection) const override;
};

// Day tints shared by the header and the cells.
QColor WeekendTint();
QColor TodayTint();
QColor TodayLine();
