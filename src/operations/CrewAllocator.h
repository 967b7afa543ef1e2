#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// Beds for a crew, by rules. A bed holds one stay a night, no night out of service is used, a
// room holds one gender on any night (counting the lodgers already in it), and a stay keeps one
// bed for all its nights. Beds the crew already holds come first, so that two workers on opposite
// swings share one bed; then rooms in use, then empty rooms.

// A live bed of the camp; the list is in the order of block, room and bed.
struct TCampBed {
  QString ID;
  QString Name;
  QString RoomID;
  QString BlockNo;
  QString RoomType;
};

// Nights as bits from the first day of a period.
class TNightSet {
 public:
  TNightSet() = default;
  explicit TNightSet(int ADays) : FWords(size_t(ADays + 63) / 64, 0) {}
  void Add(int ANight) { FWords[size_t(ANight) / 64] |= uint64_t(1) << (ANight % 64); }
  void AddRange(int AFrom, int ATo) {
    for (int night = AFrom; night < ATo; ++night) Add(night);
  }
  bool Meets(const TNightSet& AOther) const;
  int CountCommon(const TNightSet& AOther) const;
  bool Empty() const;
  TNightSet& operator|=(const TNightSet& AOther);

 private:
  std::vector<uint64_t> FWords;
};

// The camp as booked over a period of days: its beds, the nights they are held or out of
// service, and the gender of each room's lodgers night by night.
class TCampNights {
 public:
  TCampNights(int AFirstDay, int ADays, std::vector<TCampBed> ABeds);
  int FirstDay() const { return FFirstDay; }
  int Days() const { return FDays; }
  const std::vector<TCampBed>& Beds() const { return FBeds; }
  // The bed of ABedID, or -1.
  int BedIndex(const QString& ABedID) const;
  // AGender 0 male, 1 female, -1 not known (the room then holds nobody else that night).
  void Hold(int ABed, int ADay, int AGender);
  void OutOfService(int ABed, int ADay);

 private:
  friend class TCrewAllocator;
  int FFirstDay;
  int FDays;
  std::vector<TCampBed> FBeds;
  QHash<QString, int> FBedIndex;
  std::vector<int> FRoomOfBed;
  std::vector<TNightSet> FBlocked;  // held or out of service
  std::vector<bool> FRoomInUse;     // someone sleeps there in the period
  // Per room: the nights it holds men, women, or someone of unknown gender.
  std::vector<TNightSet> FMen, FWomen, FUnknown;
};

// One worker of the crew: his swings, each a stay.
struct TCrewRequest {
  QString Company;
  int Gender = -1;
  struct TNights {
    int Arrival = 0;  // day numbers
    int Departure = 0;
  };
  std::vector<TNights> Stays;
  // The bed of his last stay, for a returning worker; -1 for none.
  int LastBed = -1;
  // His stays move a booked stay of his (a revised list): LastBed is its bed, which he keeps
  // where it is free, whatever the choices say of last beds.
  bool KeepsLastBed = false;
};

struct TAllocationChoices {
  // Empty: every block, every room type.
  QSet<QString> Blocks;
  QSet<QString> RoomTypes;
  bool KeepCompaniesTogether = true;
  // A returning worker gets his last bed when it is free; otherwise the camp is filled tightest.
  bool SameBedEverySwing = true;
};

struct TCrewPlacement {
  std::vector<int> BedOfStay;  // -1: unplaced
  QString Unplaced;            // why, for the first stay unplaced
  // Why, for each stay; "" for a placed one.
  std::vector<QString> UnplacedOfStay;
  int Partner = -1;  // another worker of the crew who holds one of his beds
};

struct TAllocation {
  std::vector<TCrewPlacement> Placements;
  int BedsUsed = 0;
  // No allocation can use fewer beds: the most workers of the crew in camp on one night.
  int LowerBound = 0;
  int RoomsOpened = 0;
  int Returning = 0;
  int ReturningInLastBed = 0;
};

// ACamp as booked (the crew's beds are not written back into it).
TAllocation AllocateCrew(const TCampNights& ACamp, const std::vector<TCrewRequest>& ACrew,
                         const TAllocationChoices& AChoices);
