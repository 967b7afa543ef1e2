#pragma once

#include <QDate>
#include <QList>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "records/RoomSearchDSClasses.h"

// The chart's window on the bed-by-day matrix: the bed rows of the last refresh and the tiles of
// TileBeds beds by TileDays days that the view has reached, read from the manager one tile at a
// time on the user-interface thread (a tile costs a few milliseconds, so it needs no thread of its
// own). At most MaxTiles stay; the one used longest ago goes first. While the manager is busy
// with other work nothing is read: such a cell is not Loaded and reads as free.
class TCampTiles {
 public:
  static constexpr int TileBeds = 64;
  static constexpr int TileDays = 16;
  static constexpr int MaxTiles = 160;

  // Drops every tile: the next reads see what the database holds now.
  void SetPeriod(std::unique_ptr<TRoomSearchList> ABeds, const QDate& AFirstDay, int ADays);

  // Drops the days read, keeping the beds: after a stay was saved.
  void DropDays();
  const TRoomSearchList& Beds() const { return *FBeds; }
  int BedCount() const { return FBeds->Count(); }
  int DayCount() const { return FDays; }
  QDate FirstDay() const { return FFirstDay; }

  // The stay of a bed row on a day of the period (null when free), its tile read when missing.
  const TSearchCell* Cell(int ARow, int ADay);
  bool Loaded(int ARow, int ADay) const;
  // Why the bed of a row is out of service on a day (null while in service), its tile read when
  // missing.
  const QString* OutOfService(int ARow, int ADay);
  // The arrival and departure day numbers of the stay on a bed row's day, its tile read when
  // missing.
  std::optional<std::pair<int, int>> StayDates(int ARow, int ADay, const QString& AReservationID);
  // Reads the first missing tile over the bed rows (in order) and days given, clamped to the
  // period; false when none was missing or the manager is busy.
  bool LoadOneMissing(const QList<int>& ARows, int AFirstDay, int ALastDay);

  // Free beds on a day of the period, -1 until read. Reading them (FreeDays days at a time) takes
  // longer than a tile, so a paint never waits for it: ReadFreeBeds runs between the user's
  // events.
  static constexpr int FreeDays = 8;
  int FreeBeds(int ADay) const;
  bool FreeBedsKnown(int ADay) const { return FFreeBeds.count(ADay / FreeDays) > 0; }
  // False when the manager is busy or the read failed.
  bool ReadFreeBeds(int ADay);

 private:
  struct TEntry {
    std::unique_ptr<TSearchTile> Tile;
    std::uint64_t LastUse = 0;
  };
  static std::uint64_t Key(int ARow, int ADay);
  const TSearchTile* Tile(int ARow, int ADay);

  std::unique_ptr<TRoomSearchList> FBeds = std::make_unique<TRoomSearchList>();
  QDate FFirstDay;
  int FDays = 0;
  std::unordered_map<std::uint64_t, TEntry> FTiles;
  std::uint64_t FUse = 0;
  std::unordered_map<int, QList<int>> FFreeBeds;  // by FreeDays stretch
};
