/*
 * Turns records into the value lists of SQL statements, keeping column order in one place for the
 * statements that share it. The value functions fill the next placeholders of a TSqlFormat and
 * return it, so calls can be chained; the row functions build on them and end in text for a
 * multi-row insert. Placeholders are filled by position, so a column added to an insert head needs
 * its placeholder and its value at the same place.
 */
#include "operations/StatementValues.h"

#include <QDate>

#include "common/Identifiers.h"

QString QuotedDate(TDateTime AValue) {
  return DateToSQLValue(FormatDate(AValue));
}

QString DateLiteral(TDateTime AValue) {
  return DateToSQLLiteral(FormatDate(AValue));
}

// The overload for a reservation must give the same thirteen values in the same order, since
// statements are written for either source.
TSqlFormat& LodgerValues(TSqlFormat& AFormat, const TGuest& AGuest) {
  return AFormat.Quoted({AGuest.Name})
      .Int(AGuest.Gender)
      .Quoted({AGuest.Phone, AGuest.Email, AGuest.IDCard, AGuest.Passport, AGuest.NationalityID,
               AGuest.Nationality, AGuest.Company, AGuest.GuestTypeID, AGuest.GuestType,
               AGuest.PositionID, AGuest.Position});
}

TSqlFormat& LodgerValues(TSqlFormat& AFormat, const TReservation& AReservation) {
  const TReservation& r = AReservation;
  return AFormat.Quoted({r.GuestName})
      .Int(r.GuestGender)
      .Quoted({r.GuestPhone, r.GuestEmail, r.GuestIDCard, r.GuestPassport, r.GuestNationalityID,
               r.GuestNationality, r.GuestCompany, r.GuestTypeID, r.GuestType, r.GuestPositionID,
               r.GuestPosition});
}

// The guest columns come in another order than in LodgerValues, with the papers before the phone,
// so the two cannot stand in for each other.
TSqlFormat& ReservationValues(TSqlFormat& AFormat, const TReservation& AReservation) {
  const TReservation& r = AReservation;
  return AFormat.Quoted({r.Code})
      .Int(r.Status)
      .Quoted({r.GuestID, r.GuestName})
      .Int(r.GuestGender)
      .Quoted({r.GuestIDCard,      r.GuestPassport, r.GuestNationalityID,
               r.GuestNationality, r.GuestCompany,  r.GuestPositionID,
               r.GuestPosition,    r.GuestTypeID,   r.GuestType,
               r.GuestPhone,       r.GuestEmail,    r.BedID,
               r.RoomID,           r.Bed,           r.BlockNo,
               r.RoomNo,           r.BedNo,         r.RoomTypeID,
               r.RoomType,         r.BedTypeID,     r.BedType})
      .Literal(QuotedDate(r.CheckInDate))
      .Literal(QuotedDate(r.CheckOutDate))
      .Quoted({r.Notes});
}

TSqlFormat& TypeValues(TSqlFormat& AFormat, const TRoom& ARoom) {
  return AFormat.Quoted({ARoom.RoomTypeID, ARoom.RoomType, ARoom.BedTypeID, ARoom.BedType});
}

const QString ReservationInsert = QStringLiteral(
    "Insert Into Reservation(ID, Code, Status, GuestID, GuestName, GuestGender, GuestIDCard, "
    "GuestPassport, GuestNationalityID, GuestNationality, GuestCompany, GuestPositionID, "
    "GuestPosition, GuestTypeID, GuestType, GuestPhone, GuestEmail, BedID, RoomID, Bed, BlockNo, "
    "RoomNo, BedNo, RoomTypeID, RoomType, BedTypeID, BedType, CheckInDate, CheckOutDate, Notes, "
    "InsertTime, InsertorID, Insertor, IsDelete) Values");

// The ID and the 29 values of ReservationValues fill the 30 placeholders before Now(); the two
// after it take the person who inserted the row.
QString ReservationRow(const TReservation& AStay) {
  TSqlFormat row(QStringLiteral(
      "(%s, %s, %d, %s, %s, %d, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, "
      "%s, %s, %s, %s, %s, %s, %s, %s, Now(), %s, %s, 0)"));
  return ReservationValues(row.Quoted({AStay.ID}), AStay)
      .Quoted({AStay.InsertorID, AStay.Insertor});
}

const QString OccupationInsert = QStringLiteral(
    "Insert Into RoomOccupation(ID, BedID, RoomID, ReservationID, ReservationStatus, GuestID, "
    "GuestName, OccupationDate, IsDelete) Values ");

// Gives one row a night, each with a new ID: from 10 to 13 there are rows for 10, 11 and 12, none
// for the departure day. If AToDay is not after AFromDay the list is empty. The status comes from
// AStatus, not from AStay.
QStringList OccupationRows(const TReservation& AStay, int AStatus, int AFromDay, int AToDay) {
  QStringList rows;
  for (int day = AFromDay; day < AToDay; ++day)
    rows += TSqlFormat(QStringLiteral("(%s, %s, %s, %s, %d, %s, %s, %s, %d)"))
                .Quoted({NewID(), AStay.BedID, AStay.RoomID, AStay.ID})
                .Int(AStatus)
                .Quoted({AStay.GuestID, AStay.GuestName})
                .Literal(QuotedDate(day))
                .Int(AStatus == rsCancel ? 1 : 0);
  return rows;
}

const QString GuestInsert = QStringLiteral(
    "Insert Into Guest(ID, Name, Gender, Phone, Email, IDCard, Passport, NationalityID, "
    "Nationality, Company, GuestTypeID, GuestType, PositionID, [Position], EmployeeNo, Status, "
    "UpdateTime, IsDelete) Values");

// LodgerValues supplies everything between the ID and EmployeeNo, so its order has to follow the
// columns of GuestInsert.
QString GuestRow(const TGuest& AGuest) {
  TSqlFormat row(
      QStringLiteral("(%s, %s, %d, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %d, Now(), 0)"));
  return LodgerValues(row.Quoted({AGuest.ID}), AGuest)
      .Quoted({AGuest.EmployeeNo})
      .Int(AGuest.Status);
}

// The number is padded to three digits but never cut: on 5 March, 7 gives "130305007" and 1234
// gives "1303051234".
QString ReservationCode(int ANumber) {
  return QStringLiteral("13") + QDate::currentDate().toString(u"MMdd") +
         QStringLiteral("%1").arg(ANumber, 3, 10, QLatin1Char('0'));
}
