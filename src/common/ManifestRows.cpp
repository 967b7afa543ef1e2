/*
 * Turns the text rows of a sheet into crew rows, under a mapping that says which field each column
 * holds. CrewRowsOf first goes through the whole sheet to settle the order of its numeric dates,
 * then has one TRowReader read row after row. A row gives either one dated stay or the swings of a
 * roster, in whole day numbers. What cannot be taken is thrown as TRowFault and becomes that row's
 * Fault, so one bad row does not stop the others. ManifestDateOrderNeeded repeats the settling to
 * tell whether the order must be asked for.
 */
#include "common/ManifestRows.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <limits>

#include "common/DateUtils.h"

namespace {

// 31 December 9999, the last day a spreadsheet can hold, as serial and as day number.
constexpr double MaxSerial = 2958465;
// Serial 60 of the 1900 system is 29 February 1900, a day that never was (an old Lotus fault
// Excel keeps); the serials before it are one day behind the day numbers.
constexpr int FictitiousLeapDay = 60;
// The 1904 system counts from 1 January 1904.
constexpr int Epoch1904 = 1462;
constexpr int MaxSwings = 100;
// A roster's stretch on or off site; a longer one is a typing slip.
constexpr int MaxRosterDays = 365;
// Sizes the column table of TRowReader, so LastCrewField has to name the highest enumerator: a
// field beyond it would index past the table.
constexpr int FieldCount = static_cast<int>(LastCrewField) + 1;

// Why a row cannot be taken, raised while it is read.
struct TRowFault {
  QString Reason;
};

// A spreadsheet's date serial as a day number, its fraction (the time of day) cut off. In the 1900
// system 59 becomes 60, 60 is refused and 61 stays 61; in the 1904 system 1 becomes 1463.
std::optional<int> SerialDay(const QString& AText, bool ADate1904) {
  static const QRegularExpression number(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
  if (!number.match(AText).hasMatch()) return std::nullopt;
  const double serial = AText.toDouble();
  // Compared as a double, before the cast: a long run of digits would not fit an int.
  if (serial < 1 || serial > MaxSerial) return std::nullopt;
  const int whole = static_cast<int>(serial);
  if (ADate1904)
    return whole + Epoch1904 <= MaxSerial ? std::optional(whole + Epoch1904) : std::nullopt;
  if (whole == FictitiousLeapDay) return std::nullopt;
  return whole < FictitiousLeapDay ? whole + 1 : whole;
}

// yyyy-mm-dd, a time after it or not (invalid when there is no such day); nothing when the text
// has another form.
std::optional<QDate> IsoDate(const QString& AText) {
  static const QRegularExpression iso(
      QStringLiteral("^([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})([T ].*)?$"));
  const QRegularExpressionMatch match = iso.match(AText);
  if (!match.hasMatch()) return std::nullopt;
  return QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

// The date part of a date written with a time ("05/02/2027 08:00").
QString WithoutTime(const QString& AText) {
  static const QRegularExpression timeOfDay(
      QStringLiteral("\\s+[0-9]{1,2}:[0-9]{2}(:[0-9]{2})?(\\s*[AaPp]\\.?[Mm]\\.?)?$"));
  return QString(AText).remove(timeOfDay);
}

// Two digits always fall in the 2000s: "27" is 2027, "99" is 2099.
int FullYear(const QString& AYear) {
  return AYear.size() == 2 ? 2000 + AYear.toInt() : AYear.toInt();
}

// Day, month and year in numbers, in an order not yet known: "03/02/2027" is {3, 2, 2027}.
struct TNumericDate {
  int First = 0;
  int Second = 0;
  int Year = 0;
  // Read both ways it gives two days.
  bool Ambiguous() const { return First <= 12 && Second <= 12 && First != Second; }
};

// Any run of characters other than digits and letters separates the numbers: "5.2.27" and "5 / 2 /
// 2027" are both {5, 2, 2027}. Their ranges are not checked here; an impossible day or month later
// makes an invalid QDate.
std::optional<TNumericDate> NumericDate(const QString& AText) {
  static const QRegularExpression numeric(
      QStringLiteral("^([0-9]{1,2})[^0-9\\p{L}]+([0-9]{1,2})[^0-9\\p{L}]+([0-9]{4}|[0-9]{2})$"));
  const QRegularExpressionMatch match = numeric.match(WithoutTime(AText.trimmed()));
  if (!match.hasMatch()) return std::nullopt;
  return TNumericDate{match.captured(1).toInt(), match.captured(2).toInt(),
                      FullYear(match.captured(3))};
}

// With no known order a number above 12 must be the day: {3, 17, 2027} is 17 March. Equal numbers
// mean the same day both ways. A known order is not bent to fit: {3, 17, 2027} taken day first is
// invalid.
QDate NumericDay(const TNumericDate& ADate, TDateOrder AOrder) {
  if (AOrder == TDateOrder::Unknown) {
    if (ADate.Ambiguous()) return {};
    AOrder = ADate.Second > 12 ? TDateOrder::MonthFirst : TDateOrder::DayFirst;
  }
  return AOrder == TDateOrder::DayFirst ? QDate(ADate.Year, ADate.Second, ADate.First)
                                        : QDate(ADate.Year, ADate.First, ADate.Second);
}

// 1 to 12 for an English month's name or its abbreviation ("Feb", "february", "Sept."); 0 else.
int MonthOfName(const QString& AWord) {
  static const char* const months[] = {"january",   "february", "march",    "april",
                                       "may",       "june",     "july",     "august",
                                       "september", "october",  "november", "december"};
  const QString word = AWord.toLower();
  // A shorter beginning would be taken for the first month it fits: "ma" for March, "ju" for June.
  if (word.size() < 3) return 0;
  for (int m = 0; m < 12; ++m)
    if (QLatin1String(months[m]).startsWith(word)) return m + 1;
  return 0;
}

// "5 Feb 2027", "05-Feb-27", "Feb 5, 2027", "February 5th 2027".
QDate NamedMonthDate(const QString& AText) {
  static const QRegularExpression dayFirst(QStringLiteral(
      "^([0-9]{1,2})(?:st|nd|rd|th)?[^0-9\\p{L}]*(\\p{L}+)\\.?[^0-9\\p{L}]*([0-9]{4}|[0-9]{2})$"));
  // Day and year are neighbours here, so a separator between them is required; in the form above
  // the month's letters part them, and "5Feb27" is read.
  static const QRegularExpression monthFirst(QStringLiteral(
      "^(\\p{L}+)\\.?[^0-9\\p{L}]*([0-9]{1,2})(?:st|nd|rd|th)?[^0-9\\p{L}]+([0-9]{4}|[0-9]{2})$"));
  const QString text = WithoutTime(AText.trimmed());
  if (const QRegularExpressionMatch match = dayFirst.match(text); match.hasMatch()) {
    const int month = MonthOfName(match.captured(2));
    return month ? QDate(FullYear(match.captured(3)), month, match.captured(1).toInt()) : QDate();
  }
  if (const QRegularExpressionMatch match = monthFirst.match(text); match.hasMatch()) {
    const int month = MonthOfName(match.captured(1));
    return month ? QDate(FullYear(match.captured(3)), month, match.captured(2).toInt()) : QDate();
  }
  return {};
}

// Days on and off in one cell: "14/14", "14-14", "21:7", "2/1 weeks".
std::optional<std::pair<int, int>> RosterCell(const QString& ACell) {
  static const QRegularExpression roster(
      QStringLiteral("^([0-9]{1,3})\\s*(?:days?|d)?\\s*(?:on)?\\s*[/:x\\-]\\s*([0-9]{1,3})\\s*"
                     "(?:days?|d)?\\s*(?:off)?\\s*(weeks?|wks?|w)?$"),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = roster.match(ACell.trimmed());
  if (!match.hasMatch()) return std::nullopt;
  // The unit stands after the second number and holds for both: "2/1 weeks" is 14 days on and 7
  // off. RosterStays checks the ranges.
  const int unit = match.captured(3).isEmpty() ? 1 : 7;
  return std::pair{match.captured(1).toInt() * unit, match.captured(2).toInt() * unit};
}

// The columns that help settle the order of numeric dates. A birth date is carried as text and has
// no say.
constexpr TCrewField DateFields[] = {TCrewField::Arrival, TCrewField::Departure,
                                     TCrewField::FirstDay, TCrewField::LastDay};

// The order of the numeric dates of each date column: its own values settle it (a number above
// 12), else those of the other date columns when they agree, else AOrder.
struct TColumnOrders {
  QHash<int, TDateOrder> OfField;
  // Arrivals "03/02/2027" and "17/02/2027" make their column day first, so the former is 3
  // February. A departure column with only "05/03/2027" settles nothing itself and takes day first
  // from the arrivals. Where settled columns disagree, the undecided ones stay Unknown. An AOrder
  // other than Unknown goes to all four fields without a look at the cells.
  TColumnOrders(const TManifestSheet& ASheet, const QList<TCrewField>& AMapping,
                TDateOrder AOrder) {
    TDateOrder settled = TDateOrder::Unknown;
    bool agree = true;
    for (const TCrewField field : DateFields) {
      const qsizetype column = AMapping.indexOf(field);
      TDateOrder order = AOrder;
      if (column >= 0 && order == TDateOrder::Unknown) {
        bool dayFirst = false, monthFirst = false;
        for (const QStringList& cells : ASheet.Rows)
          if (const std::optional<TNumericDate> date = NumericDate(cells.value(column))) {
            dayFirst = dayFirst || date->First > 12;
            monthFirst = monthFirst || date->Second > 12;
          }
        // Equal flags mean that the column says nothing or contradicts itself; either way it stays
        // undecided.
        if (dayFirst != monthFirst)
          order = dayFirst ? TDateOrder::DayFirst : TDateOrder::MonthFirst;
      }
      if (order != TDateOrder::Unknown) {
        agree = agree && (settled == TDateOrder::Unknown || settled == order);
        settled = order;
      }
      OfField.insert(int(field), order);
    }
    for (auto order = OfField.begin(); order != OfField.end(); ++order)
      if (*order == TDateOrder::Unknown && agree) *order = settled;
  }
};

// 0 for a man, 1 for a woman, -1 for an empty cell; an unlisted word is a fault. The words are
// listed in the form FoldedManifestText gives, without capitals or accents, or the lookup would
// miss them.
int GenderOf(const QString& ACell) {
  static const QHash<QString, int> genders = [] {
    QHash<QString, int> result;
    for (const char* male : {"m", "male", "man", "mannlich", "maennlich", "mann", "masculino",
                             "hombre", "h", "masculin", "masculine", "homme"})
      result.insert(QString::fromLatin1(male), 0);
    for (const char* female : {"f", "female", "woman", "w", "weiblich", "frau", "femenino", "mujer",
                               "feminin", "feminine", "femme"})
      result.insert(QString::fromLatin1(female), 1);
    return result;
  }();
  if (ACell.isEmpty()) return -1;
  const auto found = genders.constFind(FoldedManifestText(ACell));
  if (found == genders.constEnd())
    throw TRowFault{QStringLiteral("gender '%1' is not known").arg(ACell)};
  return *found;
}

// Reads rows under one mapping: each field from the first column given to it.
class TRowReader {
 public:
  // Going from the last column to the first lets the first one given to a field win, the same one
  // TColumnOrders finds with indexOf. Fields without a column keep -1. AOrders is held by
  // reference and has to outlive the reader.
  TRowReader(const QList<TCrewField>& AMapping, bool ADate1904, const TColumnOrders& AOrders)
      : FDate1904(ADate1904), FOrders(AOrders) {
    FColumnOf.fill(-1, FieldCount);
    for (qsizetype column = AMapping.size() - 1; column >= 0; --column)
      FColumnOf[static_cast<int>(AMapping[column])] = column;
  }

  // The text cells are copied before anything can fail, so a faulty row still carries them. Name,
  // gender and stay are then checked in turn, and the first fault is the one reported.
  TCrewRow Read(const QStringList& ACells, int ALine) const {
    TCrewRow row;
    row.Line = ALine;
    row.Name = Cell(ACells, TCrewField::Name);
    if (row.Name.isEmpty())
      row.Name = (Cell(ACells, TCrewField::FirstName) + u' ' + Cell(ACells, TCrewField::Surname))
                     .trimmed();
    row.IDCard = Cell(ACells, TCrewField::IDCard);
    row.Passport = Cell(ACells, TCrewField::Passport);
    row.Company = Cell(ACells, TCrewField::Company);
    row.Position = Cell(ACells, TCrewField::Position);
    row.Nationality = Cell(ACells, TCrewField::Nationality);
    row.Phone = Cell(ACells, TCrewField::Phone);
    row.EmployeeNo = Cell(ACells, TCrewField::EmployeeNo);
    row.Remarks = Cell(ACells, TCrewField::Remarks);
    row.BirthDate = Cell(ACells, TCrewField::BirthDate);
    try {
      if (row.Name.isEmpty()) throw TRowFault{QStringLiteral("no name")};
      row.Gender = GenderOf(Cell(ACells, TCrewField::Gender));
      row.Stays = IsRoster(ACells) ? RosterStays(ACells) : DatedStay(ACells);
    } catch (const TRowFault& fault) {
      row.Stays.clear();
      row.Fault = QStringLiteral("line %1: %2").arg(ALine).arg(fault.Reason);
    }
    return row;
  }

 private:
  // For -1, or an index past the row's end, value() gives an empty string: a field without a
  // column reads like an empty cell.
  QString Cell(const QStringList& ACells, TCrewField AField) const {
    return ACells.value(FColumnOf[static_cast<int>(AField)]).trimmed();
  }

  // A roster in the row wins over its dates.
  bool IsRoster(const QStringList& ACells) const {
    // One filled roster cell is enough, even a last day alone; the row must then give its days on
    // and off too, or it is a fault.
    return std::any_of(std::begin(RosterFields), std::end(RosterFields),
                       [&](TCrewField AField) { return !Cell(ACells, AField).isEmpty(); });
  }

  // AField names the column the cell came from, whose settled order applies. A date that fails
  // only because its order is open gets a fault asking for that order.
  int Day(const QString& ACell, const QString& AWhat, TCrewField AField) const {
    if (ACell.isEmpty()) throw TRowFault{QStringLiteral("no ") + AWhat};
    const std::optional<int> day =
        ParseManifestDate(ACell, FDate1904, FOrders.OfField.value(int(AField)));
    if (const std::optional<TNumericDate> numeric = NumericDate(ACell);
        !day && numeric && numeric->Ambiguous())
      throw TRowFault{QStringLiteral("%1 '%2' may be day first or month first: choose the order "
                                     "of the dates")
                          .arg(AWhat, ACell)};
    if (!day) throw TRowFault{QStringLiteral("%1 '%2' is not a date").arg(AWhat, ACell)};
    return *day;
  }

  // Both bounds are allowed values. A number too large for an int fails the conversion and gets
  // the same fault as one out of range.
  static int Number(const QString& ACell, const QString& AWhat, int AMin, int AMax) {
    if (ACell.isEmpty()) throw TRowFault{QStringLiteral("no ") + AWhat};
    bool isNumber = false;
    const int value = ACell.toInt(&isNumber);
    if (!isNumber || value < AMin || value > AMax)
      throw TRowFault{QStringLiteral("%1 '%2' is not a number from %3 to %4")
                          .arg(AWhat, ACell)
                          .arg(AMin)
                          .arg(AMax)};
    return value;
  }

  QList<TCrewStay> DatedStay(const QStringList& ACells) const {
    const int arrival =
        Day(Cell(ACells, TCrewField::Arrival), QStringLiteral("arrival"), TCrewField::Arrival);
    const int departure = Day(Cell(ACells, TCrewField::Departure), QStringLiteral("departure"),
                              TCrewField::Departure);
    if (departure <= arrival)
      throw TRowFault{
          QStringLiteral("departure %1 is %2 arrival %3")
              .arg(DisplayDate(departure),
                   departure < arrival ? QStringLiteral("before") : QStringLiteral("on the day of"),
                   DisplayDate(arrival))};
    return {TCrewStay{arrival, departure}};
  }

  // Swing k arrives FirstDay + k * (on + off) and stays on days; a last day ends the swings and
  // cuts the one it falls in. A roster in one cell gives on and off; the arrival and departure
  // stand in for a first and last day not given.
  QList<TCrewStay> RosterStays(const QStringList& ACells) const {
    int on = 0, off = 0;
    if (const QString roster = Cell(ACells, TCrewField::Roster); !roster.isEmpty()) {
      const std::optional<std::pair<int, int>> days = RosterCell(roster);
      // Checked after weeks became days: "53/1 weeks" is 371 days on and refused. Zero days off is
      // allowed, zero days on is not.
      if (!days || days->first < 1 || days->first > MaxRosterDays || days->second > MaxRosterDays)
        throw TRowFault{QStringLiteral("roster '%1' is not days on and off, as 14/14").arg(roster)};
      std::tie(on, off) = *days;
    } else {
      on = Number(Cell(ACells, TCrewField::DaysOn), QStringLiteral("days on"), 1, MaxRosterDays);
      off = Number(Cell(ACells, TCrewField::DaysOff), QStringLiteral("days off"), 0, MaxRosterDays);
    }
    // The field is chosen, not just its cell, because Day needs it to find the order of that
    // column's dates.
    const TCrewField firstField =
        Cell(ACells, TCrewField::FirstDay).isEmpty() ? TCrewField::Arrival : TCrewField::FirstDay;
    const TCrewField lastField =
        Cell(ACells, TCrewField::LastDay).isEmpty() ? TCrewField::Departure : TCrewField::LastDay;
    const int first = Day(Cell(ACells, firstField), QStringLiteral("first day"), firstField);
    const QString swingsCell = Cell(ACells, TCrewField::Swings);
    const QString lastCell = Cell(ACells, lastField);
    if (swingsCell.isEmpty() && lastCell.isEmpty())
      throw TRowFault{QStringLiteral("no swing count or last day")};
    // A bound not given is no bound; the other one ends the swings.
    const qsizetype swings = swingsCell.isEmpty()
                                 ? std::numeric_limits<qsizetype>::max()
                                 : Number(swingsCell, QStringLiteral("swings"), 1, MaxSwings);
    const int last = lastCell.isEmpty() ? std::numeric_limits<int>::max()
                                        : Day(lastCell, QStringLiteral("last day"), lastField);
    QList<TCrewStay> stays;
    // With first day 100, 14 on, 14 off and last day 140 the stays are 100 to 114 and 128 to 140,
    // the second cut from 142; the next arrival, 156, ends the loop. As on is at least 1, arrival
    // rises at each turn even with no days off.
    for (int arrival = first; stays.size() < swings && arrival < last; arrival += on + off) {
      // Reached only without a swing count: a given one is at most MaxSwings and ends the loop
      // first.
      if (stays.size() == MaxSwings)
        throw TRowFault{QStringLiteral("more than %1 swings before the last day %2")
                            .arg(MaxSwings)
                            .arg(DisplayDate(last))};
      stays << TCrewStay{arrival, std::min(arrival + on, last)};
    }
    // Only a last day on or before the first leaves no stay, since a swing count is at least 1;
    // last is then a day read from the row and can be shown.
    if (stays.isEmpty())
      throw TRowFault{QStringLiteral("last day %1 is not after first day %2")
                          .arg(DisplayDate(last), DisplayDate(first))};
    return stays;
  }

  static constexpr TCrewField RosterFields[] = {TCrewField::DaysOn,   TCrewField::DaysOff,
                                                TCrewField::FirstDay, TCrewField::Swings,
                                                TCrewField::LastDay,  TCrewField::Roster};
  QList<qsizetype> FColumnOf;
  bool FDate1904;
  const TColumnOrders& FOrders;
};

}  // namespace

// The first form that fits decides, even when its day does not exist. A bare number is tried as a
// serial before the other forms. AOrder matters only to numeric dates: under Unknown an ambiguous
// one gives nothing.
std::optional<int> ParseManifestDate(const QString& AText, bool ADate1904, TDateOrder AOrder) {
  const QString text = AText.trimmed();
  if (text.isEmpty()) return std::nullopt;
  if (const std::optional<int> serial = SerialDay(text, ADate1904)) return serial;
  QDate date;
  if (const std::optional<QDate> iso = IsoDate(text))
    date = *iso;
  else if (const std::optional<TNumericDate> numeric = NumericDate(text))
    date = NumericDay(*numeric, AOrder);
  else
    date = NamedMonthDate(text);
  if (!date.isValid()) return std::nullopt;
  return DateTimeDays(DateToDateTime(date));
}

// Gives one crew row for each row of the sheet, in the same order, faulty ones included. The
// orders are settled before the first row is read, because a date far down can decide how an early
// one is read.
QList<TCrewRow> CrewRowsOf(const TManifestSheet& ASheet, const QList<TCrewField>& AMapping,
                           TDateOrder AOrder) {
  const TColumnOrders orders(ASheet, AMapping, AOrder);
  const TRowReader reader(AMapping, ASheet.Date1904, orders);
  QList<TCrewRow> rows;
  rows.reserve(ASheet.Rows.size());
  for (qsizetype i = 0; i < ASheet.Rows.size(); ++i)
    rows << reader.Read(ASheet.Rows[i], ASheet.Lines.value(i));
  return rows;
}

// Unknown is passed so that the sheet's own dates speak first. The answer is true only if a date
// column is still undecided and holds a date such as 03/02/2027; 05/05/2027 reads the same both
// ways and does not count.
bool ManifestDateOrderNeeded(const TManifestSheet& ASheet, const QList<TCrewField>& AMapping) {
  const TColumnOrders orders(ASheet, AMapping, TDateOrder::Unknown);
  for (const TCrewField field : DateFields) {
    const qsizetype column = AMapping.indexOf(field);
    if (column < 0 || orders.OfField.value(int(field)) != TDateOrder::Unknown) continue;
    for (const QStringList& cells : ASheet.Rows)
      if (const std::optional<TNumericDate> date = NumericDate(cells.value(column));
          date && date->Ambiguous())
        return true;
  }
  return false;
}
