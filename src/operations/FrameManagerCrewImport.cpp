/*
 * Turns a crew list into booked stays and can take the booking back. ProposeCrewImport matches the
 * rows to stored lodgers and allocates beds in memory; ConfirmCrewImport takes that proposal,
 * reads beds, lodgers and nights afresh, since other desks may have booked meanwhile, and writes
 * lodgers, stays and nights in one atomic step. It also logs an outcome line per stay, and the
 * listing, withdrawal and lodger clean-up at the end work from that log. Stays are half-open
 * ranges of day numbers: the departure day is not a night slept. Queries share FMainQuery, so a
 * result must be used or copied before the next one is opened.
 */
#include <QHash>
#include <algorithm>

#include "common/AppError.h"
#include "common/DateUtils.h"
#include "common/Identifiers.h"
#include "common/SqlLiteral.h"
#include "operations/CrewMatching.h"
#include "operations/FrameManagerClasses.h"
#include "operations/StatementValues.h"
#include "storage/MainDM.h"
#include "storage/SearchFold.h"

namespace {

// Config section of the remembered column mappings, with one key per layout of headings.
const QString MappingSection = QStringLiteral("CrewImportColumns");

// The stays a revised list moves, each after those whose nights it takes: on a bed two workers
// share on opposite swings, both moved a day later, the later one moves first.
std::vector<TReservation> InOrderOfTheNightsTheyLeave(
    std::vector<std::pair<TReservation, TStayPlace>> AChanges) {
  std::vector<TReservation> ordered;
  // Picks a change whose new place touches no other waiting change's old nights, then repeats. Say
  // A holds days 1 to 8 and B 8 to 15 on one bed, and both move a day later: A's new 2 to 9 still
  // meets B's old 8 to 15, so A waits. B's new 9 to 16 is clear of A's old 1 to 8, so B goes
  // first.
  while (!AChanges.empty()) {
    // AStay carries the new bed and dates, AOther the place another stay leaves. Both comparisons
    // are strict, so arriving on the day the other departs is no clash.
    const auto takesFrom = [](const TReservation& AStay, const TStayPlace& AOther) {
      return AOther.BedID == AStay.BedID && AOther.Arrival < DateTimeDays(AStay.CheckOutDate) &&
             DateTimeDays(AStay.CheckInDate) < AOther.Departure;
    };
    const auto next = std::find_if(AChanges.begin(), AChanges.end(), [&](const auto& AChange) {
      return std::none_of(AChanges.begin(), AChanges.end(), [&](const auto& AOther) {
        // The change itself is left out by address: a stay moved by a day overlaps its own old
        // nights and would otherwise block itself for good.
        return &AOther != &AChange && takesFrom(AChange.first, AOther.second);
      });
    });
    // A ring, such as two stays swapping beds over the same nights, has no first move. Throwing
    // here also keeps the loop from running forever, as nothing would be erased.
    if (next == AChanges.end())
      throw EAppError(QStringLiteral("The list moves the stays of %1 and others onto each "
                                     "other's nights. Nothing was saved: move them by hand.")
                          .arg(AChanges.front().first.GuestName));
    ordered.push_back(next->first);
    AChanges.erase(next);
  }
  return ordered;
}

// Why two lodgers may not share a room on a night.
QString RoomRule(int AGender, int AOtherGender) {
  // A negative gender means not known, and it is tested first because it is the stricter rule:
  // such a lodger shares with nobody, whatever the other one's gender.
  return AGender < 0 || AOtherGender < 0
             ? QStringLiteral("a lodger whose gender is not known has a room alone")
             : QStringLiteral("one gender a room");
}

// What a stay of the list, or a row without one, became, as the import keeps it.
QString CrewOutcome(const TCrewProposalRow& ARow, const TCrewProposedStay* AStay) {
  // The reason for not booking comes first. AStay may be null for a row without stays; such a row
  // has to get its reason here, because the lines below read through the pointer.
  if (const QString reason = CrewNotBookedReason(ARow, AStay); !reason.isEmpty()) return reason;
  if (!AStay->ChangesStayID.isEmpty())
    return QStringLiteral("changed %1 to %2 in %3")
        .arg(AStay->ChangesStayCode, StayDatesText(AStay->Arrival, AStay->Departure), AStay->Bed);
  return QStringLiteral("booked in %1").arg(AStay->Bed);
}

}  // namespace

// Loads the position and nationality pick-lists in one query. The proposal uses them to name the
// values that are missing, the confirmation to find or add them.
TCrewLookups TFrameManager::ReadCrewLookups() {
  TLookupList list;
  RefreshList(list, TSqlFormat(QStringLiteral("Select * From Lookup Where IsDelete = 0 And "
                                              "LookupTypeID In (%d, %d) "))
                        .Int(ltPosition)
                        .Int(ltNationality));
  TCrewLookups lookups;
  for (const auto& value : list) lookups.Add(*value);
  return lookups;
}

QList<TCrewField> TFrameManager::CrewImportMapping(const QStringList& AHeadings) {
  // Matching by heading gives one field per column and is the fallback; a mapping remembered for
  // the same layout replaces it as a whole.
  QList<TCrewField> mapping = MatchManifestColumns(AHeadings);
  const QStringList remembered = GetConfigStr(MappingSection, ManifestLayoutKey(AHeadings), {})
                                     .split(u',', Qt::SkipEmptyParts);
  // A remembered mapping counts only when it has one entry per column; with nothing stored the
  // split gives no parts and the match by heading stands. The clamp keeps a stored number within
  // the enum, and text that is no number reads as 0.
  if (remembered.size() == mapping.size())
    for (int i = 0; i < mapping.size(); ++i)
      mapping[i] = TCrewField(std::clamp(remembered[i].toInt(), 0, int(LastCrewField)));
  return mapping;
}

void TFrameManager::RememberCrewImportMapping(const QStringList& AHeadings,
                                              const QList<TCrewField>& AMapping) {
  // The fields are stored as their enum numbers in column order, such as "2,0,5". Renumbering
  // TCrewField would therefore change the meaning of mappings already stored.
  QStringList stored;
  for (const TCrewField field : AMapping) stored += QString::number(int(field));
  SetConfigStr(MappingSection, ManifestLayoutKey(AHeadings), stored.join(u','));
  UpdateSysConfigBySection(MappingSection);
}

// Builds the bed-by-night picture for the nights from AFirstDay up to, but not including,
// AFirstDay + ADays. Nights of the stays in AReleasedStays count as free, so a stay being revised
// does not stand in its own way.
TCampNights TFrameManager::ReadCampNights(int AFirstDay, int ADays,
                                          const QSet<QString>& AReleasedStays) {
  OpenMainQuery(QStringLiteral(
      "Select ID, Name, RoomID, BlockNo, RoomType From Bed Where IsDelete = 0 Order By Name "));
  std::vector<TCampBed> beds;
  beds.reserve(size_t(FMainQuery.RecordCount()));
  for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next())
    beds.push_back({FMainQuery.StringAt(0), FMainQuery.StringAt(1), FMainQuery.StringAt(2),
                    FMainQuery.StringAt(3), FMainQuery.StringAt(4)});
  // The beds go in first because the nights below are filed by bed index, which camp resolves from
  // the bed ID.
  TCampNights camp(AFirstDay, ADays, std::move(beds));
  // The left join keeps a night whose lodger row is not found, so its bed still counts as held.
  OpenMainQuery(
      TSqlFormat(QStringLiteral("Select O.BedID, O.OccupationDate, G.Gender, O.ReservationID From "
                                "RoomOccupation O "
                                "Left Join Guest G On G.ID = O.GuestID Where O.IsDelete = 0 And "
                                "O.OccupationDate >= %s And O.OccupationDate < %s "))
          .Literal(DateLiteral(AFirstDay))
          .Literal(DateLiteral(AFirstDay + ADays)));
  for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next())
    if (AReleasedStays.isEmpty() || !AReleasedStays.contains(FMainQuery.StringAt(3)))
      camp.Hold(camp.BedIndex(FMainQuery.StringAt(0)), DateTimeDays(FMainQuery.DateTimeAt(1)),
                StoredGenderAt(FMainQuery, 2));
  // Entry 0 of the result is the night of AFirstDay, so entry 3 of a range starting on day 100 is
  // day 103.
  const std::vector<QSet<QString>> outOfService = BedsOutOfServiceByNight(AFirstDay, ADays);
  for (size_t night = 0; night < outOfService.size(); ++night)
    for (const QString& bedID : outOfService[night])
      camp.OutOfService(camp.BedIndex(bedID), AFirstDay + int(night));
  return camp;
}

// Works in four steps: match the rows to known lodgers and stays, collect pick-list values that
// are missing, ask for one set of nights per person, then allocate and copy the beds back into the
// rows. Missing values are only named here; ConfirmCrewImport adds them.
TCrewProposal TFrameManager::ProposeCrewImport(const QList<TCrewRow>& ARows,
                                               const TAllocationChoices& AChoices,
                                               const QSet<int>& ALikelyAccepted) {
  TKnownLodgers known;
  TGuestList lodgers;
  RefreshList(lodgers, QStringLiteral("Select * From Guest Where IsDelete = 0 "));
  for (const auto& lodger : lodgers) known.Add(*lodger);
  // Stays that are over are read too, not just current ones: the search for a lodger's last bed
  // further down needs them. A lodger may have several entries under his ID.
  OpenMainQuery(TSqlFormat(QStringLiteral("Select GuestID, ID, Code, BedID, CheckInDate, "
                                          "CheckOutDate, Status From Reservation Where IsDelete = "
                                          "0 And Status <> %d "))
                    .Int(rsCancel));
  for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next())
    known.Stays.insert(FMainQuery.StringAt(0),
                       {FMainQuery.StringAt(1), FMainQuery.StringAt(2), FMainQuery.StringAt(3),
                        DateTimeDays(FMainQuery.DateTimeAt(4)),
                        DateTimeDays(FMainQuery.DateTimeAt(5)), FMainQuery.Fields(6).AsInteger()});

  TCrewProposal proposal;
  proposal.Rows = MatchCrewRows(ARows, known, ALikelyAccepted);
  const TCrewLookups lookups = ReadCrewLookups();
  for (const TCrewProposalRow& row : proposal.Rows) {
    if (row.Excluded) continue;
    // Ties a pick-list to the row's text and to the list that collects its missing names.
    // SameDetail decides whether a name is already collected, so a position found on twenty rows
    // is named once.
    for (const auto& [type, name, missing] :
         {std::tuple{ltPosition, &row.Row.Position, &proposal.NewPositions},
          {ltNationality, &row.Row.Nationality, &proposal.NewNationalities}})
      if (!name->isEmpty() && lookups.ID(type, *name).isEmpty() &&
          std::none_of(missing->begin(), missing->end(),
                       [&](const QString& AName) { return SameDetail(AName, *name); }))
        *missing += *name;
  }
  // One request a person, with the stays of all his lines that book a bed: one bed for all his
  // swings, however the list spreads them.
  struct TAsked {
    size_t Row;
    size_t Stay;
  };
  // The index in asked is also the index in crew and in the allocation's placements, and the inner
  // order is that of the request's stays. The copying back below relies on both.
  std::vector<std::vector<TAsked>> asked;
  QHash<int, size_t> requestOfPerson;  // first line -> request
  QSet<QString> released;
  int firstDay = INT_MAX;
  int lastDay = INT_MIN;
  for (size_t r = 0; r < proposal.Rows.size(); ++r) {
    const TCrewProposalRow& row = proposal.Rows[r];
    if (row.Excluded) continue;
    for (size_t s = 0; s < row.Stays.size(); ++s) {
      const TCrewProposedStay& stay = row.Stays[s];
      // A stay already booked, or one with a reason against booking, asks for no bed and does not
      // widen the range of nights to read.
      if (stay.AlreadyBooked || !stay.NotBooked.isEmpty()) continue;
      if (!requestOfPerson.contains(row.Person())) {
        requestOfPerson.insert(row.Person(), asked.size());
        asked.emplace_back();
      }
      asked[requestOfPerson.value(row.Person())].push_back({r, s});
      // The stay being revised gives its present nights up, so the allocation may offer him the
      // same bed again for the new dates.
      if (!stay.ChangesStayID.isEmpty()) released.insert(stay.ChangesStayID);
      firstDay = std::min(firstDay, stay.Arrival);
      lastDay = std::max(lastDay, stay.Departure);
    }
  }
  // With no stay to place, firstDay is still INT_MAX and lastDay INT_MIN. Returning here also
  // keeps the subtraction below from overflowing.
  if (firstDay >= lastDay) return proposal;

  // One picture covers the whole list: with arrivals on days 100 and 107 and departures on 114 and
  // 121 it reads 21 nights, 100 to 120.
  const TCampNights camp = ReadCampNights(firstDay, lastDay - firstDay, released);
  std::vector<TCrewRequest> crew;
  for (const std::vector<TAsked>& stays : asked) {
    // Company and gender come from the first line of the person that asks for a bed.
    const TCrewProposalRow& first = proposal.Rows[stays.front().Row];
    TCrewRequest& request = crew.emplace_back();
    request.Company = first.Row.Company;
    request.Gender = first.Row.Gender;
    QString changed;
    for (const TAsked& one : stays) {
      const TCrewProposedStay& stay = proposal.Rows[one.Row].Stays[one.Stay];
      request.Stays.push_back({stay.Arrival, stay.Departure});
      // When several of his stays are revised, the first one names the bed to keep.
      if (changed.isEmpty()) changed = stay.ChangesStayID;
    }
    // A stay the list changes keeps its bed when it can, whatever the choices; else his last bed.
    request.KeepsLastBed = !changed.isEmpty();
    QString lastBed;
    int lastDeparture = INT_MIN;
    // Without a revised stay the bed of the latest departure wins: of stays departing on days 50
    // and 64 it is the second one's. With a revised stay the dates do not matter and its own bed
    // is taken.
    for (const TKnownStay& stay : known.Stays.values(first.GuestID))
      if (changed.isEmpty() ? stay.Departure >= lastDeparture : stay.ID == changed) {
        lastBed = stay.BedID;
        lastDeparture = stay.Departure;
      }
    request.LastBed = camp.BedIndex(lastBed);
  }
  proposal.Allocation = AllocateCrew(camp, crew, AChoices);
  for (size_t w = 0; w < asked.size(); ++w) {
    const TCrewPlacement& placement = proposal.Allocation.Placements[w];
    for (size_t s = 0; s < asked[w].size(); ++s) {
      TCrewProposalRow& row = proposal.Rows[asked[w][s].Row];
      // Partner is the index of another request, so it leads back through asked to that person's
      // first line for the name.
      if (placement.Partner >= 0)
        row.Partner = proposal.Rows[asked[size_t(placement.Partner)].front().Row].Row.Name;
      const int bed = placement.BedOfStay[s];
      TCrewProposedStay& stay = row.Stays[asked[w][s].Stay];
      // A negative index means no bed was found. BedID then stays empty, which is how
      // ConfirmCrewImport tells a stay to log from one to book.
      if (bed < 0) {
        stay.Unplaced = placement.UnplacedOfStay[s];
        continue;
      }
      stay.BedID = camp.Beds()[size_t(bed)].ID;
      stay.Bed = camp.Beds()[size_t(bed)].Name;
    }
  }
  return proposal;
}

// Writes the proposal and returns the number of new stays plus changed ones. New lodgers and stays
// are collected first and inserted together at the end; stored lodgers are saved as their rows are
// reached. An error thrown along the way leaves the atomic step, so the list is not half booked.
int TFrameManager::ConfirmCrewImport(const TCrewProposal& AProposal, int AStatus,
                                     const QString& AFileName) {
  std::vector<TReservation> stays;
  int changed = 0;
  try {
    Atomically([&] {
      const QString importID = NewID();
      QStringList lines;
      // The lodgers the list makes, then their stays: one list finds both kinds of rows.
      QStringList madeIDs;
      // Queues one log row for later insertion. LodgerMade is worked out from madeIDs at the
      // moment of the call, so a new lodger's ID has to be in madeIDs before his first line is
      // kept.
      const auto keepLine = [&](const TCrewProposalRow& ARow, const QString& AGuestID,
                                const QString& AReservationID, const QString& AOutcome) {
        lines += TSqlFormat(QStringLiteral("(%s, %s, %d, %s, %s, %s, %s, %d)"))
                     .Quoted({NewID(), importID})
                     .Int(ARow.Row.Line)
                     .Quoted({ARow.Row.Name, AGuestID, AReservationID, AOutcome})
                     .Int(!AGuestID.isEmpty() && madeIDs.contains(AGuestID) ? 1 : 0);
      };
      QHash<QString, TBed> beds;
      OpenMainQuery(QStringLiteral("Select * From Bed Where IsDelete = 0 "));
      for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next()) {
        TBed bed;
        bed.LoadData(FMainQuery);
        beds.insert(bed.ID, bed);
      }
      QStringList matched;
      for (const TCrewProposalRow& row : AProposal.Rows)
        if (!row.Excluded && !row.GuestID.isEmpty()) matched += QuotedStr(row.GuestID);
      TCrewLookups lookups = ReadCrewLookups();
      // The list's position and nationality as values of the pick-lists, added when missing.
      const auto takeLookups = [&](TGuest& ALodger) {
        for (const auto& [type, id, name] :
             {std::tuple{ltPosition, &ALodger.PositionID, &ALodger.Position},
              {ltNationality, &ALodger.NationalityID, &ALodger.Nationality}}) {
          // An empty name has nothing to look up, and an ID already set is trusted to match its
          // name. That is why the ID is cleared further down when the list changes the text.
          if (name->isEmpty() || !id->isEmpty()) continue;
          *id = lookups.ID(type, *name);
          // The added value also goes into lookups, so the next row with the same name finds it
          // and does not add it twice. The lodger then takes the name as the pick-list spells it.
          if (id->isEmpty()) {
            TLookup added;
            added.LookupName = *name;
            added.LookupTypeID = type;
            InsertOrUpdateLookup(added);
            lookups.Add(added);
            *id = added.ID;
          }
          *name = lookups.Name(*id);
        }
      };
      QHash<QString, TGuest> lodgers;
      // Skipped when no row matched a stored lodger, since SQL does not accept an empty In list.
      if (!matched.isEmpty()) {
        TGuestList stored;
        RefreshList(stored, TSqlFormat(QStringLiteral("Select * From Guest Where IsDelete = 0 "
                                                      "And ID In (%s) "))
                                .Literal(matched.join(QStringLiteral(", "))));
        for (const auto& guest : stored) lodgers.insert(guest->ID, *guest);
      }
      // Lodgers the list gives another gender: the rooms of their stays are checked again.
      QSet<QString> regendered;
      // A person of several lines is one lodger, made or written once.
      QHash<int, TGuest> lodgerOfPerson;
      // The stays the list revises, with the places they leave.
      std::vector<std::pair<TReservation, TStayPlace>> changes;
      for (const TCrewProposalRow& row : AProposal.Rows) {
        // An empty BedID marks a stay the allocation could not place or did not ask for, so a row
        // with nothing but such stays books nothing.
        const bool anyStay = !row.Excluded && std::any_of(row.Stays.begin(), row.Stays.end(),
                                                          [](const TCrewProposedStay& S) {
                                                            return !S.BedID.isEmpty();
                                                          });
        // A lodger the list changes is written though all his stays are booked already.
        const bool changesLodger =
            !row.Excluded && !row.GuestID.isEmpty() && !row.Changes.isEmpty();
        // Nothing to write for this row, but its outcome is logged all the same: one line per
        // stay, or a single line when it has none.
        if (!anyStay && !changesLodger) {
          if (row.Stays.empty()) keepLine(row, row.GuestID, {}, CrewOutcome(row, nullptr));
          for (const TCrewProposedStay& stay : row.Stays)
            keepLine(row, row.GuestID, {}, CrewOutcome(row, &stay));
          continue;
        }
        // Has to be asked before the next line, because operator[] adds an empty lodger for a
        // person not met yet.
        const bool known = lodgerOfPerson.contains(row.Person());
        TGuest& lodger = lodgerOfPerson[row.Person()];
        // A new lodger's gender is the list's, unknown when it gives none.
        if (!known) lodger.Gender = row.Row.Gender;
        if (!known && !row.GuestID.isEmpty()) {
          // The stored lodgers were read without deleted ones, so a matched ID that is missing was
          // deleted after the proposal was made.
          if (!lodgers.contains(row.GuestID))
            throw EAppError(QStringLiteral("The lodger %1 was deleted at another desk meanwhile; "
                                           "read the list again.")
                                .arg(row.Row.Name));
          lodger = lodgers.value(row.GuestID);
        }
        // A lodger the list leaves as stored is not written: a save copies him into every
        // stay of his.
        const QString position = lodger.Position;
        // These are copies, not references: TakeCrewDetails overwrites the lodger, and the old
        // values are needed afterwards to see what changed.
        const QString nationality = lodger.Nationality;
        const int gender = lodger.Gender;
        bool detailsChanged = !TakeCrewDetails(lodger, row.Row).isEmpty();
        // A lodger without an ID is new and has no stored nights to check again.
        if (!lodger.ID.isEmpty() && lodger.Gender != gender) regendered.insert(lodger.ID);
        // The old ID belongs to the old text. Left in place, it would make takeLookups skip the
        // new one.
        if (lodger.Position != position) lodger.PositionID.clear();
        if (lodger.Nationality != nationality) lodger.NationalityID.clear();
        if (lodger.ID.isEmpty() || detailsChanged) takeLookups(lodger);
        // A new lodger gets his ID now, for his stays and log lines, but his row is built after
        // the loop. Later lines of his change just the copy in memory, as there is no stored row
        // to update yet.
        if (lodger.ID.isEmpty()) {
          lodger.ID = NewID();
          madeIDs += lodger.ID;
        } else if (detailsChanged && !madeIDs.contains(lodger.ID)) {
          InsertOrUpdateGuest(lodger);
        }
        for (const TCrewProposedStay& stay : row.Stays) {
          if (stay.BedID.isEmpty()) {
            keepLine(row, lodger.ID, {}, CrewOutcome(row, &stay));
            continue;
          }
          const auto bed = beds.constFind(stay.BedID);
          if (bed == beds.constEnd())
            throw EAppError(QStringLiteral("The bed %1 was cut or deleted meanwhile; allocate "
                                           "the list again.")
                                .arg(stay.Bed));
          // A revised stay is read again and must still be live with the dates the proposal saw;
          // otherwise the list would overwrite what another desk did since.
          if (!stay.ChangesStayID.isEmpty()) {
            TReservation stored = StoredReservation(stay.ChangesStayID);
            if (stored.IsDelete != 0 || !StayIsLive(stored.Status) ||
                DateTimeDays(stored.CheckInDate) != stay.ChangesFrom ||
                DateTimeDays(stored.CheckOutDate) != stay.ChangesTo)
              throw EAppError(QStringLiteral("The stay %1 of %2 was changed at another desk "
                                             "meanwhile. Nothing was saved: find beds again.")
                                  .arg(stay.ChangesStayCode, row.Row.Name));
            // The old place has to be taken before the dates and bed are overwritten; the order of
            // the moves is worked out from it.
            const TStayPlace left = StayPlaceOf(stored);
            stored.CheckInDate = stay.Arrival;
            stored.CheckOutDate = stay.Departure;
            // Empty remarks leave the stored notes alone rather than wiping them.
            if (!row.Row.Remarks.isEmpty()) stored.Notes = row.Row.Remarks;
            if (stored.BedID != stay.BedID) stored.TakeBed(*bed);
            // Queued rather than saved, because the nights it takes may still belong to another
            // stay of the list that has yet to move.
            changes.emplace_back(stored, left);
            keepLine(row, lodger.ID, stored.ID, CrewOutcome(row, &stay));
            continue;
          }
          // The reference holds until the next emplace_back, so it must not be kept beyond this
          // pass. The code and the lodger's details are filled in later.
          TReservation& reservation = stays.emplace_back();
          reservation.ID = NewID();
          reservation.Status = AStatus;
          reservation.GuestID = lodger.ID;
          reservation.CheckInDate = stay.Arrival;
          reservation.CheckOutDate = stay.Departure;
          reservation.Notes = row.Row.Remarks;
          reservation.TakeBed(*bed);
          reservation.InsertorID = FSysUser->ID;
          reservation.Insertor = FSysUser->Name;
          RefuseImpossibleNights(reservation, stay.Arrival, stay.Departure);
          keepLine(row, lodger.ID, reservation.ID, CrewOutcome(row, &stay));
        }
      }
      // Each stay carries its lodger as he is once every line of his was taken.
      QHash<QString, TGuest> byID;
      for (const TGuest& lodger : lodgerOfPerson) byID.insert(lodger.ID, lodger);
      QStringList newLodgers;
      // At this point madeIDs holds lodgers alone; the IDs of stays join it further down, after
      // the rows have been built.
      for (const QString& id : madeIDs) newLodgers += GuestRow(byID.value(id));
      for (TReservation& stay : stays) stay.TakeLodger(byID.value(stay.GuestID));
      // The stays the list revises move first: the new ones are then checked against them.
      for (TReservation& change : InOrderOfTheNightsTheyLeave(changes)) {
        change.TakeLodger(byID.value(change.GuestID));
        InsertOrUpdateReservation(change);
      }
      changed = int(changes.size());
      // Runs after the lodgers were saved and the stays moved, since the check reads genders and
      // nights from the database. It stands before the early return so that a list correcting just
      // a gender is checked too.
      for (const QString& lodger : regendered) CheckRoomsOfRegendered(lodger);
      // A list that neither books nor moves a stay leaves no import record. No new lodger is lost
      // by this, because one is made only for a row with a bed.
      if (stays.empty() && changes.empty()) return;
      // Both checks come before the inserts. The first also locks the rooms, so their nights hold
      // still until the new ones are written.
      CheckCrewNightsFree(stays);
      CheckCrewLodgersFree(stays);
      for (const TReservation& stay : stays) madeIDs += stay.ID;
      // Lodgers and stays have IDs of their own: one list finds both kinds of rows.
      Recorded(
          TChangeKind::Saved,
          [&] {
            return QList{RowsByID(QStringLiteral("Guest"), madeIDs),
                         RowsByID(QStringLiteral("Reservation"), madeIDs)};
          },
          [&] {
            InsertRows(GuestInsert, newLodgers, 200);
            QStringList nights;
            for (const TReservation& stay : stays)
              nights += OccupationRows(stay, AStatus, DateTimeDays(stay.CheckInDate),
                                       DateTimeDays(stay.CheckOutDate));
            InsertRows(OccupationInsert, nights, 500);
            // Drawn late: the counter row, which every other desk's new booking waits for, is held
            // from here to the commit only.
            const int firstNumber = GetNoByName(QStringLiteral("Reservation"), int(stays.size()));
            QStringList reservations;
            // The codes run on from the first number drawn: 41 for three stays gives 41, 42 and
            // 43. The code is set before the row text is built from the stay.
            for (size_t i = 0; i < stays.size(); ++i) {
              stays[i].Code = ReservationCode(firstNumber + int(i));
              reservations += ReservationRow(stays[i]);
            }
            InsertRows(ReservationInsert, reservations, 100);
          });
      // Lines counts the rows of the proposal, excluded ones included. It can differ from the
      // number of log lines, as a row with two stays has two of those.
      ExecMainQuery(TSqlFormat(QStringLiteral("Insert Into CrewImport(ID, FileName, ImportTime, "
                                              "UserID, Insertor, Lines, IsDelete) Values(%s, %s, "
                                              "Now(), %s, %s, %d, 0) "))
                        .Quoted({importID, AFileName, FSysUser->ID, FSysUser->Name})
                        .Int(int(AProposal.Rows.size())));
      InsertRows(QStringLiteral("Insert Into CrewImportLine(ID, ImportID, LineNo, Name, GuestID, "
                                "ReservationID, Outcome, LodgerMade) Values"),
                 lines, 200);
      FMainDataModule.MainConnection().AnnounceReservationChange();
    });
  } catch (const EBedTaken&) {
    // A clash over a bed raised inside the step is retold in terms of the list; other errors pass
    // through unchanged.
    throw EAppError(
        QStringLiteral("A bed of the list was booked at another desk meanwhile. "
                       "Nothing was saved: find beds again."));
  }
  return int(stays.size()) + changed;
}

void TFrameManager::CheckRoomsOfRegendered(const QString& ALodgerID) {
  const int today = DateTimeDays(Today());
  // Pairs the lodger's nights from today on with whoever else sleeps in the same room that night;
  // past nights are left as they were. His gender comes from the stored Guest row, so the new one
  // must be saved before this is called.
  OpenMainQuery(
      TSqlFormat(QStringLiteral("Select O.GuestName, O.OccupationDate, B.GuestName, G.Gender, "
                                "H.Gender From RoomOccupation O Join RoomOccupation B On B.RoomID "
                                "= O.RoomID And B.OccupationDate = O.OccupationDate And B.GuestID "
                                "<> O.GuestID And B.IsDelete = 0 Join Guest G On G.ID = O.GuestID "
                                "Left Join Guest H On H.ID = B.GuestID Where O.IsDelete = 0 And "
                                "O.GuestID = %s And O.OccupationDate >= %s Order By "
                                "O.OccupationDate "))
          .Quoted({ALodgerID})
          .Literal(DateLiteral(today)));
  for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next()) {
    const int gender = StoredGenderAt(FMainQuery, 3);
    const int other = StoredGenderAt(FMainQuery, 4);
    // The rows come in date order, so the message names the earliest night that breaks the rule.
    if (MayShareARoom(gender, other)) continue;
    throw EAppError(QStringLiteral("%1, %2 by the list, shares a room with %3 on the night of "
                                   "%4: %5. Nothing was saved: move one of them first.")
                        .arg(FMainQuery.StringAt(0), GenderText(gender).toLower(),
                             FMainQuery.StringAt(2), DisplayDate(FMainQuery.DateTimeAt(1)),
                             RoomRule(gender, other)));
  }
}

// Makes sure no lodger of the new stays would hold two beds on one night, counting his stored
// stays as well as others on the same list.
void TFrameManager::CheckCrewLodgersFree(const std::vector<TReservation>& AStays) {
  QStringList lodgers;
  for (const TReservation& stay : AStays) lodgers += QuotedStr(stay.GuestID);
  lodgers.removeDuplicates();
  if (lodgers.isEmpty()) return;
  // Revised stays are already saved by now, so they are compared by their new dates and not by the
  // ones they left.
  TReservationList held;
  RefreshList(held, TSqlFormat(QStringLiteral("Select * From Reservation Where IsDelete = 0 And "
                                              "Status In (%d, %d, %d) And GuestID In (%s) "))
                        .Int(rsNew)
                        .Int(rsConfirmed)
                        .Int(rsCheckIn)
                        .Literal(lodgers.join(QStringLiteral(", "))));
  // Holds pointers to the very elements of AStays, which lets the loop below tell a stay from
  // itself by address.
  std::vector<const TReservation*> all;
  for (const auto& stay : held) all.push_back(stay.get());
  for (const TReservation& stay : AStays) all.push_back(&stay);
  // Two stays clash when each begins before the other ends: 10 to 17 and 15 to 20 do, 10 to 17 and
  // 17 to 24 do not. A stay without a code is one of this list, because codes are drawn only after
  // this check.
  for (const TReservation& stay : AStays)
    for (const TReservation* other : all)
      if (other != &stay && other->GuestID == stay.GuestID &&
          other->CheckInDate < stay.CheckOutDate && stay.CheckInDate < other->CheckOutDate)
        throw EAppError(QStringLiteral("%1 holds another bed on some of the nights of %2 (%3). "
                                       "Nothing was saved: find beds again.")
                            .arg(stay.GuestName, StayDatesText(stay.CheckInDate, stay.CheckOutDate),
                                 other->Code.isEmpty() ? QStringLiteral("on this list")
                                                       : StayLineText(*other)));
}

// Checks the new stays night by night against service, bookings and the room's gender rule, under
// a lock on the rooms. An empty list returns at once, before the range of days is used.
void TFrameManager::CheckCrewNightsFree(const std::vector<TReservation>& AStays) {
  if (AStays.empty()) return;
  QStringList rooms;
  int firstDay = INT_MAX;
  int lastDay = INT_MIN;
  for (const TReservation& stay : AStays) {
    rooms += stay.RoomID;
    firstDay = std::min(firstDay, DateTimeDays(stay.CheckInDate));
    lastDay = std::max(lastDay, DateTimeDays(stay.CheckOutDate));
  }
  // Locking has to come before the query below; the other way round, another desk could book a bed
  // between the read and the insert.
  LockRoomNights([&] { return rooms; });
  QStringList roomIDs;
  for (const QString& room : rooms) roomIDs += QuotedStr(room);
  roomIDs.removeDuplicates();
  // Read once the rooms are ours: what another desk saved over them has committed by now. Who
  // holds each bed, and who sleeps in each room by gender, night by night.
  QHash<QString, QHash<int, QString>> taken;                   // bed -> night -> whose
  QHash<QString, QHash<int, QHash<int, QString>>> roomNights;  // room -> night -> gender -> whose
  OpenMainQuery(TSqlFormat(QStringLiteral("Select O.BedID, O.RoomID, O.OccupationDate, "
                                          "O.GuestName, G.Gender From RoomOccupation O Left Join "
                                          "Guest G On G.ID = O.GuestID Where O.IsDelete = 0 And "
                                          "O.BedID In (Select ID From Bed Where RoomID In (%s)) "
                                          "And O.OccupationDate >= %s And O.OccupationDate < %s "))
                    .Literal(roomIDs.join(QStringLiteral(", ")))
                    .Literal(DateLiteral(firstDay))
                    .Literal(DateLiteral(lastDay)));
  for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next()) {
    const int night = DateTimeDays(FMainQuery.DateTimeAt(2));
    taken[FMainQuery.StringAt(0)].insert(night, FMainQuery.StringAt(3));
    // One name per gender kind is enough, as the rule depends on the kinds in the room; the name
    // only serves the message.
    roomNights[FMainQuery.StringAt(1)][night].insert(GenderKind(StoredGenderAt(FMainQuery, 4)),
                                                     FMainQuery.StringAt(3));
  }
  const std::vector<QSet<QString>> outOfService =
      BedsOutOfServiceByNight(firstDay, lastDay - firstDay);
  for (const TReservation& stay : AStays)
    for (int night = DateTimeDays(stay.CheckInDate); night < DateTimeDays(stay.CheckOutDate);
         ++night) {
      // The index stays in range because firstDay and lastDay were taken over all these stays.
      // With firstDay 100, the night of day 103 is entry 3.
      if (outOfService[size_t(night - firstDay)].contains(stay.BedID))
        throw EAppError(QStringLiteral("%1 is out of service on the night of %2. Nothing was "
                                       "saved: find beds again.")
                            .arg(stay.Bed, DisplayDate(night)));
      QHash<int, QString>& nights = taken[stay.BedID];
      if (nights.contains(night))
        throw EAppError(QStringLiteral("%1 was booked for %2 on the night of %3 meanwhile. "
                                       "Nothing was saved: find beds again.")
                            .arg(stay.Bed, nights.value(night), DisplayDate(night)));
      // The stay's own night is entered as it passes, so a later stay of the list on the same bed
      // and night is refused like a stored booking.
      nights.insert(night, stay.GuestName);
      QHash<int, QString>& room = roomNights[stay.RoomID][night];
      const int gender = GenderKind(stay.GuestGender);
      for (auto held = room.cbegin(); held != room.cend(); ++held)
        if (!MayShareARoom(gender, held.key()))
          throw EAppError(
              QStringLiteral("The room of %1 holds %2 on the night of %3: %4. "
                             "Nothing was saved: find beds again.")
                  .arg(stay.Bed, held.value(), DisplayDate(night), RoomRule(gender, held.key())));
      // Entered after the comparison, so the lodger is not measured against himself, but in time
      // for the list's next stay in this room.
      room.insert(gender, stay.GuestName);
    }
}

// Returns why one proposed stay may not have the given bed, or an empty string when these checks
// find nothing. The other stays of the proposal are tested first, from memory, then the stored
// nights of the room.
QString TFrameManager::CrewBedRefusal(const TCrewProposal& AProposal, size_t ARow, size_t AStay,
                                      const QString& ABedID) {
  const TCrewProposalRow& asking = AProposal.Rows[ARow];
  const TCrewProposedStay& asked = asking.Stays[AStay];
  const int gender = asking.Row.Gender;
  // Joins the bed to the beds of its room, itself included, so one query gives both its name and
  // the beds whose lodgers would share the room.
  OpenMainQuery(TSqlFormat(QStringLiteral("Select B.ID, B.Name From Bed B Join Bed Mine On "
                                          "Mine.RoomID = B.RoomID Where Mine.ID = %s And "
                                          "B.IsDelete = 0 "))
                    .Quoted({ABedID}));
  QHash<QString, QString> roomBeds;
  for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next())
    roomBeds.insert(FMainQuery.StringAt(0), FMainQuery.StringAt(1));
  const QString bed = roomBeds.value(ABedID);
  for (size_t r = 0; r < AProposal.Rows.size(); ++r) {
    const TCrewProposalRow& row = AProposal.Rows[r];
    if (row.Excluded) continue;
    for (size_t s = 0; s < row.Stays.size(); ++s) {
      const TCrewProposedStay& stay = row.Stays[s];
      // Passes over the asking stay, stays in other rooms or without a bed, and stays with no
      // night in common. Departing on the day the other arrives is no overlap.
      if ((r == ARow && s == AStay) || !roomBeds.contains(stay.BedID) ||
          stay.Arrival >= asked.Departure || asked.Arrival >= stay.Departure)
        continue;
      if (stay.BedID == ABedID)
        return QStringLiteral("%1 is proposed for %2 on some of these nights.")
            .arg(bed, row.Row.Name);
      if (!MayShareARoom(gender, row.Row.Gender))
        return QStringLiteral("The room of %1 is proposed for %2 on some of these nights: %3.")
            .arg(bed, row.Row.Name, RoomRule(gender, row.Row.Gender));
    }
  }
  // A lodger whose gender is not known has the room alone, and takes none that holds anyone. The
  // stay the list changes gives its own nights up.
  TSqlFormat holders(
      QStringLiteral("Select O.GuestName, O.OccupationDate, G.Gender From RoomOccupation O Left "
                     "Join Guest G On G.ID = O.GuestID Where O.IsDelete = 0 And O.RoomID = "
                     "(Select RoomID From Bed Where ID = %s) And O.OccupationDate >= %s And "
                     "O.OccupationDate < %s And O.ReservationID <> %s ") +
      (gender < 0 ? QString() : QStringLiteral("And (G.Gender Is Null Or G.Gender <> %d) ")) +
      QStringLiteral("Order By O.OccupationDate "));
  holders.Quoted({ABedID})
      .Literal(DateLiteral(asked.Arrival))
      .Literal(DateLiteral(asked.Departure))
      .Quoted({asked.ChangesStayID});
  // Values fill the placeholders in order, and the last one exists only when the gender is known,
  // so this condition must match the one that built the text.
  if (gender >= 0) holders.Int(gender);
  OpenMainQuery(holders);
  if (FMainQuery.RecordCount() == 0) return {};
  FMainQuery.First();
  return QStringLiteral("The room of %1 holds %2 on the night of %3: %4.")
      .arg(bed, FMainQuery.StringAt(0), DisplayDate(FMainQuery.DateTimeAt(1)),
           RoomRule(gender, StoredGenderAt(FMainQuery, 2)));
}

// Lists the imports, newest first. The left joins keep an import that booked nothing. Stays counts
// the stays its lines point to; NotArrived counts those a withdrawal would still cancel, by the
// same tests as WithdrawCrewImport. With 25 stays of which 5 have checked in, it shows 25 and 20.
void TFrameManager::RefreshCrewImports(TCrewImportList& AList) {
  RefreshList(
      AList,
      TSqlFormat(QStringLiteral(
                     "Select I.ID, I.FileName, I.ImportTime, I.Insertor, I.Lines, I.WithdrawTime, "
                     "Count(R.ID) As Stays, Sum(Case When R.IsDelete = 0 And R.Status In (%d, %d) "
                     "And R.GuestID = L.GuestID Then 1 Else 0 End) As NotArrived From CrewImport "
                     "I Left Join CrewImportLine L On L.ImportID = I.ID Left Join Reservation R On "
                     "R.ID = L.ReservationID Where I.IsDelete = 0 Group By I.ID, I.FileName, "
                     "I.ImportTime, I.Insertor, I.Lines, I.WithdrawTime Order By I.ImportTime "
                     "Desc "))
          .Int(rsNew)
          .Int(rsConfirmed));
}

// Cancels the import's stays that are still new or confirmed and returns how many. Lodgers who
// have checked in keep theirs.
int TFrameManager::WithdrawCrewImport(const QString& AImportID) {
  int cancelled = 0;
  Atomically([&] {
    // A stay the desk has since given another lodger is his now, not the list's.
    OpenMainQuery(TSqlFormat(QStringLiteral("Select R.ID From CrewImportLine L Join Reservation R "
                                            "On R.ID = L.ReservationID And R.GuestID = L.GuestID "
                                            "Where L.ImportID = %s And R.IsDelete = 0 And "
                                            "R.Status In (%d, %d) "))
                      .Quoted({AImportID})
                      .Int(rsNew)
                      .Int(rsConfirmed));
    // The IDs are copied out first, so that changing a status does not depend on FMainQuery still
    // holding this result.
    QStringList stays;
    for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next()) stays += FMainQuery.StringAt(0);
    for (const QString& stay : stays) SetReservationStatus(stay, rsCancel);
    // The import row stays and is stamped with the time, even when no stay was left to cancel.
    ExecMainQuery(
        TSqlFormat(QStringLiteral("Update CrewImport Set WithdrawTime = Now() Where ID = %s "))
            .Quoted({AImportID}));
    cancelled = int(stays.size());
  });
  return cancelled;
}

// Finds lodgers this import made who have no stay left other than cancelled ones. Before a
// withdrawal their own booked stays keep them out, and a booking made for them elsewhere does so
// afterwards too.
void TFrameManager::RefreshLodgersMadeByImportAlone(TGuestList& AList, const QString& AImportID) {
  RefreshList(AList,
              TSqlFormat(QStringLiteral(
                             "Select * From Guest G Where G.IsDelete = 0 And G.ID In (Select "
                             "GuestID From CrewImportLine Where ImportID = %s And LodgerMade = 1) "
                             "And Not Exists (Select 1 From Reservation R Where R.GuestID = G.ID "
                             "And R.IsDelete = 0 And R.Status <> %d) Order By G.Name "))
                  .Quoted({AImportID})
                  .Int(rsCancel));
}

int TFrameManager::DeleteLodgersMadeByImport(const QString& AImportID) {
  int deleted = 0;
  Atomically([&] {
    // The list is read again inside the atomic step instead of being handed in, so a lodger who
    // was given a stay since the caller last looked is not deleted.
    TGuestList lodgers;
    RefreshLodgersMadeByImportAlone(lodgers, AImportID);
    for (const auto& lodger : lodgers) DeleteGuestByID(lodger->ID);
    deleted = lodgers.Count();
  });
  return deleted;
}
