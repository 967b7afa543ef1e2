/*
 * Fills reservation objects from query rows or from a chosen bed and lodger, and turns them into
 * text, chart places and grid cells. A TReservation keeps its own copies of bed and lodger fields:
 * LoadData reads them back from the row, while TakeBed and TakeLodger replace them in memory.
 * StayPlaceOf cuts a reservation down to what a move on the chart changes. The grid at the end
 * reads the same fields through one small function per column and shares ReservationStatusText
 * with other callers.
 */
#include "records/ReservationDSClasses.h"

#include "records/GuestDSClasses.h"

// The status code is the index into the texts, so their order must follow TReservationStatus. A
// new status needs a text here and a higher bound in the test; without them code 5 gives an empty
// string.
QString ReservationStatusText(int AStatus) {
  static const char* const texts[] = {"New", "Confirmed", "CheckIn", "CheckOut", "Cancel"};
  return AStatus >= 0 && AStatus < 5 ? QString::fromLatin1(texts[AStatus]) : QString();
}

// The dates become day numbers, so two places compare equal with == when bed, days and status
// agree, without comparing TDateTime values.
TStayPlace StayPlaceOf(const TReservation& AReservation) {
  // A reservation without an ID or with its delete mark set gives the default place. Its Status is
  // -1 and not 0, because 0 is rsNew and would read as a live stay.
  if (AReservation.ID.isEmpty() || AReservation.IsDelete != 0) return {};
  return {AReservation.ID, AReservation.BedID, DateTimeDays(AReservation.CheckInDate),
          DateTimeDays(AReservation.CheckOutDate), AReservation.Status};
}

// The three texts go into one arg call, which replaces all the markers in a single pass. Chained
// calls would take a "%2" inside a code or bed name for a marker.
QString StayLineText(const TReservation& AReservation) {
  return QStringLiteral("%1, bed %2, %3")
      .arg(AReservation.Code, AReservation.Bed,
           StayDatesText(AReservation.CheckInDate, AReservation.CheckOutDate));
}

// Any other code counts as not live, so the -1 of an empty TStayPlace gives false as well.
bool StayIsLive(int AStatus) {
  return AStatus == rsNew || AStatus == rsConfirmed || AStatus == rsCheckIn;
}

// Copies identifiers and display texts together, so that BedID and the shown block, room and types
// always describe the same bed. Dates, status and lodger stay as they were. A bed field added to
// the reservation must be copied here too, or a moved stay keeps the old bed's value.
void TReservation::TakeBed(const TBed& ABed) {
  BedID = ABed.ID;
  RoomID = ABed.RoomID;
  Bed = ABed.Name;
  BlockNo = ABed.BlockNo;
  RoomNo = ABed.RoomNo;
  BedNo = ABed.BedNo;
  RoomTypeID = ABed.RoomTypeID;
  RoomType = ABed.RoomType;
  BedTypeID = ABed.BedTypeID;
  BedType = ABed.BedType;
}

// The counterpart of TakeBed for the person: only the Guest fields change, and bed, dates and
// status stay. The copies do not follow later edits of the lodger until this is called again.
void TReservation::TakeLodger(const TGuest& ALodger) {
  GuestID = ALodger.ID;
  GuestName = ALodger.Name;
  GuestGender = ALodger.Gender;
  GuestPhone = ALodger.Phone;
  GuestEmail = ALodger.Email;
  GuestIDCard = ALodger.IDCard;
  GuestPassport = ALodger.Passport;
  GuestNationalityID = ALodger.NationalityID;
  GuestNationality = ALodger.Nationality;
  GuestCompany = ALodger.Company;
  GuestTypeID = ALodger.GuestTypeID;
  GuestType = ALodger.GuestType;
  GuestPositionID = ALodger.PositionID;
  GuestPosition = ALodger.Position;
}

// Columns are found by name, so their order in the query does not matter. Every field is
// overwritten, so an object used before keeps nothing of its earlier row.
void TReservation::LoadData(const TDataSet& AQuery) {
  ID = AQuery.FieldByName(QStringLiteral("ID")).AsString();
  Code = AQuery.FieldByName(QStringLiteral("Code")).AsString();
  Status = AQuery.FieldByName(QStringLiteral("Status")).AsInteger();
  GuestID = AQuery.FieldByName(QStringLiteral("GuestID")).AsString();
  GuestName = AQuery.FieldByName(QStringLiteral("GuestName")).AsString();
  // Gender does not go through AsInteger like the other codes: StoredGender gets the data set and
  // the column name and settles the code itself.
  GuestGender = StoredGender(AQuery, QStringLiteral("GuestGender"));
  GuestPhone = AQuery.FieldByName(QStringLiteral("GuestPhone")).AsString();
  GuestEmail = AQuery.FieldByName(QStringLiteral("GuestEmail")).AsString();
  GuestIDCard = AQuery.FieldByName(QStringLiteral("GuestIDCard")).AsString();
  GuestPassport = AQuery.FieldByName(QStringLiteral("GuestPassport")).AsString();
  GuestNationalityID = AQuery.FieldByName(QStringLiteral("GuestNationalityID")).AsString();
  GuestNationality = AQuery.FieldByName(QStringLiteral("GuestNationality")).AsString();
  GuestCompany = AQuery.FieldByName(QStringLiteral("GuestCompany")).AsString();
  GuestTypeID = AQuery.FieldByName(QStringLiteral("GuestTypeID")).AsString();
  GuestType = AQuery.FieldByName(QStringLiteral("GuestType")).AsString();
  GuestPositionID = AQuery.FieldByName(QStringLiteral("GuestPositionID")).AsString();
  GuestPosition = AQuery.FieldByName(QStringLiteral("GuestPosition")).AsString();
  BedID = AQuery.FieldByName(QStringLiteral("BedID")).AsString();
  RoomID = AQuery.FieldByName(QStringLiteral("RoomID")).AsString();
  Bed = AQuery.FieldByName(QStringLiteral("Bed")).AsString();
  BlockNo = AQuery.FieldByName(QStringLiteral("BlockNo")).AsString();
  RoomNo = AQuery.FieldByName(QStringLiteral("RoomNo")).AsString();
  BedNo = AQuery.FieldByName(QStringLiteral("BedNo")).AsString();
  RoomTypeID = AQuery.FieldByName(QStringLiteral("RoomTypeID")).AsString();
  RoomType = AQuery.FieldByName(QStringLiteral("RoomType")).AsString();
  BedTypeID = AQuery.FieldByName(QStringLiteral("BedTypeID")).AsString();
  BedType = AQuery.FieldByName(QStringLiteral("BedType")).AsString();
  CheckInDate = AQuery.FieldByName(QStringLiteral("CheckInDate")).AsDateTime();
  CheckOutDate = AQuery.FieldByName(QStringLiteral("CheckOutDate")).AsDateTime();
  Notes = AQuery.FieldByName(QStringLiteral("Notes")).AsString();
  InsertTime = AQuery.FieldByName(QStringLiteral("InsertTime")).AsDateTime();
  InsertorID = AQuery.FieldByName(QStringLiteral("InsertorID")).AsString();
  Insertor = AQuery.FieldByName(QStringLiteral("Insertor")).AsString();
  UpdateTime = AQuery.FieldByName(QStringLiteral("UpdateTime")).AsDateTime();
  UpdatorID = AQuery.FieldByName(QStringLiteral("UpdatorID")).AsString();
  Updator = AQuery.FieldByName(QStringLiteral("Updator")).AsString();
  // Deleted rows are loaded like others and only marked. StayPlaceOf looks at this mark, so
  // callers that need live stays must test it or filter in their query.
  IsDelete = AQuery.FieldByName(QStringLiteral("IsDelete")).AsInteger();
}

// Each entry gives a column's identifier, its heading and a function from a record to the cell's
// value. Codes are turned into words here and times are cut to the date, while the record keeps
// the raw values.
TReservationDataSource::TReservationDataSource(TReservationList* ARecords, QObject* AParent)
    : TRecordModel<TReservation>(
          ARecords,
          {
              {QStringLiteral("colCode"), QStringLiteral("Reservation No."),
               [](const TReservation& r) { return QVariant(r.Code); }},
              {QStringLiteral("colStatus"), QStringLiteral("Status"),
               [](const TReservation& r) { return QVariant(ReservationStatusText(r.Status)); }},
              {QStringLiteral("colArrivalDate"), QStringLiteral("Arrival Date"),
               [](const TReservation& r) { return QVariant(DateTimeToDate(r.CheckInDate)); }},
              {QStringLiteral("colDepartureDate"), QStringLiteral("Departure Date"),
               [](const TReservation& r) {
                 // A departure of 0, the field's initial value, shows as an empty cell instead of
                 // the calendar date that day zero stands for.
                 return r.CheckOutDate > 0 ? QVariant(DateTimeToDate(r.CheckOutDate))
                                           : QVariant(QString());
               }},
              {QStringLiteral("colGuestName"), QStringLiteral("Lodger Name"),
               [](const TReservation& r) { return QVariant(r.GuestName); }},
              {QStringLiteral("colGuestGender"), QStringLiteral("Gender"),
               [](const TReservation& r) { return QVariant(GenderText(r.GuestGender)); }},
              {QStringLiteral("colGuestIDCard"), QStringLiteral("ID Card"),
               [](const TReservation& r) { return QVariant(r.GuestIDCard); }},
              {QStringLiteral("colGuestPassport"), QStringLiteral("Passport"),
               [](const TReservation& r) { return QVariant(r.GuestPassport); }},
              {QStringLiteral("colGuestNationality"), QStringLiteral("Nationality"),
               [](const TReservation& r) { return QVariant(r.GuestNationality); }},
              {QStringLiteral("colGuestCompany"), QStringLiteral("Company"),
               [](const TReservation& r) { return QVariant(r.GuestCompany); }},
              {QStringLiteral("colGuestPosition"), QStringLiteral("Position"),
               [](const TReservation& r) { return QVariant(r.GuestPosition); }},
              {QStringLiteral("colGuestPhone"), QStringLiteral("Phone"),
               [](const TReservation& r) { return QVariant(r.GuestPhone); }},
              {QStringLiteral("colGuestEmail"), QStringLiteral("Email"),
               [](const TReservation& r) { return QVariant(r.GuestEmail); }},
              {QStringLiteral("colCamp"), QStringLiteral("Camp"),
               [](const TReservation& r) { return QVariant(r.BlockNo + u'-' + r.RoomNo); }},
              {QStringLiteral("colBed"), QStringLiteral("Bed"),
               [](const TReservation& r) {
                 // Built from the three parts and not from the Bed field: block "A", room "101"
                 // and bed "1" give "A-101-1", where the Camp column stops at "A-101".
                 return QVariant(r.BlockNo + u'-' + r.RoomNo + u'-' + r.BedNo);
               }},
              {QStringLiteral("colBedType"), QStringLiteral("Bed Type"),
               [](const TReservation& r) { return QVariant(r.BedType); }},
          },
          AParent) {}
