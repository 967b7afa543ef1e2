#include <QSet>
#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/AppError.h"
#include "common/Logging.h"
#include "common/SqlLiteral.h"
#include "operations/FrameManagerClasses.h"
#include "operations/StatementValues.h"
#include "storage/SearchFold.h"

namespace {

// Upper case for a to z only, as the free-bed filter compares bed names.
QString UpperAsciiLetters(QString AText) {
  for (QChar& c : AText)
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
  return AText;
}

// Bed rows by identifier. The occupation rows of one day arrive in identifier order, so a
// lookup steps forward from the previous match and searches only when that fails. Each entry
// also remembers the texts of the last reservation seen on its bed: a reservation holds one bed
// for consecutive days, so its texts are converted once.
class TBedIndex {
 public:
  struct TEntry {
    std::string_view ID;
    int Row;
    std::string_view ReservationText;
    std::string_view GuestNameText;
    QString ReservationID;
    QString GuestName;
  };

  void Add(std::string_view AID, int ARow) {
    FPending.push_back({FText.size(), AID.size(), ARow});
    FText.append(AID);
  }
  // After the last Add: the first of two beds with one identifier keeps the cells.
  void Seal() {
    FEntries.reserve(FPending.size());
    for (const auto& [offset, length, row] : FPending)
      FEntries.push_back({std::string_view(FText).substr(offset, length), row, {}, {}, {}, {}});
    std::stable_sort(FEntries.begin(), FEntries.end(),
                     [](const TEntry& A, const TEntry& B) { return A.ID < B.ID; });
  }
  void ForgetTexts() {
    for (TEntry& entry : FEntries) entry.ReservationText = entry.GuestNameText = {};
  }
  TEntry* Find(std::string_view AID) {
    for (int step = 0; step < 8 && FCursor < FEntries.size(); ++step, ++FCursor) {
      const int order = FEntries[FCursor].ID.compare(AID);
      if (order == 0) return &FEntries[FCursor];
      if (order > 0) break;
    }
    const auto found = std::lower_bound(
        FEntries.begin(), FEntries.end(), AID,
        [](const TEntry& AEntry, std::string_view AKey) { return AEntry.ID < AKey; });
    FCursor = static_cast<size_t>(found - FEntries.begin());
    return found != FEntries.end() && found->ID == AID ? &*found : nullptr;
  }

 private:
  struct TPending {
    size_t Offset;
    size_t Length;
    int Row;
  };
  std::string FText;
  std::vector<TPending> FPending;
  std::vector<TEntry> FEntries;
  size_t FCursor = 0;
};

// A long period is read a stretch of days a statement, so it never holds all its rows at once: a
// month for the whole-period matrix, a week for a tile read along the days, which keeps one stay's
// strings whatever the statements and so gets the smaller memory at little cost in time.
constexpr int MatrixChunkDays = 31;
constexpr int TileChunkDays = 7;

// Day number of a stored 'yyyy-mm-dd' text; -1 when it is not one.
int StoredDay(std::string_view AText) {
  if (AText.size() < 10 || AText[4] != '-' || AText[7] != '-') return -1;
  int parts[3] = {0, 0, 0};
  const size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p)
    for (size_t i = starts[p]; i < starts[p] + lengths[p]; ++i) {
      if (AText[i] < '0' || AText[i] > '9') return -1;
      parts[p] = parts[p] * 10 + (AText[i] - '0');
    }
  const QDate date(parts[0], parts[1], parts[2]);
  return date.isValid() ? DateTimeDays(DateToDateTime(date)) : -1;
}

// Every live occupation row of ADays days from AFirstDay on the beds of ABeds, read along the days
// (the table's own order), one statement (opened in AQuery through AOpen) per AChunkDays.
// AOnCell(bed, day of the period, status) gets each row with its bed's entry holding the stay's
// texts, converted once per stay and bed. Without AWithStayNumbers the rows leave out the stay's
// number (the entry's ReservationID stays empty), which spares a good third of the bytes read.
template <class TOpen, class TOnCell>
void ReadOccupationAlongDays(TDataSet& AQuery, TOpen&& AOpen, TBedIndex& ABeds, int AFirstDay,
                             int ADays, int AChunkDays, bool AWithStayNumbers, TOnCell&& AOnCell) {
  for (int chunkStart = 0; chunkStart < ADays; chunkStart += AChunkDays) {
    const int chunkEnd = std::min(ADays, chunkStart + AChunkDays) - 1;
    AOpen(TSqlFormat(QStringLiteral("Select BedID, %s ReservationStatus, GuestName, "
                                    "OccupationDate From RoomOccupation Where IsDelete = 0 And "
                                    "OccupationDate Between %s And %s "))
              .Literal(AWithStayNumbers ? QStringLiteral("ReservationID,") : QString())
              .Literal(DateLiteral(AFirstDay + chunkStart))
              .Literal(DateLiteral(AFirstDay + chunkEnd)));
    const int bedID = AQuery.FieldIndex(QStringLiteral("BedID"));
    const int reservationID =
        AWithStayNumbers ? AQuery.FieldIndex(QStringLiteral("ReservationID")) : -1;
    const int status = AQuery.FieldIndex(QStringLiteral("ReservationStatus"));
    const int guestName = AQuery.FieldIndex(QStringLiteral("GuestName"));
    const int date = AQuery.FieldIndex(QStringLiteral("OccupationDate"));
    std::string_view lastDate;
    int dayIndex = -1;
    ABeds.ForgetTexts();  // they pointed into the previous result
    for (AQuery.First(); !AQuery.Eof(); AQuery.Next()) {
      TBedIndex::TEntry* bed = ABeds.Find(AQuery.TextAt(bedID));
      if (!bed) continue;  // a deleted bed, or one not asked for
      const std::string_view dateText = AQuery.TextAt(date);
      if (dateText != lastDate) {
        lastDate = dateText;
        const int day = StoredDay(dateText);
        dayIndex = day < 0 ? -1 : day - AFirstDay;
      }
      if (dayIndex < chunkStart || dayIndex > chunkEnd) continue;
      const std::string_view reservation =
          reservationID < 0 ? std::string_view() : AQuery.TextAt(reservationID);
      const std::string_view name = AQuery.TextAt(guestName);
      if (reservation != bed->ReservationText || name != bed->GuestNameText) {
        bed->ReservationText = reservation;
        bed->GuestNameText = name;
        // A stay that goes on past a statement's days keeps its strings.
        for (const auto& [column, text] :
             {std::pair{reservationID, &bed->ReservationID}, std::pair{guestName, &bed->GuestName}})
          if (column >= 0)
            if (QString fresh = AQuery.StringAt(column); fresh != *text) *text = std::move(fresh);
      }
      AOnCell(*bed, dayIndex, AQuery.IntegerAt(status));
    }
  }
}

}  // namespace

void TFrameManager::RefreshRoomSearchList(TRoomSearchList& ARoomSearchList, TDateTime ABeginTime,
                                          TDateTime AEndTime) {
  TRoomSearchList::TUpdate bracket(ARoomSearchList);
  ARoomSearchList.Clear();
  if (AEndTime < ABeginTime) return;
  OpenMainQuery(QStringLiteral("Select * From Bed Where IsDelete = 0 Order By Name "));
  const int id = FMainQuery.FieldIndex(QStringLiteral("ID"));
  const int roomID = FMainQuery.FieldIndex(QStringLiteral("RoomID"));
  const int name = FMainQuery.FieldIndex(QStringLiteral("Name"));
  const int blockNo = FMainQuery.FieldIndex(QStringLiteral("BlockNo"));
  const int roomNo = FMainQuery.FieldIndex(QStringLiteral("RoomNo"));
  TBedIndex beds;
  ARoomSearchList.Reserve(FMainQuery.RecordCount());
  for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next()) {
    auto row = std::make_unique<TRoomSearch>();
    row->BedID = FMainQuery.StringAt(id);
    row->RoomID = FMainQuery.StringAt(roomID);
    row->Bed = FMainQuery.StringAt(name);
    row->BlockNo = FMainQuery.StringAt(blockNo);
    row->RoomNo = FMainQuery.StringAt(roomNo);
    beds.Add(FMainQuery.TextAt(id), ARoomSearchList.Count());
    ARoomSearchList.Add(std::move(row));
  }
  beds.Seal();
  if (ABeginTime == 0) return;

  const int days = static_cast<int>(std::nearbyint(AEndTime - ABeginTime)) + 1;
  const int firstDay = DateTimeDays(ABeginTime);
  // Cells are made day by day and reached through one table, so filling a day touches one
  // compact stretch of memory whatever order its beds arrive in.
  const int rows = ARoomSearchList.Count();
  std::vector<TSearchCell*> cells(static_cast<size_t>(rows) * static_cast<size_t>(days));
  for (const auto& row : ARoomSearchList) row->Cells.Reserve(days);
  for (int day = 0; day < days; ++day)
    for (int row = 0; row < rows; ++row) {
      auto cell = std::make_unique<TSearchCell>();
      cells[static_cast<size_t>(day) * static_cast<size_t>(rows) + static_cast<size_t>(row)] =
          cell.get();
      ARoomSearchList.Items(row)->Cells.Add(std::move(cell));
    }

  // Each row lands in the cell of its own date; the first row of a day and bed wins.
  ReadOccupationAlongDays(
      FMainQuery, [this](const QString& ASQL) { OpenMainQuery(ASQL); }, beds, firstDay, days,
      MatrixChunkDays, true,
      [&](const TBedIndex::TEntry& ABed, int ADay, int AStatus) {
        TSearchCell& cell = *cells[static_cast<size_t>(ADay) * static_cast<size_t>(rows) +
                                   static_cast<size_t>(ABed.Row)];
        if (!cell.ReservationID.isEmpty()) return;
        cell.ReservationID = ABed.ReservationID;
        cell.GuestName = ABed.GuestName;
        cell.ReservationStatus = AStatus;
      });
}

void TFrameManager::RefreshRoomSearchTile(TSearchTile& ATile, const QStringList& ABedIDs,
                                          TDateTime AFirstDay, int ADays) {
  ATile.Reset(static_cast<int>(ABedIDs.size()), std::max(ADays, 0));
  if (ABedIDs.isEmpty() || ADays <= 0) return;
  std::vector<std::string> ids;
  ids.reserve(static_cast<size_t>(ABedIDs.size()));
  for (const QString& id : ABedIDs) ids.push_back(id.toStdString());
  const QString idList = QuotedList(ABedIDs);
  std::unordered_map<std::string_view, int> rowOfBed;
  for (size_t row = 0; row < ids.size(); ++row) rowOfBed.emplace(ids[row], static_cast<int>(row));
  const int firstDay = DateTimeDays(AFirstDay);
  OpenMainQuery(
      TSqlFormat(QStringLiteral("Select BedID, ReservationID, ReservationStatus, GuestName, "
                                "OccupationDate From RoomOccupation Where IsDelete = 0 And BedID "
                                "In (%s) And OccupationDate Between %s And %s "))
          .Literal(idList)
          .Literal(DateLiteral(firstDay))
          .Literal(DateLiteral(firstDay + ADays - 1)));
  const int bedID = FMainQuery.FieldIndex(QStringLiteral("BedID"));
  const int reservationID = FMainQuery.FieldIndex(QStringLiteral("ReservationID"));
  const int status = FMainQuery.FieldIndex(QStringLiteral("ReservationStatus"));
  const int guestName = FMainQuery.FieldIndex(QStringLiteral("GuestName"));
  const int date = FMainQuery.FieldIndex(QStringLiteral("OccupationDate"));
  QString reservation, name;
  std::string_view reservationText, nameText;
  QSet<QString> stays;
  for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next()) {
    const auto bed = rowOfBed.find(FMainQuery.TextAt(bedID));
    const int day = StoredDay(FMainQuery.TextAt(date));
    if (bed == rowOfBed.end() || day < 0) continue;
    // A stay's rows follow one another: its texts are converted once.
    if (FMainQuery.TextAt(reservationID) != reservationText ||
        FMainQuery.TextAt(guestName) != nameText) {
      reservationText = FMainQuery.TextAt(reservationID);
      nameText = FMainQuery.TextAt(guestName);
      reservation = FMainQuery.StringAt(reservationID);
      name = FMainQuery.StringAt(guestName);
      stays.insert(reservation);
    }
    ATile.SetCell(bed->second, day - firstDay, reservation, name, FMainQuery.IntegerAt(status));
  }
  // The stays' own dates, for a bar's tooltip: a bar may reach beyond the tile and the period.
  stays.remove(QString());
  if (!stays.isEmpty()) {
    OpenMainQuery(TSqlFormat(QStringLiteral("Select ID, CheckInDate, CheckOutDate From Reservation "
                                            "Where ID In (%s) "))
                      .Literal(QuotedList(stays.values())));
    for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next())
      ATile.SetStayDates(FMainQuery.StringAt(0), DateTimeDays(FMainQuery.DateTimeAt(1)),
                         DateTimeDays(FMainQuery.DateTimeAt(2)));
  }
  ReadTileOutOfService(ATile, ABedIDs, idList, firstDay, ADays);
}

void TFrameManager::RefreshRoomSearchTileAlongDays(TSearchTile& ATile, const QStringList& ABedIDs,
                                                   TDateTime AFirstDay, int ADays) {
  ATile.Reset(static_cast<int>(ABedIDs.size()), std::max(ADays, 0));
  if (ABedIDs.isEmpty() || ADays <= 0) return;
  TBedIndex beds;
  for (qsizetype row = 0; row < ABedIDs.size(); ++row)
    beds.Add(ABedIDs[row].toStdString(), static_cast<int>(row));
  beds.Seal();
  ReadOccupationAlongDays(
      FMainQuery, [this](const QString& ASQL) { OpenMainQuery(ASQL); }, beds,
      DateTimeDays(AFirstDay), ADays, TileChunkDays, false,
      [&](const TBedIndex::TEntry& ABed, int ADay, int AStatus) {
        ATile.SetCell(ABed.Row, ADay, ABed.ReservationID, ABed.GuestName, AStatus);
      });
  ReadTileOutOfService(ATile, ABedIDs, QuotedList(ABedIDs), DateTimeDays(AFirstDay), ADays);
}

QList<int> TFrameManager::FreeBedCounts(TDateTime AFirstDay, int ADays) {
  if (ADays <= 0) return {};
  OpenMainQuery(QStringLiteral("Select Count(*) As Beds From Bed Where IsDelete = 0 "));
  const int beds = FMainQuery.IntegerAt(FMainQuery.FieldIndex(QStringLiteral("Beds")));
  QList<int> counts(ADays, beds);
  const int firstDay = DateTimeDays(AFirstDay);
  // Every bed held each night, read along the days alone (the table's own order), then given back
  // the deleted beds among them, which are few: asking for live beds in the first statement would
  // read the days bed by bed, many times slower.
  for (const auto& [onlyDeleted, sign] :
       {std::pair{QString(), -1}, std::pair{QStringLiteral("And BedID In (Select ID From Bed "
                                                           "Where IsDelete <> 0) "),
                                            1}}) {
    OpenMainQuery(TSqlFormat(QStringLiteral("Select OccupationDate, Count(Distinct BedID) As Beds "
                                            "From RoomOccupation Where IsDelete = 0 And "
                                            "OccupationDate Between %s And %s %sGroup By "
                                            "OccupationDate "))
                      .Literal(DateLiteral(firstDay))
                      .Literal(DateLiteral(firstDay + ADays - 1))
                      .Literal(onlyDeleted));
    const int date = FMainQuery.FieldIndex(QStringLiteral("OccupationDate"));
    const int held = FMainQuery.FieldIndex(QStringLiteral("Beds"));
    for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next()) {
      const int day = StoredDay(FMainQuery.TextAt(date)) - firstDay;
      if (day >= 0 && day < ADays) counts[day] += sign * FMainQuery.IntegerAt(held);
    }
  }
  // The free-bed list leaves out the beds out of service too.
  const QList<int> outOfService = OutOfServiceCounts(firstDay, ADays);
  for (int day = 0; day < ADays; ++day) counts[day] -= outOfService[day];
  return counts;
}

void TFrameManager::RefreshRoomSelectList(TBedList& ABedList, TDateTime ACheckIn,
                                          TDateTime ACheckOut, const QString& AFilter,
                                          const QString& AReservationID) {
  LogErrorAndGoOn(lcSql, "Free beds not fully listed:", [&] {
    TBedList::TUpdate bracket(ABedList);
    ABedList.Clear();
    // A lodger who has slept here moves from tonight: only the nights that move must be free.
    if (!AReservationID.isEmpty()) {
      const TReservation stored = StoredReservation(AReservationID);
      ACheckIn = FirstNightToRewrite(stored, stored.Status, DateTimeDays(ACheckIn),
                                     DateTimeDays(ACheckOut));
    }
    const QSet<QString> outOfService =
        BedsOutOfService(DateTimeDays(ACheckIn), DateTimeDays(ACheckOut));
    QString occupied =
        TSqlFormat(QStringLiteral("Select Distinct BedID From RoomOccupation Where IsDelete = 0 "
                                  "And OccupationDate >= %s And OccupationDate < %s "))
            .Literal(DateLiteral(ACheckIn))
            .Literal(DateLiteral(ACheckOut));
    if (!AReservationID.isEmpty())
      occupied += TSqlFormat(QStringLiteral("And ReservationID <> %s ")).Quoted({AReservationID});
    OpenMainQuery(QStringLiteral("Select * From Bed Where IsDelete = 0 And (") +
                  QStringLiteral("ID Not In ( ") + occupied + QStringLiteral(") ") +
                  QStringLiteral(") Order By Name "));
    const QString filter = UpperAsciiLetters(AFilter);
    const int name = FMainQuery.FieldIndex(QStringLiteral("Name"));
    for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next()) {
      if (!filter.isEmpty() && !UpperAsciiLetters(FMainQuery.StringAt(name)).contains(filter))
        continue;
      if (outOfService.contains(FMainQuery.StringAt(FMainQuery.FieldIndex(QStringLiteral("ID")))))
        continue;
      auto bed = std::make_unique<TBed>();
      bed->LoadData(FMainQuery);
      ABedList.Add(std::move(bed));
    }
  });
  RefuseOffline();
}

void TFrameManager::RefreshDailyAccommodationReport(TReportList& AReportList, TDateTime AFromDate,
                                                    TDateTime AToDate, const QString& AFilter) {
  TReportList::TUpdate bracket(AReportList);
  AReportList.Clear();
  const int first = DateTimeDays(AFromDate);
  const int last = DateTimeDays(AToDate);
  const auto dd = [](int ADay) { return DateTimeToDate(ADay).toString(u"dd"); };
  QString sql = QStringLiteral("Select R.BlockNo, R.RoomNo, G.Name, G.Company, ");
  for (int d = first; d <= last; ++d)
    sql += TSqlFormat(QStringLiteral("RG.S%s ")).Literal(dd(d)) +
           (d < last ? QStringLiteral(", ") : QString());
  sql += QStringLiteral("From (Select RoomID, GuestID, ");
  for (int d = first; d <= last; ++d)
    sql += TSqlFormat(QStringLiteral("Sum(Switch(OccupationDate = %s, 1, True, 0)) As S%s "))
               .Literal(DateLiteral(d))
               .Literal(dd(d)) +
           (d < last ? QStringLiteral(", ") : QString());
  sql += TSqlFormat(
             QStringLiteral(
                 "From RoomOccupation Where IsDelete = 0 And OccupationDate Between %s And %s "
                 "And (ReservationStatus = %d Or ReservationStatus = %d Or ReservationStatus "
                 "= %d) Group By RoomID, GuestID) As RG, Room As R, Guest As G Where "
                 "RG.RoomID = R.ID And RG.GuestID = G.ID Order By R.BlockNo, R.RoomNo, G.Name "))
             .Literal(DateLiteral(AFromDate))
             .Literal(DateToSQLLiteral(FormatDayEnd(AToDate)))
             .Int(rsConfirmed)
             .Int(rsCheckIn)
             .Int(rsCheckOut);
  OpenMainQuery(sql);

  // Lodger names are searched as the lists search them, whatever accents are typed or stored.
  const QString filter = SearchFolded(AFilter);
  const int blockNo = FMainQuery.FieldIndex(QStringLiteral("BlockNo"));
  const int roomNo = FMainQuery.FieldIndex(QStringLiteral("RoomNo"));
  const int name = FMainQuery.FieldIndex(QStringLiteral("Name"));
  const int company = FMainQuery.FieldIndex(QStringLiteral("Company"));
  std::vector<int> dayColumns;
  for (int d = first; d <= last; ++d) dayColumns.push_back(FMainQuery.FieldIndex(u'S' + dd(d)));
  for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next()) {
    const QString room = FMainQuery.StringAt(blockNo) + u'-' + FMainQuery.StringAt(roomNo);
    const QString guest = FMainQuery.StringAt(name);
    const QString guestCompany = FMainQuery.StringAt(company);
    if (!filter.isEmpty() && !SearchFolded(room).contains(filter) &&
        !SearchFolded(guest).contains(filter) && !SearchFolded(guestCompany).contains(filter))
      continue;
    auto line = std::make_unique<TReport>();
    line->Fields.reserve(3 + static_cast<qsizetype>(dayColumns.size()));
    line->Fields << room << guest << guestCompany;
    // A lodger holding two beds of the room on a day still stayed there that day.
    for (const int column : dayColumns)
      line->Fields << (FMainQuery.IntegerAt(column) >= 1 ? QStringLiteral("X") : QString());
    AReportList.Add(std::move(line));
  }
}

void TFrameManager::FindStaysOnChart(TReservationList& AList, TDateTime AFromDate,
                                     TDateTime AToDate, const QString& AText) {
  TReservationList period;
  RefreshList(period, TSqlFormat(QStringLiteral("Select * From Reservation Where IsDelete = 0 "
                                                "And Status <> %d And CheckInDate <= %s And "
                                                "CheckOutDate > %s Order By BlockNo, Bed, "
                                                "CheckInDate "))
                          .Int(rsCancel)
                          .Literal(DateLiteral(AToDate))
                          .Literal(DateLiteral(AFromDate)));
  const QString folded = SearchFolded(AText.simplified());
  const QStringList words = folded.split(u' ', Qt::SkipEmptyParts);
  TReservationList::TUpdate bracket(AList);
  AList.Clear();
  for (const auto& stay : period) {
    const QString name = SearchFolded(stay->GuestName);
    const bool byName =
        !words.isEmpty() && std::all_of(words.begin(), words.end(),
                                        [&](const QString& AWord) { return name.contains(AWord); });
    const bool byDocument = !folded.isEmpty() && (SearchFolded(stay->Code) == folded ||
                                                  SearchFolded(stay->GuestIDCard) == folded ||
                                                  SearchFolded(stay->GuestPassport) == folded);
    if (!byName && !byDocument) continue;
    auto found = std::make_unique<TReservation>();
    found->Clone(*stay);
    AList.Add(std::move(found));
  }
}
