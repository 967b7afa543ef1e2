#pragma once

#include "common/DataSet.h"
#include "records/ObjectList.h"
#include "records/RecordModel.h"

// One row of table Guest: a lodger.
class TGuest {
 public:
  QString ID;
  QString Name;
  int Gender = -1;  // 0 male, 1 (or above) female, -1 not known
  QString Phone;
  QString Email;
  QString IDCard;
  QString Passport;
  // His number at his company, which tells him apart on its crew lists as a document does.
  QString EmployeeNo;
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

// 0 is male, a value above female, -1 (or below) not known.
QString GenderText(int AGender);
// A gender column of AQuery's row: NULL, never given, is not known.
int StoredGender(const TDataSet& AQuery, const QString& AColumn);
int StoredGenderAt(const TDataSet& AQuery, int AColumn);
// The gender as a room's rule sees it: 0 male, 1 female (as GenderText, every positive value),
// -1 not known.
int GenderKind(int AGender);
// Two lodgers may sleep in one room on a night: both of a known gender, and the same one.
bool MayShareARoom(int AGender, int AOtherGender);

using TGuestList = TObjectList<TGuest>;

class TGuestDataSource : public TRecordModel<TGuest> {
 public:
  explicit TGuestDataSource(TGuestList* ARecords, QObject* AParent = nullptr);
};
