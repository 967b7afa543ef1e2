/*
 * Fills the placeholders of a statement from a guest, a reservation or a room. Values are added in
 * a fixed order and the same format is returned, so calls can be chained; a statement using these
 * functions must list its columns in that order.
 */
#include "StatementValues.h"

QString QuotedDate(TDateTime AValue) {
  return DateToSQLValue(FormatDate(AValue));
}

QString DateLiteral(TDateTime AValue) {
  return DateToSQLLiteral(FormatDate(AValue));
}

// Gives the same 13 values in the same order as the overload for a reservation, so one statement
// text can serve both. Change the two together.
TSqlFormat& LodgerValues(TSqlFormat& AFormat, const TGuest& AGuest) {
  return AFormat.q({AGuest.Name})
      .d(AGuest.Gender)
      .q({AGuest.Phone, AGuest.Email, AGuest.IDCard, AGuest.Passport, AGuest.NationalityID,
          AGuest.Nationality, AGuest.Company, AGuest.GuestTypeID, AGuest.GuestType,
          AGuest.PositionID, AGuest.Position});
}

TSqlFormat& LodgerValues(TSqlFormat& AFormat, const TReservation& AReservation) {
  const TReservation& r = AReservation;
  return AFormat.q({r.GuestName})
      .d(r.GuestGender)
      .q({r.GuestPhone, r.GuestEmail, r.GuestIDCard, r.GuestPassport, r.GuestNationalityID,
          r.GuestNationality, r.GuestCompany, r.GuestTypeID, r.GuestType, r.GuestPositionID,
          r.GuestPosition});
}

TSqlFormat& ReservationValues(TSqlFormat& AFormat, const TReservation& AReservation) {
  const TReservation& r = AReservation;
  // The order is that of the Reservation columns from Code to Notes. It differs from LodgerValues,
  // where phone and email precede the identity papers.
  return AFormat.q({r.Code})
      .d(r.Status)
      .q({r.GuestID, r.GuestName})
      .d(r.GuestGender)
      .q({r.GuestIDCard,      r.GuestPassport, r.GuestNationalityID,
          r.GuestNationality, r.GuestCompany,  r.GuestPositionID,
          r.GuestPosition,    r.GuestTypeID,   r.GuestType,
          r.GuestPhone,       r.GuestEmail,    r.BedID,
          r.RoomID,           r.Bed,           r.BlockNo,
          r.RoomNo,           r.BedNo,         r.RoomTypeID,
          r.RoomType,         r.BedTypeID,     r.BedType})
      .s(QuotedDate(r.CheckInDate))
      .s(QuotedDate(r.CheckOutDate))
      .q({r.Notes});
}

TSqlFormat& TypeValues(TSqlFormat& AFormat, const TRoom& ARoom) {
  // Room, Bed and Reservation all have these four columns in this order.
  return AFormat.q({ARoom.RoomTypeID, ARoom.RoomType, ARoom.BedTypeID, ARoom.BedType});
}
