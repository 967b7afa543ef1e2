/*
 * Works out the state of the beds on a day and the tasks that follow for housekeeping.
 * ReadDayOfBeds loads the stays around the day and the stored marks, and TDayOfBeds::State
 * combines them, as a weekly clean that has come due is derived from the stay's dates and not
 * stored. The single bed, the beds not ready and the task list all take their states from there,
 * so they agree. WriteBedStates replaces the marks, after a check-out or by hand.
 */
#include <QHash>
#include <algorithm>
#include <tuple>

#include "common/SqlLiteral.h"
#include "operations/FrameManagerClasses.h"
#include "operations/StatementValues.h"

namespace {

// A stay that is in camp on a day, arrives on it or leaves on it.
struct TStayAround {
  QString BedID;
  QString BlockNo;
  QString RoomNo;
  QString Bed;
  QString GuestName;
  int Status;
  // Whole day numbers, as DateTimeDays gives them, so they compare directly with ADay.
  int Arrival;
  int Departure;
};

// The latest weekly-clean day of AStay up to ADay, or 0 when it has none yet.
int LastWeeklyClean(const TStayAround& AStay, int ADay, int AEvery) {
  // Only a lodger checked in has weekly cleans, and only on days strictly between arrival and
  // departure. The test of AEvery also guards the division below.
  if (AEvery <= 0 || AStay.Status != rsCheckIn || ADay <= AStay.Arrival || ADay >= AStay.Departure)
    return 0;
  // The integer division drops the unfinished interval: arrival 100, every 7, day 116 gives 16 / 7
  // = 2 and so day 114. Day 103 gives back the arrival itself, which is no weekly clean, hence the
  // 0.
  const int day = AStay.Arrival + (ADay - AStay.Arrival) / AEvery * AEvery;
  return day > AStay.Arrival ? day : 0;
}

// The stored mark, unless a weekly clean of the lodger in the bed has come due since.
TBedState StateOnDay(TBedState AStored, const std::vector<const TStayAround*>& AStaysInBed,
                     int ADay, int AEvery) {
  for (const TStayAround* stay : AStaysInBed) {
    const int weekly = LastWeeklyClean(*stay, ADay, AEvery);
    // A mark made on the weekly day or later stands. With a clean due on day 114, a bed marked on
    // 113 turns dirty, while one marked on 114 keeps its mark until the next clean on 121.
    if (weekly > 0 && (AStored.Since == 0 || DateTimeDays(AStored.Since) < weekly))
      return {AStored.BedID,
              bcDirty,
              double(weekly),
              {},
              QStringLiteral("weekly clean of %1").arg(stay->GuestName)};
  }
  return AStored;
}

}  // namespace

// A missing or unreadable setting converts to 0 and a negative one is raised to 0, and 0 turns the
// weekly cleans off.
int TFrameManager::WeeklyCleanDays() {
  return std::max(GetConfigStr(WeeklyCleanDaysKey).toInt(), 0);
}

namespace {

// What the manager reads for the states of a day: the stays around it and the stored marks,
// of one bed or (ABedID empty) of all.
struct TDayOfBeds {
  std::vector<TStayAround> Stays;
  QHash<QString, TBedState> Stored;
  // Points into Stays. Moving the struct keeps the pointers good, but a copy would point at the
  // stays of the original, and Stays must not grow once this is filled.
  QHash<QString, std::vector<const TStayAround*>> StaysOfBed;

  // A bed without a stored mark starts from a default state, so the ID is set here to make the
  // result name its bed.
  TBedState State(const QString& ABedID, int ADay, int AEvery) const {
    TBedState stored = Stored.value(ABedID);
    stored.BedID = ABedID;
    return StateOnDay(stored, StaysOfBed.value(ABedID), ADay, AEvery);
  }
};

// AOpen has to open its statement on AQuery, which serves both reads, so the stays are copied out
// before the marks are asked for. The marks are those stored now, whatever ADay is; only the stays
// depend on the day.
template <class TOpen>
TDayOfBeds ReadDayOfBeds(TOpen&& AOpen, TDataSet& AQuery, int ADay, const QString& ABedID,
                         bool AOnServer) {
  const QString oneBed =
      ABedID.isEmpty() ? QString()
                       : QString(TSqlFormat(QStringLiteral("And BedID = %s ")).Quoted({ABedID}));
  TDayOfBeds result;
  // A stay around the day holds a night on the day or the one before: found by the nights, read
  // in day order, as the stays' dates would walk an index from the day to the last booking. The
  // server is handed the stays' numbers as a list, which it looks up one by one where it would
  // otherwise read every stay to join them.
  const QString nights = QStringLiteral(
      "Select Distinct ReservationID From RoomOccupation Where OccupationDate Between %s And %s "
      "And IsDelete = 0");
  // The list of nights brings two placeholders of its own, so its two days come first among the
  // values. A stay from the 10th to the 12th has its last night on the 11th: on the 12th it is
  // found by the night before, and on the 13th no longer.
  AOpen(QString(TSqlFormat(QStringLiteral("Select BedID, BlockNo, RoomNo, Bed, GuestName, Status, "
                                          "CheckInDate, CheckOutDate From Reservation Where ") +
                           (AOnServer ? QStringLiteral("ID = Any(Array(%1)) ")
                                      : QStringLiteral("ID In (%1) "))
                               .arg(nights) +
                           QStringLiteral("And IsDelete = 0 And Status <> %d And CheckInDate <= %s "
                                          "And CheckOutDate >= %s "))
                    .Literal(DateLiteral(ADay - 1))
                    .Literal(DateLiteral(ADay))
                    .Int(rsCancel)
                    .Literal(DateLiteral(ADay))
                    .Literal(DateLiteral(ADay))) +
        oneBed);
  result.Stays.reserve(size_t(AQuery.RecordCount()));
  const int bed = AQuery.FieldIndex(QStringLiteral("BedID"));
  const int block = AQuery.FieldIndex(QStringLiteral("BlockNo"));
  const int room = AQuery.FieldIndex(QStringLiteral("RoomNo"));
  const int bedName = AQuery.FieldIndex(QStringLiteral("Bed"));
  const int name = AQuery.FieldIndex(QStringLiteral("GuestName"));
  const int status = AQuery.FieldIndex(QStringLiteral("Status"));
  const int arrival = AQuery.FieldIndex(QStringLiteral("CheckInDate"));
  const int departure = AQuery.FieldIndex(QStringLiteral("CheckOutDate"));
  for (AQuery.First(); !AQuery.Eof(); AQuery.Next())
    result.Stays.push_back({AQuery.StringAt(bed), AQuery.StringAt(block), AQuery.StringAt(room),
                            AQuery.StringAt(bedName), AQuery.StringAt(name),
                            AQuery.IntegerAt(status), DateTimeDays(AQuery.DateTimeAt(arrival)),
                            DateTimeDays(AQuery.DateTimeAt(departure))});
  // Done once all stays are in, since a vector that grows may move its elements and leave the
  // pointers dangling.
  for (const TStayAround& stay : result.Stays) result.StaysOfBed[stay.BedID].push_back(&stay);
  AOpen(QStringLiteral("Select BedID, State, StateTime, Updator, Cause From BedState ") +
        (ABedID.isEmpty()
             ? QString()
             : QString(TSqlFormat(QStringLiteral("Where BedID = %s ")).Quoted({ABedID}))));
  const int stateBed = AQuery.FieldIndex(QStringLiteral("BedID"));
  const int state = AQuery.FieldIndex(QStringLiteral("State"));
  const int time = AQuery.FieldIndex(QStringLiteral("StateTime"));
  const int updator = AQuery.FieldIndex(QStringLiteral("Updator"));
  const int cause = AQuery.FieldIndex(QStringLiteral("Cause"));
  for (AQuery.First(); !AQuery.Eof(); AQuery.Next()) {
    const QString id = AQuery.StringAt(stateBed);
    result.Stored.insert(id, {id, AQuery.IntegerAt(state), AQuery.DateTimeAt(time),
                              AQuery.StringAt(updator), AQuery.StringAt(cause)});
  }
  return result;
}

}  // namespace

// ABedID must not be empty here, as an empty one makes the read take in all beds.
TBedState TFrameManager::BedCleanState(const QString& ABedID, int ADay) {
  const TDayOfBeds day = ReadDayOfBeds([this](const QString& ASQL) { OpenMainQuery(ASQL); },
                                       FMainQuery, ADay, ABedID, OnServer());
  return day.State(ABedID, ADay, WeeklyCleanDays());
}

QHash<QString, TBedState> TFrameManager::BedsNotReady(int ADay) {
  const TDayOfBeds day = ReadDayOfBeds([this](const QString& ASQL) { OpenMainQuery(ASQL); },
                                       FMainQuery, ADay, {}, OnServer());
  const int every = WeeklyCleanDays();
  QHash<QString, TBedState> result;
  // Beds with a mark and beds with a stay are both looked at, since a weekly clean can come due on
  // a bed that has no mark. A bed with neither does not appear in the result.
  QSet<QString> beds(day.Stored.keyBegin(), day.Stored.keyEnd());
  for (const TStayAround& stay : day.Stays) beds.insert(stay.BedID);
  for (const QString& bed : beds)
    if (const TBedState state = day.State(bed, ADay, every); !BedIsReady(state.State))
      result.insert(bed, state);
  return result;
}

// Gives each stay at most one task for the day, trying departure, weekly clean and arrival in that
// order. An arrival is listed only when its bed is not ready or its last lodger has yet to leave.
void TFrameManager::RefreshHousekeepingList(THousekeepingList& AList, int ADay) {
  const TDayOfBeds day = ReadDayOfBeds([this](const QString& ASQL) { OpenMainQuery(ASQL); },
                                       FMainQuery, ADay, {}, OnServer());
  const int every = WeeklyCleanDays();
  // A bed whose lodger leaves today and has not checked out yet is no bed for an arrival.
  QSet<QString> leavingToday;
  for (const TStayAround& stay : day.Stays)
    if (stay.Departure == ADay && stay.Status == rsCheckIn) leavingToday.insert(stay.BedID);
  std::vector<std::unique_ptr<THousekeepingTask>> tasks;
  const auto add = [&](int AKind, const TStayAround& AStay) {
    auto task = std::make_unique<THousekeepingTask>();
    task->Kind = AKind;
    task->BedID = AStay.BedID;
    task->BlockNo = AStay.BlockNo;
    task->RoomNo = AStay.RoomNo;
    task->Bed = AStay.Bed;
    task->GuestName = AStay.GuestName;
    task->State = day.State(AStay.BedID, ADay, every);
    // A departure stays open while the lodger is still checked in, even if the bed is marked
    // ready, as it will need cleaning once he has gone.
    task->Done =
        BedIsReady(task->State.State) && !(AKind == htDeparture && AStay.Status == rsCheckIn);
    tasks.push_back(std::move(task));
  };
  for (const TStayAround& stay : day.Stays) {
    const bool live =
        stay.Status == rsNew || stay.Status == rsConfirmed || stay.Status == rsCheckIn;
    // A weekly task appears on the exact day: arrival 100 and every 7 give days 107 and 114, as
    // long as they lie before the departure. If it is not done, the bed's state stays dirty on the
    // days after, but the task is not listed again.
    if (stay.Departure == ADay && (stay.Status == rsCheckIn || stay.Status == rsCheckOut))
      add(htDeparture, stay);
    else if (live && every > 0 && stay.Arrival < ADay && ADay < stay.Departure &&
             (ADay - stay.Arrival) % every == 0)
      add(htWeekly, stay);
    else if (stay.Arrival == ADay && (stay.Status == rsNew || stay.Status == rsConfirmed) &&
             (leavingToday.contains(stay.BedID) ||
              !BedIsReady(day.State(stay.BedID, ADay, every).State)))
      add(htArrival, stay);
  }
  // False sorts before true, so the arrivals lead, followed by the rest by block, room and bed.
  // These are compared as text, which puts room 10 before room 9.
  std::stable_sort(tasks.begin(), tasks.end(), [](const auto& A, const auto& B) {
    return std::tuple(A->Kind != htArrival, A->BlockNo, A->RoomNo, A->Bed, A->Kind) <
           std::tuple(B->Kind != htArrival, B->BlockNo, B->RoomNo, B->Bed, B->Kind);
  });
  // Built aside and swapped in at the end, so an error on the way leaves the caller's list as it
  // was.
  THousekeepingList sorted;
  for (auto& task : tasks) sorted.Add(std::move(task));
  AList.SwapItems(sorted);
}

// Replaces the marks by deleting and inserting, so beds with and without a mark are treated alike.
// For 450 beds the deletions run in chunks of 200, 200 and 50, all before the first insert. It
// opens no transaction itself, so the caller needs one, or a failure between the two would lose
// the marks.
void TFrameManager::WriteBedStates(const QStringList& ABedIDs, int AState, const QString& ACause) {
  constexpr int PerStatement = 200;
  QStringList rows;
  for (qsizetype first = 0; first < ABedIDs.size(); first += PerStatement) {
    const QStringList chunk = ABedIDs.mid(first, PerStatement);
    for (const QString& id : chunk)
      rows += TSqlFormat(QStringLiteral("(%s, %d, Now(), %s, %s, %s)"))
                  .Quoted({id})
                  .Int(AState)
                  .Quoted({FSysUser->ID, FSysUser->Name, ACause});
    ExecMainQuery(
        QStringLiteral("Delete From BedState Where BedID In (%1) ").arg(QuotedList(chunk)));
  }
  InsertRows(QStringLiteral(
                 "Insert Into BedState(BedID, State, StateTime, UserID, Updator, Cause) Values "),
             rows, PerStatement);
}

// Belongs inside the transaction of the check-out, so that the mark and the new status are stored
// together.
void TFrameManager::MarkCheckedOutBedDirty(const TReservation& AStay) {
  WriteBedStates({AStay.BedID}, bcDirty, QStringLiteral("check-out of %1").arg(AStay.GuestName));
}

// An empty list returns before a transaction is opened. The cause is left blank, which also clears
// the one a check-out had stored.
void TFrameManager::SetBedCleanStates(const QStringList& ABedIDs, int AState) {
  if (ABedIDs.isEmpty()) return;
  Atomically([&] { WriteBedStates(ABedIDs, AState, {}); });
}
