#include "forms/common/CheckInQuestion.h"

#include "forms/common/ManagerWait.h"
#include "forms/common/MessageDialogFrm.h"
#include "operations/FrameManagerClasses.h"

bool ConfirmCheckInOnBed(const QString& ABedID, const QString& ABedName) {
  if (ABedID.isEmpty() || FrameManager->GetConfigStr(AskBeforeDirtyCheckInKey) == u'0') return true;
  TBedState state;
  WaitForManager(QStringLiteral("Reading the bed..."),
                 [&] { state = FrameManager->BedCleanState(ABedID, DateTimeDays(Today())); });
  if (BedIsReady(state.State)) return true;
  return ShowConfirmDialog(
      QStringLiteral("%1 is %2. Check in anyway?").arg(ABedName, BedStateText(state, Today())));
}
