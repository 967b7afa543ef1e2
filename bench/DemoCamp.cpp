/*
 * Fills a new database file with a generated camp, from lookups and rooms to stays, nights,
 * history and bed states. GenerateDemoCamp creates the file and runs TDemoCampWriter on it once.
 * The writer's steps run in a fixed order, since later ones read the vectors that earlier ones
 * filled and refer to their rows by index. Random choices come from one seeded generator, so equal
 * options repeat the same draws, while one draw added or moved changes those after it. Days are
 * indexes from the camp's start, turned into text on writing.
 */
#include "DemoCamp.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <numeric>
#include <optional>
#include <queue>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "DemoCampNames.h"
#include "SqliteDb.h"
#include "records/ChangeHistoryDSClasses.h"
#include "records/LookupDSClasses.h"
#include "records/ReservationDSClasses.h"
#include "storage/Schema.h"
#include "storage/SqliteEngine.h"

namespace {

using namespace DemoCampNames;

// Also sizes the day texts and the occupation grid: the last arrival is on day Days - 1, so the
// latest departure is day Days + 59.
constexpr int MaxStay = 60;
constexpr int MaxBookingLead = 45;  // days between booking and arrival
constexpr int CancelPercent = 3;
// Share of the uncancelled stays arriving today or later that are still new; the others are
// confirmed.
constexpr int NewPercentOfFuture = 25;

struct TLookupRow {
  std::string ID;
  std::string Name;
};

struct TBedRow {
  std::string ID;
  std::string Name;
  std::string BedNo;
  // Index into FRooms.
  int Room = 0;
};

struct TRoomRow {
  std::string ID;
  std::string BlockNo;
  std::string RoomNo;
  // This and BedType are indexes into the lookup lists of their type, not IDs.
  int RoomType = 0;
  int BedType = 0;
};

struct TGuestRow {
  std::string ID;
  std::string Name;
  std::string Phone;
  std::string Email;
  std::string IDCard;
  std::string Passport;
  std::string Company;
  int Gender = 0;
  // This and the two fields below are indexes into the lookup lists of their type.
  int Nationality = 0;
  int Position = 0;
  int LodgerType = 0;
};

// One reservation: a lodger on a bed for the days [Arrival, Departure), as day indexes from Start.
struct TStay {
  std::string ID;
  // Index into FBeds; Guest below is one into FGuests and stays 0 until the stays are handed out.
  int Bed = 0;
  int Guest = 0;
  int Arrival = 0;
  int Departure = 0;
  int Status = rsNew;
  // Negative when the booking was made before the camp's first day, down to -45.
  int BookedDay = 0;
  int BookedSecond = 0;
  // Set by WriteReservations and quoted by WriteHistory, which must therefore run after it.
  std::string Code;
};

// One entry of the history of a stay, at a second of a day.
struct THistoryRow {
  int Day = 0;
  int Second = 0;
  // Index into FStays, so that list must keep its order while history rows exist.
  size_t Stay = 0;
  TChangeKind Kind = TChangeKind::Made;
  TChangedFields Fields;
};

// Holds the camp in memory while writing it. Meant for one call of Write, as the steps append to
// the vectors without clearing them.
class TDemoCampWriter {
 public:
  TDemoCampWriter(const std::string& AFileName, const TDemoCampOptions& AOptions)
      : FOptions(AOptions), FRandom(AOptions.Seed), FDb(AFileName) {
    // Formats each day once, as the occupation rows ask for the same few texts over and over. With
    // Days = 10 the list covers days -45 to 69, 115 texts, and so reaches the latest possible
    // departure.
    for (int day = -MaxBookingLead; day < AOptions.Days + MaxStay; ++day)
      FDayTexts.push_back(AOptions.Start.addDays(day).toString(u"yyyy-MM-dd").toStdString());
  }

  TDemoCampCounts Write() {
    // The file is new and is removed on failure, so the fill needs neither journal nor sync.
    FDb.Exec(
        "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -1048576;"
        "BEGIN;");
    // Indexes are built faster from the sorted rows than kept up row by row: set the schema's
    // own definitions aside and create them again after the fill.
    const std::vector<std::string> indexes = DropIndexes();
    // Lookups come first because rooms and lodgers copy their names, and stays need both beds and
    // lodgers. WriteReservations sets the codes that the history quotes and the counter stored
    // below.
    WriteLookups();
    WriteRoomsAndBeds();
    WriteGuests();
    PlanStays();
    WriteReservations();
    WriteOccupation();
    WriteHistory();
    WriteBedStates();
    // The number the next saved reservation will take: one above the last used, or 1 when the camp
    // has no stays.
    FDb.Prepared("Insert Into NameCount(Name, [Count]) Values('Reservation', ?)")
        .Bind(FCounts.NextReservationNo)
        .Run();
    for (const std::string& index : indexes) FDb.Exec(index);
    // The commit has to come first, since SQLite cannot switch to WAL inside a transaction. The
    // checkpoint then moves what the log holds into the main file and empties the log, so the
    // database file is complete by itself.
    FDb.Exec(
        "COMMIT; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
        "PRAGMA wal_checkpoint(TRUNCATE);");
    return FCounts;
  }

 private:
  // Returns the statements that create the indexes again. Those without SQL text are SQLite's own,
  // made for primary keys and unique columns; they cannot be dropped and stay in place.
  std::vector<std::string> DropIndexes() {
    std::vector<std::string> names, definitions;
    TSqliteStatement& query = FDb.Prepared(
        "Select name, sql From sqlite_master Where type = 'index' And sql Is Not Null");
    while (query.Step()) {
      names.emplace_back(query.Text(0));
      definitions.emplace_back(query.Text(1));
    }
    // Dropped only after the query has run to its end, because SQLite refuses to drop an index
    // while a statement is still reading.
    for (const std::string& name : names) FDb.Exec("Drop Index [" + name + "]");
    return definitions;
  }
  // Both ends are included, and AHigh must not be below ALow: one less would make the divisor
  // zero. The plain remainder gives the same numbers with every standard library, which
  // uniform_int_distribution does not promise.
  int Between(int ALow, int AHigh) {
    return ALow + static_cast<int>(FRandom() % static_cast<uint64_t>(AHigh - ALow + 1));
  }
  // With 3, the draws 0, 1 and 2 of 0 to 99 count as true.
  bool Chance(int APercent) { return Between(0, 99) < APercent; }
  // Draws an index, not an element. The list must not be empty, as Between would then divide by
  // zero.
  template <class C>
  int Pick(const C& AList) {
    return Between(0, static_cast<int>(AList.size()) - 1);
  }
  std::string Digits(int ACount) {
    std::string text;
    for (int i = 0; i < ACount; ++i) text += static_cast<char>('0' + Between(0, 9));
    return text;
  }
  // Registry form, upper case, version 4 like the program's identifiers.
  std::string NewID() {
    // Clears the first digit of the third group and sets it to 4; the next line sets the top two
    // bits of the fourth group to 10, so that group begins with 8, 9, A or B.
    const uint64_t high = (FRandom() & ~uint64_t{0xF000}) | 0x4000;
    const uint64_t low = (FRandom() & ~(uint64_t{0xC} << 60)) | (uint64_t{0x8} << 60);
    // The text takes 38 characters and its terminator.
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%04X-%012llX}",
                  static_cast<unsigned>(high >> 32), static_cast<unsigned>((high >> 16) & 0xFFFF),
                  static_cast<unsigned>(high & 0xFFFF), static_cast<unsigned>(low >> 48),
                  static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
    return text;
  }
  // Day -45 is at index 0. The index is not checked, so ADay must lie between -45 and Days + 59.
  const std::string& DayText(int ADay) const {
    return FDayTexts[static_cast<size_t>(ADay + MaxBookingLead)];
  }
  // ASecond counts from midnight and must stay below 86400: 33000 gives 09:10:00.
  std::string TimeText(int ADay, int ASecond) const {
    char time[32];
    std::snprintf(time, sizeof time, " %02d:%02d:%02d", ASecond / 3600, ASecond / 60 % 60,
                  ASecond % 60);
    return DayText(ADay) + time;
  }
  // Lookup types count from 1, the array from 0. AIndex is a position in the name array the type
  // was written from, which is what Pick draws.
  const TLookupRow& Lookup(int AType, int AIndex) const {
    return FLookups[static_cast<size_t>(AType - 1)][static_cast<size_t>(AIndex)];
  }

  // Rows are kept in the order of ANames, so an index drawn from that array also finds its row
  // here. The stored codes count from 1.
  template <size_t N>
  void WriteLookupType(int AType, const std::array<const char*, N>& ANames) {
    auto& rows = FLookups[static_cast<size_t>(AType - 1)];
    TSqliteStatement& insert = FDb.Prepared(
        "Insert Into Lookup(ID, LookupName, LookupCode, Description, LookupTypeID, "
        "IsDelete) Values(?, ?, ?, '', ?, 0)");
    for (size_t i = 0; i < N; ++i) {
      rows.push_back({NewID(), ANames[i]});
      insert.Bind(rows.back().ID, rows.back().Name, std::to_string(i + 1), AType).Run();
      ++FCounts.Lookups;
    }
  }

  void WriteLookups() {
    WriteLookupType(ltRoomType, RoomTypes);
    WriteLookupType(ltBedType, BedTypes);
    WriteLookupType(ltNationality, Nationalities);
    WriteLookupType(ltPosition, Positions);
    WriteLookupType(ltLodgerType, LodgerTypes);
  }

  // As a room save writes them: the room, then beds 1..n named block-room-n.
  void WriteRoomsAndBeds() {
    // The earliest day a booking can fall on.
    const std::string saved = TimeText(-MaxBookingLead, 9 * 3600);
    TSqliteStatement& insertRoom = FDb.Prepared(
        "Insert Into Room(ID, BlockNo, RoomNo, BedNum, RoomTypeID, RoomType, "
        "BedTypeID, BedType, UpdateTime, IsDelete) Values(?, ?, ?, ?, ?, ?, ?, ?, ?, 0)");
    TSqliteStatement& insertBed = FDb.Prepared(
        "Insert Into Bed(ID, Name, RoomID, BlockNo, RoomNo, BedNo, RoomTypeID, "
        "RoomType, BedTypeID, BedType, UpdateTime, IsDelete) "
        "Values(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)");
    for (int block = 1; block <= FOptions.Blocks; ++block) {
      char blockNo[32];
      std::snprintf(blockNo, sizeof blockNo, "B%02d", block);
      // Room numbers start again in each block: with 20 rooms a block, B01 and B02 both have 101
      // to 120, and only block and number together tell rooms apart.
      for (int room = 1; room <= FOptions.RoomsPerBlock; ++room) {
        // Values in braces are evaluated from left to right, which fixes the order of the draws:
        // ID, room type, bed type.
        FRooms.push_back(
            {NewID(), blockNo, std::to_string(100 + room), Pick(RoomTypes), Pick(BedTypes)});
        // Stays valid through the bed loop, because FRooms grows again only with the next room.
        const TRoomRow& r = FRooms.back();
        const TLookupRow& roomType = Lookup(ltRoomType, r.RoomType);
        const TLookupRow& bedType = Lookup(ltBedType, r.BedType);
        insertRoom
            .Bind(r.ID, r.BlockNo, r.RoomNo, FOptions.BedsPerRoom, roomType.ID, roomType.Name,
                  bedType.ID, bedType.Name, saved)
            .Run();
        for (int bed = 1; bed <= FOptions.BedsPerRoom; ++bed) {
          const std::string bedNo = std::to_string(bed);
          // The room was added just before, so its index is the last one.
          FBeds.push_back({NewID(), r.BlockNo + "-" + r.RoomNo + "-" + bedNo, bedNo,
                           static_cast<int>(FRooms.size()) - 1});
          const TBedRow& b = FBeds.back();
          insertBed
              .Bind(b.ID, b.Name, r.ID, r.BlockNo, r.RoomNo, b.BedNo, roomType.ID, roomType.Name,
                    bedType.ID, bedType.Name, saved)
              .Run();
        }
      }
    }
    FCounts.Rooms = static_cast<int64_t>(FRooms.size());
    FCounts.Beds = static_cast<int64_t>(FBeds.size());
  }

  void WriteGuests() {
    const std::string saved = TimeText(-MaxBookingLead, 10 * 3600);
    TSqliteStatement& insert = FDb.Prepared(
        "Insert Into Guest(ID, Name, Gender, Phone, Email, IDCard, Passport, "
        "NationalityID, Nationality, Company, GuestTypeID, GuestType, PositionID, "
        "[Position], Status, UpdateTime, IsDelete) "
        "Values(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 0)");
    for (int i = 0; i < FOptions.Guests; ++i) {
      // The gender comes with the first name, so the two agree.
      const TFirstName& first = FirstNames[static_cast<size_t>(Pick(FirstNames))];
      char email[40];
      std::snprintf(email, sizeof email, "guest%05d@example.com", i + 1);
      std::string passport;
      // Two letters and seven digits, drawn in separate statements to keep the order of the draws
      // fixed.
      passport += static_cast<char>('A' + Between(0, 25));
      passport += static_cast<char>('A' + Between(0, 25));
      passport += Digits(7);
      // The order here is that of the fields of TGuestRow and also the order of the draws. Names
      // can repeat between lodgers; the number in the mail address tells them apart.
      FGuests.push_back({NewID(),
                         std::string(first.Name) + " " + LastNames[size_t(Pick(LastNames))],
                         "+47 " + Digits(8), email, Digits(11), passport,
                         Companies[static_cast<size_t>(Pick(Companies))], first.Gender,
                         Pick(Nationalities), Pick(Positions), Pick(LodgerTypes)});
      const TGuestRow& g = FGuests.back();
      const TLookupRow& nationality = Lookup(ltNationality, g.Nationality);
      const TLookupRow& position = Lookup(ltPosition, g.Position);
      const TLookupRow& lodgerType = Lookup(ltLodgerType, g.LodgerType);
      insert
          .Bind(g.ID, g.Name, g.Gender, g.Phone, g.Email, g.IDCard, g.Passport, nationality.ID,
                nationality.Name, g.Company, lodgerType.ID, lodgerType.Name, position.ID,
                position.Name, saved)
          .Run();
    }
    FCounts.Guests = FOptions.Guests;
  }

  // Of 100 stays about 34 last up to a week, 44 last 8 to 28 nights and 22 last 29 to 60, about 19
  // nights on average. With gaps of about 3 days, some 86% of a bed's days are planned, before
  // cancelled stays and those left without a lodger are taken off.
  int StayLength() {
    const int kind = Between(0, 99);
    if (kind < 34) return Between(1, 7);
    if (kind < 78) return Between(8, 28);
    return Between(29, MaxStay);
  }
  // In 30 of 100 cases the next lodger arrives on the day the last one leaves.
  int Gap() { return Chance(30) ? 0 : Between(1, 8); }

  // As at the start of the camp's today: stays that ended before it are checked out, those
  // around it checked in (today's departures wait for their check-out), today's arrivals and
  // later ones are confirmed or new; a few of any are cancelled.
  int StatusOf(int AArrival, int ADeparture) {
    const int today = static_cast<int>(FOptions.Start.daysTo(DemoCampToday(FOptions)));
    if (Chance(CancelPercent)) return rsCancel;
    // With today as day 182, a stay from 170 to 181 is checked out, one from 170 to 182 is still
    // checked in, and one from 182 on is confirmed or new.
    if (ADeparture < today) return rsCheckOut;
    if (AArrival < today) return rsCheckIn;
    return Chance(NewPercentOfFuture) ? rsNew : rsConfirmed;
  }

  // Each bed alternates stays and gaps, so no two stays of a bed share a day.
  void PlanStays() {
    // Without lodgers no stay can be given to anyone, and drawing a lodger for a cancelled stay
    // would fail on the empty list.
    if (FGuests.empty()) return;
    for (int bed = 0; bed < static_cast<int>(FBeds.size()); ++bed) {
      // The body moves day on by at least one night, which ends the loop. A stay that begins
      // before the end of the period may run past it.
      for (int day = Between(0, 3); day < FOptions.Days;) {
        TStay stay;
        stay.ID = NewID();
        stay.Bed = bed;
        stay.Arrival = day;
        stay.Departure = day + StayLength();
        stay.Status = StatusOf(stay.Arrival, stay.Departure);
        // A lead of 0 is a booking made on the day of arrival.
        stay.BookedDay = day - Between(0, MaxBookingLead);
        stay.BookedSecond = Between(8 * 3600, 18 * 3600);
        day = stay.Departure + Gap();
        FStays.push_back(std::move(stay));
      }
    }
    GiveStaysToLodgers();
  }

  // A lodger sleeps in one bed a night. The stays are handed out in the order of their arrival,
  // each live one to a lodger drawn among those free from its first night on; a cancelled stay
  // holds no bed and goes to anyone. A stay for which no lodger is free is left out: its bed stays
  // empty then (a camp with fewer lodgers than beds in use on a night). The arrivals of one day
  // come in a drawn order, so that those left out are not all in the last blocks.
  void GiveStaysToLodgers() {
    std::vector<std::pair<uint64_t, size_t>> draws(FStays.size());
    // The index beside the random number settles equal draws, so the sort below has one definite
    // result.
    for (size_t i = 0; i < draws.size(); ++i) draws[i] = {FRandom(), i};
    std::vector<size_t> byArrival(FStays.size());
    std::iota(byArrival.begin(), byArrival.end(), size_t{0});
    std::sort(byArrival.begin(), byArrival.end(), [&](size_t A, size_t B) {
      return FStays[A].Arrival != FStays[B].Arrival ? FStays[A].Arrival < FStays[B].Arrival
                                                    : draws[A] < draws[B];
    });
    // Indexes into FGuests of the lodgers without a bed at the arrival being handled.
    std::vector<int> free(FGuests.size());
    std::iota(free.begin(), free.end(), 0);
    // (departure, lodger) of the stays under way, the first to end on top.
    using TUnderWay = std::pair<int, int>;
    std::priority_queue<TUnderWay, std::vector<TUnderWay>, std::greater<>> underWay;
    std::vector<bool> given(FStays.size(), true);
    for (const size_t index : byArrival) {
      TStay& stay = FStays[index];
      // Departure days are not slept in, so a lodger leaving on day 12 can take a stay arriving on
      // day 12. As arrivals only move forward, a lodger released here is free for the following
      // stays too.
      for (; !underWay.empty() && underWay.top().first <= stay.Arrival; underWay.pop())
        free.push_back(underWay.top().second);
      if (stay.Status == rsCancel) {
        stay.Guest = Pick(FGuests);
      } else if (free.empty()) {
        given[index] = false;
      } else {
        const size_t drawn = static_cast<size_t>(Pick(free));
        stay.Guest = free[drawn];
        // Fills the drawn place with the last entry and shortens the list, which avoids shifting
        // the rest: drawing the first of 4, 7, 9 leaves 9, 7. The order does not matter, as the
        // next draw is random.
        free[drawn] = free.back();
        free.pop_back();
        underWay.emplace(stay.Departure, stay.Guest);
      }
    }
    // Closes the holes left by stays without a lodger. From here on the indexes into FStays are
    // final, and the later steps depend on them.
    std::vector<TStay> kept;
    kept.reserve(FStays.size());
    for (size_t i = 0; i < FStays.size(); ++i)
      if (given[i]) kept.push_back(std::move(FStays[i]));
    FStays = std::move(kept);
  }

  // Numbered "13" + booking month and day + counter, in booking order.
  void WriteReservations() {
    // Sorts indexes and leaves FStays as it is. Bookings of the same second keep their planned
    // order, so the numbering is repeatable.
    std::vector<size_t> order(FStays.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [this](size_t A, size_t B) {
      const TStay& a = FStays[A];
      const TStay& b = FStays[B];
      return a.BookedDay != b.BookedDay ? a.BookedDay < b.BookedDay
                                        : a.BookedSecond < b.BookedSecond;
    });
    TSqliteStatement& insert = FDb.Prepared(
        "Insert Into Reservation(ID, Code, Status, GuestID, GuestName, GuestGender, "
        "GuestIDCard, GuestPassport, GuestNationalityID, GuestNationality, GuestCompany, "
        "GuestPositionID, GuestPosition, GuestTypeID, GuestType, GuestPhone, GuestEmail, "
        "BedID, RoomID, Bed, BlockNo, RoomNo, BedNo, RoomTypeID, RoomType, BedTypeID, "
        "BedType, CheckInDate, CheckOutDate, Notes, InsertTime, InsertorID, Insertor, "
        "IsDelete) Values(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, '', ?, ?, 'Admin', 0)");
    int counter = 0;
    for (const size_t index : order) {
      TStay& s = FStays[index];
      const TBedRow& b = FBeds[static_cast<size_t>(s.Bed)];
      const TRoomRow& r = FRooms[static_cast<size_t>(b.Room)];
      const TGuestRow& g = FGuests[static_cast<size_t>(s.Guest)];
      const TLookupRow& roomType = Lookup(ltRoomType, r.RoomType);
      const TLookupRow& bedType = Lookup(ltBedType, r.BedType);
      const TLookupRow& nationality = Lookup(ltNationality, g.Nationality);
      const TLookupRow& position = Lookup(ltPosition, g.Position);
      const TLookupRow& lodgerType = Lookup(ltLodgerType, g.LodgerType);
      const std::string& booked = DayText(s.BookedDay);
      char code[32];
      // Offsets 5 and 8 are the month and the day in the date text: a booking on 5 March with
      // counter 7 gives 130305007. The counter runs on through the whole camp and takes more
      // digits above 999.
      std::snprintf(code, sizeof code, "13%.2s%.2s%03d", booked.c_str() + 5, booked.c_str() + 8,
                    ++counter);
      s.Code = code;
      insert
          .Bind(s.ID, code, s.Status, g.ID, g.Name, g.Gender, g.IDCard, g.Passport, nationality.ID,
                nationality.Name, g.Company, position.ID, position.Name, lodgerType.ID,
                lodgerType.Name, g.Phone, g.Email, b.ID, r.ID, b.Name, r.BlockNo, r.RoomNo, b.BedNo,
                roomType.ID, roomType.Name, bedType.ID, bedType.Name, DayText(s.Arrival),
                DayText(s.Departure), TimeText(s.BookedDay, s.BookedSecond), SystemUserID)
          .Run();
      // The status value serves as the index, so ByStatus needs a place for each status StatusOf
      // returns.
      ++FCounts.ByStatus[static_cast<size_t>(s.Status)];
    }
    FCounts.Reservations = counter;
    FCounts.NextReservationNo = counter + 1;
  }

  // One row per occupied day, written in the table's key order (day, bed) so it only appends.
  // As housekeeping left the camp the evening before its today: every bed clean, so that the
  // day's list and the chart's marks show that day's departures and weekly cleans only.
  void WriteBedStates() {
    const int today = static_cast<int>(FOptions.Start.daysTo(DemoCampToday(FOptions)));
    // In a very short camp today is day 0 and this is day -1, which the day texts still cover.
    const std::string marked = TimeText(today - 1, 18 * 3600);
    TSqliteStatement& insert = FDb.Prepared(
        "Insert Into BedState(BedID, State, StateTime, UserID, Updator, Cause) "
        "Values(?, 0, ?, ?, 'Admin', '')");
    for (const TBedRow& bed : FBeds) insert.Bind(bed.ID, marked, SystemUserID).Run();
  }

  // Fills a grid of beds by days with stay indexes first, then walks it day by day with the beds
  // in ID order. That gives sorted rows without sorting the nights themselves.
  void WriteOccupation() {
    const int span = FOptions.Days + MaxStay;
    std::vector<int> stayOn(FBeds.size() * static_cast<size_t>(span), -1);
    // Each bed has span cells in a row: with a span of 70, day 5 of bed 2 is cell 145. Stays of
    // one bed do not overlap, so no cell is written twice.
    for (size_t i = 0; i < FStays.size(); ++i)
      for (int day = FStays[i].Arrival; day < FStays[i].Departure; ++day)
        stayOn[static_cast<size_t>(FStays[i].Bed) * size_t(span) + size_t(day)] = int(i);
    std::vector<size_t> bedOrder(FBeds.size());
    for (size_t i = 0; i < bedOrder.size(); ++i) bedOrder[i] = i;
    std::sort(bedOrder.begin(), bedOrder.end(),
              [this](size_t A, size_t B) { return FBeds[A].ID < FBeds[B].ID; });
    TSqliteStatement& insert = FDb.Prepared(
        "Insert Into RoomOccupation(ID, BedID, RoomID, ReservationID, "
        "ReservationStatus, GuestID, GuestName, OccupationDate, IsDelete) "
        "Values(?, ?, ?, ?, ?, ?, ?, ?, ?)");
    int64_t liveInPeriod = 0;
    for (int day = 0; day < span; ++day) {
      for (const size_t bed : bedOrder) {
        const int index = stayOn[bed * size_t(span) + size_t(day)];
        if (index < 0) continue;
        const TStay& s = FStays[static_cast<size_t>(index)];
        const TGuestRow& g = FGuests[static_cast<size_t>(s.Guest)];
        // The nights of a cancelled stay are written as deleted rows: they remain in the table,
        // but queries for live rows pass over them.
        const bool withdrawn = s.Status == rsCancel;
        insert
            .Bind(NewID(), FBeds[bed].ID, FRooms[static_cast<size_t>(FBeds[bed].Room)].ID, s.ID,
                  s.Status, g.ID, g.Name, DayText(day), withdrawn ? 1 : 0)
            .Run();
        ++FCounts.OccupationRows;
        FCounts.WithdrawnRows += withdrawn ? 1 : 0;
        // Nights after the period are left out, because the occupancy is measured against beds
        // times Days: 850 live nights of 100 beds in 10 days give 0.85.
        liveInPeriod += (!withdrawn && day < FOptions.Days) ? 1 : 0;
      }
    }
    const double bedDays = double(FBeds.size()) * FOptions.Days;
    FCounts.Occupancy = bedDays > 0 ? double(liveInPeriod) / bedDays : 0;
  }

  // Each stay's history up to the camp's today, as the desks made it: booked (New or
  // Confirmed), then checked in on its arrival and out on its departure, or cancelled in between.
  void WriteHistory() {
    const int today = static_cast<int>(FOptions.Start.daysTo(DemoCampToday(FOptions)));
    const auto field = [](const char* AName, std::optional<QString> ABefore, QString AAfter) {
      return TChangedField{QString::fromLatin1(AName), std::move(ABefore), std::move(AAfter),
                           false};
    };
    const auto status = [](int AStatus) { return QString::number(AStatus); };
    std::vector<THistoryRow> rows;
    for (size_t i = 0; i < FStays.size(); ++i) {
      const TStay& s = FStays[i];
      // The status the stay was booked with: those already checked in, checked out or cancelled
      // began as confirmed.
      const int booked = s.Status == rsNew ? rsNew : rsConfirmed;
      rows.push_back(
          {s.BookedDay,
           s.BookedSecond,
           i,
           TChangeKind::Made,
           {field("Code", std::nullopt, QString::fromStdString(s.Code)),
            field("Status", std::nullopt, status(booked)),
            field("GuestName", std::nullopt,
                  QString::fromStdString(FGuests[static_cast<size_t>(s.Guest)].Name)),
            field("Bed", std::nullopt,
                  QString::fromStdString(FBeds[static_cast<size_t>(s.Bed)].Name)),
            field("CheckInDate", std::nullopt, QString::fromStdString(DayText(s.Arrival))),
            field("CheckOutDate", std::nullopt, QString::fromStdString(DayText(s.Departure))),
            field("IsDelete", std::nullopt, QStringLiteral("0"))}});
      const auto change = [&](int ADay, int ASecond, int AFrom, int ATo) {
        rows.push_back({ADay,
                        ASecond,
                        i,
                        TChangeKind::StatusChanged,
                        {field("Status", status(AFrom), status(ATo))}});
      };
      // Between 15:00 and 15:59:59, with minutes and seconds taken from the booking time instead
      // of a new draw: a booking at 09:10:00 checks in at 15:10:00. Check-out does the same from
      // 09:00.
      if (s.Status == rsCheckIn || s.Status == rsCheckOut)
        change(s.Arrival, 15 * 3600 + s.BookedSecond % 3600, booked, rsCheckIn);
      // A checked-out stay gets this entry besides its check-in, so its statuses form an unbroken
      // chain.
      if (s.Status == rsCheckOut)
        change(s.Departure, 9 * 3600 + s.BookedSecond % 3600, rsCheckIn, rsCheckOut);
      // Halfway between booking and arrival, but not after today: booked on day -10 for day 21, it
      // is cancelled on day 5. The ten minutes put it after the booking when both fall on one day.
      if (s.Status == rsCancel)
        change(std::min(today, (s.BookedDay + s.Arrival) / 2), s.BookedSecond + 600, booked,
               rsCancel);
    }
    // A stay far ahead can draw a booking day later than today, and such an entry is dropped.
    std::erase_if(rows, [today](const THistoryRow& ARow) { return ARow.Day > today; });
    // Numbered in the order written, as the program numbers its entries.
    std::stable_sort(rows.begin(), rows.end(), [](const THistoryRow& A, const THistoryRow& B) {
      // Entries of the same second keep the order they were added in, so a booking stays ahead of
      // a check-in with the same time.
      return std::pair(A.Day, A.Second) < std::pair(B.Day, B.Second);
    });
    TSqliteStatement& insert = FDb.Prepared(
        "Insert Into ChangeHistory(ChangeTime, UserID, UserName, RoleName, Desk, Address, Kind, "
        "TableName, RecordID, Label, Fields) Values(?, ?, 'Admin', '', 'reception', '', ?, "
        "'Reservation', ?, ?, ?)");
    for (const THistoryRow& row : rows) {
      const TStay& s = FStays[row.Stay];
      insert
          .Bind(TimeText(row.Day, row.Second), SystemUserID, ChangeKindName(row.Kind).toStdString(),
                s.ID, "stay " + s.Code + ", " + FGuests[static_cast<size_t>(s.Guest)].Name,
                ChangedFieldsText(row.Fields).toStdString())
          .Run();
    }
    FCounts.HistoryEntries = static_cast<int64_t>(rows.size());
  }

  TDemoCampOptions FOptions;
  std::mt19937_64 FRandom;
  TSqliteDb FDb;
  std::vector<std::string> FDayTexts;
  std::array<std::vector<TLookupRow>, LookupTypeCount> FLookups;
  std::vector<TRoomRow> FRooms;
  std::vector<TBedRow> FBeds;
  std::vector<TGuestRow> FGuests;
  std::vector<TStay> FStays;
  TDemoCampCounts FCounts;
};

}  // namespace

// Whole days, rounded down: a camp of 365 days has its today 182 days after its start.
QDate DemoCampToday(const TDemoCampOptions& AOptions) {
  return AOptions.Start.addDays(AOptions.Days / 2);
}

TDemoCampOptions TryOutCampOptions(QDate AToday) {
  TDemoCampOptions options;
  options.Blocks = 6;
  options.RoomsPerBlock = 20;
  options.Guests = 1000;
  // The minus applies before the division, and both this and DemoCampToday round toward zero: for
  // 365 days it is -182 here and 182 there, so the camp's today is exactly AToday.
  options.Start = AToday.addDays(-options.Days / 2);
  return options;
}

// Gives the earliest arrival in the file, which can be a few days after the start the camp was
// generated with, as a bed's first stay begins on day 0 to 3.
QDate DemoCampStart(const QString& AFileName) {
  TSqliteDb db(AFileName.toStdString());
  const auto text = db.Prepared("Select Min(CheckInDate) From Reservation").FirstText();
  const QDate start =
      text ? QDate::fromString(QString::fromStdString(*text), u"yyyy-MM-dd") : QDate();
  // Covers both a missing value and text that is no date.
  if (!start.isValid()) throw std::runtime_error("the demo camp holds no stay");
  return start;
}

TDemoCampCounts GenerateDemoCamp(const QString& AFileName, const TDemoCampOptions& AOptions) {
  CreateDatabase(AFileName);
  try {
    // The writer is a temporary, so when Write throws it is destroyed, along with its database
    // connection, before the handler deletes the file.
    return TDemoCampWriter(AFileName.toStdString(), AOptions).Write();
  } catch (...) {
    TSqliteEngine::DeleteFile(AFileName);
    throw;
  }
}
