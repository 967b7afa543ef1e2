#include "DateUtils.h"

#include <cmath>

QDate DateTimeOrigin() { return QDate(1899, 12, 30); }

TDateTime DateToDateTime(const QDate& ADate) {
  return ADate.isValid() ? static_cast<TDateTime>(DateTimeOrigin().daysTo(ADate)) : 0.0;
}

TDateTime QDateTimeToDateTime(const QDateTime& AValue) {
  const TDateTime days = DateToDateTime(AValue.date());
  const double fraction = AValue.time().msecsSinceStartOfDay() / 86400000.0;
  // Before the origin the fraction counts away from zero, as the day count does.
  return days < 0 ? days - fraction : days + fraction;
}

int DateTimeDays(TDateTime AValue) { return static_cast<int>(std::trunc(AValue)); }

QDate DateTimeToDate(TDateTime AValue) { return DateTimeOrigin().addDays(DateTimeDays(AValue)); }

QDateTime DateTimeToQDateTime(TDateTime AValue) {
  const double fraction = std::fabs(AValue - std::trunc(AValue));
  const int msecs = static_cast<int>(std::lround(fraction * 86400000.0));
  return QDateTime(DateTimeToDate(AValue), QTime(0, 0).addMSecs(std::min(msecs, 86399999)));
}

TDateTime Today() { return DateToDateTime(QDate::currentDate()); }

QString FormatDate(TDateTime AValue) { return DateTimeToDate(AValue).toString(u"yyyy-MM-dd"); }

QString FormatDayEnd(TDateTime AValue) { return FormatDate(AValue) + QStringLiteral(" 23:59:59"); }

TDateTime ParseStoredDateTime(const QString& AText) {
  if (AText.size() < 10) return 0;
  const QDate date = QDate::fromString(AText.left(10), u"yyyy-MM-dd");
  if (!date.isValid()) return 0;
  if (AText.size() == 10) return DateToDateTime(date);
  QTime time = QTime::fromString(AText.mid(11, 8), u"HH:mm:ss");
  if (!time.isValid()) time = QTime(0, 0);
  return QDateTimeToDateTime(QDateTime(date, time));
}
