/*
 * Paints the chart's day header: month names on top, the date over the weekday below them, and a
 * strip with the night's free beds at the bottom. paintSection draws one day from the model's
 * header roles; paintEvent then lays the month names across the finished sections, since a name
 * may span many days. FitDayWidth decides for all days at once whether the full date fits, so it
 * has to run again when the day width or the font changes.
 */
#include "forms/roomsearch/CampDayHeader.h"

#include <QDate>
#include <QLocale>
#include <QPainter>

#include "forms/roomsearch/CampChartModel.h"

// The low alpha, 26 of 255, lets the section painted beneath show through.
QColor WeekendTint() {
  return QColor(90, 90, 160, 26);
}

QColor TodayTint() {
  return QColor(255, 196, 0, 56);
}

QColor TodayLine() {
  return QColor(230, 140, 0);
}

namespace {

// Enough for a date over a weekday.
constexpr int DateLinesHeight = 34;

}  // namespace

TCampDayHeader::TCampDayHeader(QWidget* AParent) : QHeaderView(Qt::Horizontal, AParent) {}

int TCampDayHeader::FreeStripHeight() const {
  return fontMetrics().height() + 4;
}

void TCampDayHeader::FitDayWidth() {
  // The widest date of the year, with room for the section's edges.
  const QString widest = QLocale().toString(QDate(2000, 12, 28), QLocale::ShortFormat);
  // A date 58 pixels wide needs 62: days of 62 pixels still show it in full, days of 46 count as
  // narrow.
  FNarrow = fontMetrics().horizontalAdvance(widest) + 4 > defaultSectionSize();
  setFixedHeight(DateLinesHeight + MonthLineHeight() + FreeStripHeight());
}

void TCampDayHeader::paintEvent(QPaintEvent* AEvent) {
  // The sections come first, as they would otherwise paint over the month names.
  QHeaderView::paintEvent(AEvent);
  const int line = MonthLineHeight();
  if (line == 0 || count() < 2) return;
  // The month of the leftmost day in view, then each month that starts in view, each named up to
  // where the next one starts.
  const int first = std::max(logicalIndexAt(0), 1);
  int last = logicalIndexAt(viewport()->width() - 1);
  // A negative index means the days end before the right edge of the view; the last day is then
  // the limit.
  if (last < 0) last = count() - 1;
  QList<int> starts{first};
  for (int section = first + 1; section <= last; ++section)
    if (model()->headerData(section, Qt::Horizontal, TCampChartModel::DayRole).toDate().day() == 1)
      starts += section;
  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::ButtonText));
  const QFontMetrics metrics(painter.font());
  for (qsizetype each = 0; each < starts.size(); ++each) {
    // The leftmost day may be partly scrolled out; starting at 0 keeps its month's name in view.
    const int left = std::max(sectionViewportPosition(starts[each]), 0);
    const int right =
        each + 1 < starts.size() ? sectionViewportPosition(starts[each + 1]) : viewport()->width();
    const QDate day =
        model()->headerData(starts[each], Qt::Horizontal, TCampChartModel::DayRole).toDate();
    const QRect band(left, 0, right - left, line);
    // The line marks the start of a month, so the leftmost day gets one only when it is the 1st.
    if (each > 0 || day.day() == 1) painter.drawLine(band.topLeft(), band.bottomLeft());
    painter.drawText(band.adjusted(3, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(QLocale().toString(day, QStringLiteral("MMM yyyy")),
                                        Qt::ElideRight, band.width() - 5));
  }
}

void TCampDayHeader::paintSection(QPainter* APainter, const QRect& ARect, int ASection) const {
  const QAbstractItemModel* chart = model();
  const QDate day = chart->headerData(ASection, Qt::Horizontal, TCampChartModel::DayRole).toDate();
  // The bed column has no date and keeps the standard look.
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
  // Today wins over the weekend, so a Saturday that is today gets only today's tint.
  if (today)
    APainter->fillRect(ARect, TodayTint());
  else if (day.dayOfWeek() >= Qt::Saturday)
    APainter->fillRect(ARect, WeekendTint());

  const QVariant font = chart->headerData(ASection, Qt::Horizontal, Qt::FontRole);
  if (font.isValid()) APainter->setFont(font.value<QFont>());
  const QFontMetrics metrics(APainter->font());
  const int strip = FreeStripHeight();
  // Too narrow for the date: the day of the month, under the month line, over the weekday's
  // first letters.
  const QRect dates = ARect.adjusted(1, 1 + MonthLineHeight(), -1, -strip);
  const QString full = chart->headerData(ASection, Qt::Horizontal).toString();
  const QString shown = FNarrow ? QString::number(day.day()) : full.section(u'\n', 0, 0);
  const QString weekday = FNarrow ? full.section(u'\n', 1).left(2) : full.section(u'\n', 1);
  APainter->setPen(palette().color(QPalette::ButtonText));
  APainter->drawText(dates.adjusted(0, 0, 0, -dates.height() / 2),
                     Qt::AlignHCenter | Qt::AlignBottom, shown);
  APainter->drawText(dates.adjusted(0, dates.height() / 2, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                     weekday);

  // QRect's bottom() is the last row inside it, hence the + 1: in a section of rows 0 to 69, a
  // strip of 20 covers rows 50 to 69.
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
    // In a day of 28 pixels the room is 25; a count 40 wide in a font 16 high gets 16 * 25 / 40 -
    // 1 = 9 pixels. The size never goes below 7.
    smaller.setPixelSize(std::max(7, metrics.height() * room / needed - 1));
    APainter->setFont(smaller);
  }
  APainter->setPen(QColor(0, 100, 0));
  APainter->drawText(free, Qt::AlignCenter, text);
  // Drawn last and just above the strip, so neither the strip nor the tint covers it.
  if (today) {
    APainter->setPen(QPen(TodayLine(), 2));
    APainter->drawLine(ARect.bottomLeft() + QPoint(1, -strip),
                       ARect.bottomRight() + QPoint(0, -strip));
  }
  APainter->restore();
}
