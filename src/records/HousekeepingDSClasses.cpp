/*
 * Words a bed's housekeeping state and the tasks of a day for people to read, and lists the tasks
 * in a grid. BedStateText and the grid's State column both take the state's word from
 * BedCleanStateText, so a wording changed there changes in both.
 */
#include "records/HousekeepingDSClasses.h"

#include <QDateTime>

// A number that is neither dirty nor inspected reads Clean.
QString BedCleanStateText(int AState) {
  switch (AState) {
    case bcDirty:
      return QStringLiteral("Dirty");
    case bcInspected:
      return QStringLiteral("Inspected");
    default:
      return QStringLiteral("Clean");
  }
}

// ADay only decides between time and date: a mark made at 9:40 on ADay reads 9:40, one from the
// day before gives its date. A mark on ADay that carries no time of day also gives the date, as
// 0:00 would pass for a real time.
QString BedStateText(const TBedState& AState, TDateTime ADay) {
  if (AState.Since == 0) return {};
  // The time of day is what a cleaner goes by today; an older mark gives its day.
  const QString since =
      DateTimeDays(AState.Since) == DateTimeDays(ADay) && AState.Since != DateTimeDays(AState.Since)
          ? DateTimeToQDateTime(AState.Since).toString(QStringLiteral("H:mm"))
          : DisplayDate(AState.Since);
  QString text = QStringLiteral("%1 since %2").arg(BedCleanStateText(AState.State), since);
  // The cause is put into a pattern of its own and then appended, so a percent sign in it is not
  // taken for a place marker.
  if (!AState.Cause.isEmpty()) text += QStringLiteral(" (%1)").arg(AState.Cause);
  return text;
}

QString HousekeepingTaskText(int AKind) {
  switch (AKind) {
    case htArrival:
      return QStringLiteral("Arrival: bed not ready");
    case htWeekly:
      return QStringLiteral("Weekly clean");
    default:
      return QStringLiteral("Departure: turn the bed");
  }
}

THousekeepingDataSource::THousekeepingDataSource(THousekeepingList* ARecords, QObject* AParent)
    : TRecordModel<THousekeepingTask>(
          ARecords,
          {
              {QStringLiteral("colBlock"), QStringLiteral("Block"),
               [](const THousekeepingTask& r) { return QVariant(r.BlockNo); }},
              {QStringLiteral("colRoom"), QStringLiteral("Room"),
               [](const THousekeepingTask& r) { return QVariant(r.RoomNo); }},
              {QStringLiteral("colBed"), QStringLiteral("Bed"),
               [](const THousekeepingTask& r) { return QVariant(r.Bed); }},
              {QStringLiteral("colTask"), QStringLiteral("Task"),
               [](const THousekeepingTask& r) { return QVariant(HousekeepingTaskText(r.Kind)); }},
              {QStringLiteral("colGuestName"), QStringLiteral("Lodger"),
               [](const THousekeepingTask& r) { return QVariant(r.GuestName); }},
              {QStringLiteral("colState"), QStringLiteral("State"),
               [](const THousekeepingTask& r) {
                 return QVariant(BedCleanStateText(r.State.State));
               }},
              {QStringLiteral("colSince"), QStringLiteral("Since"),
               [](const THousekeepingTask& r) {
                 // Blank for a bed never marked; otherwise the day alone, even for a mark made
                 // today, unlike BedStateText.
                 return r.State.Since == 0 ? QVariant() : QVariant(DisplayDate(r.State.Since));
               }},
              {QStringLiteral("colUpdator"), QStringLiteral("Marked by"),
               [](const THousekeepingTask& r) { return QVariant(r.State.Updator); }},
          },
          AParent) {}
