/*
 * Keeps the stays of a block of beds and days compactly and words them for display. Reset sizes
 * the grid and must come before SetCell and SetOutOfService, which ignore positions outside it.
 * Each grid entry is an index into the list of stays, so the days of one stay can share its texts.
 */
#include "records/RoomSearchDSClasses.h"

#include "records/ReservationDSClasses.h"

int SearchCellStatus(const TSearchCell& ACell) {
  const int status = ACell.ReservationStatus;
  // Codes such as -1 or 7 become rsNew, so SearchCellText has a status word for any cell.
  return status >= rsConfirmed && status <= rsCancel ? status : rsNew;
}

QString SearchCellText(const TSearchCell& ACell) {
  if (ACell.GuestName.isEmpty()) return {};
  return ACell.GuestName + QStringLiteral(" (") + ReservationStatusText(SearchCellStatus(ACell)) +
         u')';
}

void TSearchTile::Reset(int ABeds, int ADays) {
  FBeds = ABeds;
  FDays = ADays;
  // Cells lie bed after bed: with 7 days, bed 2, day 3 is entry 2 * 7 + 3 = 17.
  FStayOfCell.assign(static_cast<size_t>(ABeds) * static_cast<size_t>(ADays), -1);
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
  // Just a span wholly outside the tile is dropped. With 7 days, one from -3 to 2 is kept uncut
  // and matches days 0 to 2.
  if (ABed < 0 || ABed >= FBeds || ALastDay < 0 || AFirstDay >= FDays) return;
  FOutOfService.push_back({ABed, AFirstDay, ALastDay, AReason});
}

const TSearchCell* TSearchTile::Cell(int ABed, int ADay) const {
  if (ABed < 0 || ABed >= FBeds || ADay < 0 || ADay >= FDays) return nullptr;
  const int stay = FStayOfCell[static_cast<size_t>(ABed) * static_cast<size_t>(FDays) +
                               static_cast<size_t>(ADay)];
  // The pointer goes into a vector that SetCell may grow, so use it before the tile changes.
  return stay < 0 ? nullptr : &FStays[static_cast<size_t>(stay)];
}

void TSearchTile::SetCell(int ABed, int ADay, const QString& AReservationID,
                          const QString& AGuestName, int AStatus) {
  if (ABed < 0 || ABed >= FBeds || ADay < 0 || ADay >= FDays) return;
  int& stay = FStayOfCell[static_cast<size_t>(ABed) * static_cast<size_t>(FDays) +
                          static_cast<size_t>(ADay)];
  if (stay >= 0) return;
  // A stay holds its bed for consecutive days: the day before, in whatever order the rows come,
  // or the stay added last, usually has the same texts, mostly the very strings it holds, as a
  // reader converts a stay's texts once.
  const auto equal = [](const QString& A, const QString& B) {
    return (A.constData() == B.constData() && A.size() == B.size()) || A == B;
  };
  const auto same = [&](int AStay) {
    if (AStay < 0) return false;
    const TSearchCell& cell = FStays[static_cast<size_t>(AStay)];
    return equal(cell.ReservationID, AReservationID) && equal(cell.GuestName, AGuestName) &&
           cell.ReservationStatus == AStatus;
  };
  // Day 0 has no day before: the preceding entry is the previous bed's last day, or lies before
  // the vector.
  const int dayBefore = ADay > 0 ? (&stay)[-1] : -1;
  const int last = static_cast<int>(FStays.size()) - 1;
  if (same(dayBefore))
    stay = dayBefore;
  else if (same(last))
    stay = last;
  else {
    FStays.push_back({AGuestName, AReservationID, AStatus});
    stay = last + 1;
  }
}
