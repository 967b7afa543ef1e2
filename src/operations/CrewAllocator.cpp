/*
 * Gives a crew beds in a partly booked camp, one worker after another, and does not take back a
 * bed once given. Nights are bit sets counted from the period's first day, so testing a stay
 * against a bed is a few word-wise ANDs. AllocateCrew copies the camp into an allocator, whose Run
 * sorts the workers, lets those with a last bed claim it, places the others and then measures the
 * outcome. Each bed given is marked in the copy at once and the next worker is judged by it, so
 * the order of the workers shapes the result.
 */
#include "operations/CrewAllocator.h"

#include <QHash>
#include <QLocale>
#include <algorithm>
#include <bit>
#include <numeric>

#include "common/Counted.h"
#include "common/DateUtils.h"
#include "records/GuestDSClasses.h"

// Both sets must be sized for the same number of days: the loop indexes the other set by this
// one's word count. CountCommon and |= rest on the same rule.
bool TNightSet::Meets(const TNightSet& AOther) const {
  for (size_t i = 0; i < FWords.size(); ++i)
    if (FWords[i] & AOther.FWords[i]) return true;
  return false;
}

int TNightSet::CountCommon(const TNightSet& AOther) const {
  int count = 0;
  for (size_t i = 0; i < FWords.size(); ++i) count += std::popcount(FWords[i] & AOther.FWords[i]);
  return count;
}

bool TNightSet::Empty() const {
  return std::all_of(FWords.begin(), FWords.end(), [](uint64_t AWord) { return AWord == 0; });
}

TNightSet& TNightSet::operator|=(const TNightSet& AOther) {
  for (size_t i = 0; i < FWords.size(); ++i) FWords[i] |= AOther.FWords[i];
  return *this;
}

TCampNights::TCampNights(int AFirstDay, int ADays, std::vector<TCampBed> ABeds)
    : FFirstDay(AFirstDay), FDays(std::max(ADays, 1)), FBeds(std::move(ABeds)) {
  // Rooms are numbered as they first appear in the bed list, and each per-room vector is indexed
  // by that number: beds in rooms R1, R1, R2 give FRoomOfBed 0, 0, 1.
  QHash<QString, int> rooms;
  for (const TCampBed& bed : FBeds) {
    // The number of IDs so far serves as the bed's index, which equals its position in FBeds only
    // while the IDs are distinct.
    FBedIndex.insert(bed.ID, int(FBedIndex.size()));
    const auto found = rooms.constFind(bed.RoomID);
    FRoomOfBed.push_back(found != rooms.constEnd() ? *found
                                                   : *rooms.insert(bed.RoomID, int(rooms.size())));
  }
  FBlocked.assign(FBeds.size(), TNightSet(FDays));
  FRoomInUse.assign(size_t(rooms.size()), false);
  FMen.assign(size_t(rooms.size()), TNightSet(FDays));
  FWomen = FMen;
  FUnknown = FMen;
}

int TCampNights::BedIndex(const QString& ABedID) const {
  return FBedIndex.value(ABedID, -1);
}

void TCampNights::Hold(int ABed, int ADay, int AGender) {
  // Days outside the period and a bed of -1 are ignored, so a result of BedIndex can be passed
  // straight in. With first day 100 and 30 days, day 100 is night 0 and day 129 is night 29, the
  // last kept.
  const int night = ADay - FFirstDay;
  if (ABed < 0 || night < 0 || night >= FDays) return;
  const size_t room = size_t(FRoomOfBed[size_t(ABed)]);
  FBlocked[size_t(ABed)].Add(night);
  FRoomInUse[room] = true;
  // Any kind but 0 and 1 goes to FUnknown, which closes the whole room to the crew on that night.
  const int gender = GenderKind(AGender);
  (gender == 0 ? FMen : gender == 1 ? FWomen : FUnknown)[room].Add(night);
}

void TCampNights::OutOfService(int ABed, int ADay) {
  // Blocks the bed alone: the room takes no gender and does not become a room in use.
  const int night = ADay - FFirstDay;
  if (ABed >= 0 && night >= 0 && night < FDays) FBlocked[size_t(ABed)].Add(night);
}

// Works on its own copy of the camp, which takes each bed as it is given.
class TCrewAllocator {
 public:
  TCrewAllocator(const TCampNights& ACamp, const TAllocationChoices& AChoices)
      : FCamp(ACamp), FChoices(AChoices), FGiven(ACamp.FBeds.size(), false) {
    // Both filters are resolved once into a flag per bed, parallel to FBeds. FGiven starts false
    // even for beds that lodgers hold, as it marks only what this crew is given.
    for (const TCampBed& bed : FCamp.FBeds)
      FAllowed.push_back(
          (AChoices.Blocks.isEmpty() || AChoices.Blocks.contains(bed.BlockNo)) &&
          (AChoices.RoomTypes.isEmpty() || AChoices.RoomTypes.contains(bed.RoomType)));
  }

  TAllocation Run(const std::vector<TCrewRequest>& ACrew) {
    TAllocation result;
    result.Placements.resize(ACrew.size());
    // Copied before the first bed is given: Take marks rooms in use, and Measure must know which
    // were empty at the start.
    const std::vector<bool> inUseBefore = FCamp.FRoomInUse;
    const std::vector<size_t> order = Order(ACrew);
    // Every returning worker whose last bed is free has it before anyone else is placed: one
    // who cannot have his own must not take another's.
    std::vector<bool> placed(ACrew.size(), false);
    for (const size_t worker : order)
      placed[worker] = ClaimLastBed(ACrew[worker], result.Placements[worker]);
    // A failed ClaimLastBed has changed neither the camp nor the placement, so Place starts
    // afresh.
    for (const size_t worker : order)
      if (!placed[worker]) Place(ACrew[worker], result.Placements[worker]);
    Measure(ACrew, inUseBefore, result);
    return result;
  }

 private:
  TNightSet Nights(const TCrewRequest::TNights& AStay) const {
    // The departure day is not a night: with first day 100, a stay from 105 to 108 gives nights 5,
    // 6 and 7. The bounds are clipped because Add does not check its index.
    TNightSet nights(FCamp.FDays);
    nights.AddRange(std::max(AStay.Arrival - FCamp.FFirstDay, 0),
                    std::min(AStay.Departure - FCamp.FFirstDay, FCamp.FDays));
    return nights;
  }

  // The nights of ABed a worker of AGender may not take: held, out of service, or in a room of
  // another gender (or of someone whose gender is not known).
  TNightSet Closed(size_t ABed, int AGender) const {
    // The same rule as Fits, but returning the nights so that WhyUnplaced can count them; a change
    // to one belongs in both. Unknown gender passes both tests below, so nights with men and
    // nights with women are closed alike.
    const size_t room = size_t(FCamp.FRoomOfBed[ABed]);
    TNightSet closed = FCamp.FBlocked[ABed];
    closed |= FCamp.FUnknown[room];
    if (AGender != 0) closed |= FCamp.FMen[room];
    if (AGender != 1) closed |= FCamp.FWomen[room];
    return closed;
  }

  bool Fits(size_t ABed, int AGender, const TNightSet& ANights) const {
    if (!FAllowed[ABed] || FCamp.FBlocked[ABed].Meets(ANights)) return false;
    const size_t room = size_t(FCamp.FRoomOfBed[ABed]);
    return !ANights.Meets(FCamp.FUnknown[room]) &&
           (AGender == 0 || !ANights.Meets(FCamp.FMen[room])) &&
           (AGender == 1 || !ANights.Meets(FCamp.FWomen[room]));
  }

  // Returning workers claim their beds first; then by company and gender, each in the order of
  // arrival, so that a worker of the second swing finds the bed of one of the first.
  std::vector<size_t> Order(const std::vector<TCrewRequest>& ACrew) const {
    // Sorts indexes, not the crew. The sort is stable, so workers equal in everything keep their
    // list order.
    std::vector<size_t> order(ACrew.size());
    std::iota(order.begin(), order.end(), size_t(0));
    const auto firstArrival = [&](size_t AWorker) {
      return ACrew[AWorker].Stays.empty() ? 0 : ACrew[AWorker].Stays.front().Arrival;
    };
    std::stable_sort(order.begin(), order.end(), [&](size_t A, size_t B) {
      const TCrewRequest& a = ACrew[A];
      const TCrewRequest& b = ACrew[B];
      const bool aReturns = FChoices.SameBedEverySwing && a.LastBed >= 0;
      const bool bReturns = FChoices.SameBedEverySwing && b.LastBed >= 0;
      // Each criterion counts only when those before it are equal. For two men of one company on
      // days 1–15 and 15–29, the first is placed first; the second then finds that bed free from
      // day 15 and ranked ahead of an untouched one.
      if (aReturns != bReturns) return aReturns;
      if (FChoices.KeepCompaniesTogether && a.Company != b.Company) return a.Company < b.Company;
      if (a.Gender != b.Gender) return a.Gender < b.Gender;
      return firstArrival(A) < firstArrival(B);
    });
    return order;
  }

  // The best bed for ANights, or -1: a bed the crew holds already, then a room in use, then an
  // empty room; with companies kept together, first in a room, then a block, of the company.
  int BestBed(const TCrewRequest& AWorker, const TNightSet& ANights) const {
    // KeepsLastBed works even when the choices switch last beds off. Place also comes here for
    // single swings, so a last bed that is free for only one of them can still be used for that
    // one.
    if ((FChoices.SameBedEverySwing || AWorker.KeepsLastBed) && AWorker.LastBed >= 0 &&
        size_t(AWorker.LastBed) < FCamp.FBeds.size() &&
        Fits(size_t(AWorker.LastBed), AWorker.Gender, ANights))
      return AWorker.LastBed;
    const QSet<int> companyRooms = FCompanyRooms.value(AWorker.Company);
    const QSet<QString> companyBlocks = FCompanyBlocks.value(AWorker.Company);
    int best = -1;
    int bestRank = 0;
    for (size_t bed = 0; bed < FCamp.FBeds.size(); ++bed) {
      if (!Fits(bed, AWorker.Gender, ANights)) continue;
      const int room = FCamp.FRoomOfBed[bed];
      const int tier = FGiven[bed] ? 0 : FCamp.FRoomInUse[size_t(room)] ? 1 : 2;
      int company = 0;
      if (FChoices.KeepCompaniesTogether)
        company = companyRooms.contains(room)                        ? 0
                  : companyBlocks.contains(FCamp.FBeds[bed].BlockNo) ? 1
                                                                     : 2;
      // Company outweighs tier, which stays below 3. An empty room in a block of the company ranks
      // 1 * 3 + 2 = 5, ahead of a bed the crew holds in some other block at 2 * 3 + 0 = 6. With
      // companies not kept together, the rank is the tier alone.
      const int rank = company * 3 + tier;
      // Strictly less, so the earliest bed of the list wins a tie; nothing can beat rank 0, which
      // ends the search.
      if (best < 0 || rank < bestRank) {
        best = int(bed);
        bestRank = rank;
        if (rank == 0) break;
      }
    }
    return best;
  }

  void Take(int ABed, const TCrewRequest& AWorker, const TNightSet& ANights) {
    // All of this changes together, because Fits and BestBed read it for the next worker. Nothing
    // is checked here: the bed must have passed Fits for these very nights.
    const size_t bed = size_t(ABed);
    const size_t room = size_t(FCamp.FRoomOfBed[bed]);
    FCamp.FBlocked[bed] |= ANights;
    FCamp.FRoomInUse[room] = true;
    (AWorker.Gender == 0   ? FCamp.FMen
     : AWorker.Gender == 1 ? FCamp.FWomen
                           : FCamp.FUnknown)[room] |= ANights;
    FGiven[bed] = true;
    FCompanyRooms[AWorker.Company].insert(int(room));
    FCompanyBlocks[AWorker.Company].insert(FCamp.FBeds[bed].BlockNo);
  }

  bool InPeriod(const TCrewRequest& AWorker) const {
    // A departure on the day after the last night is still inside: with first day 100 and 30 days,
    // 116–130 passes and 117–131 does not. A worker without stays passes too.
    return std::all_of(AWorker.Stays.begin(), AWorker.Stays.end(), [&](const auto& AStay) {
      return AStay.Arrival >= FCamp.FFirstDay && AStay.Departure <= FCamp.FFirstDay + FCamp.FDays &&
             AStay.Departure > AStay.Arrival;
    });
  }

  TNightSet AllNights(const TCrewRequest& AWorker) const {
    // The gaps between his swings stay out of the set, which leaves them open to a worker on the
    // opposite swing.
    TNightSet all(FCamp.FDays);
    for (const auto& stay : AWorker.Stays) all |= Nights(stay);
    return all;
  }

  // His last bed for all his swings, when it is free for them.
  bool ClaimLastBed(const TCrewRequest& AWorker, TCrewPlacement& APlacement) {
    // InPeriod has to come before Nights, which clips: otherwise nights that were not read would
    // be dropped and the bed would seem free for them.
    if ((!FChoices.SameBedEverySwing && !AWorker.KeepsLastBed) || AWorker.LastBed < 0 ||
        size_t(AWorker.LastBed) >= FCamp.FBeds.size() || !InPeriod(AWorker))
      return false;
    const TNightSet all = AllNights(AWorker);
    if (!Fits(size_t(AWorker.LastBed), AWorker.Gender, all)) return false;
    Take(AWorker.LastBed, AWorker, all);
    APlacement.BedOfStay.assign(AWorker.Stays.size(), AWorker.LastBed);
    APlacement.UnplacedOfStay.assign(AWorker.Stays.size(), QString());
    return true;
  }

  // One bed for all his swings when there is one; else a bed for each swing.
  void Place(const TCrewRequest& AWorker, TCrewPlacement& APlacement) {
    APlacement.BedOfStay.assign(AWorker.Stays.size(), -1);
    APlacement.UnplacedOfStay.assign(AWorker.Stays.size(), QString());
    // The camp was read for a period; a night outside it is not known to be free.
    if (!InPeriod(AWorker)) {
      for (size_t i = 0; i < AWorker.Stays.size(); ++i)
        APlacement.UnplacedOfStay[i] =
            QStringLiteral("the nights %1 are outside the period read")
                .arg(DayRange(AWorker.Stays[i].Arrival, AWorker.Stays[i].Departure));
      // There is a first element, since a worker without stays passes InPeriod and does not get
      // here.
      APlacement.Unplaced = APlacement.UnplacedOfStay.front();
      return;
    }
    const TNightSet all = AllNights(AWorker);
    if (const int bed = BestBed(AWorker, all); bed >= 0) {
      Take(bed, AWorker, all);
      std::fill(APlacement.BedOfStay.begin(), APlacement.BedOfStay.end(), bed);
      return;
    }
    for (size_t i = 0; i < AWorker.Stays.size(); ++i) {
      // Each swing is taken before the next is searched, so the beds of his earlier swings already
      // rank as given.
      const TNightSet nights = Nights(AWorker.Stays[i]);
      const int bed = BestBed(AWorker, nights);
      if (bed >= 0) {
        Take(bed, AWorker, nights);
        APlacement.BedOfStay[i] = bed;
      } else {
        APlacement.UnplacedOfStay[i] = WhyUnplaced(AWorker, AWorker.Stays[i], nights);
        if (APlacement.Unplaced.isEmpty()) APlacement.Unplaced = APlacement.UnplacedOfStay[i];
      }
    }
  }

  // "no bed for a female worker on 12–26 Jan 2027 in blocks B01, B02; the nearest has 2 nights
  // taken"
  QString WhyUnplaced(const TCrewRequest& AWorker, const TCrewRequest::TNights& AStay,
                      const TNightSet& ANights) const {
    // The fewest nights in the way on any allowed bed, as the camp stands after the workers placed
    // so far. BestBed has just failed for these nights, so a count found here is at least 1; -1
    // means that no bed is allowed.
    int nearest = -1;
    for (size_t bed = 0; bed < FCamp.FBeds.size(); ++bed) {
      if (!FAllowed[bed]) continue;
      const int taken = ANights.CountCommon(Closed(bed, AWorker.Gender));
      if (nearest < 0 || taken < nearest) nearest = taken;
    }
    const QString who = AWorker.Gender == 0   ? QStringLiteral("a male worker")
                        : AWorker.Gender == 1 ? QStringLiteral("a female worker")
                                              : QStringLiteral("a worker of unknown gender");
    // A QSet has no fixed order; sorting gives the same text for the same choices.
    QStringList blocks(FChoices.Blocks.begin(), FChoices.Blocks.end());
    blocks.sort();
    const QString where = blocks.isEmpty() ? QStringLiteral("in the camp")
                                           : QStringLiteral("in blocks ") + blocks.join(u", ");
    const QString nearestText =
        FCamp.FBeds.empty() ? QStringLiteral("the camp has no beds yet: add rooms on Camps/Beds")
        : nearest < 0       ? QStringLiteral("no bed is allowed by the choices")
                            : QStringLiteral("the nearest has %1 taken")
                            .arg(Counted(nearest, QStringLiteral("night")));
    // One arg call with all four texts fills the markers in a single pass, so a percent sign in a
    // block name is not read as a marker.
    return QStringLiteral("no bed for %1 on %2 %3; %4")
        .arg(who, DayRange(AStay.Arrival, AStay.Departure), where, nearestText);
  }

  static QString DayRange(int AArrival, int ADeparture) {
    const QDate from = DateTimeToDate(AArrival);
    const QDate to = DateTimeToDate(ADeparture);
    const QLocale locale;
    const QString end = locale.toString(to, QStringLiteral("d MMM yyyy"));
    // Only what differs is repeated: 12–26 Jan 2027, 28 Jan–11 Feb 2027, 20 Dec 2026–3 Jan 2027.
    if (from.year() != to.year())
      return locale.toString(from, QStringLiteral("d MMM yyyy")) + u'–' + end;
    if (from.month() != to.month())
      return locale.toString(from, QStringLiteral("d MMM")) + u'–' + end;
    return QString::number(from.day()) + u'–' + end;
  }

  void Measure(const std::vector<TCrewRequest>& ACrew, const std::vector<bool>& AInUseBefore,
               TAllocation& AResult) const {
    // The change in headcount at each night, with one slot more for departures after the last
    // night. A stay wholly outside the period is clamped to a single slot, where its +1 and -1
    // cancel.
    std::vector<int> present(size_t(FCamp.FDays) + 1, 0);
    QHash<int, int> firstHolder;
    QSet<int> opened;
    for (size_t worker = 0; worker < ACrew.size(); ++worker) {
      const TCrewRequest& request = ACrew[worker];
      const TCrewPlacement& placement = AResult.Placements[worker];
      for (const auto& stay : request.Stays) {
        ++present[size_t(std::clamp(stay.Arrival - FCamp.FFirstDay, 0, FCamp.FDays))];
        --present[size_t(std::clamp(stay.Departure - FCamp.FFirstDay, 0, FCamp.FDays))];
      }
      bool inLastBed = request.LastBed >= 0;
      for (const int bed : placement.BedOfStay) {
        // An unplaced swing is -1 and differs from any last bed, so one such swing is enough to
        // lose the count.
        inLastBed = inLastBed && bed == request.LastBed;
        if (bed < 0) continue;
        // Writing the stored value back keeps the first worker in list order; only a bed not seen
        // yet takes this one.
        firstHolder.insert(bed, firstHolder.value(bed, int(worker)));
        const int room = FCamp.FRoomOfBed[size_t(bed)];
        if (!AInUseBefore[size_t(room)]) opened.insert(room);
      }
      AResult.Returning += request.LastBed >= 0 ? 1 : 0;
      AResult.ReturningInLastBed += inLastBed ? 1 : 0;
    }
    // The running sum is the headcount of a night, placed or not. Stays over nights 0–3 and 2–5
    // give 1, 1, 2, 1, 1, 0, so the bound is 2.
    int running = 0;
    for (const int change : present)
      AResult.LowerBound = std::max(AResult.LowerBound, running += change);
    AResult.BedsUsed = int(firstHolder.size());
    AResult.RoomsOpened = int(opened.size());
    // A worker's partner: another worker on one of his beds, the first who took it or, for him,
    // the next one found.
    QHash<int, int> secondHolder;
    for (size_t worker = 0; worker < ACrew.size(); ++worker)
      for (const int bed : AResult.Placements[worker].BedOfStay)
        if (bed >= 0 && firstHolder.value(bed) != int(worker) && !secondHolder.contains(bed))
          secondHolder.insert(bed, int(worker));
    for (size_t worker = 0; worker < ACrew.size(); ++worker) {
      TCrewPlacement& placement = AResult.Placements[worker];
      // With workers 0, 2 and 5 on one bed, 0 gets 2 as partner, while 2 and 5 both get 0. The
      // first of his beds that yields a partner settles it.
      for (const int bed : placement.BedOfStay) {
        if (bed < 0 || placement.Partner >= 0) continue;
        const int other = firstHolder.value(bed) == int(worker) ? secondHolder.value(bed, -1)
                                                                : firstHolder.value(bed);
        placement.Partner = other;
      }
    }
  }

  TCampNights FCamp;
  const TAllocationChoices FChoices;
  std::vector<bool> FAllowed;
  std::vector<bool> FGiven;
  QHash<QString, QSet<int>> FCompanyRooms;
  QHash<QString, QSet<QString>> FCompanyBlocks;
};

TAllocation AllocateCrew(const TCampNights& ACamp, const std::vector<TCrewRequest>& ACrew,
                         const TAllocationChoices& AChoices) {
  // A new allocator for each call, since Run uses up its copy of the camp.
  return TCrewAllocator(ACamp, AChoices).Run(ACrew);
}
