/*
 * Runs hand-written SQL on a camp's database file so that the same work can be timed without the
 * manager around it. The reads step through a result to its end and return the number of rows; the
 * saves each do their statements in one transaction. Dates go in as year-month-day text, which
 * makes the range conditions plain text comparisons. SaveRoom hands over to SaveBeds within its
 * own transaction, after marking the room's beds as deleted.
 */
#include "CampFloor.h"

#include "common/Identifiers.h"
#include "storage/Schema.h"

namespace {

std::string Utf8(const QString& AText) {
  return AText.toStdString();
}

// Local time to the whole second, the form in which the saves write their time columns.
std::string Now() {
  return QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss").toStdString();
}

// The writes of one save, committed durably (synchronous WAL) or not at all.
template <class F>
void InTransaction(TSqliteDb& ADb, F&& AWork) {
  // IMMEDIATE takes the write lock before the first read. A plain BEGIN would take it at the first
  // write, which can fail if another connection has written since the read.
  ADb.Exec("BEGIN IMMEDIATE");
  try {
    AWork();
    ADb.Exec("COMMIT");
  } catch (...) {
    // A failing COMMIT lands here too, so the connection is not left inside an open transaction;
    // the caller gets the original exception.
    ADb.Exec("ROLLBACK");
    throw;
  }
}

}  // namespace

// Zero-padded parts make text order equal date order, which the Between and < conditions here rely
// on.
std::string StoredDate(QDate ADate) {
  return ADate.toString(u"yyyy-MM-dd").toStdString();
}

// Both ends of the period count, so AFirst equal to ALast reads one day. The result adds the rows
// of two separate queries: 100 beds and 2,500 occupation rows give 2,600.
int64_t TCampFloor::RoomSearch(QDate AFirst, QDate ALast) {
  return FDb.Prepared("Select * From Bed Where IsDelete = 0 Order By Name").ReadAll() +
         FDb.Prepared(
                "Select BedID, ReservationID, ReservationStatus, GuestName, OccupationDate "
                "From RoomOccupation Where IsDelete = 0 And OccupationDate Between ? And ?")
             .Bind(StoredDate(AFirst), StoredDate(ALast))
             .ReadAll();
}

// The departure day is left out: for a stay from the 1st to the 8th, a bed whose next lodger
// arrives on the 8th is still listed. Not In needs BedID to be non-null in the occupation rows,
// since one null in the list would make the result empty.
int64_t TCampFloor::RoomSelect(QDate ACheckIn, QDate ACheckOut) {
  return FDb
      .Prepared(
          "Select * From Bed Where IsDelete = 0 And (ID Not In (Select Distinct BedID From "
          "RoomOccupation Where IsDelete = 0 And OccupationDate >= ? And OccupationDate < "
          "?)) Order By Name")
      .Bind(StoredDate(ACheckIn), StoredDate(ACheckOut))
      .ReadAll();
}

// The statement is built for the period: each day adds a column to the outer list and a matching
// Sum to the inner one. Columns are named by day of month (S01, S02), so the period has to stay
// within one month for the names to be distinct.
int64_t TCampFloor::Report(QDate AFirst, QDate ALast) {
  std::string outer = "Select R.BlockNo, R.RoomNo, G.Name, G.Company";
  std::string inner = "From (Select RoomID, GuestID";
  for (QDate day = AFirst; day <= ALast; day = day.addDays(1)) {
    const std::string column = day.toString(u"'S'dd").toStdString();
    outer += ", RG." + column;
    inner += ", Sum(Case When OccupationDate = '" + StoredDate(day) + "' Then 1 Else 0 End) As " +
             column;
  }
  return FDb
      .Prepared(outer + " " + inner +
                " From RoomOccupation Where IsDelete = 0 And OccupationDate Between ? And ? And "
                "(ReservationStatus = 1 Or ReservationStatus = 2 Or ReservationStatus = 3) Group "
                "By RoomID, GuestID) As RG, Room As R, Guest As G Where RG.RoomID = R.ID And "
                "RG.GuestID = G.ID Order By R.RoomNo, G.Name")
      .Bind(StoredDate(AFirst), StoredDate(ALast) + " 23:59:59")
      .ReadAll();
}

// The subquery finds the stays through their nights, and In lists a stay once however many of its
// nights fall in the period. The time added to the last day does no harm to plain dates, as a date
// sorts before the same date with a time.
int64_t TCampFloor::ReservationList(QDate AFirst, QDate ALast) {
  return FDb
      .Prepared(
          "Select * From Reservation Where IsDelete = 0 And ID In (Select ReservationID "
          "From RoomOccupation Where IsDelete = 0 And OccupationDate Between ? And ?) Order "
          "By InsertTime, Code")
      .Bind(StoredDate(AFirst), StoredDate(ALast) + " 23:59:59")
      .ReadAll();
}

// The upper bound is the day after ALast, exclusive: with the 30th as last day, an entry at
// 23:59:59 on the 30th is read and one at midnight is not.
int64_t TCampFloor::ChangeList(QDate AFirst, QDate ALast) {
  return FDb
      .Prepared(
          "Select * From ChangeHistory Where ChangeTime >= ? And ChangeTime < ? Order By ID Desc")
      .Bind(StoredDate(AFirst), StoredDate(ALast.addDays(1)))
      .ReadAll();
}

// Works under an ID made here; the reservation passed in stays unchanged and its own ID is not
// used.
void TCampFloor::SaveReservation(const TReservation& AReservation) {
  const TReservation& r = AReservation;
  const std::string id = Utf8(NewID());
  InTransaction(FDb, [&] {
    // The row holds the number to use next: reading 41 gives this stay 41 and stores 42. Both
    // steps sit under the same write lock, so two desks cannot take the same number. Text that is
    // no number makes stoi throw, which rolls the save back.
    const auto count =
        FDb.Prepared("Select Count From NameCount Where Name = 'Reservation'").FirstText();
    const int number = count ? std::stoi(*count) : 1;
    FDb.Prepared("Update NameCount Set [Count] = ? Where Name = 'Reservation'")
        .Bind(number + 1)
        .Run();
    // Number 7 on 5 March gives 130305007. Three digits are a minimum: 1234 gives 1303051234.
    const std::string code = "13" + Utf8(QDate::currentDate().toString(u"MMdd")) +
                             Utf8(QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0')));
    // The ID is new, so this finds nothing and the result is dropped; like the Delete of nights
    // below, it is there as part of a save's work.
    FDb.Prepared("Select ID From Reservation Where ID = ?").Bind(id).Run();
    FDb.Prepared(
           "Insert Into Reservation(ID, Code, Status, GuestID, GuestName, GuestGender, "
           "GuestIDCard, GuestPassport, GuestNationalityID, GuestNationality, GuestCompany, "
           "GuestPositionID, GuestPosition, GuestTypeID, GuestType, GuestPhone, GuestEmail, "
           "BedID, RoomID, Bed, BlockNo, RoomNo, BedNo, RoomTypeID, RoomType, BedTypeID, "
           "BedType, CheckInDate, CheckOutDate, Notes, InsertTime, InsertorID, Insertor, "
           "IsDelete) Values(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
           "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Admin', 0)")
        .Bind(id, code, r.Status, Utf8(r.GuestID), Utf8(r.GuestName), r.GuestGender,
              Utf8(r.GuestIDCard), Utf8(r.GuestPassport), Utf8(r.GuestNationalityID),
              Utf8(r.GuestNationality), Utf8(r.GuestCompany), Utf8(r.GuestPositionID),
              Utf8(r.GuestPosition), Utf8(r.GuestTypeID), Utf8(r.GuestType), Utf8(r.GuestPhone),
              Utf8(r.GuestEmail), Utf8(r.BedID), Utf8(r.RoomID), Utf8(r.Bed), Utf8(r.BlockNo),
              Utf8(r.RoomNo), Utf8(r.BedNo), Utf8(r.RoomTypeID), Utf8(r.RoomType),
              Utf8(r.BedTypeID), Utf8(r.BedType), StoredDate(DateTimeToDate(r.CheckInDate)),
              StoredDate(DateTimeToDate(r.CheckOutDate)), Utf8(r.Notes), Now(), SystemUserID)
        .Run();
    // Copies the lodger's details from the reservation back to the lodger's own row. Values are
    // bound by position, and here the type comes before the position, the reverse of the insert
    // above.
    FDb.Prepared(
           "Update Guest Set Name = ?, Gender = ?, Phone = ?, Email = ?, IDCard = ?, "
           "Passport = ?, NationalityID = ?, Nationality = ?, Company = ?, GuestTypeID = ?, "
           "GuestType = ?, PositionID = ?, [Position] = ? Where ID = ?")
        .Bind(Utf8(r.GuestName), r.GuestGender, Utf8(r.GuestPhone), Utf8(r.GuestEmail),
              Utf8(r.GuestIDCard), Utf8(r.GuestPassport), Utf8(r.GuestNationalityID),
              Utf8(r.GuestNationality), Utf8(r.GuestCompany), Utf8(r.GuestTypeID),
              Utf8(r.GuestType), Utf8(r.GuestPositionID), Utf8(r.GuestPosition), Utf8(r.GuestID))
        .Run();
    FDb.Prepared("Delete From RoomOccupation Where ReservationID = ?").Bind(id).Run();
    const std::string bedID = Utf8(r.BedID), roomID = Utf8(r.RoomID), guestID = Utf8(r.GuestID),
                      guestName = Utf8(r.GuestName);
    TSqliteStatement& insert = FDb.Prepared(
        "Insert Into RoomOccupation(ID, BedID, RoomID, ReservationID, "
        "ReservationStatus, GuestID, GuestName, OccupationDate, IsDelete) "
        "Values(?, ?, ?, ?, ?, ?, ?, ?, 0)");
    const QDate departure = DateTimeToDate(r.CheckOutDate);
    // One row per night, without the departure day: in on the 1st and out on the 3rd writes the
    // 1st and the 2nd. A departure not after the arrival writes no row.
    for (QDate day = DateTimeToDate(r.CheckInDate); day < departure; day = day.addDays(1))
      insert.Bind(Utf8(NewID()), bedID, roomID, id, r.Status, guestID, guestName, StoredDate(day))
          .Run();
  });
}

void TCampFloor::SaveRoom(const TRoom& ARoom) {
  InTransaction(FDb, [&] {
    const std::string id = Utf8(ARoom.ID);
    // The room's ID decides between update and insert, so the caller must have set it. The update
    // also clears IsDelete, which brings a deleted room back.
    if (FDb.Prepared("Select ID From Room Where ID = ?").Bind(id).FirstText())
      FDb.Prepared(
             "Update Room Set BlockNo = ?, RoomNo = ?, BedNum = ?, RoomTypeID = ?, "
             "RoomType = ?, BedTypeID = ?, BedType = ?, UpdateTime = ?, IsDelete = 0 Where "
             "ID = ?")
          .Bind(Utf8(ARoom.BlockNo), Utf8(ARoom.RoomNo), ARoom.BedNum, Utf8(ARoom.RoomTypeID),
                Utf8(ARoom.RoomType), Utf8(ARoom.BedTypeID), Utf8(ARoom.BedType), Now(), id)
          .Run();
    else
      FDb.Prepared(
             "Insert Into Room(ID, BlockNo, RoomNo, BedNum, RoomTypeID, RoomType, "
             "BedTypeID, BedType, UpdateTime, IsDelete) Values(?, ?, ?, ?, ?, ?, ?, ?, ?, 0)")
          .Bind(id, Utf8(ARoom.BlockNo), Utf8(ARoom.RoomNo), ARoom.BedNum, Utf8(ARoom.RoomTypeID),
                Utf8(ARoom.RoomType), Utf8(ARoom.BedTypeID), Utf8(ARoom.BedType), Now())
          .Run();
    // Has to come before SaveBeds, which revives beds 1 to BedNum. When a room shrinks from 12
    // beds to 8, beds 9 to 12 keep this mark.
    FDb.Prepared("Update Bed Set IsDelete = 1 Where RoomID = ?").Bind(id).Run();
    SaveBeds(ARoom);
  });
}

void TCampFloor::SaveBeds(const TRoom& ARoom) {
  const std::string roomID = Utf8(ARoom.ID), blockNo = Utf8(ARoom.BlockNo),
                    roomNo = Utf8(ARoom.RoomNo), roomTypeID = Utf8(ARoom.RoomTypeID),
                    roomType = Utf8(ARoom.RoomType), bedTypeID = Utf8(ARoom.BedTypeID),
                    bedType = Utf8(ARoom.BedType), now = Now();
  for (int n = 1; n <= ARoom.BedNum; ++n) {
    const std::string bedNo = std::to_string(n);
    const std::string name = blockNo + "-" + roomNo + "-" + bedNo;
    // Deleted beds are matched as well, so a bed that returns keeps its ID and with it the
    // reservations that point to it.
    const auto bedID = FDb.Prepared("Select ID From Bed Where RoomID = ? And BedNo = ?")
                           .Bind(roomID, bedNo)
                           .FirstText();
    if (!bedID) {
      FDb.Prepared(
             "Insert Into Bed(ID, Name, RoomID, BlockNo, RoomNo, BedNo, RoomTypeID, "
             "RoomType, BedTypeID, BedType, UpdateTime, IsDelete) "
             "Values(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)")
          .Bind(Utf8(NewID()), name, roomID, blockNo, roomNo, bedNo, roomTypeID, roomType,
                bedTypeID, bedType, now)
          .Run();
      // A bed inserted just now has no reservations to bring up to date.
      continue;
    }
    FDb.Prepared(
           "Update Bed Set Name = ?, BlockNo = ?, RoomNo = ?, RoomTypeID = ?, RoomType = ?, "
           "BedTypeID = ?, BedType = ?, UpdateTime = ?, IsDelete = 0 Where ID = ?")
        .Bind(name, blockNo, roomNo, roomTypeID, roomType, bedTypeID, bedType, now, *bedID)
        .Run();
    // Reservations carry their own copy of the bed's name and types, so a renamed room has to be
    // written through to them, whatever their status.
    FDb.Prepared(
           "Update Reservation Set Bed = ?, BlockNo = ?, RoomNo = ?, RoomTypeID = ?, "
           "RoomType = ?, BedTypeID = ?, BedType = ?, UpdateTime = ?, UpdatorID = ?, "
           "Updator = 'Admin' Where BedID = ?")
        .Bind(name, blockNo, roomNo, roomTypeID, roomType, bedTypeID, bedType, now, SystemUserID,
              *bedID)
        .Run();
  }
}
