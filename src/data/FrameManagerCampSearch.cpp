/*
 * Answers three questions about beds and dates: who occupies each bed on each day, which beds are
 * free for a stay, and which guests slept in which room per day. All three read RoomOccupation,
 * which holds one row per bed and date, through the shared FMainQuery, so opening a statement
 * replaces the result of the one before. Text filters are applied in code after the query, using
 * UpperAsciiLetters on both sides.
 */
#include <cmath>
#include <string>
#include <unordered_map>

#include "FrameManagerClasses.h"
#include "Logging.h"
#include "SqlLiteral.h"

namespace {

// Upper case for a to z only, as the name filters compare.
QString UpperAsciiLetters(QString AText) {
  // Lower and upper case lie 32 apart in this range: 'b' is 98 and becomes 66, 'B'. Letters such
  // as é stay as they are, so they match only in the same case.
  for (QChar& c : AText)
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
  return AText;
}

using TIndexByText = std::unordered_map<std::string, int, TShortTextHash, std::equal_to<>>;

// Day number of a stored 'yyyy-mm-dd' text; -1 when it is not one.
int StoredDay(std::string_view AText) {
  // Only the first ten characters count, so a date followed by a time is accepted as well.
  if (AText.size() < 10 || AText[4] != '-' || AText[7] != '-') return -1;
  int parts[3] = {0, 0, 0};
  // Year, month and day by position: '2024-03-05' gives 2024 from offset 0, 3 from offset 5 and 5
  // from offset 8.
  const size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p)
    for (size_t i = starts[p]; i < starts[p] + lengths[p]; ++i) {
      if (AText[i] < '0' || AText[i] > '9') return -1;
      parts[p] = parts[p] * 10 + (AText[i] - '0');
    }
  // Digits in the right places are not enough: '2024-02-30' parses but is no calendar date, so it
  // gives -1.
  const QDate date(parts[0], parts[1], parts[2]);
  return date.isValid() ? DateTimeDays(DateToDateTime(date)) : -1;
}

}  // namespace

// Fills the list in two passes: first a row for each live bed, then a cell per day from the
// occupation rows. An end before the begin leaves the list empty, and a begin of 0 gives the beds
// without cells.
void TFrameManager::RefreshRoomSearchList(TRoomSearchList& ARoomSearchList, TDateTime ABeginTime,
                                          TDateTime AEndTime) {
  ARoomSearchList.Clear();
  if (AEndTime < ABeginTime) return;
  OpenMainQuery(QStringLiteral("Select * From Bed Where IsDelete = 0 Order By Name "));
  const int id = FMainQuery.FieldIndex(QStringLiteral("ID"));
  const int roomID = FMainQuery.FieldIndex(QStringLiteral("RoomID"));
  const int name = FMainQuery.FieldIndex(QStringLiteral("Name"));
  const int blockNo = FMainQuery.FieldIndex(QStringLiteral("BlockNo"));
  const int roomNo = FMainQuery.FieldIndex(QStringLiteral("RoomNo"));
  // Maps a bed ID to its row number in the list. The keys are owned strings because FMainQuery is
  // opened again before the map is searched.
  TIndexByText rowOfBed;
  ARoomSearchList.Reserve(FMainQuery.RecordCount());
  for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next()) {
    auto row = std::make_unique<TRoomSearch>();
    row->BedID = FMainQuery.StringAt(id);
    row->RoomID = FMainQuery.StringAt(roomID);
    row->Bed = FMainQuery.StringAt(name);
    row->BlockNo = FMainQuery.StringAt(blockNo);
    row->RoomNo = FMainQuery.StringAt(roomNo);
    // The first of two rows with one ID keeps the cells, as a linear search would find it.
    rowOfBed.emplace(std::string(FMainQuery.TextAt(id)), ARoomSearchList.Count());
    ARoomSearchList.Add(std::move(row));
  }
  if (ABeginTime == 0) return;

  // Both ends count: 5 to 7 March is a difference of 2 and gives 3 cells. Rounding keeps a small
  // fraction in the difference from costing a day.
  const int days = static_cast<int>(std::nearbyint(AEndTime - ABeginTime)) + 1;
  const int firstDay = DateTimeDays(ABeginTime);
  // Each row gets all its cells up front, free days included, so the loop below can address a cell
  // by day number alone.
  for (const auto& row : ARoomSearchList) {
    row->Cells.Reserve(days);
    for (int i = 0; i < days; ++i) row->Cells.Add(std::make_unique<TSearchCell>());
  }

  // One statement for the whole period; each row lands in the cell of its own date.
  OpenMainQuery(
      TSqlFormat(QStringLiteral("Select BedID, ReservationID, ReservationStatus, GuestName, "
                                "OccupationDate From RoomOccupation Where IsDelete = 0 And "
                                "OccupationDate Between %s And %s "))
          .s(DateToSQLLiteral(FormatDate(firstDay)))
          .s(DateToSQLLiteral(FormatDate(firstDay + days - 1))));
  const int bedID = FMainQuery.FieldIndex(QStringLiteral("BedID"));
  const int reservationID = FMainQuery.FieldIndex(QStringLiteral("ReservationID"));
  const int status = FMainQuery.FieldIndex(QStringLiteral("ReservationStatus"));
  const int guestName = FMainQuery.FieldIndex(QStringLiteral("GuestName"));
  const int date = FMainQuery.FieldIndex(QStringLiteral("OccupationDate"));
  // Texts shared by all days of one reservation are converted once.
  struct TShared {
    QString ReservationID;
    QString GuestName;
    std::string_view GuestNameText;
  };
  // The keys and GuestNameText are views, not copies. They have to stay valid until the loop ends,
  // so no other statement may be opened on FMainQuery inside it.
  std::unordered_map<std::string_view, TShared, TShortTextHash> texts;
  std::string_view lastDate;
  int dayIndex = -1;
  for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next()) {
    const auto bed = rowOfBed.find(FMainQuery.TextAt(bedID));
    if (bed == rowOfBed.end()) continue;  // a deleted bed
    const std::string_view dateText = FMainQuery.TextAt(date);
    // The date is parsed only when its text changes from one row to the next. An empty text in the
    // first row equals the initial lastDate and leaves dayIndex at -1, so that row is skipped.
    if (dateText != lastDate) {
      lastDate = dateText;
      const int day = StoredDay(dateText);
      dayIndex = day < 0 ? -1 : day - firstDay;
    }
    // With a period of 5 to 7 March, a row of 6 March has index 1, while 8 March would have index
    // 3 and is dropped. Unreadable dates arrive here as -1.
    if (dayIndex < 0 || dayIndex >= days) continue;
    TSearchCell& cell = *ARoomSearchList.Items(bed->second)->Cells.Items(dayIndex);
    // The first reservation found for a bed and day keeps the cell; later rows for the same cell
    // are ignored.
    if (!cell.ReservationID.isEmpty()) continue;
    const std::string_view reservation = FMainQuery.TextAt(reservationID);
    const std::string_view name = FMainQuery.TextAt(guestName);
    auto text = texts.find(reservation);
    // Rows of one reservation may carry different guest names. The entry is then replaced, so each
    // cell shows the name of its own row.
    if (text == texts.end() || text->second.GuestNameText != name)
      text = texts
                 .insert_or_assign(reservation, TShared{FMainQuery.StringAt(reservationID),
                                                        FMainQuery.StringAt(guestName), name})
                 .first;
    cell.ReservationID = text->second.ReservationID;
    cell.GuestName = text->second.GuestName;
    cell.ReservationStatus = FMainQuery.IntegerAt(status);
  }
}

// Lists the live beds without an occupation row in the stay. The check-out day is not tested: for
// 5 to 7 March only the 5th and 6th must be free, so another guest may arrive on the 7th. An error
// is logged instead of raised, and the list then holds only the beds added before it.
void TFrameManager::RefreshRoomSelectList(TBedList& ABedList, TDateTime ACheckIn,
                                          TDateTime ACheckOut, const QString& AFilter,
                                          const QString& AReservationID) {
  try {
    ABedList.Clear();
    QString occupied =
        TSqlFormat(QStringLiteral("Select Distinct BedID From RoomOccupation Where IsDelete = 0 "
                                  "And OccupationDate >= %s And OccupationDate < %s "))
            .s(DateToSQLLiteral(FormatDate(ACheckIn)))
            .s(DateToSQLLiteral(FormatDate(ACheckOut)));
    // Leaves out the rows of the reservation being edited, as its own bed would otherwise count as
    // occupied.
    if (!AReservationID.isEmpty())
      occupied +=
          TSqlFormat(QStringLiteral("And ReservationID <> %s ")).s(QuotedStr(AReservationID));
    OpenMainQuery(QStringLiteral("Select * From Bed Where IsDelete = 0 And (") +
                  QStringLiteral("ID Not In ( ") + occupied + QStringLiteral(") ") +
                  QStringLiteral(") Order By Name "));
    const QString filter = UpperAsciiLetters(AFilter);
    const int name = FMainQuery.FieldIndex(QStringLiteral("Name"));
    for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next()) {
      // An empty filter accepts each bed; otherwise the name must contain the filter text,
      // ignoring the case of a to z.
      if (!filter.isEmpty() && !UpperAsciiLetters(FMainQuery.StringAt(name)).contains(filter))
        continue;
      auto bed = std::make_unique<TBed>();
      bed->LoadData(FMainQuery);
      ABedList.Add(std::move(bed));
    }
  } catch (const std::exception& e) {
    qCWarning(lcSql).noquote() << "Free beds not fully listed:" << e.what();
  }
}

// Builds one line per room and guest, with a column per day. The inner select groups the
// occupation rows by room and guest, and the outer one adds the room number, name and company.
void TFrameManager::RefreshDailyAccommodationReport(TReportList& AReportList, TDateTime AFromDate,
                                                    TDateTime AToDate, const QString& AFilter) {
  AReportList.Clear();
  const int first = DateTimeDays(AFromDate);
  const int last = DateTimeDays(AToDate);
  // Day columns are named after the day of the month in two digits, so 30 March to 1 April gives
  // S30, S31 and S01. The same function names the columns in both selects and in the lookup below,
  // which must agree.
  const auto dd = [](int ADay) { return DateTimeToDate(ADay).toString(u"dd"); };
  QString sql = QStringLiteral("Select R.BlockNo, R.RoomNo, G.Name, G.Company, ");
  for (int d = first; d <= last; ++d)
    sql += TSqlFormat(QStringLiteral("RG.S%s ")).s(dd(d)) +
           (d < last ? QStringLiteral(", ") : QString());
  sql += QStringLiteral("From (Select RoomID, GuestID, ");
  // Switch gives 1 for the column's own date and 0 for the others, so the sum over the group tells
  // whether the guest was there that day. The comma is left out after the last day because From
  // follows.
  for (int d = first; d <= last; ++d)
    sql += TSqlFormat(QStringLiteral("Sum(Switch(OccupationDate = %s, 1, True, 0)) As S%s "))
               .s(DateToSQLLiteral(FormatDate(d)))
               .s(dd(d)) +
           (d < last ? QStringLiteral(", ") : QString());
  // The joins do not test IsDelete on Room or Guest, so past stays remain in the report after
  // either was marked deleted.
  sql +=
      TSqlFormat(QStringLiteral(
                     "From RoomOccupation Where IsDelete = 0 And OccupationDate Between %s And %s "
                     "And (ReservationStatus = %d Or ReservationStatus = %d Or ReservationStatus "
                     "= %d) Group By RoomID, GuestID) As RG, Room As R, Guest As G Where "
                     "RG.RoomID = R.ID And RG.GuestID = G.ID Order By R.RoomNo, G.Name "))
          .s(DateToSQLLiteral(FormatDate(AFromDate)))
          .s(DateToSQLLiteral(FormatDayEnd(AToDate)))
          .d(rsConfirmed)
          .d(rsCheckIn)
          .d(rsCheckOut);
  OpenMainQuery(sql);

  const QString filter = UpperAsciiLetters(AFilter);
  const int blockNo = FMainQuery.FieldIndex(QStringLiteral("BlockNo"));
  const int roomNo = FMainQuery.FieldIndex(QStringLiteral("RoomNo"));
  const int name = FMainQuery.FieldIndex(QStringLiteral("Name"));
  const int company = FMainQuery.FieldIndex(QStringLiteral("Company"));
  std::vector<int> dayColumns;
  // Field positions are looked up once, in date order, so the marks below line up with the days.
  for (int d = first; d <= last; ++d) dayColumns.push_back(FMainQuery.FieldIndex(u'S' + dd(d)));
  for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next()) {
    const QString room = FMainQuery.StringAt(blockNo) + u'-' + FMainQuery.StringAt(roomNo);
    const QString guest = FMainQuery.StringAt(name);
    const QString guestCompany = FMainQuery.StringAt(company);
    // The room is compared as shown, block and number joined by a dash, so a filter such as 'A-10'
    // works across both parts.
    if (!filter.isEmpty() && !UpperAsciiLetters(room).contains(filter) &&
        !UpperAsciiLetters(guest).contains(filter) &&
        !UpperAsciiLetters(guestCompany).contains(filter))
      continue;
    auto line = std::make_unique<TReport>();
    // Room, guest and company come first, then one field per day: a report of 5 to 7 March has six
    // fields.
    line->Fields.reserve(3 + static_cast<qsizetype>(dayColumns.size()));
    line->Fields << room << guest << guestCompany;
    for (const int column : dayColumns)
      line->Fields << (FMainQuery.IntegerAt(column) == 1 ? QStringLiteral("X") : QString());
    AReportList.Add(std::move(line));
  }
}
