/*
 * Saves stays, changes their status and finds them by night, lodger or day. A stay has one
 * Reservation row and a RoomOccupation row for each night it holds a bed, and the two must change
 * together. InsertOrUpdateReservation and WriteReservationStatus therefore share an order: lock
 * the nights of the room, read the stored row, refuse what is not allowed, then write. Days are
 * compared as whole numbers in half-open ranges, the departure day being no night. Queries share
 * FMainQuery, so a value needed later is copied out before the next query opens.
 */
#include <algorithm>
#include <optional>

#include "common/AppError.h"
#include "common/DateUtils.h"
#include "common/Identifiers.h"
#include "common/Logging.h"
#include "common/SqlLiteral.h"
#include "operations/FrameManagerClasses.h"
#include "operations/StatementValues.h"
#include "storage/MainDM.h"

namespace {

// The lodger's fields as a stay's copy holds them.
TGuest LodgerOfStay(const TReservation& AReservation) {
  // This record feeds both the comparison with the stored lodger and the copying to his other
  // stays, so a lodger field left out here reaches neither of them.
  const TReservation& r = AReservation;
  TGuest lodger;
  lodger.ID = r.GuestID;
  lodger.Name = r.GuestName;
  lodger.Gender = r.GuestGender;
  lodger.Phone = r.GuestPhone;
  lodger.Email = r.GuestEmail;
  lodger.IDCard = r.GuestIDCard;
  lodger.Passport = r.GuestPassport;
  lodger.NationalityID = r.GuestNationalityID;
  lodger.Nationality = r.GuestNationality;
  lodger.Company = r.GuestCompany;
  lodger.GuestTypeID = r.GuestTypeID;
  lodger.GuestType = r.GuestType;
  lodger.PositionID = r.GuestPositionID;
  lodger.Position = r.GuestPosition;
  return lodger;
}

}  // namespace

// Finds stays by the nights they hold, not by their arrival: a stay from day 8 to 12 is listed for
// the range 10 to 10, one from 8 to 10 is not. A stay whose occupation rows are withdrawn, as
// WriteReservationStatus does on a cancel, is not found at all.
void TFrameManager::RefreshReservationList(TReservationList& AReservationList, TDateTime AFromDate,
                                           TDateTime AToDate, const QString& AName) {
  QString inner = TSqlFormat(QStringLiteral("Select ReservationID From RoomOccupation Where "
                                            "IsDelete = 0 And OccupationDate Between %s And %s "))
                      .Literal(DateLiteral(AFromDate))
                      .Literal(DateToSQLLiteral(FormatDayEnd(AToDate)));
  if (!AName.isEmpty())
    inner += TSqlFormat(QStringLiteral("And GuestName Like %s ")).Literal(LikeSubstring(AName));
  // InsertTime holds whole seconds: stays saved within one second keep the order of their numbers.
  RefreshList(AReservationList,
              QStringLiteral("Select * From Reservation Where IsDelete = 0 And ID In (") + inner +
                  QStringLiteral(") Order By InsertTime, Code "));
}

// Raises when another stay holds the bed on a night from AFromDay up to, but not including,
// AToDay: for 10 to 13 the nights 10, 11 and 12 are tested. Rows of AReservationID itself are left
// out, so a stay does not collide with the nights it already has.
void TFrameManager::CheckBedFree(const QString& AReservationID, const QString& ABedID, int AFromDay,
                                 int AToDay) {
  OpenMainQuery(
      TSqlFormat(QStringLiteral("Select OccupationDate From RoomOccupation Where IsDelete = 0 And "
                                "BedID = %s And OccupationDate >= %s And OccupationDate < %s And "
                                "ReservationID <> %s "))
          .Quoted({ABedID})
          .Literal(DateLiteral(AFromDay))
          .Literal(DateLiteral(AToDay))
          .Quoted({AReservationID}));
  if (FMainQuery.RecordCount() > 0)
    throw EAppError(QStringLiteral("The bed is already taken on %1 by another reservation.")
                        .arg(DisplayDate(FMainQuery.DateTimeAt(
                            FMainQuery.FieldIndex(QStringLiteral("OccupationDate"))))));
  // A bed out of service is refused here as well, so callers of CheckBedFree need no second call
  // for it.
  CheckBedInService(ABedID, AFromDay, AToDay);
}

// Always ends in an exception. CheckBedFree raises the precise message when it finds the night;
// the general one below covers the case that it finds none.
void TFrameManager::RefuseTakenBed(const QString& AReservationID, const QString& ABedID,
                                   int AFromDay, int AToDay) {
  // The desk that won has committed by now: the check names the day it took.
  CheckBedFree(AReservationID, ABedID, AFromDay, AToDay);
  throw EAppError(QStringLiteral("The bed is already taken by another reservation."));
}

// A missing date is tested first, because the day numbers of an unset date would make the
// comparisons below meaningless.
void TFrameManager::RefuseImpossibleNights(const TReservation& AStay, int AArrival,
                                           int ADeparture) {
  if (AStay.CheckInDate <= 0 || AStay.CheckOutDate <= 0)
    throw EAppError(QStringLiteral("A stay needs its arrival and its departure day."));
  if (ADeparture < AArrival)
    throw EAppError(QStringLiteral("The departure (%1) is before the arrival (%2). Please correct "
                                   "one of them.")
                        .arg(DisplayDate(AStay.CheckOutDate), DisplayDate(AStay.CheckInDate)));
  // A stay that ended on its first day keeps its 0 nights; a live one needs a night.
  if (ADeparture == AArrival && AStay.Status != rsCheckOut && AStay.Status != rsCancel)
    throw EAppError(
        QStringLiteral("A stay needs at least one night: the departure must be after "
                       "the arrival."));
}

// Raises ELodgerElsewhere when this save would give the lodger nights he already has on another
// live stay, or check him in while he is checked in elsewhere. TOtherStays::Accept skips the
// check, as do a stay without a lodger, one that is not live and one without a night.
void TFrameManager::RefuseLodgerElsewhere(const TReservation& AStored, const TReservation& AStay,
                                          int AArrival, int ADeparture, TOtherStays AOtherStays) {
  if (AOtherStays == TOtherStays::Accept || AStay.GuestID.isEmpty() || !StayIsLive(AStay.Status) ||
      ADeparture <= AArrival)
    return;
  // The nights the stay held already: a save that keeps them gives the lodger nothing new.
  const bool heldBefore = !AStored.ID.isEmpty() && AStored.IsDelete == 0 &&
                          StayIsLive(AStored.Status) && AStored.GuestID == AStay.GuestID;
  // Without earlier nights both bounds are 0, so an overlap always counts as new, since its end is
  // above 0.
  const int heldFrom = heldBefore ? DateTimeDays(AStored.CheckInDate) : 0;
  const int heldTo = heldBefore ? DateTimeDays(AStored.CheckOutDate) : 0;
  // True only for the change into checked-in, so a later save of a stay already checked in is not
  // refused for that again.
  const bool checksIn = AStay.Status == rsCheckIn && (!heldBefore || AStored.Status != rsCheckIn);
  TReservationList others;
  RefreshList(others, TSqlFormat(QStringLiteral("Select * From Reservation Where IsDelete = 0 And "
                                                "GuestID = %s And ID <> %s And Status In (%d, %d, "
                                                "%d) And CheckInDate < %s And CheckOutDate > %s "
                                                "Order By CheckInDate "))
                          .Quoted({AStay.GuestID, AStay.ID})
                          .Int(rsNew)
                          .Int(rsConfirmed)
                          .Int(rsCheckIn)
                          .Literal(DateLiteral(ADeparture))
                          .Literal(DateLiteral(AArrival)));
  QStringList named;
  bool checkedIn = false;
  for (const auto& other : others) {
    const int from = std::max(AArrival, DateTimeDays(other->CheckInDate));
    const int to = std::min(ADeparture, DateTimeDays(other->CheckOutDate));
    // Only the part of the overlap outside the nights held before counts as new. With 10 to 14
    // held and a save of 10 to 16, another stay from 12 to 15 overlaps up to 15, beyond 14, and is
    // named; one from 12 to 14 is not, unless both would be checked in.
    const bool adds = from < heldFrom || to > heldTo;
    const bool twiceIn = checksIn && other->Status == rsCheckIn;
    if (from >= to || (!adds && !twiceIn)) continue;
    checkedIn = checkedIn || twiceIn;
    named += StayLineText(*other);
  }
  if (named.isEmpty()) return;
  // The separate exception type lets a caller tell this refusal from the others and repeat the
  // call with TOtherStays::Accept.
  throw ELodgerElsewhere(
      (checkedIn ? QStringLiteral("%1 is checked in on another stay on these nights:\n%2")
                 : QStringLiteral("%1 already has a stay on these nights:\n%2"))
          .arg(AStay.GuestName, named.join(u'\n')));
}

// Creates a stay or updates the stored one, together with its nights, its lodger's details and its
// number. The checks come before the first write of the stay, and an exception restores
// AReservation before it leaves.
void TFrameManager::InsertOrUpdateReservation(TReservation& AReservation, TOtherStays AOtherStays) {
  // A failed save leaves the record as it was, so no number or identifier is kept that the
  // database never received.
  const TReservation before = AReservation;
  // Declared outside the try block because the handler for EBedTaken names the taken night from
  // it.
  int firstNight = 0;
  // Asked once: on a file before the save, for the rows its history watches.
  std::optional<bool> lodgerChanges;
  const auto lodgerChanged = [&] {
    // The first answer is kept on purpose: asked again after the Guest row is updated, the
    // comparison would find no difference.
    if (!lodgerChanges) lodgerChanges = !LodgerStoredAs(LodgerOfStay(AReservation));
    return *lodgerChanges;
  };
  const auto watched = [&] {
    QList<TWatchedRows> rows{RowByID(QStringLiteral("Reservation"), AReservation.ID)};
    // The lodger's new details reach the copies on his other stays.
    if (lodgerChanged())
      rows +=
          {RowByID(QStringLiteral("Guest"), AReservation.GuestID),
           RowsWhere(QStringLiteral("Reservation"),
                     TSqlFormat(QStringLiteral("GuestID = %s")).Quoted({AReservation.GuestID}))};
    return rows;
  };
  try {
    Recorded(TChangeKind::Saved, watched, [&] {
      TReservation& r = AReservation;
      // The ID is needed before the checks, which use it to leave out the stay's own rows, and
      // before the occupation rows, which refer to it.
      if (r.ID.isEmpty()) r.ID = NewID();
      const int arrival = DateTimeDays(r.CheckInDate);
      const int departure = DateTimeDays(r.CheckOutDate);
      RefuseImpossibleNights(r, arrival, departure);
      // A stay moved to another room changes the nights of both, so the new room and the stored
      // one are locked together.
      LockRoomNights([&] {
        return QStringList{r.RoomID, StoredRoomID(QStringLiteral("Reservation"), r.ID)};
      });
      RefuseDeleted(QStringLiteral("Reservation"), r.ID, QStringLiteral("The reservation"));
      // Read after the lock, so that the comparisons below use what another desk may just have
      // committed. An empty stored.ID means a new stay.
      const TReservation stored = StoredReservation(r.ID);
      // Nights before firstNight are not checked for the bed again. The test below is skipped when
      // no night is left to rewrite, and for a cancelled stay, which holds no bed.
      firstNight = FirstNightToRewrite(stored, r.Status, arrival, departure);
      if (r.Status != rsCancel) CheckBedExists(r.BedID, r.Bed);
      if (r.Status != rsCancel && departure > firstNight)
        CheckBedFree(r.ID, r.BedID, firstNight, departure);
      RefuseLodgerElsewhere(stored, r, arrival, departure, AOtherStays);
      if (!stored.ID.isEmpty()) {
        if (stored.Status != r.Status && !StatusChangeAllowed(stored.Status, r.Status))
          throw EAppError(StatusChangeRefusal(stored.Code, stored.Status, r.Status));
        r.UpdatorID = FSysUser->ID;
        r.Updator = FSysUser->Name;
        TSqlFormat update(QStringLiteral(
            "Update Reservation Set Code = %s, Status = %d, GuestID = %s, GuestName = %s, "
            "GuestGender = %d, GuestIDCard = %s, GuestPassport = %s, GuestNationalityID = %s, "
            "GuestNationality = %s, GuestCompany = %s, GuestPositionID = %s, GuestPosition = %s, "
            "GuestTypeID = %s, GuestType = %s, GuestPhone = %s, GuestEmail = %s, BedID = %s, "
            "RoomID = %s, Bed = %s, BlockNo = %s, RoomNo = %s, BedNo = %s, RoomTypeID = %s, "
            "RoomType = %s, BedTypeID = %s, BedType = %s, CheckInDate = %s, CheckOutDate = %s, "
            "Notes = %s, UpdateTime = Now(), UpdatorID = %s, Updator = %s, IsDelete = 0 Where ID "
            "= %s "));
        // ReservationValues fills the placeholders from Code to Notes; the three values added here
        // must stay in the order of the statement's end: UpdatorID, Updator, ID.
        ExecMainQuery(ReservationValues(update, r).Quoted({r.UpdatorID, r.Updator, r.ID}));
      } else {
        // Its row is written last, with its number.
        r.InsertorID = FSysUser->ID;
        r.Insertor = FSysUser->Name;
      }
      // A booking with the lodger as stored writes nothing of the lodger: the copies on a
      // lodger's other stays reach hundreds of rows.
      if (lodgerChanged()) {
        TSqlFormat lodger(QStringLiteral(
            "Update Guest Set Name = %s, Gender = %d, Phone = %s, Email = %s, IDCard = %s, "
            "Passport = %s, NationalityID = %s, Nationality = %s, Company = %s, GuestTypeID = %s, "
            "GuestType = %s, PositionID = %s, [Position] = %s Where ID = %s "));
        // The Guest row is written first, then the copies on his stays. The lodger's ID comes last
        // because it fills the Where clause.
        ExecMainQuery(LodgerValues(lodger, r).Quoted({r.GuestID}));
        CopyLodgerToStays(LodgerOfStay(r));
      }
      // Receives the stored stay as well as the new one, since the nights held until now may
      // belong to another bed or other dates.
      RewriteOccupationDays(stored, r, arrival, firstNight, departure);
      // Only the change to checked-out marks the bed dirty. Saving a stay that was already checked
      // out must not undo a cleaning done since.
      if (r.Status == rsCheckOut && !stored.ID.isEmpty() && stored.Status != rsCheckOut)
        MarkCheckedOutBedDirty(r);
      // Drawn last: the counter row, which every other desk's new booking waits for, is held
      // from here to the commit only.
      const bool numbered = r.Code.isEmpty();
      // A stay that has a number keeps it. A stored stay without one has already been updated with
      // an empty Code above, so its new number needs the short update below.
      if (numbered) r.Code = ReservationCode(GetNoByName(QStringLiteral("Reservation")));
      // A new stay's row in one statement: a server's history trigger then runs once for it.
      if (stored.ID.isEmpty())
        ExecMainQuery(ReservationInsert + ReservationRow(r) + u' ');
      else if (numbered)
        ExecMainQuery(TSqlFormat(QStringLiteral("Update Reservation Set Code = %s Where ID = %s "))
                          .Quoted({r.Code, r.ID}));
      FMainDataModule.MainConnection().AnnounceReservationChange();
    });
  } catch (const EBedTaken&) {
    // The record is restored before RefuseTakenBed, which raises. The bed and departure are those
    // the caller asked for; a new stay has an empty ID here, so no holder is mistaken for itself.
    AReservation = before;
    RefuseTakenBed(before.ID, before.BedID, firstNight, DateTimeDays(before.CheckOutDate));
  } catch (...) {
    AReservation = before;
    throw;
  }
}

// Joins the rows into statements of at most APerStatement rows: 450 rows at 400 give one statement
// of 400 and one of 50, and an empty list runs none. APerStatement must be above 0, or the loop
// does not advance.
void TFrameManager::InsertRows(const QString& AHead, const QStringList& ARows, int APerStatement) {
  for (qsizetype first = 0; first < ARows.size(); first += APerStatement)
    ExecMainQuery(AHead + ARows.mid(first, APerStatement).join(QStringLiteral(", ")) + u' ');
}

void TFrameManager::InsertOccupationDays(const TReservation& AStay, int AStatus, int AFromDay,
                                         int AToDay) {
  InsertRows(OccupationInsert, OccupationRows(AStay, AStatus, AFromDay, AToDay), 400);
}

// Marks the stay and its nights as deleted but keeps the rows. The Bed and Guest rows are matched
// by ReservationID, so a bed or lodger that points to another stay by now is left alone.
void TFrameManager::DeleteReservationByID(const QString& AID) {
  Recorded(TChangeKind::Saved, QStringLiteral("Reservation"), AID, [&] {
    ExecMainQuery(TSqlFormat(QStringLiteral("Update Reservation Set IsDelete = 1 Where ID = %s "))
                      .Quoted({AID}));
    ExecMainQuery(TSqlFormat(QStringLiteral("Update Bed Set ReservationID = %s, GuestID = %s, "
                                            "GuestName = %s, Status = 0 Where ReservationID = %s "))
                      .Quoted({{}, {}, {}, AID}));
    ExecMainQuery(
        TSqlFormat(QStringLiteral(
                       "Update Guest Set ReservationID = %s, Status = 0 Where ReservationID = %s "))
            .Quoted({{}, AID}));
    // A deleted reservation no longer holds its bed.
    ExecMainQuery(
        TSqlFormat(
            QStringLiteral("Update RoomOccupation Set IsDelete = 1 Where ReservationID = %s "))
            .Quoted({AID}));
    FMainDataModule.MainConnection().AnnounceReservationChange();
  });
}

// Draws ACount consecutive numbers and returns the first. Count holds the next free number: at 7,
// a draw of 3 raises it to 10 and returns 10 - 3 = 7, so the caller owns 7, 8 and 9. For a name
// without a row it returns 1 and stores 1 + ACount.
int TFrameManager::GetNoByName(const QString& AName, int ACount) {
  int number = 1;
  Atomically([&] {
    // The update comes first: its row lock makes a second desk wait for this draw to commit, and
    // then count on from it.
    ExecMainQuery(
        TSqlFormat(QStringLiteral("Update NameCount Set [Count] = [Count] + %d Where Name = %s "))
            .Int(ACount)
            .Quoted({AName}));
    OpenMainQuery(
        TSqlFormat(QStringLiteral("Select Count From NameCount Where Name = %s ")).Quoted({AName}));
    if (FMainQuery.RecordCount() == 1) {
      number = FMainQuery.FieldByName(QStringLiteral("Count")).AsInteger() - ACount;
      return;
    }
    ExecMainQuery(TSqlFormat(QStringLiteral("Insert Into NameCount(Name, [Count]) Values(%s, %d) "))
                      .Quoted({AName})
                      .Int(1 + ACount));
  });
  return number;
}

// Leaves AReservation untouched unless exactly one live row holds the bed on that day and its
// reservation exists, so the caller has to tell from the record whether something was loaded.
void TFrameManager::LoadReservationByBedIDAndDate(TReservation& AReservation, const QString& ABedID,
                                                  TDateTime AOccupationDate) {
  OpenMainQuery(TSqlFormat(QStringLiteral("Select ReservationID From RoomOccupation Where IsDelete "
                                          "= 0 And BedID = %s And OccupationDate = %s "))
                    .Quoted({ABedID})
                    .Literal(DateLiteral(AOccupationDate)));
  if (FMainQuery.RecordCount() != 1) return;
  const TReservation stored =
      StoredReservation(FMainQuery.FieldByName(QStringLiteral("ReservationID")).AsString());
  if (!stored.ID.isEmpty()) AReservation = stored;
}

// Returns a record with an empty ID when there is no such row. Deleted stays are returned too, so
// callers that need a live one must test IsDelete.
TReservation TFrameManager::StoredReservation(const QString& AReservationID) {
  OpenMainQuery(TSqlFormat(QStringLiteral("Select * From Reservation Where ID = %s "))
                    .Quoted({AReservationID}));
  TReservation stored;
  if (FMainQuery.RecordCount() == 1) stored.LoadData(FMainQuery);
  return stored;
}

void TFrameManager::SetReservationStatus(const QString& AReservationID, int AStatus,
                                         TOtherStays AOtherStays) {
  Recorded(TChangeKind::StatusChanged, QStringLiteral("Reservation"), AReservationID,
           [&] { WriteReservationStatus(AReservationID, AStatus, AOtherStays); });
}

// Changes the status and brings dates and nights in line with it. It does not record the change
// itself: SetReservationStatus wraps it in Recorded for that.
void TFrameManager::WriteReservationStatus(const QString& AReservationID, int AStatus,
                                           TOtherStays AOtherStays) {
  LockRoomNights(
      [&] { return QStringList{StoredRoomID(QStringLiteral("Reservation"), AReservationID)}; });
  // Read once the room is ours: another desk's save over it has committed by now.
  const TReservation current = StoredReservation(AReservationID);
  if (current.ID.isEmpty() || current.IsDelete != 0)
    throw EAppError(
        QStringLiteral("The reservation was deleted at another desk, so its status "
                       "cannot change. Refresh the list."));
  if (!StatusChangeAllowed(current.Status, AStatus))
    throw EAppError(StatusChangeRefusal(current.Code, current.Status, AStatus));
  // Occupation rows hold the bed exactly while the reservation is live and not cancelled.
  const bool holdsBed = !current.ID.isEmpty() && current.IsDelete == 0 && AStatus != rsCancel;
  const int oldArrival = DateTimeDays(current.CheckInDate);
  const int oldDeparture = DateTimeDays(current.CheckOutDate);
  int arrival = oldArrival;
  int departure = oldDeparture;
  const int today = DateTimeDays(Today());
  if (holdsBed) {
    CheckBedExists(current.BedID, current.Bed);
    // An early arrival takes the bed from today, when no one else holds it in between.
    if (AStatus == rsCheckIn && today < arrival && arrival < departure) {
      // Only the added nights are tested, from today up to the booked arrival. For a stay from 10
      // to 14 checked in on 8, these are 8 and 9, and the arrival becomes 8.
      CheckEarlyArrival(current, today);
      // The nights it adds may be out of service, as for any save.
      CheckBedInService(current.BedID, today, arrival);
      arrival = today;
    }
    // An early departure ends the stay today: the bed is free again and the report stops.
    if (AStatus == rsCheckOut && today < departure && arrival < departure)
      departure = std::max(today, arrival);
    // A cancelled stay gave up its nights, so another stay may hold them by now. A stay with any
    // other status still has its own.
    if (current.Status == rsCancel) CheckBedFree(AReservationID, current.BedID, arrival, departure);
    // The copy carries the new status but the old dates; the shifted days are passed beside it,
    // while current shows which nights were held before.
    TReservation after = current;
    after.Status = AStatus;
    RefuseLodgerElsewhere(current, after, arrival, departure, AOtherStays);
  }
  ExecMainQuery(TSqlFormat(QStringLiteral("Update Reservation Set Status = %d, UpdateTime = Now(), "
                                          "UpdatorID = %s, Updator = %s Where ID = %s "))
                    .Int(AStatus)
                    .Quoted({FSysUser->ID, FSysUser->Name, AReservationID}));
  // The dates are written only when moved. A stay from 10 to 14 checked out on 12 gets departure
  // 12 and loses the nights 12 and 13; with today at 8 the departure would be max(8, 10) = 10, a
  // stay of 0 nights.
  if (arrival != oldArrival || departure != oldDeparture)
    ExecMainQuery(TSqlFormat(QStringLiteral("Update Reservation Set CheckInDate = %s, CheckOutDate "
                                            "= %s Where ID = %s "))
                      .Literal(QuotedDate(arrival))
                      .Literal(QuotedDate(departure))
                      .Quoted({AReservationID}));
  // Withdrawn rows get the new status too, so those brought back below already carry it.
  ExecMainQuery(
      TSqlFormat(QStringLiteral(
                     "Update RoomOccupation Set ReservationStatus = %d Where ReservationID = %s "))
          .Int(AStatus)
          .Quoted({AReservationID}));
  if (holdsBed) {
    // Rows an early departure gave back stay withdrawn whatever status comes later; withdrawn
    // first, so that no moment holds a day another stay has taken since.
    ExecMainQuery(TSqlFormat(QStringLiteral("Update RoomOccupation Set IsDelete = 1 Where "
                                            "ReservationID = %s And OccupationDate >= %s "))
                      .Quoted({AReservationID})
                      .Literal(DateLiteral(departure)));
    // Gives a stay that was cancelled its nights back; rows that are live already do not change.
    ExecMainQuery(TSqlFormat(QStringLiteral("Update RoomOccupation Set IsDelete = 0 Where "
                                            "ReservationID = %s And OccupationDate < %s "))
                      .Quoted({AReservationID})
                      .Literal(DateLiteral(departure)));
  } else {
    // The rows are kept, so that a later change away from cancelled can bring them back.
    ExecMainQuery(
        TSqlFormat(
            QStringLiteral("Update RoomOccupation Set IsDelete = 1 Where ReservationID = %s "))
            .Quoted({AReservationID}));
  }
  // Adds the nights of an early arrival, which have no rows yet. In other cases arrival equals
  // oldArrival and the range is empty.
  InsertOccupationDays(current, AStatus, arrival, oldArrival);
  if (AStatus == rsCheckOut && current.Status != rsCheckOut) MarkCheckedOutBedDirty(current);
  FMainDataModule.MainConnection().AnnounceReservationChange();
}

// Does the work of CheckBedFree for an early check-in, but names the lodger who holds the bed and
// his nights, so that the desk knows whom to ask.
void TFrameManager::CheckEarlyArrival(const TReservation& AReservation, int AToday) {
  const std::optional<TBedHolder> holder = FirstHolder(AReservation.ID, AReservation.BedID, AToday,
                                                       DateTimeDays(AReservation.CheckInDate));
  if (!holder) return;
  throw EAppError(QStringLiteral("%1 cannot check in before %2: the bed %3 is held by %4 on %5.")
                      .arg(AReservation.GuestName, DisplayDate(AReservation.CheckInDate),
                           AReservation.Bed, holder->GuestName,
                           NightsText(holder->FirstNight, holder->LastNight)));
}

// Returns the first other stay that holds the bed in the half-open range, with its nights there,
// or nullopt when the bed is free. LastNight stays within the range even if that stay goes on
// after it.
std::optional<TFrameManager::TBedHolder> TFrameManager::FirstHolder(const QString& AReservationID,
                                                                    const QString& ABedID,
                                                                    int AFromDay, int AToDay) {
  OpenMainQuery(
      TSqlFormat(QStringLiteral("Select ReservationID, GuestName, OccupationDate From "
                                "RoomOccupation Where IsDelete = 0 And BedID = %s And "
                                "OccupationDate >= %s And OccupationDate < %s And ReservationID "
                                "<> %s Order By OccupationDate "))
          .Quoted({ABedID})
          .Literal(DateLiteral(AFromDay))
          .Literal(DateLiteral(AToDay))
          .Quoted({AReservationID}));
  if (FMainQuery.RecordCount() == 0) return std::nullopt;
  FMainQuery.First();
  const int reservation = FMainQuery.FieldIndex(QStringLiteral("ReservationID"));
  const int date = FMainQuery.FieldIndex(QStringLiteral("OccupationDate"));
  const QString holderID = FMainQuery.StringAt(reservation);
  TBedHolder holder{FMainQuery.FieldByName(QStringLiteral("GuestName")).AsString(),
                    FMainQuery.DateTimeAt(date), FMainQuery.DateTimeAt(date)};
  // The rows come in date order, so the loop ends at the first row of another stay: with nights 8
  // and 9 held by one stay and 10 by the next, the result is 8 to 9.
  for (; !FMainQuery.Eof() && FMainQuery.StringAt(reservation) == holderID; FMainQuery.Next())
    holder.LastNight = FMainQuery.DateTimeAt(date);
  return holder;
}

bool TFrameManager::CheckInReservationByID(const QString& AReservationID, TOtherStays AOtherStays) {
  const bool done = LogErrorAndGoOn(lcSql, "Check-in failed:", [&] {
    Atomically([&] { SetReservationStatus(AReservationID, rsCheckIn, AOtherStays); });
  });
  // Stands outside the logged block, so that a lost connection reaches the caller as
  // EConnectionLost and not merely as a false result.
  RefuseOffline();
  return done;
}

// Returns nothing: a failure that was logged does not show to the caller, except for a lost
// connection.
void TFrameManager::CheckOutReservationByID(const QString& AReservationID) {
  LogErrorAndGoOn(lcSql, "Check-out failed:", [&] {
    Atomically([&] { SetReservationStatus(AReservationID, rsCheckOut); });
  });
  RefuseOffline();
}

// Lets errors through to the caller, where CheckInReservationByID and CheckOutReservationByID log
// them.
void TFrameManager::UpdateReservationStatus(const QString& AReservationID, int AStatus,
                                            TOtherStays AOtherStays) {
  try {
    Atomically([&] { SetReservationStatus(AReservationID, AStatus, AOtherStays); });
  } catch (const EBedTaken&) {
    // Runs outside Atomically, after the failed change. The bed and dates are read from the stored
    // row, because the caller passed only an ID.
    const TReservation current = StoredReservation(AReservationID);
    RefuseTakenBed(AReservationID, current.BedID, DateTimeDays(current.CheckInDate),
                   DateTimeDays(current.CheckOutDate));
  }
}

// Returns -1 when the stay does not exist or is deleted.
int TFrameManager::ReservationStatusByID(const QString& AReservationID) {
  OpenMainQuery(
      TSqlFormat(QStringLiteral("Select Status From Reservation Where ID = %s And IsDelete = 0 "))
          .Quoted({AReservationID}));
  return FMainQuery.RecordCount() == 1 ? FMainQuery.Fields(0).AsInteger() : -1;
}

bool TFrameManager::ReservationsChangedElsewhere() {
  return FMainDataModule.MainConnection().TakeReservationChange();
}

bool TFrameManager::ConnectionLost() {
  return FMainDataModule.MainConnection().ConnectionLost();
}

bool TFrameManager::PollReconnect() {
  return FMainDataModule.MainConnection().PollReconnect();
}

void TFrameManager::RefuseOffline() {
  if (ConnectionLost()) throw EConnectionLost();
}

// Lists the latest arrival first and includes cancelled stays, since only deleted ones are
// filtered out.
void TFrameManager::RefreshReservationListByGuestID(TReservationList& AReservationList,
                                                    const QString& AGuestID) {
  RefreshList(AReservationList,
              TSqlFormat(QStringLiteral("Select * From Reservation Where IsDelete = 0 And GuestID "
                                        "= %s Order By CheckInDate Desc "))
                  .Quoted({AGuestID}));
}

void TFrameManager::RefreshCheckInList(TReservationList& AReservationList, TDateTime ADate) {
  RefreshList(AReservationList,
              TSqlFormat(QStringLiteral("Select * From Reservation Where IsDelete = 0 And "
                                        "CheckInDate = %s Order By InsertTime, Code "))
                  .Literal(DateLiteral(ADate)));
}

// A stay checked out early is listed under the day it really ended, because WriteReservationStatus
// moves CheckOutDate.
void TFrameManager::RefreshCheckOutList(TReservationList& AReservationList, TDateTime ADate) {
  RefreshList(AReservationList,
              TSqlFormat(QStringLiteral("Select * From Reservation Where IsDelete = 0 And "
                                        "CheckOutDate = %s Order By InsertTime, Code "))
                  .Literal(DateLiteral(ADate)));
}
