/*
 * Turns a crew proposal into what the user reads before confirming it: a line for each stay with
 * its note, the counts and a summary. CrewNotBookedReason alone says why a stay is passed over,
 * and StayNote adds other remarks only when it returns nothing. CrewLinesOf makes the counts that
 * CrewSummary prints beside the allocation's figures. After a bed is changed by hand,
 * RecountCrewProposal has to run before lines and summary are made again, as they read the
 * partners and the beds used that it stores.
 */
#include "common/Counted.h"
#include "common/DateUtils.h"
#include "operations/CrewImport.h"

namespace {

// "\nNew in the pick-lists: positions Rigger, Scaffolder; nationality Fijian", or "".
QString NewLookupsText(const TCrewProposal& AProposal) {
  // A list without names adds nothing. The text brings its own leading line break, so the summary
  // has no blank last line when both lists are empty.
  QStringList lists;
  for (const auto& [values, one, several] :
       {std::tuple{&AProposal.NewPositions, "position", "positions"},
        {&AProposal.NewNationalities, "nationality", "nationalities"}})
    if (!values->isEmpty())
      lists += QStringLiteral("%1 %2").arg(QLatin1String(values->size() == 1 ? one : several),
                                           values->join(QStringLiteral(", ")));
  return lists.isEmpty()
             ? QString()
             : QStringLiteral("\nNew in the pick-lists: ") + lists.join(QStringLiteral("; "));
}

QString LodgerText(TCrewLodger ALodger) {
  switch (ALodger) {
    case TCrewLodger::Matched:
      return QStringLiteral("matched");
    case TCrewLodger::Likely:
      return QStringLiteral("likely match");
    case TCrewLodger::New:
      break;
  }
  return QStringLiteral("new");
}

QString StayNote(const TCrewProposalRow& ARow, const TCrewProposedStay& AStay) {
  // A stay that books nothing shows that reason alone; the remarks below are for stays the confirm
  // will book or change.
  if (QString reason = CrewNotBookedReason(ARow, &AStay); !reason.isEmpty()) return reason;
  QStringList notes;
  if (!AStay.ChangesStayID.isEmpty())
    notes += QStringLiteral("changes his stay %1 (%2)")
                 .arg(AStay.ChangesStayCode, StayDatesText(AStay.ChangesFrom, AStay.ChangesTo));
  if (ARow.Lodger == TCrewLodger::Likely)
    notes += ARow.GuestID.isEmpty()
                 ? QStringLiteral(
                       "the same name and company as a lodger: a new lodger, unless "
                       "you say he is the same person")
                 : QStringLiteral("taken as the lodger of the same name and company");
  if (ARow.SameWorkerAsLine)
    notes += QStringLiteral("the same person as line %1").arg(ARow.SameWorkerAsLine);
  if (ARow.NamesakeLine)
    notes += QStringLiteral("another person of the same name as line %1").arg(ARow.NamesakeLine);
  if (!ARow.Changes.isEmpty())
    notes += QStringLiteral("changes ") + ARow.Changes.join(QStringLiteral(", "));
  return notes.join(QStringLiteral("; "));
}

}  // namespace

QString CrewNotBookedReason(const TCrewProposalRow& ARow, const TCrewProposedStay* AStay) {
  // The order matters: exclusion outranks the rest, and the null test must precede the reads of
  // AStay. An empty result means booked, so whoever leaves BedID empty must set Unplaced,
  // AlreadyBooked or NotBooked.
  if (ARow.Excluded) return ARow.Row.Fault.isEmpty() ? QStringLiteral("left out") : ARow.Row.Fault;
  if (!AStay) return ARow.Row.Fault.isEmpty() ? QStringLiteral("no stay") : ARow.Row.Fault;
  if (AStay->AlreadyBooked) return QStringLiteral("already booked");
  if (!AStay->NotBooked.isEmpty()) return AStay->NotBooked;
  if (AStay->BedID.isEmpty()) return AStay->Unplaced;
  return {};
}

TCrewCounts CrewLinesOf(const TCrewProposal& AProposal, TCrewLineList& ALines) {
  TCrewCounts counts;
  TCrewLineList lines;
  for (size_t r = 0; r < AProposal.Rows.size(); ++r) {
    const TCrewProposalRow& row = AProposal.Rows[r];
    const auto add = [&](int AStay, const QString& ANote) {
      auto line = std::make_unique<TCrewLine>();
      line->Line = row.Row.Line;
      line->Name = row.Row.Name;
      line->Lodger = LodgerText(row.Lodger);
      line->Company = row.Row.Company;
      // Row and Stay are indexes into the proposal and lead from a line back to its stay; Stay is
      // -1 for a row without any.
      line->Row = int(r);
      line->Stay = AStay;
      line->Partner = row.Partner;
      line->Note = ANote;
      if (AStay >= 0) {
        const TCrewProposedStay& stay = row.Stays[size_t(AStay)];
        line->Arrival = DateTimeToDate(stay.Arrival);
        line->Departure = DateTimeToDate(stay.Departure);
        line->Bed = stay.Bed;
      }
      lines.Add(std::move(line));
    };
    if (row.Stays.empty()) add(-1, CrewNotBookedReason(row, nullptr));
    for (size_t s = 0; s < row.Stays.size(); ++s) {
      const TCrewProposedStay& stay = row.Stays[s];
      add(int(s), StayNote(row, stay));
      // A stay without a bed is still one to book, so it counts in Stays but not in Placed: nine
      // stays, two of them without a bed, read 7 of 9.
      if (!row.Excluded && !stay.AlreadyBooked && stay.NotBooked.isEmpty()) {
        ++counts.Stays;
        counts.Placed += stay.BedID.isEmpty() ? 0 : 1;
      }
    }
  }
  ALines.SwapItems(lines);
  return counts;
}

void RecountCrewProposal(TCrewProposal& AProposal) {
  // Each row is entered once for a bed, even if several of its stays use it. Empty bed IDs are
  // kept out, so the number of keys is the number of beds used, and the lookup below finds nobody
  // for a stay without a bed.
  QHash<QString, QList<size_t>> rowsOfBed;
  for (size_t r = 0; r < AProposal.Rows.size(); ++r) {
    const TCrewProposalRow& row = AProposal.Rows[r];
    if (row.Excluded) continue;
    for (const TCrewProposedStay& stay : row.Stays)
      if (!stay.BedID.isEmpty() && !rowsOfBed[stay.BedID].contains(r)) rowsOfBed[stay.BedID] += r;
  }
  AProposal.Allocation.BedsUsed = int(rowsOfBed.size());
  for (size_t r = 0; r < AProposal.Rows.size(); ++r) {
    TCrewProposalRow& row = AProposal.Rows[r];
    row.Partner.clear();
    for (const TCrewProposedStay& stay : row.Stays)
      for (const size_t other : rowsOfBed.value(stay.BedID)) {
        const TCrewProposalRow& sharer = AProposal.Rows[other];
        if (row.Partner.isEmpty() && sharer.Person() != row.Person()) row.Partner = sharer.Row.Name;
      }
  }
}

QString CrewSummary(const TCrewProposal& AProposal, const TCrewCounts& ACounts) {
  // The pick-list text is joined on after the arg chain, so names taken from the list are not
  // searched for markers.
  const TAllocation& a = AProposal.Allocation;
  // The fewest beds are those the whole crew needs: with stays unplaced, fewer beds are taken.
  return QStringLiteral(
             "Rows: %1\nPlaced: %2 of %3\nBeds taken: %4\nBeds the whole crew needs at "
             "least: %5\nRooms opened: %6\nIn their last bed: %7 of %8")
             .arg(AProposal.Rows.size())
             .arg(ACounts.Placed)
             .arg(Counted(ACounts.Stays, QStringLiteral("stay")))
             .arg(a.BedsUsed)
             .arg(a.LowerBound)
             .arg(a.RoomsOpened)
             .arg(a.ReturningInLastBed)
             .arg(a.Returning) +
         NewLookupsText(AProposal);
}
