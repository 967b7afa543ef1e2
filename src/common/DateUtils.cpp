/*
 * Converts between calendar dates, day counts and text, with every day count measured from
 * DateTimeOrigin. Stored text has fixed positions and hyphens and ignores the locale, while
 * display text follows the default QLocale through DisplayDateFormat. Typed text is matched
 * against a list of formats derived from a display format and gives a QDate, which DateToDateTime
 * can turn into a day count. The message texts are built on DisplayDate, so they show days in that
 * same format.
 */
#include "common/DateUtils.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

QDate DateTimeOrigin() {
  return QDate(1899, 12, 30);
}

// An invalid date gives 0, the same value as 30 December 1899, so a caller cannot tell the two
// apart.
TDateTime DateToDateTime(const QDate& ADate) {
  return ADate.isValid() ? static_cast<TDateTime>(DateTimeOrigin().daysTo(ADate)) : 0.0;
}

int DateTimeDays(TDateTime AValue) {
  return static_cast<int>(std::trunc(AValue));
}

QDate DateTimeToDate(TDateTime AValue) {
  return DateTimeOrigin().addDays(DateTimeDays(AValue));
}

QDateTime DateTimeToQDateTime(TDateTime AValue) {
  const int seconds = int(std::lround((AValue - DateTimeDays(AValue)) * 86400));
  return QDateTime(DateTimeToDate(AValue), QTime(0, 0).addSecs(seconds));
}

TDateTime Today() {
  return DateToDateTime(QDate::currentDate());
}

QString FormatDate(TDateTime AValue) {
  return DateTimeToDate(AValue).toString(u"yyyy-MM-dd");
}

QString FormatDayEnd(TDateTime AValue) {
  return FormatDate(AValue) + QStringLiteral(" 23:59:59");
}

QDate ParseTypedDate(const QString& AText, const QString& ADisplayFormat, const QLocale& ALocale) {
  const QDate asShown = ALocale.toDate(AText.trimmed(), ADisplayFormat);
  if (asShown.isValid()) return asShown;
  static const QRegularExpression gaps(QStringLiteral("[\\s\\p{P}\\p{S}]+"));
  const QString typed = QString(AText).replace(gaps, QStringLiteral(" ")).trimmed();
  if (typed.isEmpty()) return {};
  const qsizetype day = ADisplayFormat.indexOf(u'd'), month = ADisplayFormat.indexOf(u'M'),
                  year = ADisplayFormat.indexOf(u'y');
  QStringList formats;
  for (const char* monthForm : {"M", "MMM", "MMMM"}) {
    const QString m = QLatin1String(monthForm);
    // The order matters, as the first valid reading wins. "dd/MM/yyyy" tries "d M yyyy" first;
    // "M/d/yyyy" tries "M d yyyy" and never the numeric day-first form, so 13/4/2024 is rejected
    // there rather than silently swapped.
    if (year < day && year < month)
      formats << QStringLiteral("yyyy ") + m + QStringLiteral(" d");
    else if (month < day)
      formats << m + QStringLiteral(" d yyyy");
    // A month name says which part is the month, whatever the locale's order.
    if (month > day || m != QLatin1String("M"))
      formats << QStringLiteral("d ") + m + QStringLiteral(" yyyy");
  }
  formats << QStringLiteral("yyyy M d");
  for (const QString& format : formats) {
    const QDate date = ALocale.toDate(typed, format);
    if (date.isValid()) return date;
  }
  return {};
}

namespace {

// The number spelled by ACount digits at AFrom, or -1.
int Digits(QStringView AText, qsizetype AFrom, qsizetype ACount) {
  // Text that ends too early gives -1 as well, so callers need no length check of their own.
  if (AFrom + ACount > AText.size()) return -1;
  int value = 0;
  for (qsizetype i = AFrom; i < AFrom + ACount; ++i) {
    const char16_t c = AText[i].unicode();
    if (c < u'0' || c > u'9') return -1;
    value = value * 10 + (c - u'0');
  }
  return value;
}

}  // namespace

TDateTime ParseStoredDateTime(const QString& AText) {
  // Read by hand: results hold a date per row and the general parser is slow.
  if (AText.size() < 10 || AText[4] != u'-' || AText[7] != u'-') return 0;
  const int year = Digits(AText, 0, 4), month = Digits(AText, 5, 2),
            dayOfMonth = Digits(AText, 8, 2);
  if (year < 0 || month < 0 || dayOfMonth < 0) return 0;
  const QDate date(year, month, dayOfMonth);
  if (!date.isValid()) return 0;
  const TDateTime day = DateToDateTime(date);
  const int hours = Digits(AText, 11, 2), minutes = Digits(AText, 14, 2),
            seconds = Digits(AText, 17, 2);
  // A missing, cut-off or out-of-range time keeps the day: "2024-08-15 24:00:00" reads as the 15th
  // at midnight.
  if (AText.size() < 19 || hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 ||
      seconds > 59)
    return day;
  const double fraction = (hours * 3600 + minutes * 60 + seconds) / 86400.0;
  // The fraction moves away from zero so that truncation finds the day again: 06:00 on 1 January
  // 1900 is 2.25, and on 29 December 1899 it is -1.25.
  return day < 0 ? day - fraction : day + fraction;
}

QString DisplayDateFormat() {
  QString format = QLocale().dateFormat(QLocale::ShortFormat);
  // Without this test "yyyy" would have both its halves doubled.
  if (!format.contains(QStringLiteral("yyyy")))
    format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
  return format;
}

QString DisplayDate(TDateTime AValue) {
  return QLocale().toString(DateTimeToDate(AValue), DisplayDateFormat());
}

QString NightsText(TDateTime AFirstNight, TDateTime ALastNight) {
  if (DateTimeDays(AFirstNight) == DateTimeDays(ALastNight))
    return QStringLiteral("the night of %1").arg(DisplayDate(AFirstNight));
  return QStringLiteral("the nights of %1 to %2")
      .arg(DisplayDate(AFirstNight), DisplayDate(ALastNight));
}

QString StayDatesText(TDateTime AArrival, TDateTime ADeparture) {
  return QStringLiteral("from %1 to %2 (departure)")
      .arg(DisplayDate(AArrival), DisplayDate(ADeparture));
}
