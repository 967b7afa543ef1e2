/*
 * Turns rows of table Guest into lodger records, holds the rules for reading and comparing a
 * gender, and lists the lodgers in a grid. A stored gender enters through StoredGender, which
 * keeps NULL apart as -1. GenderKind folds the numbers into three kinds, on which MayShareARoom
 * decides, while GenderText gives the word the grid shows.
 */
#include "records/GuestDSClasses.h"

#include <algorithm>

void TGuest::LoadData(const TDataSet& AQuery) {
  ID = AQuery.FieldByName(QStringLiteral("ID")).AsString();
  Name = AQuery.FieldByName(QStringLiteral("Name")).AsString();
  // NULL has to become -1 here, because 0 already means male and a lodger of unknown gender could
  // otherwise be roomed as a man.
  Gender = StoredGender(AQuery, QStringLiteral("Gender"));
  Phone = AQuery.FieldByName(QStringLiteral("Phone")).AsString();
  Email = AQuery.FieldByName(QStringLiteral("Email")).AsString();
  IDCard = AQuery.FieldByName(QStringLiteral("IDCard")).AsString();
  Passport = AQuery.FieldByName(QStringLiteral("Passport")).AsString();
  EmployeeNo = AQuery.FieldByName(QStringLiteral("EmployeeNo")).AsString();
  NationalityID = AQuery.FieldByName(QStringLiteral("NationalityID")).AsString();
  Nationality = AQuery.FieldByName(QStringLiteral("Nationality")).AsString();
  Company = AQuery.FieldByName(QStringLiteral("Company")).AsString();
  GuestTypeID = AQuery.FieldByName(QStringLiteral("GuestTypeID")).AsString();
  GuestType = AQuery.FieldByName(QStringLiteral("GuestType")).AsString();
  PositionID = AQuery.FieldByName(QStringLiteral("PositionID")).AsString();
  Position = AQuery.FieldByName(QStringLiteral("Position")).AsString();
  ReservationID = AQuery.FieldByName(QStringLiteral("ReservationID")).AsString();
  Status = AQuery.FieldByName(QStringLiteral("Status")).AsInteger();
  UpdateTime = AQuery.FieldByName(QStringLiteral("UpdateTime")).AsDateTime();
  IsDelete = AQuery.FieldByName(QStringLiteral("IsDelete")).AsInteger();
}

QString GenderText(int AGender) {
  return AGender < 0    ? QStringLiteral("Unknown")
         : AGender == 0 ? QStringLiteral("Male")
                        : QStringLiteral("Female");
}

int StoredGender(const TDataSet& AQuery, const QString& AColumn) {
  return StoredGenderAt(AQuery, AQuery.FieldIndex(AColumn));
}

// Takes the column's position, so a caller going through many rows can look the name up once. A
// stored number is passed on as it is: 2 stays 2 until GenderKind folds it.
int StoredGenderAt(const TDataSet& AQuery, int AColumn) {
  return AQuery.IsNullAt(AColumn) ? -1 : AQuery.IntegerAt(AColumn);
}

// For example -3 gives -1, 0 stays 0 and 2 gives 1.
int GenderKind(int AGender) {
  return AGender < 0 ? -1 : std::min(AGender, 1);
}

bool MayShareARoom(int AGender, int AOtherGender) {
  // Both must be known before the kinds are compared, because two unknowns would compare equal as
  // -1 and -1. Genders 1 and 2 may share, both being kind 1; 0 and 1 may not.
  return AGender >= 0 && AOtherGender >= 0 && GenderKind(AGender) == GenderKind(AOtherGender);
}

// A list holds one handler of each sort, so a second model on the same ARecords would take the
// notices away from the first. The gender column gives the word under RawValueRole too, so sorting
// by that role compares text, not the stored number.
TGuestDataSource::TGuestDataSource(TGuestList* ARecords, QObject* AParent)
    : TRecordModel<TGuest>(ARecords,
                           {
                               {QStringLiteral("colName"), QStringLiteral("Name"),
                                [](const TGuest& r) { return QVariant(r.Name); }},
                               {QStringLiteral("colGender"), QStringLiteral("Gender"),
                                [](const TGuest& r) { return QVariant(GenderText(r.Gender)); }},
                               {QStringLiteral("colIDCard"), QStringLiteral("ID Card"),
                                [](const TGuest& r) { return QVariant(r.IDCard); }},
                               {QStringLiteral("colPassport"), QStringLiteral("Passport"),
                                [](const TGuest& r) { return QVariant(r.Passport); }},
                               {QStringLiteral("colNationality"), QStringLiteral("Nationality"),
                                [](const TGuest& r) { return QVariant(r.Nationality); }},
                               {QStringLiteral("colCompany"), QStringLiteral("Company"),
                                [](const TGuest& r) { return QVariant(r.Company); }},
                               {QStringLiteral("colPosition"), QStringLiteral("Position"),
                                [](const TGuest& r) { return QVariant(r.Position); }},
                               {QStringLiteral("colGuestType"), QStringLiteral("Guest Type"),
                                [](const TGuest& r) { return QVariant(r.GuestType); }},
                               {QStringLiteral("colPhone"), QStringLiteral("Phone"),
                                [](const TGuest& r) { return QVariant(r.Phone); }},
                               {QStringLiteral("colEmail"), QStringLiteral("Email"),
                                [](const TGuest& r) { return QVariant(r.Email); }},
                           },
                           AParent) {}
