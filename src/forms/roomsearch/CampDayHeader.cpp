#include "forms/roomsearch/CampDayHeader.h"

#include <QDate>
#include <QLocale>
#include <QPainter>

#include "forms/roomsearch/CampChartModel.h"

QColor WeekendTint() {
  return QColor(90, 90, 160, 26);
}

QColor TodayTint() {
  return QColor(255, 196, 0, 56);
}

QColor TodayLine() {
  return QColor(230, 140, 0);
}

TCampDayHeader::TCampDayHeader(QWidget* AParent) : QHeaderView(Qt::Horizontal, AParent) {}

int TCampDayHeader::FreeStripHeight() const {
  return fontMetrics().height() + 4;
}

void TCampDayHeader::paintSection(QPainter* APainter, const QRect& ARect, int ASection) const {
  const QAbstractItemModel* chart = model();
  const QDate day = chart->headerData(ASection, Qt::Horizontal, TCampChartModel::DayRole).toDate();
  if (!day.isValid()) {
    QHeaderView::paintSection(APainter, ARect, ASection);
    return;
  }
  QStyleOptionHeader option;
  initStyleOption(&option);
  option.rect = ARect;
  option.section = ASection;
  style()->drawControl(QStyle::CE_HeaderSection, &option, APainter, this);
  APainter->save();
  const bool today = day == QDate::currentDate();
  if (today)
    APainter->fillRect(ARect, TodayTint());
  else if (day.dayOfWeek() >= Qt::Saturday)
    APainter->fillRect(ARect, WeekendTint());

  const QVariant font = chart->headerData(ASection, Qt::Horizontal, Qt::FontRole);
  if (font.isValid()) APainter->setFont(font.value<QFont>());
  const QFontMetrics metrics(APainter->font());
  const int strip = FreeStripHeight();
  const QRect dates = ARect.adjusted(1, 1, -1, -strip);
  const QString full = chart->headerData(ASection, Qt::Horizontal).toString();
  const QString date = full.section(u'\n', 0, 0);
  QString weekday = full.section(u'\n', 1);
  QString shown = date;
  if (metrics.horizontalAdvance(date) > dates.width())
    shown = day.day() == 1 ? QLocale().monthName(day.month(), QLocale::ShortFormat)
                           : QString::number(day.day());
  if (metrics.horizontalAdvance(weekday) > dates.width()) weekday = weekday.left(2);
  APainter->setPen(palette().color(QPalette::ButtonText));
  APainter->drawText(dates.adjusted(0, 0, 0, -dates.height() / 2),
                     Qt::AlignHCenter | Qt::AlignBottom, shown);
  APainter->drawText(dates.adjusted(0, dates.height() / 2, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                     weekday);

  const QRect free(ARect.left(), ARect.bottom() - strip + 1, ARect.width(), strip);
  APainter->fillRect(free.adjusted(0, 0, -1, -1), QColor(236, 246, 236));
  APainter->setPen(QColor(200, 214, 200));
  APainter->drawLine(free.topLeft(), free.topRight());
  const QVariant count = chart->headerData(ASection, Qt::Horizontal, TCampChartModel::FreeBedsRole);
  APainter->setFont(font.isValid() ? font.value<QFont>() : this->font());
  APainter->setPen(QColor(0, 100, 0));
  APainter->drawText(free, Qt::AlignCenter, count.isValid() ? count.toString() : QString());
  if (today) {
    APainter->setPen(QPen(TodayLine(), 2));
    APainter->drawLine(ARect.bottomLeft() + QPoint(1, -strip),
                       ARect.bottomRight() + QPoint(0, -strip));
  }
  APainter->restore();
}
