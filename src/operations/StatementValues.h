#pragma once

#include "common/SqlLiteral.h"
#include "records/GuestDSClasses.h"
#include "records/ReservationDSClasses.h"
#include "records/RoomDSClasses.h"

// A day as statements write it: quoted 'yyyy-mm-dd' for storing, #yyyy-mm-dd# for comparing.
QString QuotedDate(TDateTime AValue);
QString DateLiteral(TDateTime AValue);

// Column groups that several statements list in the same order.

// Name, Gender, Phone, Email, IDCard, Passport, NationalityID, Nationality, Company, GuestTypeID,
// GuestType, PositionID, Position: from a lodger, or from a reservation's copy of its lodger.
TSqlFormat& LodgerValues(TSqlFormat& AFormat, const TGuest& AGuest);
TSqlFormat& LodgerValues(TSqlFormat& AFormat, const TReservation& AReservation);
// Code up to Notes, as the reservation's insert and update list them.
TSqlFormat& ReservationValues(TSqlFormat& AFormat, const TReservation& AReservation);
// RoomTypeID, RoomType, BedTypeID, BedType of a room, as its row and its beds' rows hold them.
TSqlFormat& TypeValues(TSqlFormat& AFormat, const TRoom& ARoom);

// Inserts of many rows in one statement (on a server each statement is a round trip): the head,
// then the rows, joined by commas, and a space.
extern const QString ReservationInsert;
// A new stay's row; its insert time is the database's.
QString ReservationRow(const TReservation& AStay);
extern const QString OccupationInsert;
// The rows of AStay's nights [AFromDay, AToDay) in AStatus. A cancelled stay's rows never hold the
// bed, not even for a moment inside the save: on a shared database a live row would meet the
// unique guard of another desk's stay.
QStringList OccupationRows(const TReservation& AStay, int AStatus, int AFromDay, int AToDay);
extern const QString GuestInsert;
QString GuestRow(const TGuest& AGuest);
// A reservation's code from the counter's number: "13", the month and day, three digits or more.
QString ReservationCode(int ANumber);
