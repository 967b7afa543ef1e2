/*
 * Fills a box with months in unbroken order, so that a position alone gives the date back.
 */
#include "forms/common/MonthBox.h"

#include <QComboBox>
#include <QTimer>
#include <algorithm>

namespace {

constexpr int FirstYear = 2010;
constexpr int LastYear = 2060;
constexpr int MonthPauseMs = 300;

}  // namespace

void FillMonthBox(QComboBox& ABox) {
  for (int year = FirstYear; year <= LastYear; ++year)
    for (int month = 1; month <= 12; ++month)
      ABox.addItem(QStringLiteral("%1%2").arg(year).arg(month, 2, 10, QLatin1Char('0')));
  ABox.setCurrentText(QDate::currentDate().toString(u"yyyyMM"));
}

QDate FirstDayOfMonthBox(const QComboBox& ABox) {
  // With nothing selected the index is -1, which counts as the first month.
  const int position = std::max(0, ABox.currentIndex());
  // Twelve items make a year: position 27 gives 2010 + 2 = 2012 and month 3 + 1 = 4.
  return QDate(FirstYear + position / 12, position % 12 + 1, 1);
}

void ShowMonthOnPause(QComboBox& ABox, std::function<void()> AShow) {
  auto* pause = new QTimer(&ABox);
  pause->setSingleShot(true);
  pause->setInterval(MonthPauseMs);
  QObject::connect(pause, &QTimer::timeout, &ABox, std::move(AShow));
  // Starting a running timer restarts it.
  QObject::connect(&ABox, &QComboBox::activated, pause, qOverload<>(&QTimer::start));
}
