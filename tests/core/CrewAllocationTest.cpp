#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <map>
#include <random>
#include <set>

#include "operations/CrewAllocator.h"

namespace {

constexpr int FirstDay = 46000;

// A camp of ABlocks blocks of ARooms rooms of ABeds beds, named as the program names them.
std::vector<TCampBed> CampBeds(int ABlocks, int ARooms, int ABeds) {
  std::vector<TCampBed> beds;
  for (int b = 1; b <= ABlocks; ++b)
    for (int r = 1; r <= ARooms; ++r)
      for (int n = 1; n <= ABeds; ++n) {
        const QString block = QStringLiteral("B%1").arg(b, 2, 10, QLatin1Char('0'));
        const QString room = QStringLiteral("%1-%2").arg(block).arg(100 + r);
        beds.push_back({room + u'-' + QString::number(n), room + u'-' + QString::number(n), room,
                        block, r % 5 == 0 ? QStringLiteral("Single") : QStringLiteral("Standard")});
      }
  return beds;
}

// A worker on a roster: ASwings swings of AOn nights every AOn + AOff days from AStart.
TCrewRequest Rostered(const QString& ACompany, int AGender, int AStart, int AOn, int AOff,
                      int ASwings) {
  TCrewRequest worker{ACompany, AGender, {}, -1};
  for (int k = 0; k < ASwings; ++k)
    worker.Stays.push_back({AStart + k * (AOn + AOff), AStart + k * (AOn + AOff) + AOn});
  return worker;
}

struct TBooked {
  int Bed, Day, Gender;
};

// The rules every allocation keeps, whatever the camp and the crew; each broken one is named.
std::vector<std::string> BrokenRules(const TCampNights& ACamp, const std::vector<TBooked>& ABooked,
                                     const std::set<std::pair<int, int>>& AOutOfService,
                                     const std::vector<TCrewRequest>& ACrew,
                                     const TAllocationChoices& AChoices,
                                     const TAllocation& AResult) {
  std::vector<std::string> broken;
  std::map<std::pair<int, int>, int> holders;                // (bed, day) -> count
  std::map<std::pair<QString, int>, std::set<int>> genders;  // (room, day) -> genders
  for (const TBooked& booked : ABooked) {
    ++holders[{booked.Bed, booked.Day}];
    genders[{ACamp.Beds()[size_t(booked.Bed)].RoomID, booked.Day}].insert(booked.Gender);
  }
  for (size_t w = 0; w < ACrew.size(); ++w) {
    const TCrewPlacement& placement = AResult.Placements[w];
    if (placement.BedOfStay.size() != ACrew[w].Stays.size()) broken.push_back("a stay lost");
    bool unplaced = false;
    for (size_t s = 0; s < placement.BedOfStay.size(); ++s) {
      const int bed = placement.BedOfStay[s];
      if (bed < 0) {
        unplaced = true;
        continue;
      }
      const TCampBed& campBed = ACamp.Beds()[size_t(bed)];
      if ((!AChoices.Blocks.isEmpty() && !AChoices.Blocks.contains(campBed.BlockNo)) ||
          (!AChoices.RoomTypes.isEmpty() && !AChoices.RoomTypes.contains(campBed.RoomType)))
        broken.push_back("a bed the choices leave out");
      for (int d = ACrew[w].Stays[s].Arrival; d < ACrew[w].Stays[s].Departure; ++d) {
        if (++holders[{bed, d}] > 1) broken.push_back("a bed held twice on a night");
        if (AOutOfService.count({bed, d})) broken.push_back("a night out of service used");
        genders[{campBed.RoomID, d}].insert(ACrew[w].Gender);
      }
    }
    if (unplaced && placement.Unplaced.isEmpty()) broken.push_back("unplaced without a reason");
  }
  for (const auto& [roomDay, inRoom] : genders)
    if (inRoom.size() > 1) broken.push_back("a room of two genders on a night");
  return broken;
}

}  // namespace

// Random camps, partly booked and partly out of service, and random crews: the rules hold, and
// every stay is placed or says why not.
TEST(CrewAllocation, RandomCampsAndCrewsKeepTheRules) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    const auto pick = [&random](int AFrom, int ATo) {
      return std::uniform_int_distribution<int>(AFrom, ATo)(random);
    };
    const int days = 150;
    TCampNights camp(FirstDay, days, CampBeds(pick(1, 3), pick(1, 6), pick(1, 4)));
    const int bedCount = int(camp.Beds().size());
    std::vector<TBooked> booked;
    std::set<std::pair<int, int>> outOfService;
    for (int i = 0; i < bedCount / 2; ++i) {
      const int bed = pick(0, bedCount - 1), from = FirstDay + pick(0, days - 1);
      const int gender = pick(0, 1);
      bool free = true;
      for (int d = from; d < std::min(from + pick(1, 20), FirstDay + days); ++d) {
        for (const TBooked& other : booked) free = free && !(other.Bed == bed && other.Day == d);
        if (!free) break;
        booked.push_back({bed, d, gender});
      }
    }
    // Lodgers already in camp keep their rooms to one gender, as the camp would.
    std::map<std::pair<QString, int>, int> roomGender;
    std::erase_if(booked, [&](const TBooked& ABooked) {
      const auto key = std::make_pair(camp.Beds()[size_t(ABooked.Bed)].RoomID, ABooked.Day);
      return roomGender.try_emplace(key, ABooked.Gender).first->second != ABooked.Gender;
    });
    for (const TBooked& b : booked) camp.Hold(b.Bed, b.Day, b.Gender);
    for (int i = 0; i < bedCount / 4; ++i) {
      const int bed = pick(0, bedCount - 1), day = FirstDay + pick(0, days - 1);
      outOfService.insert({bed, day});
      camp.OutOfService(bed, day);
    }
    std::vector<TCrewRequest> crew;
    for (int w = pick(1, 3 * bedCount); w > 0; --w) {
      const int on = pick(1, 3) * 7;
      TCrewRequest worker = Rostered(QStringLiteral("C%1").arg(pick(1, 3)), pick(-1, 1),
                                     FirstDay + pick(0, 30), on, pick(0, 2) * 7, pick(1, 3));
      worker.LastBed = pick(0, 4) == 0 ? pick(0, bedCount - 1) : -1;
      crew.push_back(worker);
    }
    TAllocationChoices choices;
    choices.KeepCompaniesTogether = pick(0, 1) == 1;
    choices.SameBedEverySwing = pick(0, 1) == 1;
    if (pick(0, 2) == 0) choices.Blocks = {QStringLiteral("B01")};
    if (pick(0, 3) == 0) choices.RoomTypes = {QStringLiteral("Standard")};
    const TAllocation result = AllocateCrew(camp, crew, choices);
    for (const std::string& rule : BrokenRules(camp, booked, outOfService, crew, choices, result))
      ADD_FAILURE() << rule;
  }
}

// 300 workers on 14/14, the opposite 14/14 and 7/7 in an empty part of the camp: within 5 % of
// the fewest beds any allocation could use, each pair of opposite swings on one bed.
TEST(CrewAllocation, OppositeSwingsShareBedsCloseToTheBound) {
  TCampNights camp(FirstDay, 120, CampBeds(4, 30, 4));
  std::vector<TCrewRequest> crew;
  std::mt19937 random(7);
  for (int w = 0; w < 300; ++w) {
    const int roster = w % 3;
    const int gender = std::uniform_int_distribution<int>(0, 9)(random) < 2 ? 1 : 0;
    const QString company = QStringLiteral("C%1").arg(w % 4);
    if (roster == 0) crew.push_back(Rostered(company, gender, FirstDay, 14, 14, 3));
    if (roster == 1) crew.push_back(Rostered(company, gender, FirstDay + 14, 14, 14, 3));
    if (roster == 2) crew.push_back(Rostered(company, gender, FirstDay + (w % 2) * 7, 7, 7, 6));
  }
  const TAllocation result = AllocateCrew(camp, crew, {});
  EXPECT_EQ(BrokenRules(camp, {}, {}, crew, {}, result), std::vector<std::string>());
  for (const TCrewPlacement& placement : result.Placements)
    EXPECT_TRUE(placement.Unplaced.isEmpty());
  RecordProperty("BedsUsed", result.BedsUsed);
  RecordProperty("LowerBound", result.LowerBound);
  EXPECT_EQ(result.LowerBound, 150);
  EXPECT_LE(result.BedsUsed, result.LowerBound * 105 / 100);
  int paired = 0;
  for (const TCrewPlacement& placement : result.Placements) paired += placement.Partner >= 0;
  EXPECT_GE(paired, 280);
}

// A returning worker sleeps in his last bed when it is free, and the reason of an unplaced stay
// names the worker, the nights, the blocks and how near the nearest bed came.
TEST(CrewAllocation, ReturningWorkersAndTheReasonsOfTheUnplaced) {
  TCampNights camp(FirstDay, 60, CampBeds(2, 1, 2));
  camp.Hold(3, FirstDay + 5, 0);  // B02-101-2, one night
  for (int bed : {0, 1}) camp.OutOfService(bed, FirstDay + 3);
  std::vector<TCrewRequest> crew{Rostered(QStringLiteral("C"), 0, FirstDay, 10, 0, 1),
                                 Rostered(QStringLiteral("C"), 1, FirstDay, 10, 0, 1),
                                 Rostered(QStringLiteral("C"), 0, FirstDay + 20, 5, 0, 1)};
  crew[2].LastBed = 1;
  TAllocationChoices choices;
  choices.Blocks = {QStringLiteral("B02")};
  const TAllocation result = AllocateCrew(camp, crew, choices);
  EXPECT_EQ(result.Placements[0].BedOfStay, std::vector<int>{2});
  // The women's stay finds B02-101 a men's room on his nights; block B01 is not chosen.
  EXPECT_EQ(result.Placements[1].BedOfStay, std::vector<int>{-1});
  EXPECT_TRUE(
      result.Placements[1].Unplaced.startsWith(QStringLiteral("no bed for a female worker on ")))
      << result.Placements[1].Unplaced.toStdString();
  EXPECT_TRUE(result.Placements[1].Unplaced.endsWith(
      QStringLiteral("in blocks B02; the nearest has 10 nights taken")))
      << result.Placements[1].Unplaced.toStdString();
  // His last bed is in a block the choices leave out: he is placed by the choices.
  EXPECT_EQ(result.Placements[2].BedOfStay, std::vector<int>{2});
  EXPECT_EQ(result.Returning, 1);
  EXPECT_EQ(result.ReturningInLastBed, 0);
  choices.Blocks.clear();
  const TAllocation anywhere = AllocateCrew(camp, crew, choices);
  EXPECT_EQ(anywhere.Placements[2].BedOfStay, std::vector<int>{1});
  EXPECT_EQ(anywhere.ReturningInLastBed, 1);
  choices.SameBedEverySwing = false;
  EXPECT_EQ(AllocateCrew(camp, crew, choices).ReturningInLastBed, 0);
  // A camp without beds says what to do.
  const TAllocation empty = AllocateCrew(TCampNights(FirstDay, 60, {}), crew, {});
  EXPECT_TRUE(empty.Placements[0].Unplaced.endsWith(
      QStringLiteral("; the camp has no beds yet: add rooms on Camps/Beds")))
      << empty.Placements[0].Unplaced.toStdString();
}

// A returning worker whose last bed is free has it, even when one placed before him could not
// have his own and would take the first bed that fits.
TEST(CrewAllocation, AReturningWorkerKeepsHisFreeLastBedFromAnother) {
  // X-101 has one bed, held by someone else; Y-101's second bed is in use, so its first is the
  // first bed that fits; Z-101 is empty.
  std::vector<TCampBed> beds = {{"x1", "X-101-1", "X-101", "X", "Standard"},
                                {"y1", "Y-101-1", "Y-101", "Y", "Standard"},
                                {"y2", "Y-101-2", "Y-101", "Y", "Standard"},
                                {"z1", "Z-101-1", "Z-101", "Z", "Standard"}};
  TCampNights camp(FirstDay, 60, beds);
  for (int day = FirstDay; day < FirstDay + 60; ++day) {
    camp.Hold(0, day, 0);
    camp.Hold(2, day, 0);
  }
  TCrewRequest first = Rostered(QStringLiteral("Acme"), 0, FirstDay, 14, 14, 1);
  first.LastBed = 0;  // X-101-1, taken
  TCrewRequest second = Rostered(QStringLiteral("Acme"), 0, FirstDay + 2, 14, 14, 1);
  second.LastBed = 1;  // Y-101-1, free
  const TAllocation result = AllocateCrew(camp, {first, second}, {});
  EXPECT_EQ(result.Placements[1].BedOfStay, std::vector<int>{1});
  EXPECT_EQ(result.Placements[0].BedOfStay, std::vector<int>{3});
  EXPECT_EQ(result.ReturningInLastBed, 1);
  // A stay the list moves keeps its bed whatever the choices say of last beds.
  second.KeepsLastBed = true;
  TAllocationChoices anyBed;
  anyBed.SameBedEverySwing = false;
  EXPECT_EQ(AllocateCrew(camp, {first, second}, anyBed).Placements[1].BedOfStay,
            std::vector<int>{1});
}
