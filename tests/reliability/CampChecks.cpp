/*
 * Checks whether the tables of a camp database agree with each other and returns the faults as
 * text, with an empty list when none is found. CheckCampFile opens a file, runs SQLite's integrity
 * check and hands the engine to CheckCamp, which goes on from beds and rooms to occupied nights,
 * reservations and the counter, matching each step against maps filled by the earlier ones.
 * Separately, StoredFact puts the state of one record into a line of text, and FactMatches
 * compares such a line with the intended one.
 */
#include "CampChecks.h"

#include <map>
#include <set>

#include "common/DateUtils.h"
#include "common/SqlLiteral.h"

namespace {

// Turns a stored date into a whole day number, so that nights can be counted and compared as
// integers.
int StoredDay(const QString& AText) {
  return DateTimeDays(ParseStoredDateTime(AText));
}

// One live night: a bed on a day, with the status it was stored under.
struct TRow {
  QString BedID;
  int Day;
  int Status;
};

}  // namespace

QStringList CheckCampFile(const QString& AFileName) {
  try {
    TSqliteEngine engine;
    engine.Connect(AFileName);
    TDataSet q;
    engine.Open(QStringLiteral("PRAGMA integrity_check"), q);
    QStringList integrity;
    for (q.First(); !q.Eof(); q.Next()) integrity += q.Fields(0).AsString();
    QStringList faults;
    // A sound file gives the single row "ok"; otherwise the rows describe problems, of which the
    // first three are quoted.
    if (integrity != QStringList{QStringLiteral("ok")})
      faults +=
          QStringLiteral("integrity check: ") + integrity.mid(0, 3).join(QStringLiteral("; "));
    faults += CheckCamp(engine);
    // CheckCamp caps its own list at 10, but the integrity fault in front can make it 11.
    if (faults.size() > 10) faults.resize(10);
    return faults;
  } catch (const std::exception& e) {
    return {QStringLiteral("cannot read the file: ") + QString::fromUtf8(e.what())};
  }
}

QStringList CheckCamp(TDbEngine& engine) {
  QStringList faults;
  try {
    TDataSet q;
    std::map<QString, std::vector<QString>> liveBeds;
    engine.Open(QStringLiteral("Select RoomID, BedNo From Bed Where IsDelete = 0"), q);
    for (q.First(); !q.Eof(); q.Next())
      liveBeds[q.Fields(0).AsString()].push_back(q.Fields(1).AsString());
    engine.Open(QStringLiteral("Select ID, BedNum, IsDelete From Room"), q);
    std::set<QString> liveRooms;
    for (q.First(); !q.Eof(); q.Next()) {
      const QString room = q.Fields(0).AsString();
      if (q.Fields(2).AsInteger() != 0) continue;
      liveRooms.insert(room);
      // A room without live beds gets an empty list here, so a room with BedNum 2 and no Bed rows
      // is still reported.
      std::vector<QString> beds = liveBeds[room];
      std::vector<QString> expected;
      // BedNum 3 expects "1", "2", "3". Both lists are sorted as text, where "10" comes before
      // "2", so the expected one needs sorting too. Duplicates stay in and count as a fault.
      for (int n = 1; n <= q.Fields(1).AsInteger(); ++n) expected.push_back(QString::number(n));
      std::sort(beds.begin(), beds.end());
      std::sort(expected.begin(), expected.end());
      if (beds != expected)
        faults += QStringLiteral("room %1 with %2 beds has the live beds [%3]")
                      .arg(room)
                      .arg(q.Fields(1).AsInteger())
                      .arg(QStringList(beds.begin(), beds.end()).join(u','));
    }
    // Catches beds whose room is deleted or has no row at all.
    for (const auto& [room, beds] : liveBeds)
      if (!liveRooms.count(room) && !beds.empty())
        faults += QStringLiteral("deleted room %1 has live beds").arg(room);

    std::map<QString, std::vector<TRow>> rows;
    std::map<std::pair<QString, int>, int> bedDays;
    engine.Open(QStringLiteral("Select ReservationID, BedID, OccupationDate, ReservationStatus "
                               "From RoomOccupation Where IsDelete = 0"),
                q);
    for (q.First(); !q.Eof(); q.Next()) {
      const TRow row{q.Fields(1).AsString(), StoredDay(q.Fields(2).AsString()),
                     q.Fields(3).AsInteger()};
      rows[q.Fields(0).AsString()].push_back(row);
      // Comparing with exactly 2 reports a bed and day once, even if a third row follows.
      if (++bedDays[{row.BedID, row.Day}] == 2)
        faults +=
            QStringLiteral("bed %1 has two live rows on %2").arg(row.BedID, FormatDate(row.Day));
    }

    int highest = 0;
    engine.Open(QStringLiteral("Select ID, Code, BedID, CheckInDate, CheckOutDate, Status, "
                               "IsDelete From Reservation"),
                q);
    for (q.First(); !q.Eof(); q.Next()) {
      const QString id = q.Fields(0).AsString();
      // The number starts after the first six characters of the code, so a code ending in 0042
      // behind them gives 42. Deleted reservations count as well, because their numbers were
      // handed out too.
      highest = std::max(highest, q.Fields(1).AsString().mid(6).toInt());
      const int status = q.Fields(5).AsInteger();
      // A reservation that is deleted or in status 4 must not occupy any night.
      const bool holds = q.Fields(6).AsInteger() == 0 && status != 4;
      const auto found = rows.find(id);
      std::vector<TRow> own = found == rows.end() ? std::vector<TRow>() : found->second;
      // Removes what has been matched, so the rows left after the loop belong to no reservation.
      if (found != rows.end()) rows.erase(found);
      if (!holds) {
        if (!own.empty())
          faults += QStringLiteral("reservation %1 (status %2, deleted %3) holds %4 live rows")
                        .arg(id)
                        .arg(status)
                        .arg(q.Fields(6).AsInteger())
                        .arg(own.size());
        continue;
      }
      const int arrival = StoredDay(q.Fields(3).AsString());
      const int departure = StoredDay(q.Fields(4).AsString());
      // Nights slept before a room change keep their beds; every later night is on the stay's.
      const QString bed = q.Fields(2).AsString();
      // Finds the first night on the stay's present bed. With nights 10 and 11 on an old bed and
      // 12 and 13 on the present one this is 12: the old rows pass, but a row on the old bed for
      // day 13 would be a fault.
      int firstOnBed = departure;
      for (const TRow& row : own)
        if (row.BedID == bed) firstOnBed = std::min(firstOnBed, row.Day);
      // A multiset keeps repeated days, so two rows for one night do not pass as one.
      std::multiset<int> days;
      for (const TRow& row : own) {
        days.insert(row.Day);
        if ((row.BedID != bed && row.Day > firstOnBed) || row.Status != status)
          faults += QStringLiteral("reservation %1 has a row on bed %2 in status %3")
                        .arg(id, row.BedID)
                        .arg(row.Status);
      }
      std::multiset<int> expected;
      // The departure day is not slept: a stay from 10 to 14 needs the nights 10, 11, 12 and 13.
      for (int d = arrival; d < departure; ++d) expected.insert(d);
      if (days != expected)
        faults += QStringLiteral("reservation %1 from %2 to %3 has %4 live rows on other days")
                      .arg(id, FormatDate(arrival), FormatDate(departure))
                      .arg(days.size());
    }
    for (const auto& [id, own] : rows)
      faults +=
          QStringLiteral("%1 live rows name the missing reservation %2").arg(own.size()).arg(id);

    engine.Open(QStringLiteral("Select [Count] From NameCount Where Name = 'Reservation'"), q);
    // The counter holds the next number, so after 42 it must stand at 43 or more. Without a
    // counter row it is taken as 0, which is a fault as soon as a number has been handed out.
    const int next = q.RecordCount() == 1 ? q.Fields(0).AsInteger() : 0;
    if (q.RecordCount() > 1) faults += QStringLiteral("two reservation counters");
    if (highest > 0 && next <= highest)
      faults +=
          QStringLiteral("the counter stands at %1 but %2 was handed out").arg(next).arg(highest);
  } catch (const std::exception& e) {
    // Faults found before the failure stay in the list.
    faults += QStringLiteral("cannot read the camp: ") + QString::fromUtf8(e.what());
  }
  if (faults.size() > 10) faults.resize(10);
  return faults;
}

// The key is a kind and an ID parted by a blank, such as "ROOM r1"; with 2 beds and not deleted
// this gives "ROOM r1 2 1". An unknown kind, or an ID without exactly one row, gives the key
// followed by "none".
QString StoredFact(TDbEngine& AEngine, const QString& AKey) {
  const QString kind = AKey.section(u' ', 0, 0);
  const QString id = AKey.section(u' ', 1, 1);
  TDataSet q;
  const auto live = [&q](int AColumn) { return q.Fields(AColumn).AsInteger() == 0 ? 1 : 0; };
  if (kind == u"ROOM") {
    AEngine.Open(
        QStringLiteral("Select BedNum, IsDelete From Room Where ID = %1").arg(QuotedStr(id)), q);
    if (q.RecordCount() == 1)
      return QStringLiteral("%1 %2 %3").arg(AKey).arg(q.Fields(0).AsInteger()).arg(live(1));
  } else if (kind == u"RES") {
    AEngine.Open(QStringLiteral("Select Code, Status, IsDelete From Reservation Where ID = %1")
                     .arg(QuotedStr(id)),
                 q);
    if (q.RecordCount() == 1)
      return QStringLiteral("%1 %2 %3 %4")
          .arg(AKey, q.Fields(0).AsString())
          .arg(q.Fields(1).AsInteger())
          .arg(live(2));
  } else if (kind == u"GUEST") {
    AEngine.Open(QStringLiteral("Select IsDelete From Guest Where ID = %1").arg(QuotedStr(id)), q);
    if (q.RecordCount() == 1) return QStringLiteral("%1 %2").arg(AKey).arg(live(0));
  }
  return AKey + QStringLiteral(" none");
}

// An intended "*" stands for any value, but only as the code of a reservation: "RES r1 * 1 1"
// accepts whatever code was stored. A record that is absent has fewer fields, so it fails on the
// size.
bool FactMatches(const QString& AStored, const QString& AIntended) {
  const QStringList stored = AStored.split(u' '), intended = AIntended.split(u' ');
  if (stored.size() != intended.size()) return false;
  for (qsizetype i = 0; i < stored.size(); ++i)
    if (stored[i] != intended[i] && !(intended[i] == u"*" && stored[0] == u"RES" && i == 2))
      return false;
  return true;
}
