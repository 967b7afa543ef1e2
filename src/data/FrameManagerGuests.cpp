/*
 * Lists, saves and marks guests as deleted. Guest rows are never removed here: deleting sets
 * IsDelete, the list filters on it, and saving a guest under the same ID clears it again.
 * Reservations carry their own copy of the guest's details, so saving an existing guest writes to
 * both tables inside one Atomically block. Values reach the SQL text through QuotedStr or
 * LikeSubstring, in the order of the placeholders.
 */
#include "FrameManagerClasses.h"
#include "Identifiers.h"
#include "SqlLiteral.h"

// Fills the list with live guests ordered by name, and an empty filter lists them all. Name and
// company match on a part of the text, while passport, ID card and nationality must equal the
// whole filter, so typing half a passport number finds nothing by that field.
void TFrameManager::RefreshGuestList(TGuestList& AGuestList, const QString& AFilter) {
  QString sql = QStringLiteral("Select * From Guest Where IsDelete = 0 ");
  if (!AFilter.isEmpty())
    sql += TSqlFormat(QStringLiteral("And (Name Like %s Or Passport = %s Or IDCard = %s Or Company "
                                     "Like %s Or Nationality = %s) "))
               .s(LikeSubstring(AFilter))
               .s(QuotedStr(AFilter))
               .s(QuotedStr(AFilter))
               .s(LikeSubstring(AFilter))
               .s(QuotedStr(AFilter));
  sql += QStringLiteral("Order By Name ");
  OpenMainQuery(sql);
  FillList(AGuestList);
}

// Marks the row instead of removing it, so reservations that refer to the guest still find it. An
// unknown ID changes nothing.
void TFrameManager::DeleteGuestByID(const QString& AID) {
  ExecMainQuery(
      TSqlFormat(QStringLiteral("Update Guest Set IsDelete = 1 Where ID = %s ")).s(QuotedStr(AID)));
}

// Saves a guest as an update when its ID is in the table and as an insert otherwise. A guest
// without an ID gets a new one, which the caller can read from AGuest afterwards.
void TFrameManager::InsertOrUpdateGuest(TGuest& AGuest) {
  Atomically([&] {
    if (AGuest.ID.isEmpty()) AGuest.ID = NewID();
    // IsDelete is not tested here on purpose of the branch below: a deleted guest with this ID is
    // found too, and the update brings it back instead of inserting a second row with the same ID.
    OpenMainQuery(
        TSqlFormat(QStringLiteral("Select ID From Guest Where ID = %s ")).s(QuotedStr(AGuest.ID)));
    if (FMainQuery.RecordCount() > 0) {
      ExecMainQuery(
          TSqlFormat(QStringLiteral("Update Guest Set Name = %s, Gender = %d, Phone = %s, Email = "
                                    "%s, IDCard = %s, Passport = %s, NationalityID = %s, "
                                    "Nationality = %s, Company = %s, GuestTypeID = %s, GuestType = "
                                    "%s, PositionID = %s, [Position] = %s, Status = %d, UpdateTime "
                                    "= Now(), IsDelete = 0 Where ID = %s "))
              .s(QuotedStr(AGuest.Name))
              .d(AGuest.Gender)
              .s(QuotedStr(AGuest.Phone))
              .s(QuotedStr(AGuest.Email))
              .s(QuotedStr(AGuest.IDCard))
              .s(QuotedStr(AGuest.Passport))
              .s(QuotedStr(AGuest.NationalityID))
              .s(QuotedStr(AGuest.Nationality))
              .s(QuotedStr(AGuest.Company))
              .s(QuotedStr(AGuest.GuestTypeID))
              .s(QuotedStr(AGuest.GuestType))
              .s(QuotedStr(AGuest.PositionID))
              .s(QuotedStr(AGuest.Position))
              .d(AGuest.Status)
              .s(QuotedStr(AGuest.ID)));
      // Carries the new details into each reservation of this guest, whatever its status or
      // deletion mark, so the copies do not drift from the guest record. The guest's Status is
      // left out because a reservation has a Status of its own.
      ExecMainQuery(
          TSqlFormat(QStringLiteral("Update Reservation Set GuestName = %s, GuestGender = %d, "
                                    "GuestPhone = %s, GuestEmail = %s, GuestIDCard = %s, "
                                    "GuestPassport = %s, GuestNationalityID = %s, GuestNationality "
                                    "= %s, GuestCompany = %s, GuestTypeID = %s, GuestType = %s, "
                                    "GuestPositionID = %s, GuestPosition = %s Where GuestID = %s "))
              .s(QuotedStr(AGuest.Name))
              .d(AGuest.Gender)
              .s(QuotedStr(AGuest.Phone))
              .s(QuotedStr(AGuest.Email))
              .s(QuotedStr(AGuest.IDCard))
              .s(QuotedStr(AGuest.Passport))
              .s(QuotedStr(AGuest.NationalityID))
              .s(QuotedStr(AGuest.Nationality))
              .s(QuotedStr(AGuest.Company))
              .s(QuotedStr(AGuest.GuestTypeID))
              .s(QuotedStr(AGuest.GuestType))
              .s(QuotedStr(AGuest.PositionID))
              .s(QuotedStr(AGuest.Position))
              .s(QuotedStr(AGuest.ID)));
      // Leaves only the lambda, so the insert is skipped while Atomically still completes its
      // work.
      return;
    }
    // The placeholders follow the column list, with %d for Gender and Status only. A new column
    // needs its name, its placeholder and its value at the same position in all three.
    ExecMainQuery(TSqlFormat(QStringLiteral(
                                 "Insert Into Guest(ID, Name, Gender, Phone, Email, IDCard, "
                                 "Passport, NationalityID, Nationality, Company, GuestTypeID, "
                                 "GuestType, PositionID, [Position], Status, UpdateTime, IsDelete) "
                                 "Values(%s, %s, %d, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, "
                                 "%d, Now(), 0) "))
                      .s(QuotedStr(AGuest.ID))
                      .s(QuotedStr(AGuest.Name))
                      .d(AGuest.Gender)
                      .s(QuotedStr(AGuest.Phone))
                      .s(QuotedStr(AGuest.Email))
                      .s(QuotedStr(AGuest.IDCard))
                      .s(QuotedStr(AGuest.Passport))
                      .s(QuotedStr(AGuest.NationalityID))
                      .s(QuotedStr(AGuest.Nationality))
                      .s(QuotedStr(AGuest.Company))
                      .s(QuotedStr(AGuest.GuestTypeID))
                      .s(QuotedStr(AGuest.GuestType))
                      .s(QuotedStr(AGuest.PositionID))
                      .s(QuotedStr(AGuest.Position))
                      .d(AGuest.Status));
  });
}
