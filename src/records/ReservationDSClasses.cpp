#include "ReservationDSClasses.h"

#include "GuestDSClasses.h"

QString ReservationStatusText(int AStatus) {
  static const char* const texts[] = {"New", "Confirmed", "CheckIn", "CheckOut", "Cancel"};
  return AStatus >= 0 && AStatus < 5 ? QString::fromLatin1(texts[AStatus]) : QString();
}

void TReservation::LoadData(const TDataSet& AQuery) {
  const auto text = [&AQuery](const char* AName) {
    return AQuery.FieldByName(QString::fromLatin1(AName)).AsString();
  };
  const auto number = [&AQuery](const char* AName) {
    return AQuery.FieldByName(QString::fromLatin1(AName)).AsInteger();
  };
  const auto date = [&AQuery](const char* AName) {
    return AQuery.FieldByName(QString::fromLatin1(AName)).AsDateTime();
  };
  ID = text("ID");
  Code = text("Code");
  Status = number("Status");
  GuestID = text("GuestID");
  GuestName = text("GuestName");
  GuestGender = number("GuestGender");
  GuestPhone = text("GuestPhone");
  GuestEmail = text("GuestEmail");
  GuestIDCard = text("GuestIDCard");
  GuestPassport = text("GuestPassport");
  GuestNationalityID = text("GuestNationalityID");
  GuestNationality = text("GuestNationality");
  GuestCompany = text("GuestCompany");
  GuestTypeID = text("GuestTypeID");
  GuestType = text("GuestType");
  GuestPositionID = text("GuestPositionID");
  GuestPosition = text("GuestPosition");
  BedID = text("BedID");
  RoomID = text("RoomID");
  Bed = text("Bed");
  BlockNo = text("BlockNo");
  RoomNo = text("RoomNo");
  BedNo = text("BedNo");
  RoomTypeID = text("RoomTypeID");
  RoomType = text("RoomType");
  BedTypeID = text("BedTypeID");
  BedType = text("BedType");
  CheckInDate = date("CheckInDate");
  CheckOutDate = date("CheckOutDate");
  Notes = text("Notes");
  InsertTime = date("InsertTime");
  InsertorID = text("InsertorID");
  Insertor = text("Insertor");
  UpdateTime = date("UpdateTime");
  UpdatorID = text("UpdatorID");
  Updator = text("Updator");
  IsDelete = number("IsDelete");
}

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
                 return QVariant(r.BlockNo + u'-' + r.RoomNo + u'-' + r.BedNo);
               }},
              {QStringLiteral("colBedType"), QStringLiteral("Bed Type"),
               [](const TReservation& r) { return QVariant(r.BedType); }},
          },
          AParent) {}
