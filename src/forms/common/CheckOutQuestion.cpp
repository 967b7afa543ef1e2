/*
 * Works out how many nights an early check-out gives back and asks only when there are any.
 */
#include "forms/common/CheckOutQuestion.h"

#include <algorithm>

#include "common/Counted.h"
#include "common/DateUtils.h"
#include "forms/common/MessageDialogFrm.h"

bool ConfirmEarlyCheckOut(const QString& AName, int AArrival, int ADeparture) {
  // Counts from today, or from arrival if that is later. Arrival 100, departure 105: on day 102 it
  // gives 3, on day 98 it gives 5, on day 105 it gives 0 and no question.
  const int given = ADeparture - std::max(DateTimeDays(Today()), AArrival);
  if (given <= 0) return true;
  return ShowConfirmDialog(
      QStringLiteral("%1 is due out on %2. Check out today and give back %3?")
          .arg(AName, DisplayDate(ADeparture), Counted(given, QStringLiteral("night"))),
      QStringLiteral("Check &out"), QStringLiteral("&Keep the stay"));
}
