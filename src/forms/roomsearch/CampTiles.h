#pragma once

#include <QDate>
#include <QElapsedTimer>
#include <QList>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "records/RoomSearchDSClasses.h"

class QObject;
class TCampTileReader;

// The chart's window on the bed-by-day matrix: the bed rows of the last refresh and the tiles of
// TileBeds beds by TileDays days that the view has reached. A missing tile is asked of a reader
// on a thread and a connection of its own (TCampTileReader); nothing here waits for it, and a
// cell of a tile not yet read is not Loaded and reads as free. At most MaxTiles stay; the one used
// longest ago goes first. After a save (DropDays) the tiles read stay in use until the new reads
// come back, so the chart never blanks.
class TCampTiles {
 public:
  static constexpr int TileBeds = 64;
  static constexpr int TileDays = 16;
  static constexpr int MaxTiles = 160;
  // Reads asked and not yet answered: a fast scroll asks again for what is still in view.
  static constexpr int MaxPending = 6;

  // AReceiver (on the window's thread) gets the readers' answers; the callbacks run there.
  explicit TCampTiles(QObject& AReceiver);
  ~TCampTiles();
  TCampTiles(const TCampTiles&) = delete;
  TCampTiles& operator=(const TCampTiles&) = delete;

  // A tile of these beds and days arrived (bed rows and day numbers of the period).
  std::function<void(int AFirstDay, int ADays)> OnTileRead;
  // Free-bed counts of these days arrived.
  std::function<void(int AFirstDay, int ADays)> OnFreeBedsRead;
  // A read failed; said once until a read succeeds again.
  std::function<void(const QString& AFailure)> OnReadFailed;

  // Drops every tile: the next reads see what the database holds now.
  void SetPeriod(std::unique_ptr<TRoomSearchList> ABeds, const QDate& AFirstDay, int ADays);
  // Reads the days again, keeping the beds and showing the days read until the new ones come:
  // after a stay was saved.
  void DropDays();
  const TRoomSearchList& Beds() const { return *FBeds; }
  int BedCount() const { return FBeds->Count(); }
  int DayCount() const { return FDays; }
  QDate FirstDay() const { return FFirstDay; }

  // The stay of a bed row on a day of the period (null when free or not read yet); a missing or
  // outdated tile is asked for.
  const TSearchCell* Cell(int ARow, int ADay);
  bool Loaded(int ARow, int ADay) const;
  // Loaded, and not outdated by a save since.
  bool Fresh(int ARow, int ADay) const;
  // Why the bed of a row is out of service on a day (null while in service or not read yet).
  const QString* OutOfService(int ARow, int ADay);
  // The arrival and departure day numbers of the stay on a bed row's day, when read.
  std::optional<std::pair<int, int>> StayDates(int ARow, int ADay, const QString& AReservationID);
  // Asks for the missing or outdated tiles over the bed rows (in order) and days given, clamped
  // to the period, up to MaxPending reads under way.
  void AskMissing(const QList<int>& ARows, int AFirstDay, int ALastDay);
  // True when every read asked has been answered and nothing read is outdated.
  bool Idle() const;

  // Free beds on a day of the period, -1 until read, read FreeDays days at a time.
  static constexpr int FreeDays = 8;
  int FreeBeds(int ADay) const;
  // Asks for the free beds of ADay's stretch when missing or outdated.
  void AskFreeBeds(int ADay);

 private:
  struct TEntry {
    std::shared_ptr<TSearchTile> Tile;
    std::uint64_t LastUse = 0;
    bool Outdated = false;
  };
  struct TCounts {
    QList<int> Counts;
    bool Outdated = false;
  };
  static std::uint64_t Key(int ARow, int ADay);
  const TSearchTile* Tile(int ARow, int ADay);
  void Ask(int ARow, int ADay);
  // A read came back: the failure said once, reads paused for a moment after one.
  bool Accept(std::uint64_t AGeneration, const QString& AFailure);
  bool Paused() const;

  QObject& FReceiver;
  std::unique_ptr<TCampTileReader> FReader;
  std::unique_ptr<TRoomSearchList> FBeds = std::make_unique<TRoomSearchList>();
  QDate FFirstDay;
  int FDays = 0;
  std::unordered_map<std::uint64_t, TEntry> FTiles;
  std::unordered_set<std::uint64_t> FPending;
  std::uint64_t FUse = 0;
  std::unordered_map<int, TCounts> FFreeBeds;  // by FreeDays stretch
  std::unordered_set<int> FFreePending;
  bool FFailureSaid = false;
  QElapsedTimer FSinceFailure;
};
