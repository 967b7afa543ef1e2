/*
 * Decides which status a stay may move to next, by one lookup in a from/to table. The undo test
 * asks the same table with its arguments swapped, so both directions follow the same rules. The
 * refusal text does not consult the table: it words a change the caller has already found to be
 * refused.
 */
#include "operations/StatusChanges.h"

#include <array>

#include "records/ReservationDSClasses.h"

namespace {

// The enum values serve as array indexes, so rsCancel must stay the highest status. A new status
// needs a row and column in Allowed and an entry in both word lists.
constexpr int StatusCount = rsCancel + 1;

// Allowed[from][to].
constexpr std::array<std::array<bool, StatusCount>, StatusCount> Allowed = {{
    //        New    Confirmed CheckIn CheckOut Cancel
    /* New */ {false, true, true, false, true},
    /* Confirmed */ {true, false, true, false, true},
    /* CheckIn */ {false, false, false, true, false},
    /* CheckOut */ {false, false, false, false, false},
    /* Cancel */ {true, true, false, false, false},
}};

bool Known(int AStatus) {
  return AStatus >= rsNew && AStatus <= rsCancel;
}

const char* const StateWords[] = {"new", "confirmed", "checked in", "checked out", "cancelled"};
const char* const ChangeWords[] = {"set back to New", "confirmed", "checked in", "checked out",
                                   "cancelled"};

}  // namespace

// The range tests come first, since && stops there and an unknown status never indexes the table.
bool StatusChangeAllowed(int AFrom, int ATo) {
  return Known(AFrom) && Known(ATo) && Allowed[size_t(AFrom)][size_t(ATo)];
}

// From checked out to checked in passes, because Allowed[CheckIn][CheckOut] is true.
bool StatusChangeUndoes(int AFrom, int ATo) {
  return StatusChangeAllowed(ATo, AFrom);
}

QString StatusChangeRefusal(const QString& ACode, int AFrom, int ATo) {
  if (!Known(AFrom) || !Known(ATo))
    return QStringLiteral("Stay %1 has a status this program does not know.").arg(ACode);
  const QString state = QLatin1String(StateWords[AFrom]);
  if (AFrom == ATo) return QStringLiteral("Stay %1 is %2 already.").arg(ACode, state);
  // The hyphens go into a copy, so "checked in" stays as it is in the first half and becomes
  // "checked-in" before "stay".
  return QStringLiteral("Stay %1 is %2; a %3 stay cannot be %4.")
      .arg(ACode, state, QString(state).replace(u' ', u'-'), QLatin1String(ChangeWords[ATo]));
}
