/*
 * Keeps the tiles and free-bed counts read for the chart's period and asks for those that are
 * missing or outdated. Lookups go through Tile, which returns what is held at once and lets Ask
 * queue a read; the answer comes back later, passes Accept and is stored before the callback tells
 * the chart. The reader's generation ties the steps together: SetPeriod and DropDays raise it, and
 * answers to earlier reads are then ignored. After a failure Paused holds back new reads for a
 * while.
 */
#include "forms/roomsearch/CampTiles.h"

#include <QTimer>
#include <algorithm>

#include "forms/common/FormsLogging.h"
#include "forms/roomsearch/CampTileReader.h"
#include "operations/FrameManagerClasses.h"

namespace {

// Free-bed counts are a few numbers a stretch; this many cover years of scrolling.
constexpr size_t MaxFreeBedStretches = 512;
// After a failed read the reader is left alone for this long, then asked again.
constexpr int RetryAfterMs = 2000;

}  // namespace

TCampTiles::TCampTiles(QObject& AReceiver)
    : FReceiver(AReceiver), FReader(std::make_unique<TCampTileReader>(AReceiver)) {}

TCampTiles::~TCampTiles() = default;

// The generation goes up before the maps are cleared, so an answer still queued for the old period
// fails Accept and cannot put its tile among the new ones.
void TCampTiles::SetPeriod(std::unique_ptr<TRoomSearchList> ABeds, const QDate& AFirstDay,
                           int ADays) {
  FBeds = std::move(ABeds);
  FFirstDay = AFirstDay;
  FDays = std::max(ADays, 0);
  FReader->NextGeneration();
  FTiles.clear();
  FPending.clear();
  FFreeBeds.clear();
  FFreePending.clear();
}

void TCampTiles::DropDays() {
  FReader->NextGeneration();
  for (auto& [key, entry] : FTiles) entry.Outdated = true;
  for (auto& [stretch, counts] : FFreeBeds) counts.Outdated = true;
  // The reads under way belong to the old generation now. Left here, their keys would stop Ask
  // from reading the same tiles again.
  FPending.clear();
  FFreePending.clear();
}

// The bed tile goes in the upper 32 bits and the day tile in the lower. Row 70 and day 35 give 70
// / 64 = 1 and 35 / 16 = 2, the same key as for row 64 and day 32.
std::uint64_t TCampTiles::Key(int ARow, int ADay) {
  return (std::uint64_t(std::uint32_t(ARow / TileBeds)) << 32) | std::uint32_t(ADay / TileDays);
}

bool TCampTiles::Paused() const {
  return FSinceFailure.isValid() && FSinceFailure.elapsed() < RetryAfterMs;
}

// The generation is compared first, so a failure of an outdated read neither pauses the reader nor
// reaches the user.
bool TCampTiles::Accept(std::uint64_t AGeneration, const QString& AFailure) {
  if (AGeneration != FReader->Generation()) return false;
  if (AFailure.isEmpty()) {
    FFailureSaid = false;
    return true;
  }
  qCWarning(lcForms).noquote() << "Chart not read:" << AFailure;
  FSinceFailure.start();
  // Asked again once the pause is over, whether or not the user scrolls meanwhile.
  QTimer::singleShot(RetryAfterMs + 50, &FReceiver, [this] {
    if (OnTileRead) OnTileRead(0, FDays);
  });
  if (!FFailureSaid && OnReadFailed) OnReadFailed(AFailure);
  FFailureSaid = true;
  return false;
}

// Widens the cell to its whole tile, cut at the period's end: with 35 days, day 33 gives firstDay
// 32 and 3 days. A request refused here is not remembered, so the caller has to ask again later.
void TCampTiles::Ask(int ARow, int ADay) {
  const std::uint64_t key = Key(ARow, ADay);
  if (FPending.count(key) || int(FPending.size()) >= MaxPending || Paused() || !FrameManager)
    return;
  const int firstRow = ARow / TileBeds * TileBeds;
  const int firstDay = ADay / TileDays * TileDays;
  const int days = std::min(TileDays, FDays - firstDay);
  QStringList ids;
  for (int row = firstRow; row < std::min(firstRow + TileBeds, BedCount()); ++row)
    ids += FBeds->Items(row)->BedID;
  FPending.insert(key);
  FReader->ReadTile(ids, FFirstDay.addDays(firstDay), days,
                    [this, key, firstDay, days, generation = FReader->Generation()](
                        std::shared_ptr<TSearchTile> ATile, const QString& AFailure) {
                      // After DropDays the same key may be pending for a newer read, and a late
                      // answer must not remove that mark.
                      if (generation == FReader->Generation()) FPending.erase(key);
                      if (!Accept(generation, AFailure)) return;
                      // Replacing an outdated tile needs no room, so a tile is evicted only for a
                      // new key.
                      if (FTiles.size() >= MaxTiles && !FTiles.count(key))
                        FTiles.erase(std::min_element(FTiles.begin(), FTiles.end(),
                                                      [](const auto& A, const auto& B) {
                                                        return A.second.LastUse < B.second.LastUse;
                                                      }));
                      TEntry& entry = FTiles[key];
                      entry.Tile = std::move(ATile);
                      entry.LastUse = ++FUse;
                      entry.Outdated = false;
                      if (OnTileRead) OnTileRead(firstDay, days);
                    });
}

const TSearchTile* TCampTiles::Tile(int ARow, int ADay) {
  if (ARow < 0 || ARow >= BedCount() || ADay < 0 || ADay >= FDays) return nullptr;
  const auto found = FTiles.find(Key(ARow, ADay));
  // Ask only queues a read and leaves FTiles alone, so the iterator stays valid and an outdated
  // tile can still be returned below.
  if (found == FTiles.end() || found->second.Outdated) Ask(ARow, ADay);
  if (found == FTiles.end()) return nullptr;
  found->second.LastUse = ++FUse;
  return found->second.Tile.get();
}

const TSearchCell* TCampTiles::Cell(int ARow, int ADay) {
  const TSearchTile* tile = Tile(ARow, ADay);
  return tile ? tile->Cell(ARow % TileBeds, ADay % TileDays) : nullptr;
}

bool TCampTiles::Loaded(int ARow, int ADay) const {
  return FTiles.count(Key(ARow, ADay)) > 0;
}

bool TCampTiles::Fresh(int ARow, int ADay) const {
  const auto found = FTiles.find(Key(ARow, ADay));
  return found != FTiles.end() && !found->second.Outdated;
}

// The first day is rounded down to a tile's start, so days 20 to 40 ask at 16 and 32. Rows of one
// bed tile must stand together, as just the last tile row is remembered.
void TCampTiles::AskMissing(const QList<int>& ARows, int AFirstDay, int ALastDay) {
  AFirstDay = std::max(AFirstDay, 0) / TileDays * TileDays;
  ALastDay = std::min(ALastDay, FDays - 1);
  int lastTileRow = -1;
  for (const int row : ARows) {
    if (row < 0 || row >= BedCount() || row / TileBeds == lastTileRow) continue;
    lastTileRow = row / TileBeds;
    for (int day = AFirstDay; day <= ALastDay; day += TileDays) {
      const auto found = FTiles.find(Key(row, day));
      if (found == FTiles.end() || found->second.Outdated) Ask(row, day);
    }
  }
}

bool TCampTiles::Idle() const {
  return FPending.empty() && FFreePending.empty() &&
         std::none_of(FTiles.begin(), FTiles.end(),
                      [](const auto& AEntry) { return AEntry.second.Outdated; }) &&
         std::none_of(FFreeBeds.begin(), FFreeBeds.end(),
                      [](const auto& ACounts) { return ACounts.second.Outdated; });
}

const QString* TCampTiles::OutOfService(int ARow, int ADay) {
  const TSearchTile* tile = Tile(ARow, ADay);
  return tile ? tile->OutOfService(ARow % TileBeds, ADay % TileDays) : nullptr;
}

std::optional<std::pair<int, int>> TCampTiles::StayDates(int ARow, int ADay,
                                                         const QString& AReservationID) {
  const TSearchTile* tile = Tile(ARow, ADay);
  return tile ? tile->StayDates(AReservationID) : std::nullopt;
}

// A day outside the counts read also gives -1, through the default of value().
int TCampTiles::FreeBeds(int ADay) const {
  const auto found = FFreeBeds.find(ADay / FreeDays);
  return found == FFreeBeds.end() ? -1 : found->second.Counts.value(ADay % FreeDays, -1);
}

// Day 20 lies in stretch 2, which starts at day 16; in a period of 22 days it is read for 6 days.
void TCampTiles::AskFreeBeds(int ADay) {
  const int stretch = ADay / FreeDays;
  const auto found = FFreeBeds.find(stretch);
  if (ADay < 0 || ADay >= FDays || (found != FFreeBeds.end() && !found->second.Outdated) ||
      FFreePending.count(stretch) || Paused() || !FrameManager)
    return;
  const int first = stretch * FreeDays;
  const int days = std::min(FreeDays, FDays - first);
  FFreePending.insert(stretch);
  FReader->ReadFreeBeds(FFirstDay.addDays(first), days,
                        [this, stretch, first, days, generation = FReader->Generation()](
                            QList<int> ACounts, const QString& AFailure) {
                          if (generation == FReader->Generation()) FFreePending.erase(stretch);
                          if (!Accept(generation, AFailure)) return;
                          // Counts are cheap to read again, so a full map is emptied rather than
                          // searched for its oldest stretch.
                          if (FFreeBeds.size() >= MaxFreeBedStretches) FFreeBeds.clear();
                          FFreeBeds[stretch] = {std::move(ACounts), false};
                          if (OnFreeBedsRead) OnFreeBedsRead(first, days);
                        });
}
