/*
 * Keeps reservations and the nights they occupy in step. A reservation is one row in Reservation
 * plus one row in RoomOccupation for each night, and those rows decide whether a bed is free.
 * Saving rebuilds the nights, while a status change or deletion only marks them, so a cancelled
 * stay can be restored. CheckBedFree guards the steps that claim a bed and must run before their
 * writes. Since all statements share FMainQuery, results are read before the next one is opened.
 */
#include "AppError.h"
#include "FrameManagerClasses.h"
#include "Identifiers.h"
#include "Logging.h"
#include "SqlLiteral.h"
#include "StatementValues.h"

// Lists the reservations with at least one night in the period, both ends included, oldest entry
// first. A stay of 10 to 12 March has rows for the 10th and 11th, so a search starting on the 12th
// does not find it. Cancelled stays are absent because their nights are marked deleted.
void TFrameManager::RefreshReservationList(TReservationList& AReservationList, TDateTime AFromDate,
                                           TDateTime AToDate, const QString& AName) {
  QString inner = TSqlFormat(QStringLiteral("Select ReservationID From RoomOccupation Where "
                                            "IsDelete = 0 And OccupationDate Between %s And %s "))
                      .s(DateLiteral(AFromDate))
                      .s(DateToSQLLiteral(FormatDayEnd(AToDate)));
  if (!AName.isEmpty())
    inner += TSqlFormat(QStringLiteral("And GuestName Like %s ")).s(LikeSubstring(AName));
  RefreshList(AReservationList,
              QStringLiteral("Select * From Reservation Where IsDelete = 0 And ID In (") + inner +
                  QStringLiteral(") Order By InsertTime "));
}

// Raises EAppError when another reservation holds the bed on a day from AFromDay up to, but not
// including, AToDay. A guest arriving on the day another one leaves is therefore no conflict. Rows
// of AReservationID itself are ignored, so a stay can be saved again or moved within its own
// dates.
void TFrameManager::CheckBedFree(const QString& AReservationID, const QString& ABedID, int AFromDay,
                                 int AToDay) {
  OpenMainQuery(
      TSqlFormat(QStringLiteral("Select OccupationDate From RoomOccupation Where IsDelete = 0 And "
                                "BedID = %s And OccupationDate >= %s And OccupationDate < %s And "
                                "ReservationID <> %s "))
          .q({ABedID})
          .s(DateLiteral(AFromDay))
          .s(DateLiteral(AToDay))
          .q({AReservationID}));
  if (FMainQuery.RecordCount() > 0)
    throw EAppError(QStringLiteral("The bed is already taken on %1 by another reservation.")
                        .arg(FMainQuery.FieldByName(QStringLiteral("OccupationDate")).AsString()));
}

// Saves the reservation, the details of its guest and its nights in one Atomically block. Missing
// ID and Code are filled in on the caller's object, and any failure is passed on after the object
// has been restored.
void TFrameManager::InsertOrUpdateReservation(TReservation& AReservation) {
  // A failed save leaves the record as it was, so no number or identifier is kept that the
  // database never received.
  const TReservation before = AReservation;
  try {
    Atomically([&] {
      TReservation& r = AReservation;
      if (r.ID.isEmpty()) r.ID = NewID();
      const int arrival = DateTimeDays(r.CheckInDate);
      const int departure = DateTimeDays(r.CheckOutDate);
      // A cancelled stay claims no bed, and one without a night has no day to test. The check
      // comes first, so a taken bed ends the save before a number is drawn or a row written.
      if (r.Status != rsCancel && departure > arrival)
        CheckBedFree(r.ID, r.BedID, arrival, departure);
      // Month and day, then a counter padded to three digits: number 7 on 5 March gives 130305007.
      // Three is a minimum width, so number 1000 makes the code one digit longer. An existing code
      // is kept.
      if (r.Code.isEmpty())
        r.Code = QStringLiteral("13") + QDate::currentDate().toString(u"MMdd") +
                 QStringLiteral("%1").arg(GetNoByName(QStringLiteral("Reservation")), 3, 10,
                                          QLatin1Char('0'));
      // Opened only now because CheckBedFree and GetNoByName also use FMainQuery and would replace
      // its result. Deleted reservations are found as well, and the update then revives them.
      OpenMainQuery(
          TSqlFormat(QStringLiteral("Select ID From Reservation Where ID = %s")).q({r.ID}));
      if (FMainQuery.RecordCount() > 0) {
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
        // ReservationValues supplies the values from Code to Notes, and the call after it the
        // remaining ones up to the ID of the Where clause.
        ExecMainQuery(ReservationValues(update, r).q({r.UpdatorID, r.Updator, r.ID}));
      } else {
        r.InsertorID = FSysUser->ID;
        r.Insertor = FSysUser->Name;
        TSqlFormat insert(QStringLiteral(
            "Insert Into Reservation(ID, Code, Status, GuestID, GuestName, GuestGender, "
            "GuestIDCard, GuestPassport, GuestNationalityID, GuestNationality, GuestCompany, "
            "GuestPositionID, GuestPosition, GuestTypeID, GuestType, GuestPhone, GuestEmail, "
            "BedID, "
            "RoomID, Bed, BlockNo, RoomNo, BedNo, RoomTypeID, RoomType, BedTypeID, BedType, "
            "CheckInDate, CheckOutDate, Notes, InsertTime, InsertorID, Insertor, IsDelete) "
            "Values(%s, %s, %d, %s, %s, %d, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, "
            "%s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, Now(), %s, %s, 0) "));
        // Here the ID comes first and is filled before ReservationValues. That helper can serve
        // both statements because their columns from Code to Notes stand in the same order; keep
        // it so when adding one.
        ExecMainQuery(ReservationValues(insert.q({r.ID}), r).q({r.InsertorID, r.Insertor}));
      }
      // Details edited in the reservation flow back to the guest. Status and IsDelete of the guest
      // are not touched, and a GuestID without a row changes nothing.
      TSqlFormat lodger(QStringLiteral(
          "Update Guest Set Name = %s, Gender = %d, Phone = %s, Email = %s, IDCard = %s, "
          "Passport = %s, NationalityID = %s, Nationality = %s, Company = %s, GuestTypeID = %s, "
          "GuestType = %s, PositionID = %s, [Position] = %s Where ID = %s "));
      ExecMainQuery(LodgerValues(lodger, r).q({r.GuestID}));
      // Bed, dates and guest may all have changed, so the old nights are removed for good and
      // written anew.
      ExecMainQuery(
          TSqlFormat(QStringLiteral("Delete From RoomOccupation Where ReservationID = %s "))
              .q({r.ID}));
      // One row per night, without the day of departure: 10 to 13 March gives the 10th, 11th and
      // 12th. Equal dates give no row.
      for (int day = arrival; day < departure; ++day)
        ExecMainQuery(TSqlFormat(QStringLiteral(
                                     "Insert Into RoomOccupation(ID, BedID, RoomID, ReservationID, "
                                     "ReservationStatus, GuestID, GuestName, OccupationDate, "
                                     "IsDelete) Values(%s, %s, %s, %s, %d, %s, %s, %s, 0) "))
                          .q({NewID(), r.BedID, r.RoomID, r.ID})
                          .d(r.Status)
                          .q({r.GuestID, r.GuestName})
                          .s(QuotedDate(day)));
      // The nights of a cancelled stay are written and then marked, so they block nobody but are
      // there for SetReservationStatus to bring back.
      if (r.Status == rsCancel)
        ExecMainQuery(
            TSqlFormat(
                QStringLiteral("Update RoomOccupation Set IsDelete = 1 Where ReservationID = %s "))
                .q({r.ID}));
    });
  } catch (...) {
    AReservation = before;
    throw;
  }
}

// Marks the reservation deleted and releases what pointed to it. Beds and guests are matched by
// their ReservationID, so those meanwhile linked to another reservation keep their state.
void TFrameManager::DeleteReservationByID(const QString& AID) {
  Atomically([&] {
    ExecMainQuery(
        TSqlFormat(QStringLiteral("Update Reservation Set IsDelete = 1 Where ID = %s ")).q({AID}));
    // The three empty values clear the links of the bed; only the last one belongs to the Where
    // clause.
    ExecMainQuery(TSqlFormat(QStringLiteral("Update Bed Set ReservationID = %s, GuestID = %s, "
                                            "GuestName = %s, Status = 0 Where ReservationID = %s "))
                      .q({{}, {}, {}, AID}));
    ExecMainQuery(
        TSqlFormat(QStringLiteral(
                       "Update Guest Set ReservationID = %s, Status = 0 Where ReservationID = %s "))
            .q({{}, AID}));
    // A deleted reservation no longer holds its bed.
    ExecMainQuery(
        TSqlFormat(
            QStringLiteral("Update RoomOccupation Set IsDelete = 1 Where ReservationID = %s "))
            .q({AID}));
  });
}

// Draws the next number of the named counter. The table stores the number to hand out next: the
// first call for a name returns 1 and stores 2, the second returns 2 and stores 3.
int TFrameManager::GetNoByName(const QString& AName) {
  return Atomically([&] {
    OpenMainQuery(
        TSqlFormat(QStringLiteral("Select Count From NameCount Where Name = %s ")).q({AName}));
    if (FMainQuery.RecordCount() == 1) {
      // Copied before the update, which runs on the same FMainQuery.
      const int number = FMainQuery.FieldByName(QStringLiteral("Count")).AsInteger();
      ExecMainQuery(TSqlFormat(QStringLiteral("Update NameCount Set [Count] = %d Where Name = %s "))
                        .d(number + 1)
                        .q({AName}));
      return number;
    }
    ExecMainQuery(TSqlFormat(QStringLiteral("Insert Into NameCount(Name, [Count]) Values(%s, %d) "))
                      .q({AName})
                      .d(2));
    return 1;
  });
}

// Loads the reservation that holds the bed on the given date. AReservation stays unchanged when
// there is no such night, or more than one, so the caller should pass in an empty record to tell
// the cases apart.
void TFrameManager::LoadReservationByBedIDAndDate(TReservation& AReservation, const QString& ABedID,
                                                  TDateTime AOccupationDate) {
  OpenMainQuery(TSqlFormat(QStringLiteral("Select ReservationID From RoomOccupation Where IsDelete "
                                          "= 0 And BedID = %s And OccupationDate = %s "))
                    .q({ABedID})
                    .s(DateLiteral(AOccupationDate)));
  if (FMainQuery.RecordCount() != 1) return;
  // The ID has to be copied out because the next statement replaces the result it comes from.
  const QString id = FMainQuery.FieldByName(QStringLiteral("ReservationID")).AsString();
  OpenMainQuery(TSqlFormat(QStringLiteral("Select * From Reservation Where ID = %s ")).q({id}));
  if (FMainQuery.RecordCount() == 1) AReservation.LoadData(FMainQuery);
}

// Writes a new status to the reservation and its nights and sets whether those nights block the
// bed. It opens no Atomically block itself, so its callers wrap it to keep the three updates
// together.
void TFrameManager::SetReservationStatus(const QString& AReservationID, int AStatus) {
  OpenMainQuery(
      TSqlFormat(QStringLiteral("Select * From Reservation Where ID = %s ")).q({AReservationID}));
  TReservation current;
  if (FMainQuery.RecordCount() == 1) current.LoadData(FMainQuery);
  // Occupation rows hold the bed exactly while the reservation is live and not cancelled.
  const bool holdsBed =
      FMainQuery.RecordCount() == 1 && current.IsDelete == 0 && AStatus != rsCancel;
  // Only a return from cancelled needs the check, since the bed may have been given to someone
  // else in the meantime. In the other states the nights were never released.
  if (holdsBed && current.Status == rsCancel)
    CheckBedFree(AReservationID, current.BedID, DateTimeDays(current.CheckInDate),
                 DateTimeDays(current.CheckOutDate));
  ExecMainQuery(TSqlFormat(QStringLiteral("Update Reservation Set Status = %d Where ID = %s "))
                    .d(AStatus)
                    .q({AReservationID}));
  ExecMainQuery(
      TSqlFormat(QStringLiteral(
                     "Update RoomOccupation Set ReservationStatus = %d Where ReservationID = %s "))
          .d(AStatus)
          .q({AReservationID}));
  // Works in both directions: cancelling sets the mark and reviving clears it. The nights of a
  // deleted or unknown reservation stay marked whatever the new status is.
  ExecMainQuery(TSqlFormat(QStringLiteral(
                               "Update RoomOccupation Set IsDelete = %d Where ReservationID = %s "))
                    .d(holdsBed ? 0 : 1)
                    .q({AReservationID}));
}

// Reports failure by returning false and logs the reason, which includes a bed taken since the
// reservation was cancelled.
bool TFrameManager::CheckInReservationByID(const QString& AReservationID) {
  try {
    Atomically([&] { SetReservationStatus(AReservationID, rsCheckIn); });
    return true;
  } catch (const std::exception& e) {
    qCWarning(lcSql).noquote() << "Check-in failed:" << e.what();
    return false;
  }
}

// An error is only logged, so the caller cannot tell from the call whether the status changed.
void TFrameManager::CheckOutReservationByID(const QString& AReservationID) {
  try {
    Atomically([&] { SetReservationStatus(AReservationID, rsCheckOut); });
  } catch (const std::exception& e) {
    qCWarning(lcSql).noquote() << "Check-out failed:" << e.what();
  }
}

// Unlike the check-in and check-out methods, this one lets errors through, so the caller has to
// handle a taken bed.
void TFrameManager::UpdateReservationStatus(const QString& AReservationID, int AStatus) {
  Atomically([&] { SetReservationStatus(AReservationID, AStatus); });
}

// Lists all live reservations of one guest, cancelled ones included, with the latest arrival
// first.
void TFrameManager::RefreshReservationListByGuestID(TReservationList& AReservationList,
                                                    const QString& AGuestID) {
  RefreshList(AReservationList,
              TSqlFormat(QStringLiteral("Select * From Reservation Where IsDelete = 0 And GuestID "
                                        "= %s Order By CheckInDate Desc "))
                  .q({AGuestID}));
}

// Selects by the arrival date alone, so reservations that are cancelled or already checked in are
// listed too.
void TFrameManager::RefreshCheckInList(TReservationList& AReservationList, TDateTime ADate) {
  RefreshList(AReservationList,
              TSqlFormat(QStringLiteral("Select * From Reservation Where IsDelete = 0 And "
                                        "CheckInDate = %s Order By InsertTime "))
                  .s(DateLiteral(ADate)));
}

// The counterpart for departures. It has to read the Reservation table because the day of
// departure has no occupation row.
void TFrameManager::RefreshCheckOutList(TReservationList& AReservationList, TDateTime ADate) {
  RefreshList(AReservationList,
              TSqlFormat(QStringLiteral("Select * From Reservation Where IsDelete = 0 And "
                                        "CheckOutDate = %s Order By InsertTime "))
                  .s(DateLiteral(ADate)));
}
