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
