/*
 * Turns a list of days into a stacked bar chart with one bar per night and one band per kind of
 * bed use. Each call rebuilds the series and both axes from scratch, so nothing of the previous
 * period remains. Rows without a valid day are filtered out first, and the bands, the labels and
 * the height of the bed axis all come from the remaining nights.
 */
#include "forms/occupancy/OccupancyChart.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <functional>
#include <vector>

#include "forms/common/StatusColours.h"
#include "records/ReservationDSClasses.h"

TOccupancyChartView::TOccupancyChartView(QWidget* AParent) : QChartView(AParent) {
  setObjectName(QStringLiteral("OccupancyChart"));
  setRenderHint(QPainter::Antialiasing);
  setMinimumHeight(220);
  chart()->legend()->setAlignment(Qt::AlignRight);
  chart()->setMargins(QMargins(4, 4, 4, 4));
}

void TOccupancyChartView::Show(const TOccupancyDayList& ADays) {
  // These pointers borrow from ADays and are used only during this call.
  std::vector<const TOccupancyDay*> nights;
  for (const auto& day : ADays)
    if (day->Day.isValid()) nights.push_back(day.get());
  struct TBand {
    const char* Name;
    QColor Colour;
    std::function<int(const TOccupancyDay&)> Count;
  };
  // The order here is the stacking order, from the bottom of the bar upwards, and also the order
  // of the legend.
  const TBand bands[] = {
      {"New and confirmed", StatusColour(rsConfirmed), [](const auto& d) { return d.Reserved; }},
      {"Checked in", StatusColour(rsCheckIn), [](const auto& d) { return d.CheckedIn; }},
      {"Checked out", StatusColour(rsCheckOut), [](const auto& d) { return d.CheckedOut; }},
      {"Out of service", OutOfServiceColour(), [](const auto& d) { return d.OutOfService; }},
      {"Free", QColor(215, 230, 245), [](const TOccupancyDay& d) { return d.Free(); }},
  };
  auto* series = new QStackedBarSeries;
  series->setBarWidth(0.8);
  for (const TBand& band : bands) {
    auto* set = new QBarSet(QString::fromUtf8(band.Name));
    set->setColor(band.Colour);
    set->setBorderColor(band.Colour);
    // The values go in the same order as the day labels below; that position alone ties a value to
    // its night.
    for (const TOccupancyDay* night : nights) *set << band.Count(*night);
    series->append(set);
  }
  QStringList days;
  int beds = 0;
  for (const TOccupancyDay* night : nights) {
    // Just the day of the month, so the labels are distinct only while the period stays within one
    // month.
    days += QString::number(night->Day.day());
    beds = std::max(beds, night->Beds);
  }
  QChart* chart = this->chart();
  // This also deletes the old series, which the chart owns. The new one is added only after the
  // old axes are gone.
  chart->removeAllSeries();
  // The chart gives up a removed axis but does not delete it.
  for (QAbstractAxis* axis : chart->axes()) {
    chart->removeAxis(axis);
    delete axis;
  }
  chart->addSeries(series);
  auto* dayAxis = new QBarCategoryAxis;
  dayAxis->append(days);
  chart->addAxis(dayAxis, Qt::AlignBottom);
  // An axis can be attached only once both it and the series belong to the chart.
  series->attachAxis(dayAxis);
  auto* bedAxis = new QValueAxis;
  // At least 1, so that the range is not empty when there are no nights or no beds.
  bedAxis->setRange(0, std::max(1, beds));
  bedAxis->setLabelFormat(QStringLiteral("%d"));
  // Whole beds a step, about four steps: a small camp's axis never repeats a label.
  bedAxis->setTickType(QValueAxis::TicksDynamic);
  bedAxis->setTickAnchor(0);
  // A quarter of the beds, rounded up: 10 beds give 13 / 4 = 3 and ticks at 0, 3, 6, 9, while 3
  // beds give steps of 1.
  bedAxis->setTickInterval(std::max(1, (beds + 3) / 4));
  chart->addAxis(bedAxis, Qt::AlignLeft);
  series->attachAxis(bedAxis);
}
