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
  // Too narrow for the date: the day of the month (the month's name on its first day) over the
  // weekday's first letters, alike in every column.
  if (metrics.horizontalAdvance(date) > dates.width()) {
    shown = day.day() == 1 ? QLocale().monthName(day.month(), QLocale::ShortFormat)
                           : QString::number(day.day());
    weekday = weekday.left(2);
  }
  APainter->setPen(palette().color(QPalette::ButtonText));
  APainter->drawText(dates.adjusted(0, 0, 0, -dates.height() / 2),
                     Qt::AlignHCenter | Qt::AlignBottom, shown);
  APainter->drawText(dates.adjusted(0, dates.height() / 2, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                     weekday);

  const QRect free(ARect.left(), ARect.bottom() - strip + 1, ARect.width(), strip);
  APainter->fillRect(free, QColor(236, 246, 236));
  APainter->setPen(QColor(190, 206, 190));
  APainter->drawLine(free.topLeft(), free.topRight());
  APainter->drawLine(free.topRight(), free.bottomRight());
  const QVariant count = chart->headerData(ASection, Qt::Horizontal, TCampChartModel::FreeBedsRole);
  const QString text = count.isValid() ? count.toString() : QString();
  // Thousands of free beds in a narrow day: the count shrinks rather than being cut.
  const int room = free.width() - 3;
  const int needed = metrics.horizontalAdvance(text);
  if (needed > room) {
    QFont smaller = APainter->font();
    smaller.setPixelSize(std::max(7, metrics.height() * room / needed - 1));
    APainter->setFont(smaller);
  }
  APainter->setPen(QColor(0, 100, 0));
  APainter->drawText(free, Qt::AlignCenter, text);
  if (today) {
    APainter->setPen(QPen(TodayLine(), 2));
    APainter->drawLine(ARect.bottomLeft() + QPoint(1, -strip),
                       ARect.bottomRight() + QPoint(0, -strip));
  }
  APainter->restore();
}
