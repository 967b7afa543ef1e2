#include "operations/StatementValues.h"

QString QuotedDate(TDateTime AValue) {
  return DateToSQLValue(FormatDate(AValue));
}

QString DateLiteral(TDateTime AValue) {
  return DateToSQLLiteral(FormatDate(AValue));
}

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
