/*
 * Declares the lodger record, its owning list and the grid model over that list. The model is
 * given a pointer to the list, while the records belong to the list and are freed with it.
 */
#pragma once

#include "common/DataSet.h"
#include "records/ObjectList.h"
#include "records/RecordModel.h"

// One row of table Guest: a lodger.
class TGuest {
 public:
  QString ID;
  QString Name;
  int Gender = 0;
  QString Phone;
  QString Email;
  QString IDCard;
  QString Passport;
  QString NationalityID;
  QString Nationality;
  QString Company;
  QString GuestTypeID;
  QString GuestType;
  QString PositionID;
  QString Position;
  QString ReservationID;
  int Status = 0;
  TDateTime UpdateTime = 0;
  int IsDelete = 0;

  // Copies ID and ReservationID too, so the copy stands for the same lodger, not a new one.
  void Clone(const TGuest& AGuest) { *this = AGuest; }
  void LoadData(const TDataSet& AQuery);
};

// 0 is male, every other value female.
QString GenderText(int AGender);

using TGuestList = TObjectList<TGuest>;

class TGuestDataSource : public TRecordModel<TGuest> {
 public:
  explicit TGuestDataSource(TGuestList* ARecords, QObject* AParent = nullptr);
};
