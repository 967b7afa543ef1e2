#pragma once

#include "common/DataSet.h"
#include "records/BedDSClasses.h"
#include "records/GuestDSClasses.h"
#include "records/ObjectList.h"
#include "records/RecordModel.h"

enum TReservationStatus { rsNew = 0, rsConfirmed = 1, rsCheckIn = 2, rsCheckOut = 3, rsCancel = 4 };

// "New", "Confirmed", "CheckIn", "CheckOut", "Cancel"; empty for any other code.
QString ReservationStatusText(int AStatus);

// One row of table Reservation: a lodger holding a bed from arrival up to departure, with copies
// of the lodger's and the bed's fields taken when saved.
class TReservation {
 public:
  QString ID;
  QString Code;
  int Status = 0;
  QString GuestID;
  QString GuestName;
  int GuestGender = -1;  // as a lodger's Gender
  QString GuestPhone;
  QString GuestEmail;
  QString GuestIDCard;
  QString GuestPassport;
  QString GuestNationalityID;
  QString GuestNationality;
  QString GuestCompany;
  QString GuestTypeID;
  QString GuestType;
  QString GuestPositionID;
  QString GuestPosition;
  QString BedID;
  QString RoomID;
  QString Bed;
  QString BlockNo;
  QString RoomNo;
  QString BedNo;
  QString RoomTypeID;
  QString RoomType;
  QString BedTypeID;
  QString BedType;
  TDateTime CheckInDate = 0;
  TDateTime CheckOutDate = 0;
  QString Notes;
  TDateTime InsertTime = 0;
  QString InsertorID;
  QString Insertor;
  TDateTime UpdateTime = 0;
  QString UpdatorID;
  QString Updator;
  int IsDelete = 0;

  void Clone(const TReservation& AReservation) { *this = AReservation; }
  void LoadData(const TDataSet& AQuery);
  // Puts the stay on ABed: the bed's identifiers and the copies of its fields.
  void TakeBed(const TBed& ABed);
  // Makes the stay the lodger's: his identifier and the copies of his fields.
  void TakeLodger(const TGuest& ALodger);
};

using TReservationList = TObjectList<TReservation>;

// Where and when a reservation holds a bed, and in which status: what an edit on the chart
// changes, and what its undo puts back.
struct TStayPlace {
  QString ReservationID;
  QString BedID;
  int Arrival = 0;  // day numbers
  int Departure = 0;
  int Status = -1;  // -1: no such live reservation
  bool operator==(const TStayPlace&) const = default;
};

TStayPlace StayPlaceOf(const TReservation& AReservation);
// A stay as a question or a refusal names it: "20270301-0003, bed A-101-1, from 1 Mar 2027 to
// 15 Mar 2027 (departure)".
QString StayLineText(const TReservation& AReservation);
// Whether a stay of this status holds its bed: New, Confirmed or CheckIn.
bool StayIsLive(int AStatus);

class TReservationDataSource : public TRecordModel<TReservation> {
 public:
  explicit TReservationDataSource(TReservationList* ARecords, QObject* AParent = nullptr);
};
