#pragma once

#include <QString>
#include <vector>

#include "common/ManifestColumns.h"
#include "common/ManifestRows.h"
#include "operations/CrewAllocator.h"
#include "records/CrewLineDSClasses.h"

// What a crew list becomes before it is saved: each row's lodger (new, or one the camp knows)
// and a bed for each of its stays.
enum class TCrewLodger {
  New,
  // Same ID card or passport as a live lodger.
  Matched,
  // No document that tells him apart, but the name and company of a live lodger: offered for
  // the user to accept (GuestID is set once he has; until then he is a new lodger).
  Likely,
};

struct TCrewProposedStay {
  int Arrival = 0;  // day numbers
  int Departure = 0;
  QString BedID;  // "" when unplaced or already booked
  QString Bed;
  QString Unplaced;  // why it found no bed
  // The lodger has a stay on these very dates: importing the list again books nothing.
  bool AlreadyBooked = false;
  // The one live stay of the lodger these nights overlap (a revised list): the confirm moves it
  // to these dates, keeping its bed where the nights are free, instead of booking a second bed.
  QString ChangesStayID;
  QString ChangesStayCode;
  int ChangesFrom = 0;  // its dates as stored
  int ChangesTo = 0;
  // Why a stay books nothing though it is not booked: another line of the list holds the same
  // person on some of these nights, or the lodger holds stays that a change cannot take.
  QString NotBooked;
};

struct TCrewProposalRow {
  TCrewRow Row;
  TCrewLodger Lodger = TCrewLodger::New;
  QString GuestID;        // the lodger matched
  QString LikelyGuestID;  // the lodger a likely match resembles
  // The first line of the list that names the same person (0 when this one is the first), and
  // the line of another worker of the same name and company who is someone else.
  int SameWorkerAsLine = 0;
  int NamesakeLine = 0;
  // The person of the line, by the first line that names him.
  int Person() const { return SameWorkerAsLine ? SameWorkerAsLine : Row.Line; }
  std::vector<TCrewProposedStay> Stays;
  QString Partner;  // the worker of the list who shares a bed with him
  // What the list changes of a lodger the camp knows ("position Welder -> Fitter"); the confirm
  // writes it to him and to his stays' copies.
  QStringList Changes;
  // Left out of the confirm (a bad row, or one the user excluded).
  bool Excluded = false;
};

struct TCrewProposal {
  std::vector<TCrewProposalRow> Rows;
  // Positions and nationalities the list names that the pick-lists lack: the confirm adds them.
  QStringList NewPositions;
  QStringList NewNationalities;
  TAllocation Allocation;  // its placements follow the rows that were allocated
};

// Why a stay of the list (or a row without one: AStay null) books nothing; "" when it is booked.
QString CrewNotBookedReason(const TCrewProposalRow& ARow, const TCrewProposedStay* AStay);
// The preview's lines of a proposal, one per stay or the row itself when it has none, and the
// counts of the stays to book and of those given a bed.
struct TCrewCounts {
  int Stays = 0;
  int Placed = 0;
};
TCrewCounts CrewLinesOf(const TCrewProposal& AProposal, TCrewLineList& ALines);
// After a bed was changed by hand: each worker's partner and the beds used, as the beds now are.
void RecountCrewProposal(TCrewProposal& AProposal);
// The proposal's header, a figure a line: rows, stays placed, beds used against the fewest
// possible, rooms opened, returning workers in their last bed.
QString CrewSummary(const TCrewProposal& AProposal, const TCrewCounts& ACounts);
