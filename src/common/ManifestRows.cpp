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
constexpr int FieldCount = static_cast<int>(LastCrewField) + 1;

// Why a row cannot be taken, raised while it is read.
struct TRowFault {
  QString Reason;
};

std::optional<int> SerialDay(const QString& AText, bool ADate1904) {
  static const QRegularExpression number(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
  if (!number.match(AText).hasMatch()) return std::nullopt;
  const double serial = AText.toDouble();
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

// d/m/yyyy with any separators.
QDate DayFirstDate(const QString& AText) {
  static const QRegularExpression dayFirst(
      QStringLiteral("^([0-9]{1,2})[^0-9]+([0-9]{1,2})[^0-9]+([0-9]{4})$"));
  const QRegularExpressionMatch match = dayFirst.match(AText);
  return match.hasMatch() ? QDate(match.captured(3).toInt(), match.captured(2).toInt(),
                                  match.captured(1).toInt())
                          : QDate();
}

// The date part of a date written with a time ("05/02/2027 08:00"), a two-digit year made 20yy.
QString DatePart(const QString& AText) {
  static const QRegularExpression timeOfDay(
      QStringLiteral("\\s+[0-9]{1,2}:[0-9]{2}(:[0-9]{2})?(\\s*[AaPp]\\.?[Mm]\\.?)?$"));
  static const QRegularExpression twoDigitYear(
      QStringLiteral("^([0-9]{1,2}[^0-9\\p{L}]+(?:[0-9]{1,2}|\\p{L}+)[^0-9\\p{L}]+)([0-9]{2})$"));
  const QString date = QString(AText).remove(timeOfDay);
  const QRegularExpressionMatch match = twoDigitYear.match(date);
  return match.hasMatch() ? match.captured(1) + QStringLiteral("20") + match.captured(2) : date;
}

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
  TRowReader(const QList<TCrewField>& AMapping, bool ADate1904, const QString& AScreenFormat,
             const QLocale& ALocale)
      : FDate1904(ADate1904), FScreenFormat(AScreenFormat), FLocale(ALocale) {
    FColumnOf.fill(-1, FieldCount);
    for (qsizetype column = AMapping.size() - 1; column >= 0; --column)
      FColumnOf[static_cast<int>(AMapping[column])] = column;
  }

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
  QString Cell(const QStringList& ACells, TCrewField AField) const {
    return ACells.value(FColumnOf[static_cast<int>(AField)]).trimmed();
  }

  // A roster in the row wins over its dates.
  bool IsRoster(const QStringList& ACells) const {
    return std::any_of(std::begin(RosterFields), std::end(RosterFields),
                       [&](TCrewField AField) { return !Cell(ACells, AField).isEmpty(); });
  }

  int Day(const QString& ACell, const QString& AWhat) const {
    if (ACell.isEmpty()) throw TRowFault{QStringLiteral("no ") + AWhat};
    const std::optional<int> day = ParseManifestDate(ACell, FDate1904, FScreenFormat, FLocale);
    if (!day) throw TRowFault{QStringLiteral("%1 '%2' is not a date").arg(AWhat, ACell)};
    return *day;
  }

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
    const int arrival = Day(Cell(ACells, TCrewField::Arrival), QStringLiteral("arrival"));
    const int departure = Day(Cell(ACells, TCrewField::Departure), QStringLiteral("departure"));
    if (departure <= arrival)
      throw TRowFault{
          QStringLiteral("departure %1 is %2 arrival %3")
              .arg(DisplayDate(departure),
                   departure < arrival ? QStringLiteral("before") : QStringLiteral("on the day of"),
                   DisplayDate(arrival))};
    return {TCrewStay{arrival, departure}};
  }

  // Swing k arrives FirstDay + k * (on + off) and stays on days; a last day ends the swings and
  // cuts the one it falls in.
  QList<TCrewStay> RosterStays(const QStringList& ACells) const {
    const int on =
        Number(Cell(ACells, TCrewField::DaysOn), QStringLiteral("days on"), 1, MaxRosterDays);
    const int off =
        Number(Cell(ACells, TCrewField::DaysOff), QStringLiteral("days off"), 0, MaxRosterDays);
    const int first = Day(Cell(ACells, TCrewField::FirstDay), QStringLiteral("first day"));
    const QString swingsCell = Cell(ACells, TCrewField::Swings);
    const QString lastCell = Cell(ACells, TCrewField::LastDay);
    if (swingsCell.isEmpty() && lastCell.isEmpty())
      throw TRowFault{QStringLiteral("no swing count or last day")};
    // A bound not given is no bound; the other one ends the swings.
    const qsizetype swings = swingsCell.isEmpty()
                                 ? std::numeric_limits<qsizetype>::max()
                                 : Number(swingsCell, QStringLiteral("swings"), 1, MaxSwings);
    const int last = lastCell.isEmpty() ? std::numeric_limits<int>::max()
                                        : Day(lastCell, QStringLiteral("last day"));
    QList<TCrewStay> stays;
    for (int arrival = first; stays.size() < swings && arrival < last; arrival += on + off) {
      if (stays.size() == MaxSwings)
        throw TRowFault{QStringLiteral("more than %1 swings before the last day %2")
                            .arg(MaxSwings)
                            .arg(DisplayDate(last))};
      stays << TCrewStay{arrival, std::min(arrival + on, last)};
    }
    if (stays.isEmpty())
      throw TRowFault{QStringLiteral("last day %1 is not after first day %2")
                          .arg(DisplayDate(last), DisplayDate(first))};
    return stays;
  }

  static constexpr TCrewField RosterFields[] = {TCrewField::DaysOn, TCrewField::DaysOff,
                                                TCrewField::FirstDay, TCrewField::Swings,
                                                TCrewField::LastDay};
  QList<qsizetype> FColumnOf;
  bool FDate1904;
  QString FScreenFormat;
  QLocale FLocale;
};

}  // namespace

std::optional<int> ParseManifestDate(const QString& AText, bool ADate1904,
                                     const QString& AScreenFormat, const QLocale& ALocale) {
  const QString text = AText.trimmed();
  if (text.isEmpty()) return std::nullopt;
  if (const std::optional<int> serial = SerialDay(text, ADate1904)) return serial;
  const std::optional<QDate> iso = IsoDate(text);
  QDate date = iso.value_or(QDate());
  if (!iso) {
    const QString datePart = DatePart(text);
    date = ParseTypedDate(datePart, AScreenFormat, ALocale);
    if (!date.isValid()) date = DayFirstDate(datePart);
  }
  if (!date.isValid()) return std::nullopt;
  return DateTimeDays(DateToDateTime(date));
}

QList<TCrewRow> CrewRowsOf(const TManifestSheet& ASheet, const QList<TCrewField>& AMapping,
                           const QString& AScreenFormat, const QLocale& ALocale) {
  const TRowReader reader(AMapping, ASheet.Date1904, AScreenFormat, ALocale);
  QList<TCrewRow> rows;
  rows.reserve(ASheet.Rows.size());
  for (qsizetype i = 0; i < ASheet.Rows.size(); ++i)
    rows << reader.Read(ASheet.Rows[i], ASheet.Lines.value(i));
  return rows;
}
