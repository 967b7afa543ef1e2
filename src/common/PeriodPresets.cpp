/*
 * Turns a position in a preset list into a period of whole days around a given today. PastPeriod
 * and FuturePeriod choose the anchor day, and the helpers widen it to its week, month or year. The
 * case numbers must follow the order of the key arrays in the header.
 */
#include "common/PeriodPresets.h"

namespace {

TPeriod WeekOf(const QDate& ADay) {
  // Qt numbers Monday 1 and Sunday 7, so a Sunday goes back six days and belongs to the week that
  // is ending.
  const QDate monday = ADay.addDays(1 - ADay.dayOfWeek());
  return {monday, monday.addDays(6)};
}

TPeriod MonthOf(const QDate& ADay) {
  const QDate first(ADay.year(), ADay.month(), 1);
  // Stepping back from the next month's first day gives the right length, leap years included.
  return {first, first.addMonths(1).addDays(-1)};
}

TPeriod YearOf(int AYear) {
  return {QDate(AYear, 1, 1), QDate(AYear, 12, 31)};
}

}  // namespace

std::optional<TPeriod> PastPeriod(const QDate& AToday, int APosition) {
  switch (APosition) {
    case 0:
      return TPeriod{AToday, AToday};
    case 1:
      return TPeriod{AToday.addDays(-1), AToday.addDays(-1)};
    case 2:
      return WeekOf(AToday.addDays(-7));
    case 3:
      return WeekOf(AToday);
    case 4:
      // addMonths clamps to the month's end, so 31 March gives a day in February, not early March.
      return MonthOf(AToday.addMonths(-1));
    case 5:
      return MonthOf(AToday);
    case 6:
      return YearOf(AToday.year() - 1);
    case 7:
      return YearOf(AToday.year());
    default:
      return std::nullopt;
  }
}

std::optional<TPeriod> FuturePeriod(const QDate& AToday, int APosition) {
  switch (APosition) {
    case 0:
      return TPeriod{AToday, AToday};
    case 1:
      // Both ends count, so this covers 31 days.
      return TPeriod{AToday, AToday.addDays(30)};
    case 2:
      return WeekOf(AToday);
    case 3:
      return WeekOf(AToday.addDays(7));
    case 4:
      return MonthOf(AToday);
    case 5:
      return MonthOf(AToday.addMonths(1));
    case 6:
      return YearOf(AToday.year());
    case 7:
      return YearOf(AToday.year() + 1);
    default:
      return std::nullopt;
  }
}
