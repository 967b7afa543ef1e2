/*
 * Keeps the occupation of a block of beds as runs of days that point to shared stay texts, and
 * names a day's cell and status. Reset sizes the tile and must come first; SetCell then adds one
 * bed-day at a time, joining it to neighbouring runs, and Cell finds a day again by binary search.
 */
#include "records/RoomSearchDSClasses.h"

#include <algorithm>
#include <iterator>

#include "records/ReservationDSClasses.h"

int SearchCellStatus(const TSearchCell& ACell) {
  const int status = ACell.ReservationStatus;
  return status >= rsConfirmed && status <= rsCancel ? status : rsNew;
}

QString SearchCellText(const TSearchCell& ACell) {
  if (ACell.GuestName.isEmpty()) return {};
  return ACell.GuestName + QStringLiteral(" (") + ReservationStatusText(SearchCellStatus(ACell)) +
         u')';
}

// Drops all earlier content. With a negative bed count no rows are made, and the range tests
// elsewhere then reject each bed.
void TSearchTile::Reset(int ABeds, int ADays) {
  FBeds = ABeds;
  FDays = ADays;
  FRunsOfBed.assign(static_cast<size_t>(std::max(ABeds, 0)), {});
  FStays.clear();
  FOutOfService.clear();
  FStayDates.clear();
}

std::optional<std::pair<int, int>> TSearchTile::StayDates(const QString& AReservationID) const {
  const auto found = FStayDates.constFind(AReservationID);
  if (found == FStayDates.cend()) return std::nullopt;
  return *found;
}

void TSearchTile::SetStayDates(const QString& AReservationID, int AArrival, int ADeparture) {
  FStayDates.insert(AReservationID, {AArrival, ADeparture});
}

const QString* TSearchTile::OutOfService(int ABed, int ADay) const {
  for (const TOutOfServiceSpan& span : FOutOfService)
    if (span.Bed == ABed && span.FirstDay <= ADay && ADay <= span.LastDay) return &span.Reason;
  return nullptr;
}

void TSearchTile::SetOutOfService(int ABed, int AFirstDay, int ALastDay, const QString& AReason) {
  // Only spans wholly outside the tile are dropped. Days -3 to 2 stay as given, since OutOfService
  // only compares.
  if (ABed < 0 || ABed >= FBeds || ALastDay < 0 || AFirstDay >= FDays) return;
  FOutOfService.push_back({ABed, AFirstDay, ALastDay, AReason});
}

const TSearchCell* TSearchTile::Cell(int ABed, int ADay) const {
  if (ABed < 0 || ABed >= FBeds || ADay < 0 || ADay >= FDays) return nullptr;
  const std::vector<TStayRun>& runs = FRunsOfBed[static_cast<size_t>(ABed)];
  const auto after =
      std::upper_bound(runs.begin(), runs.end(), ADay,
                       [](int ADayOf, const TStayRun& A) { return ADayOf < A.FirstDay; });
  // The run before the first later one is the only candidate. With runs 0-2 and 5-7, day 3 finds
  // 0-2, which ends too early, so the bed is free.
  if (after == runs.begin() || std::prev(after)->LastDay < ADay) return nullptr;
  // Points into FStays, so a later SetCell or Reset may invalidate it.
  return &FStays[static_cast<size_t>(std::prev(after)->Stay)];
}

void TSearchTile::SetCell(int ABed, int ADay, const QString& AReservationID,
                          const QString& AGuestName, int AStatus) {
  if (ABed < 0 || ABed >= FBeds || ADay < 0 || ADay >= FDays) return;
  std::vector<TStayRun>& runs = FRunsOfBed[static_cast<size_t>(ABed)];
  // Rows mostly come in day order, so the day usually goes at the end.
  auto after = runs.end();
  if (!runs.empty() && runs.back().FirstDay > ADay)
    after = std::upper_bound(runs.begin(), runs.end(), ADay,
                             [](int ADayOf, const TStayRun& A) { return ADayOf < A.FirstDay; });
  TStayRun* before = after == runs.begin() ? nullptr : &*std::prev(after);
  if (before && before->LastDay >= ADay) return;  // the first row of a day and bed wins
  // A stay holds its bed for consecutive days, and the stay added last usually has the same
  // texts, mostly the very strings it holds, as a reader converts a stay's texts once.
  const auto equal = [](const QString& A, const QString& B) {
    // Shared string data settles equality without comparing characters.
    return (A.constData() == B.constData() && A.size() == B.size()) || A == B;
  };
  const auto same = [&](int AStay) {
    const TSearchCell& cell = FStays[static_cast<size_t>(AStay)];
    return equal(cell.ReservationID, AReservationID) && equal(cell.GuestName, AGuestName) &&
           cell.ReservationStatus == AStatus;
  };
  // With 3-4 and 6-7 of one stay, day 5 joins both into 3-7.
  const bool joinsBefore = before && before->LastDay == ADay - 1 && same(before->Stay);
  const bool joinsAfter = after != runs.end() && after->FirstDay == ADay + 1 && same(after->Stay);
  if (joinsBefore && joinsAfter) {
    // The end is taken over before erase, which invalidates the later run.
    before->LastDay = after->LastDay;
    runs.erase(after);
  } else if (joinsBefore) {
    before->LastDay = ADay;
  } else if (joinsAfter) {
    after->FirstDay = ADay;
  } else {
    // Only the newest stay is tried for reuse. An older one coming back is stored again, which is
    // harmless, as joins compare contents and not indexes.
    const int last = static_cast<int>(FStays.size()) - 1;
    int stay = last;
    if (last < 0 || !same(last)) {
      FStays.push_back({AGuestName, AReservationID, AStatus});
      stay = last + 1;
    }
    runs.insert(after, {ADay, ADay, stay});
  }
}
