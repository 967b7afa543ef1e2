/*
 * Keeps the periods in which a room or one of its beds cannot be let, and answers which beds they
 * take on which nights. A period with an empty BedID covers the whole room; PeriodBeds turns it
 * into one row per bed, and the queries built on it append their own And conditions. FromDate and
 * ToDate are both nights out of service, while a range passed in is either half-open (AFromDay,
 * AToDay) or a first day with a count (AFirstDay, ADays).
 */
#include <QSet>
#include <algorithm>
#include <vector>

#include "common/AppError.h"
#include "common/Identifiers.h"
#include "common/SqlLiteral.h"
#include "operations/FrameManagerClasses.h"
#include "operations/StatementValues.h"

namespace {

// Each live period with each bed it takes out of service (O and B): the whole room's or one.
const QString PeriodBeds = QStringLiteral(
    "From OutOfService O, Bed B Where O.IsDelete = 0 And B.RoomID = O.RoomID And (O.BedID = '' Or "
    "O.BedID = B.ID) ");

}  // namespace

// The left join keeps whole-room periods in the list, although their empty BedID names no bed.
void TFrameManager::RefreshOutOfServiceList(TOutOfServiceList& AList, const QString& ARoomID) {
  RefreshList(AList, TSqlFormat(QStringLiteral("Select O.*, B.Name As Bed From OutOfService O Left "
                                               "Join Bed B On B.ID = O.BedID Where O.IsDelete = 0 "
                                               "And O.RoomID = %s Order By O.FromDate, B.Name "))
                         .Quoted({ARoomID}));
}

void TFrameManager::RefreshBedListByRoomID(TBedList& ABedList, const QString& ARoomID) {
  RefreshList(ABedList, TSqlFormat(QStringLiteral("Select * From Bed Where IsDelete = 0 And RoomID "
                                                  "= %s Order By Name "))
                            .Quoted({ARoomID}));
}

// Refuses reversed dates and a blank reason before any database work, then locks the room, refuses
// while live stays hold the beds, and only then writes. A period of one day has FromDate equal to
// ToDate and passes.
void TFrameManager::InsertOrUpdateOutOfService(TOutOfService& APeriod) {
  if (APeriod.ToDate < APeriod.FromDate)
    throw EAppError(
        QStringLiteral("The last day out of service is before the first. Please "
                       "correct one of them."));
  if (APeriod.Reason.trimmed().isEmpty())
    throw EAppError(QStringLiteral("Please give the reason, for the desks that meet it."));
  Recorded(TChangeKind::Saved, QStringLiteral("OutOfService"), APeriod.ID, [&] {
    // The lock comes before the search for stays: reservation saves take LockRoomNights too, so
    // that no stay is booked between the check and the write.
    LockRoomNights([&] { return QStringList{APeriod.RoomID}; });
    // The stays that would lose their bed: the desk moves or shortens them first.
    OpenMainQuery(
        TSqlFormat(QStringLiteral("Select Code, GuestName, Bed, CheckInDate, "
                                  "CheckOutDate From Reservation Where IsDelete = 0 And "
                                  "Status In (%d, %d, %d) And RoomID = %s %s And "
                                  "CheckInDate <= %s And CheckOutDate > %s Order By "
                                  "CheckInDate "))
            .Int(rsNew)
            .Int(rsConfirmed)
            .Int(rsCheckIn)
            .Quoted({APeriod.RoomID})
            .Literal(APeriod.BedID.isEmpty()
                         ? QString()
                         : TSqlFormat(QStringLiteral("And BedID = %s ")).Quoted({APeriod.BedID}))
            .Literal(DateLiteral(APeriod.ToDate))
            .Literal(DateLiteral(APeriod.FromDate)));
    // The search treats ToDate as a night but CheckOutDate as none. For a period from day 10 to
    // 12, a stay from 12 to 14 is found (12 <= 12, 14 > 10), while one from 8 to 10 is not (10 >
    // 10 fails).
    if (FMainQuery.RecordCount() > 0) {
      QStringList stays;
      for (FMainQuery.First(); !FMainQuery.Eof() && stays.size() < 5; FMainQuery.Next())
        stays += QStringLiteral("%1 %2 (%3, %4)")
                     .arg(FMainQuery.StringAt(0), FMainQuery.StringAt(1), FMainQuery.StringAt(2),
                          StayDatesText(FMainQuery.DateTimeAt(3), FMainQuery.DateTimeAt(4)));
      // With 7 stays found, five are named and the text ends in "and 2 more".
      if (FMainQuery.RecordCount() > stays.size())
        stays += QStringLiteral("and %1 more").arg(FMainQuery.RecordCount() - stays.size());
      throw EAppError(QStringLiteral("These stays hold the beds in that time: %1. Move or shorten "
                                     "them first.")
                          .arg(stays.join(QStringLiteral("; "))));
    }
    if (APeriod.ID.isEmpty()) {
      APeriod.ID = NewID();
      ExecMainQuery(TSqlFormat(QStringLiteral("Insert Into OutOfService(ID, RoomID, BedID, "
                                              "FromDate, ToDate, Reason, UpdateTime, Updator, "
                                              "IsDelete) Values(%s, %s, %s, %s, %s, %s, Now(), %s, "
                                              "0) "))
                        .Quoted({APeriod.ID, APeriod.RoomID, APeriod.BedID})
                        .Literal(QuotedDate(APeriod.FromDate))
                        .Literal(QuotedDate(APeriod.ToDate))
                        .Quoted({APeriod.Reason, FSysUser->Name}));
    } else {
      // A period deleted at another desk is refused before the update. RoomID is not among the
      // updated columns: the row stays with the room it was inserted for.
      RefuseDeleted(QStringLiteral("OutOfService"), APeriod.ID,
                    QStringLiteral("The period out of service"));
      ExecMainQuery(TSqlFormat(QStringLiteral("Update OutOfService Set BedID = %s, FromDate = %s, "
                                              "ToDate = %s, Reason = %s, UpdateTime = Now(), "
                                              "Updator = %s Where ID = %s "))
                        .Quoted({APeriod.BedID})
                        .Literal(QuotedDate(APeriod.FromDate))
                        .Literal(QuotedDate(APeriod.ToDate))
                        .Quoted({APeriod.Reason, FSysUser->Name, APeriod.ID}));
    }
  });
}

// Withdraws the row instead of removing it. PeriodBeds and the room's list skip it through
// IsDelete, so its beds count as in service again.
void TFrameManager::DeleteOutOfServiceByID(const QString& AID) {
  Recorded(TChangeKind::Saved, QStringLiteral("OutOfService"), AID, [&] {
    ExecMainQuery(TSqlFormat(QStringLiteral("Update OutOfService Set IsDelete = 1, UpdateTime "
                                            "= Now(), Updator = %s Where ID = %s "))
                      .Quoted({FSysUser->Name, AID}));
  });
}

// AToDay is the departure day and no night of the stay. For 10 to 13, a period starting on 13 does
// not matter (13 < 13 fails), but one ending on 10 does (10 >= 10). When several periods match,
// the message names one of them.
void TFrameManager::CheckBedInService(const QString& ABedID, int AFromDay, int AToDay) {
  OpenMainQuery(QStringLiteral("Select O.FromDate, O.ToDate, O.Reason ") + PeriodBeds +
                TSqlFormat(QStringLiteral("And B.ID = %s And O.FromDate < %s And O.ToDate >= %s "))
                    .Quoted({ABedID})
                    .Literal(DateLiteral(AToDay))
                    .Literal(DateLiteral(AFromDay)));
  if (FMainQuery.RecordCount() > 0)
    // Its last day is a night out of service: named as the nights a stay holds are.
    throw EAppError(QStringLiteral("The bed is out of service on %1: %2.")
                        .arg(NightsText(FMainQuery.DateTimeAt(0), FMainQuery.DateTimeAt(1)),
                             FMainQuery.StringAt(2)));
}

// ABedIDs gives the tile's row for each bed, and AIDList holds the same beds as ready SQL text; a
// bed in AIDList alone would get row -1. Offsets count from AFirstDay and are not clipped here:
// with AFirstDay 10, a period from 8 to 11 is passed as -2 to 1.
void TFrameManager::ReadTileOutOfService(TSearchTile& ATile, const QStringList& ABedIDs,
                                         const QString& AIDList, int AFirstDay, int ADays) {
  OpenMainQuery(QStringLiteral("Select B.ID, O.FromDate, O.ToDate, O.Reason ") + PeriodBeds +
                TSqlFormat(QStringLiteral("And B.ID In (%s) And O.FromDate <= %s And O.ToDate >= "
                                          "%s "))
                    .Literal(AIDList)
                    .Literal(DateLiteral(AFirstDay + ADays - 1))
                    .Literal(DateLiteral(AFirstDay)));
  for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next())
    ATile.SetOutOfService(int(ABedIDs.indexOf(FMainQuery.StringAt(0))),
                          DateTimeDays(FMainQuery.DateTimeAt(1)) - AFirstDay,
                          DateTimeDays(FMainQuery.DateTimeAt(2)) - AFirstDay,
                          FMainQuery.StringAt(3));
}

// Half-open like CheckBedInService. One covered night in the range is enough to put a bed in the
// set.
QSet<QString> TFrameManager::BedsOutOfService(int AFromDay, int AToDay) {
  OpenMainQuery(QStringLiteral("Select Distinct B.ID ") + PeriodBeds +
                TSqlFormat(QStringLiteral("And B.IsDelete = 0 And O.FromDate < %s And O.ToDate >= "
                                          "%s "))
                    .Literal(DateLiteral(AToDay))
                    .Literal(DateLiteral(AFromDay)));
  QSet<QString> beds;
  for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next())
    beds.insert(FMainQuery.StringAt(0));
  return beds;
}

std::vector<QSet<QString>> TFrameManager::BedsOutOfServiceByNight(int AFirstDay, int ADays) {
  const int lastDay = AFirstDay + ADays - 1;
  // A bed counts once a night, however many periods cover it (its room's and its own).
  std::vector<QSet<QString>> beds(size_t(std::max(ADays, 0)));
  OpenMainQuery(QStringLiteral("Select B.ID, O.FromDate, O.ToDate ") + PeriodBeds +
                TSqlFormat(QStringLiteral("And B.IsDelete = 0 And O.FromDate <= %s And O.ToDate >= "
                                          "%s "))
                    .Literal(DateLiteral(lastDay))
                    .Literal(DateLiteral(AFirstDay)));
  for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next()) {
    const QString bedID = FMainQuery.StringAt(0);
    // Clips the period to the range, so that the index stays within beds. With AFirstDay 100 and
    // ADays 7, a period from 98 to 102 gives days 100 to 102, thus indexes 0 to 2.
    const int first = std::max(AFirstDay, DateTimeDays(FMainQuery.DateTimeAt(1)));
    const int last = std::min(lastDay, DateTimeDays(FMainQuery.DateTimeAt(2)));
    for (int day = first; day <= last; ++day) beds[size_t(day - AFirstDay)].insert(bedID);
  }
  return beds;
}

// Counts for each night the beds out of service that nobody holds, so that a bed does not appear
// both as occupied and as out of service.
QList<int> TFrameManager::OutOfServiceCounts(int AFirstDay, int ADays) {
  const int lastDay = AFirstDay + ADays - 1;
  std::vector<QSet<QString>> beds = BedsOutOfServiceByNight(AFirstDay, ADays);
  QSet<QString> anyBed;
  for (const QSet<QString>& night : beds) anyBed.unite(night);
  // A night someone slept there (a stay that ended before the period was set) counts occupied.
  if (!anyBed.isEmpty()) {
    // PostgreSQL rejects an empty In (), so the query is built only when at least one bed is
    // affected.
    QStringList quoted;
    for (const QString& bedID : anyBed) quoted += QuotedStr(bedID);
    OpenMainQuery(TSqlFormat(QStringLiteral("Select BedID, OccupationDate From RoomOccupation "
                                            "Where IsDelete = 0 And OccupationDate >= %s And "
                                            "OccupationDate <= %s And BedID In (%s) "))
                      .Literal(DateLiteral(AFirstDay))
                      .Literal(DateLiteral(lastDay))
                      .Literal(quoted.join(QStringLiteral(", "))));
    for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next()) {
      const int day = DateTimeDays(FMainQuery.DateTimeAt(1)) - AFirstDay;
      // A live occupation row of any status takes its bed out of that night's set.
      if (day >= 0 && day < ADays) beds[size_t(day)].remove(FMainQuery.StringAt(0));
    }
  }
  QList<int> counts;
  counts.reserve(ADays);
  for (const QSet<QString>& night : beds) counts += int(night.size());
  return counts;
}
