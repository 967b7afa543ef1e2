#include "forms/roomsearch/CampTiles.h"

#include <algorithm>

#include "common/AppError.h"
#include "common/DateUtils.h"
#include "forms/common/FormsLogging.h"
#include "forms/common/ManagerWait.h"
#include "operations/FrameManagerClasses.h"

namespace {

// Free-bed counts are a few numbers a stretch; this many cover years of scrolling.
constexpr size_t MaxFreeBedStretches = 512;

}  // namespace

void TCampTiles::SetPeriod(std::unique_ptr<TRoomSearchList> ABeds, const QDate& AFirstDay,
                           int ADays) {
  FBeds = std::move(ABeds);
  FFirstDay = AFirstDay;
  FDays = std::max(ADays, 0);
  DropDays();
}

void TCampTiles::DropDays() {
  FTiles.clear();
  FFreeBeds.clear();
}

std::uint64_t TCampTiles::Key(int ARow, int ADay) {
  return (std::uint64_t(std::uint32_t(ARow / TileBeds)) << 32) | std::uint32_t(ADay / TileDays);
}

const TSearchTile* TCampTiles::Tile(int ARow, int ADay) {
  if (ARow < 0 || ARow >= BedCount() || ADay < 0 || ADay >= FDays) return nullptr;
  const auto found = FTiles.find(Key(ARow, ADay));
  if (found != FTiles.end()) {
    found->second.LastUse = ++FUse;
    return found->second.Tile.get();
  }
  if (ManagerBusy() || !FrameManager) return nullptr;
  const int firstRow = ARow / TileBeds * TileBeds;
  const int firstDay = ADay / TileDays * TileDays;
  QStringList ids;
  for (int row = firstRow; row < std::min(firstRow + TileBeds, BedCount()); ++row)
    ids += FBeds->Items(row)->BedID;
  auto tile = std::make_unique<TSearchTile>();
  // A paint cannot show an error box; the tile stays missing and is drawn as not read.
  if (!LogErrorAndGoOn(lcForms, "Chart tile not read:", [&] {
        FrameManager->RefreshRoomSearchTile(*tile, ids, DateToDateTime(FFirstDay.addDays(firstDay)),
                                            std::min(TileDays, FDays - firstDay));
      }))
    return nullptr;
  if (FTiles.size() >= MaxTiles)
    FTiles.erase(std::min_element(FTiles.begin(), FTiles.end(), [](const auto& A, const auto& B) {
      return A.second.LastUse < B.second.LastUse;
    }));
  TEntry& entry = FTiles[Key(ARow, ADay)];
  entry.Tile = std::move(tile);
  entry.LastUse = ++FUse;
  return entry.Tile.get();
}

const TSearchCell* TCampTiles::Cell(int ARow, int ADay) {
  const TSearchTile* tile = Tile(ARow, ADay);
  return tile ? tile->Cell(ARow % TileBeds, ADay % TileDays) : nullptr;
}

bool TCampTiles::Loaded(int ARow, int ADay) const {
  return FTiles.count(Key(ARow, ADay)) > 0;
}

bool TCampTiles::LoadOneMissing(const QList<int>& ARows, int AFirstDay, int ALastDay) {
  if (ManagerBusy()) return false;
  AFirstDay = std::max(AFirstDay, 0) / TileDays * TileDays;
  ALastDay = std::min(ALastDay, FDays - 1);
  int lastTileRow = -1;
  for (const int row : ARows) {
    if (row < 0 || row >= BedCount() || row / TileBeds == lastTileRow) continue;
    lastTileRow = row / TileBeds;
    for (int day = AFirstDay; day <= ALastDay; day += TileDays)
      if (!Loaded(row, day)) return Tile(row, day) != nullptr;
  }
  return false;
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

int TCampTiles::FreeBeds(int ADay) const {
  const auto found = FFreeBeds.find(ADay / FreeDays);
  return found == FFreeBeds.end() ? -1 : found->second.value(ADay % FreeDays, -1);
}

bool TCampTiles::ReadFreeBeds(int ADay) {
  if (ADay < 0 || ADay >= FDays || ManagerBusy() || !FrameManager) return false;
  if (FFreeBeds.size() >= MaxFreeBedStretches) FFreeBeds.clear();
  const int first = ADay / FreeDays * FreeDays;
  QList<int> counts;
  if (!LogErrorAndGoOn(lcForms, "Free beds not counted:", [&] {
        counts = FrameManager->FreeBedCounts(DateToDateTime(FFirstDay.addDays(first)),
                                             std::min(FreeDays, FDays - first));
      }))
    return false;
  FFreeBeds[ADay / FreeDays] = std::move(counts);
  return true;
}
