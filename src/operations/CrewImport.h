#pragma once

#include <QString>
#include <vector>

#include "common/ManifestRows.h"
#include "operations/CrewAllocator.h"

// What a crew list becomes before it is saved: each row's lodger (new, or one the camp knows)
// and a bed for each of its stays.
enum class TCrewLodger {
  New,
  // Same ID card or passport as a live lodger.
  Matched,
  // No ID card or passport, but the name and company of a live lodger: for the user to accept.
  Likely,
};

struct TCrewProposedStay {
  int Arrival = 0;  // day numbers
  int Departure = 0;
  QString BedID;  // "" when unplaced or already booked
  QString Bed;
  // The lodger has a live stay on these very dates: importing the list again books nothing.
  bool AlreadyBooked = false;
};

struct TCrewProposalRow {
  TCrewRow Row;
  TCrewLodger Lodger = TCrewLodger::New;
  QString GuestID;  // the lodger matched
  std::vector<TCrewProposedStay> Stays;
  QString Partner;   // the worker of the list who shares a bed with him
  QString Unplaced;  // why a stay found no bed
  // Left out of the confirm (a bad row, or one the user excluded).
  bool Excluded = false;
};

struct TCrewProposal {
  std::vector<TCrewProposalRow> Rows;
  TAllocation Allocation;  // its placements follow the rows that were allocated
};
