/*
 * Moves one stored stay to another bed, other dates or another status, and brings its nightly
 * RoomOccupation rows into line. ChangeStayPlace drives the work: within one recorded change it
 * locks the rooms, rereads the stay, compares it with what the caller saw, runs the refusals,
 * updates Reservation and hands the nights to RewriteOccupationDays. FirstNightToRewrite picks the
 * night from which rows are replaced, and the bed check starts at that same night. The steps share
 * FMainQuery, so a result has to be read before the next query is opened.
 */
#include <algorithm>
#include <optional>

#include "common/AppError.h"
#include "common/DateUtils.h"
#include "common/SqlLiteral.h"
#include "operations/FrameManagerClasses.h"
#include "operations/StatementValues.h"
#include "records/BedDSClasses.h"
#include "storage/MainDM.h"

TStayPlace TFrameManager::StayPlaceByID(const QString& AReservationID) {
  return StayPlaceOf(StoredReservation(AReservationID));
}

// Throws when FirstHolder finds a holder of the bed between AFromDay and the departure, naming the
// guest and the nights; only then is the bed's service state checked. ChangeStayPlace also calls
// it after a failed save, to learn who took the bed.
void TFrameManager::CheckStayNightsFree(const TReservation& AStay, int AFromDay) {
  const int departure = DateTimeDays(AStay.CheckOutDate);
  if (const std::optional<TBedHolder> holder =
          FirstHolder(AStay.ID, AStay.BedID, AFromDay, departure))
    throw EAppError(
        QStringLiteral("The bed %1 is held by %2 on %3.")
            .arg(AStay.Bed, holder->GuestName, NightsText(holder->FirstNight, holder->LastNight)));
  CheckBedInService(AStay.BedID, AFromDay, departure);
}

// AFrom is the place as the caller last saw it, ATo the place wanted. Every refusal is an
// exception thrown before the Reservation row is updated, except a night lost to another desk,
// which shows only when the rows are written.
void TFrameManager::ChangeStayPlace(const TStayPlace& AFrom, const TStayPlace& ATo,
                                    TChangeKind AKind) {
  if (AFrom.ReservationID.isEmpty() || ATo.ReservationID != AFrom.ReservationID)
    throw EAppError(QStringLiteral("No stay was chosen to change."));
  // These two live outside the try because the EBedTaken handler repeats the bed check with the
  // values the failed save had reached.
  TReservation stay;
  int firstNight = 0;
  try {
    // Both rooms are locked, the one the stay is in and the one it goes to, since the change frees
    // nights in the first and takes nights in the second.
    Recorded(AKind, QStringLiteral("Reservation"), AFrom.ReservationID, [&] {
      LockRoomNights([&] {
        return QStringList{StoredRoomID(QStringLiteral("Reservation"), AFrom.ReservationID),
                           StoredRoomID(QStringLiteral("Bed"), ATo.BedID)};
      });
      // Read once the rooms are ours: another desk's save over them has committed by now.
      stay = StoredReservation(AFrom.ReservationID);
      if (StayPlaceOf(stay) != AFrom)
        throw EAppError(
            stay.ID.isEmpty() || stay.IsDelete != 0
                ? QStringLiteral("The reservation was deleted at another desk.")
                : QStringLiteral("The stay of %1 was changed at another desk meanwhile. Search "
                                 "again to see it as it is now.")
                      .arg(stay.GuestName));
      // The copy must be taken before the bed, dates and status are overwritten: the lodger check
      // and RewriteOccupationDays compare the old stay with the new one.
      const TReservation stored = stay;
      if (ATo.BedID != stay.BedID) {
        OpenMainQuery(
            TSqlFormat(QStringLiteral("Select * From Bed Where ID = %s And IsDelete = 0 "))
                .Quoted({ATo.BedID}));
        // The query takes live beds only, so a bed deleted since the caller's search ends the
        // change here.
        if (FMainQuery.RecordCount() != 1)
          throw EAppError(QStringLiteral("The bed no longer exists. Search again and retry."));
        TBed bed;
        bed.LoadData(FMainQuery);
        stay.TakeBed(bed);
      }
      // A move keeps the status; an undo or a redo takes back or makes again an allowed change.
      if (ATo.Status != stay.Status && !StatusChangeAllowed(stay.Status, ATo.Status) &&
          !StatusChangeUndoes(stay.Status, ATo.Status))
        throw EAppError(StatusChangeRefusal(stay.Code, stay.Status, ATo.Status));
      // This has to run while stay still holds its stored dates and status; after the assignments
      // below it would compare the new values with themselves.
      firstNight = FirstNightToRewrite(stay, ATo.Status, ATo.Arrival, ATo.Departure);
      stay.CheckInDate = ATo.Arrival;
      stay.CheckOutDate = ATo.Departure;
      stay.Status = ATo.Status;
      RefuseImpossibleNights(stay, ATo.Arrival, ATo.Departure);
      // A cancelled stay holds no bed, so cancelling must work even if the bed is gone or taken.
      // For the others, nights before firstNight are not checked again, because their rows stay
      // where they are.
      if (stay.Status != rsCancel) {
        CheckBedExists(stay.BedID, stay.Bed);
        CheckStayNightsFree(stay, firstNight);
      }
      // The chart asks nothing: a move that puts the lodger in two beds a night is refused.
      RefuseLodgerElsewhere(stored, stay, ATo.Arrival, ATo.Departure, TOtherStays::Refuse);
      // The dates go in through Literal because QuotedDate has already quoted them. The bed's
      // room, number and type columns are written along with BedID, so the reservation's copy of
      // them matches its bed.
      ExecMainQuery(
          TSqlFormat(QStringLiteral(
                         "Update Reservation Set Status = %d, BedID = %s, RoomID = %s, Bed = %s, "
                         "BlockNo = %s, RoomNo = %s, BedNo = %s, RoomTypeID = %s, RoomType = %s, "
                         "BedTypeID = %s, BedType = %s, CheckInDate = %s, CheckOutDate = %s, "
                         "UpdateTime = Now(), UpdatorID = %s, Updator = %s Where ID = %s "))
              .Int(stay.Status)
              .Quoted({stay.BedID, stay.RoomID, stay.Bed, stay.BlockNo, stay.RoomNo, stay.BedNo,
                       stay.RoomTypeID, stay.RoomType, stay.BedTypeID, stay.BedType})
              .Literal(QuotedDate(ATo.Arrival))
              .Literal(QuotedDate(ATo.Departure))
              .Quoted({FSysUser->ID, FSysUser->Name, stay.ID}));
      RewriteOccupationDays(stored, stay, ATo.Arrival, firstNight, ATo.Departure);
      FMainDataModule.MainConnection().AnnounceReservationChange();
    });
  } catch (const EBedTaken&) {
    // Another desk took a night first; it has committed by now, so the check names it.
    CheckStayNightsFree(stay, firstNight);
    // Reached when the repeated check finds no holder to name, for instance because the other stay
    // has moved away again.
    throw EAppError(QStringLiteral("The bed is already taken by another reservation."));
  }
}

// Returns the arrival when the whole stay is to be rewritten, which is the case unless it was and
// remains slept in with the same arrival. Otherwise past nights are kept. Checked in for days 1 to
// 10 and now leaving on 12, with today 5: the clamp gives 5, the old departure caps it at 10, so
// nights 1 to 4 stay on the bed they were slept in. Stored as 1 to 4, extended to 10 on day 8: the
// cap gives 4, so nights 4 to 9 are written.
int TFrameManager::FirstNightToRewrite(const TReservation& AStored, int AStatus, int AArrival,
                                       int ADeparture) {
  const auto slept = [](int AStatusOf) {
    return AStatusOf == rsCheckIn || AStatusOf == rsCheckOut;
  };
  // A checked-out stay saved again is a correction of the record: it is rewritten whole.
  if (!slept(AStored.Status) || !slept(AStatus) ||
      (AStored.Status == rsCheckOut && AStatus == rsCheckOut) || AStored.IsDelete != 0 ||
      DateTimeDays(AStored.CheckInDate) != AArrival)
    return AArrival;
  // Kept are only nights that have rows: a stay lengthened from a departure already past gets
  // its added nights on its bed.
  return std::min(std::clamp(DateTimeDays(Today()), AArrival, std::max(AArrival, ADeparture)),
                  std::max(AArrival, DateTimeDays(AStored.CheckOutDate)));
}

void TFrameManager::RewriteOccupationDays(const TReservation& AStored, const TReservation& AStay,
                                          int AArrival, int AFirstNight, int ADeparture) {
  // A stay moved by a day on its own bed keeps the other nights' rows: one night is written, not
  // thirty, and each row left as it stands is a page the save does not write.
  const bool keepsNights = !AStored.ID.isEmpty() && AStored.IsDelete == 0 &&
                           AStored.BedID == AStay.BedID && AStored.RoomID == AStay.RoomID &&
                           AStored.Status == AStay.Status && AStored.GuestID == AStay.GuestID &&
                           AStored.GuestName == AStay.GuestName;
  // Without the conditions added below, this removes all rows of the stay, including nights before
  // a later arrival or after an earlier departure.
  QString remove =
      TSqlFormat(QStringLiteral("Delete From RoomOccupation Where ReservationID = %s "))
          .Quoted({AStay.ID});
  if (AFirstNight != AArrival)
    remove +=
        TSqlFormat(QStringLiteral("And OccupationDate >= %s ")).Literal(DateLiteral(AFirstNight));
  // Spares the rows that already say what would be written. A stay of days 5 to 10 moved to 6 to
  // 11 on its own bed keeps nights 6 to 9, loses 5 and gains 10.
  if (keepsNights)
    remove += TSqlFormat(QStringLiteral("And Not (OccupationDate >= %s And OccupationDate < %s "
                                        "And BedID = %s And ReservationStatus = %d And GuestID = "
                                        "%s And GuestName = %s And IsDelete = %d) "))
                  .Literal(DateLiteral(AFirstNight))
                  .Literal(DateLiteral(ADeparture))
                  .Quoted({AStay.BedID})
                  .Int(AStay.Status)
                  .Quoted({AStay.GuestID, AStay.GuestName})
                  .Int(AStay.Status == rsCancel ? 1 : 0);
  ExecMainQuery(remove);
  // The kept earlier nights retain their bed and room, but must carry the stay's present status
  // and guest.
  if (AFirstNight != AArrival)
    ExecMainQuery(TSqlFormat(QStringLiteral("Update RoomOccupation Set ReservationStatus = %d, "
                                            "GuestID = %s, GuestName = %s Where ReservationID = "
                                            "%s And OccupationDate < %s "))
                      .Int(AStay.Status)
                      .Quoted({AStay.GuestID, AStay.GuestName, AStay.ID})
                      .Literal(DateLiteral(AFirstNight)));
  QSet<int> kept;
  if (keepsNights) {
    if (const std::optional<QSet<int>> nights = NightsAsWritten(AStay, AFirstNight, ADeparture))
      kept = *nights;
    else
      // A night with two rows: the nights are written whole again.
      ExecMainQuery(TSqlFormat(QStringLiteral("Delete From RoomOccupation Where ReservationID = "
                                              "%s And OccupationDate >= %s "))
                        .Quoted({AStay.ID})
                        .Literal(DateLiteral(AFirstNight)));
  }
  // The nights without their row, a run of them at a time.
  for (int night = AFirstNight; night < ADeparture;) {
    // Finds a run of missing nights. For nights 10 to 14 with 11 and 12 kept, it inserts [10, 11),
    // skips 11 and 12, then inserts [13, 15).
    int end = night;
    while (end < ADeparture && !kept.contains(end)) ++end;
    if (end > night) InsertOccupationDays(AStay, AStay.Status, night, end);
    // The night at end is either kept or the departure day, so the next run can start one day
    // later.
    night = end + 1;
  }
}

// Returns the nights that still have a row after the delete, or nullopt if a night has more than
// one. It must run after that delete, or rows about to go would count as kept.
std::optional<QSet<int>> TFrameManager::NightsAsWritten(const TReservation& AStay, int AFirstNight,
                                                        int ADeparture) {
  OpenMainQuery(TSqlFormat(QStringLiteral("Select OccupationDate From RoomOccupation Where "
                                          "ReservationID = %s And OccupationDate >= %s And "
                                          "OccupationDate < %s "))
                    .Quoted({AStay.ID})
                    .Literal(DateLiteral(AFirstNight))
                    .Literal(DateLiteral(ADeparture)));
  QSet<int> nights;
  for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next())
    nights.insert(DateTimeDays(FMainQuery.DateTimeAt(0)));
  // A set drops repeats: rows for 10, 11 and 11 give two nights but three records, and the caller
  // then clears them all.
  if (nights.size() != FMainQuery.RecordCount()) return std::nullopt;
  return nights;
}
