#pragma once

#include <QString>

#include "common/DateUtils.h"
#include "records/ObjectList.h"
#include "records/RecordModel.h"

// A bed's housekeeping state. A bed never marked is Clean.
enum TBedCleanState { bcClean = 0, bcDirty = 1, bcInspected = 2 };
QString BedCleanStateText(int AState);
// True when a lodger may be put in the bed without a question.
inline bool BedIsReady(int AState) {
  return AState == bcClean || AState == bcInspected;
}

// What a bed is as of a day: its state, since when, who marked it, and why it is dirty.
class TBedState {
 public:
  QString BedID;
  int State = bcClean;
  TDateTime Since = 0;  // 0: never marked
  QString Updator;
  QString Cause;  // "check-out of Jon Smith", "weekly clean of Jon Smith"
};
// "Dirty since 9:40 (check-out of Jon Smith)", or "Dirty since 15/12/2026 (weekly clean of ...)"
// for a day before ADay; empty for a bed never marked.
QString BedStateText(const TBedState& AState, TDateTime ADay);

// One bed to see to on a day: a departure to turn, a weekly clean, or an arrival whose bed is
// not ready yet.
enum THousekeepingTaskKind { htArrival = 0, htDeparture = 1, htWeekly = 2 };
class THousekeepingTask {
 public:
  int Kind = htDeparture;
  QString BedID;
  QString BlockNo;
  QString RoomNo;
  QString Bed;
  QString GuestName;
  TBedState State;
  bool Done = false;  // the bed was made ready since the task came up
};
using THousekeepingList = TObjectList<THousekeepingTask>;
QString HousekeepingTaskText(int AKind);

// Block, Room, Bed, Task, Lodger, State, Since.
class THousekeepingDataSource : public TRecordModel<THousekeepingTask> {
 public:
  explicit THousekeepingDataSource(THousekeepingList* ARecords, QObject* AParent = nullptr);
};
