/*
 * Keeps the lodgers' records in the Guest table: lists them, saves them, marks them deleted and
 * merges several into one. A save of a stored lodger and a merge both end in CopyLodgerToStays,
 * which passes his details on to the copies held on his stays and nights. The public changes run
 * their statements inside Recorded, so that the change and its history entry succeed or fail
 * together. Reads share FMainQuery, so a result has to be used up before the next query is opened.
 */
#include <algorithm>
#include <tuple>

#include "common/AppError.h"
#include "common/DateUtils.h"
#include "common/Identifiers.h"
#include "common/SqlLiteral.h"
#include "operations/CrewMatching.h"
#include "operations/FrameManagerClasses.h"
#include "operations/StatementValues.h"
#include "storage/MainDM.h"

// Fills the list with the lodgers not marked deleted, by name. The filter matches a part of the
// name or company, but the whole passport, ID card or nationality: "mit" finds Smith by name,
// while half a passport number finds nobody by passport.
void TFrameManager::RefreshGuestList(TGuestList& AGuestList, const QString& AFilter) {
  QString sql = QStringLiteral("Select * From Guest Where IsDelete = 0 ");
  // The values fill the placeholders from left to right, so the calls follow the text: name, then
  // passport and ID card, then company, then nationality.
  if (!AFilter.isEmpty())
    sql += TSqlFormat(QStringLiteral("And (Name Like %s Or Passport = %s Or IDCard = %s Or Company "
                                     "Like %s Or Nationality = %s) "))
               .Literal(LikeSubstring(AFilter))
               .Quoted({AFilter, AFilter})
               .Literal(LikeSubstring(AFilter))
               .Quoted({AFilter});
  sql += QStringLiteral("Order By Name ");
  OpenMainQuery(sql);
  FillList(AGuestList);
}

// Rewrites the copied details on the stays of this lodger, cancelled and deleted ones included,
// and then the name on their nights. Rows are found by GuestID, so stays taken over from another
// lodger must carry the new ID before this runs.
void TFrameManager::CopyLodgerToStays(const TGuest& ALodger) {
  TSqlFormat copies(QStringLiteral(
      "Update Reservation Set GuestName = %s, GuestGender = %d, GuestPhone = %s, GuestEmail = "
      "%s, GuestIDCard = %s, GuestPassport = %s, GuestNationalityID = %s, GuestNationality = "
      "%s, GuestCompany = %s, GuestTypeID = %s, GuestType = %s, GuestPositionID = %s, "
      "GuestPosition = %s Where GuestID = %s "));
  // LodgerValues fills the thirteen details from name to position, which leaves the key to add.
  // InsertOrUpdateGuest uses the same helper, so a column added or moved in one statement has to
  // be changed in the other too.
  ExecMainQuery(LodgerValues(copies, ALodger).Quoted({ALodger.ID}));
  // Through the lodger's stays: the nights are found by their stay's index, not by a scan of
  // every night of the camp.
  ExecMainQuery(TSqlFormat(QStringLiteral("Update RoomOccupation Set GuestName = %s Where "
                                          "ReservationID In (Select ID From Reservation Where "
                                          "GuestID = %s) "))
                    .Quoted({ALodger.Name, ALodger.ID}));
}

// Reads the lodger's row afresh and compares it with ALodger, giving false when there is no such
// row. Status and IsDelete are left out of the comparison, so a deleted lodger with the same
// details still counts as stored.
bool TFrameManager::LodgerStoredAs(const TGuest& ALodger) {
  OpenMainQuery(
      TSqlFormat(QStringLiteral("Select * From Guest Where ID = %s ")).Quoted({ALodger.ID}));
  if (FMainQuery.RecordCount() != 1) return false;
  TGuest stored;
  stored.LoadData(FMainQuery);
  // Ties references instead of copying, so the two tuples compare field by field, in order, and
  // stop at the first difference.
  const auto details = [](const TGuest& AGuest) {
    return std::tie(AGuest.Name, AGuest.Gender, AGuest.Phone, AGuest.Email, AGuest.IDCard,
                    AGuest.Passport, AGuest.NationalityID, AGuest.Nationality, AGuest.Company,
                    AGuest.GuestTypeID, AGuest.GuestType, AGuest.PositionID, AGuest.Position,
                    AGuest.EmployeeNo);
  };
  return details(stored) == details(ALodger);
}

// Sets the mark and leaves the row, the stays and their copied details as they are, so
// RestoreDeletedGuest can undo it.
void TFrameManager::DeleteGuestByID(const QString& AID) {
  Recorded(TChangeKind::Saved, QStringLiteral("Guest"), AID, [&] {
    ExecMainQuery(
        TSqlFormat(QStringLiteral("Update Guest Set IsDelete = 1 Where ID = %s ")).Quoted({AID}));
  });
}

// Whether to update or insert is decided by looking for the row, not by whether an ID was given. A
// new ID is written into AGuest, so the caller holds it afterwards.
void TFrameManager::InsertOrUpdateGuest(TGuest& AGuest) {
  // Taken before the work gives a new lodger his ID. The watch function may run again after the
  // work, and by then the ID is filled although he has no stays worth reading.
  const bool stored = !AGuest.ID.isEmpty();
  const auto watched = [&] {
    QList<TWatchedRows> rows{RowByID(QStringLiteral("Guest"), AGuest.ID)};
    // His details reach the copies on his stays.
    if (stored)
      rows += RowsWhere(QStringLiteral("Reservation"),
                        TSqlFormat(QStringLiteral("GuestID = %s")).Quoted({AGuest.ID}));
    return rows;
  };
  Recorded(TChangeKind::Saved, watched, [&] {
    // Assigned inside the recorded work, so the reading before it finds no row and the reading
    // after it finds the new one.
    if (AGuest.ID.isEmpty()) AGuest.ID = NewID();
    // Has to come before the update, which sets IsDelete = 0 and would bring back a lodger deleted
    // meanwhile.
    RefuseDeleted(QStringLiteral("Guest"), AGuest.ID, QStringLiteral("The lodger"));
    OpenMainQuery(
        TSqlFormat(QStringLiteral("Select ID From Guest Where ID = %s ")).Quoted({AGuest.ID}));
    if (FMainQuery.RecordCount() > 0) {
      TSqlFormat update(QStringLiteral(
          "Update Guest Set Name = %s, Gender = %d, Phone = %s, Email = %s, IDCard = %s, "
          "Passport = %s, NationalityID = %s, Nationality = %s, Company = %s, GuestTypeID = %s, "
          "GuestType = %s, PositionID = %s, [Position] = %s, EmployeeNo = %s, Status = %d, "
          "UpdateTime = Now(), IsDelete = 0 Where ID = %s "));
      ExecMainQuery(LodgerValues(update, AGuest)
                        .Quoted({AGuest.EmployeeNo})
                        .Int(AGuest.Status)
                        .Quoted({AGuest.ID}));
      CopyLodgerToStays(AGuest);
      return;
    }
    ExecMainQuery(GuestInsert + GuestRow(AGuest) + u' ');
  });
}

// Gathers the ID card, passport and employee number of all ALodgers on AKept. If he has no
// passport and one other holds P1, he takes P1; if two others hold P1 and P2, the merge stops
// before anything is written.
void TFrameManager::TakeDocuments(TGuest& AKept, const TGuestList& ALodgers) {
  // A copy, since the loop changes AKept in place and the update below is needed only when a
  // document really changed.
  const TGuest before = AKept;
  for (const auto& [kind, document] :
       {std::pair{"ID card", &TGuest::IDCard}, std::pair{"passport", &TGuest::Passport},
        std::pair{"employee number", &TGuest::EmployeeNo}}) {
    // The kept lodger's own document comes first, so where another holds the same key in a
    // different spelling, his spelling stays.
    const TGuest* holder = DocumentKey(AKept.*document).isEmpty() ? nullptr : &AKept;
    for (const auto& lodger : ALodgers) {
      const QString& held = (*lodger).*document;
      if (DocumentKey(held).isEmpty()) continue;
      if (!holder)
        holder = &*lodger;
      else if (DocumentKey(held) != DocumentKey(holder->*document))
        throw EAppError(
            QStringLiteral("%1 holds the %2 %3 and %4 the %2 %5: merged, one of "
                           "them would be lost. Correct the wrong one first.")
                .arg(holder->Name, QLatin1String(kind), holder->*document, lodger->Name, held));
    }
    if (holder) AKept.*document = holder->*document;
  }
  if (AKept.IDCard != before.IDCard || AKept.Passport != before.Passport ||
      AKept.EmployeeNo != before.EmployeeNo)
    ExecMainQuery(TSqlFormat(QStringLiteral("Update Guest Set IDCard = %s, Passport = %s, "
                                            "EmployeeNo = %s, UpdateTime = Now() Where ID = %s "))
                      .Quoted({AKept.IDCard, AKept.Passport, AKept.EmployeeNo, AKept.ID}));
}

// Folds the other lodgers into the kept one. The documents and the stays' dates are checked before
// any rows move, and an error at any step rolls the whole merge back.
void TFrameManager::MergeLodgers(const QString& AKeptID, const QStringList& AOtherIDs) {
  const auto watched = [&] {
    // Both the kept and the other IDs are watched, as a stay is found under the old ID before the
    // move and under the kept one after it.
    const QStringList ids = AOtherIDs + QStringList{AKeptID};
    return QList{RowsByID(QStringLiteral("Guest"), ids),
                 RowsWhere(QStringLiteral("Reservation"),
                           TSqlFormat(QStringLiteral("GuestID In (%s)")).Literal(QuotedList(ids)))};
  };
  Recorded(TChangeKind::Merged, watched, [&] {
    QStringList others;
    // The kept ID must not be among the others, or the kept lodger would be marked deleted at the
    // end.
    for (const QString& id : AOtherIDs)
      if (id != AKeptID) others += id;
    if (others.isEmpty()) return;
    const QString all = QuotedList(others + QStringList{AKeptID});
    TGuestList lodgers;
    RefreshList(lodgers, TSqlFormat(QStringLiteral("Select * From Guest Where IsDelete = 0 And ID "
                                                   "In (%s) "))
                             .Literal(all));
    const auto kept = std::find_if(lodgers.begin(), lodgers.end(),
                                   [&](const auto& AGuest) { return AGuest->ID == AKeptID; });
    // Each ID must give one live row: with two others, three rows are expected. The IDs handed in
    // must therefore be distinct.
    if (kept == lodgers.end() || lodgers.Count() != others.size() + 1)
      throw EAppError(
          QStringLiteral("A lodger to merge was deleted at another desk meanwhile. "
                         "Refresh the list."));
    // Changes the kept lodger in the list itself, so the copy to the stays at the end carries the
    // documents he took over.
    TakeDocuments(**kept, lodgers);
    // Their live stays in date order: one lodger sleeps in one bed a night.
    OpenMainQuery(TSqlFormat(QStringLiteral("Select Code, GuestName, CheckInDate, CheckOutDate "
                                            "From Reservation Where IsDelete = 0 And Status <> "
                                            "%d And GuestID In (%s) Order By CheckInDate "))
                      .Int(rsCancel)
                      .Literal(all));
    QString latestCode;
    QString latestName;
    TDateTime latestDeparture = 0;
    for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next()) {
      const TDateTime arrival = FMainQuery.DateTimeAt(2);
      // The day of departure is not slept, so a stay from the 1st to the 5th may be followed by
      // one arriving on the 5th. One arriving on the 4th shares that night and stops the merge.
      if (!latestCode.isEmpty() && arrival < latestDeparture)
        throw EAppError(QStringLiteral("%1 and %2 cannot be one lodger: their stays %3 and %4 "
                                       "share the night of %5. Cancel or shorten one of them "
                                       "first.")
                            .arg(latestName, FMainQuery.StringAt(1), latestCode,
                                 FMainQuery.StringAt(0), DisplayDate(arrival)));
      if (latestCode.isEmpty() || FMainQuery.DateTimeAt(3) > latestDeparture) {
        latestCode = FMainQuery.StringAt(0);
        latestName = FMainQuery.StringAt(1);
        latestDeparture = FMainQuery.DateTimeAt(3);
      }
    }
    const QString moved = QuotedList(others);
    // No condition on IsDelete or Status: deleted and cancelled stays move too, and no row here
    // keeps pointing at a lodger about to be marked deleted.
    for (const QString& table : {QStringLiteral("Reservation"), QStringLiteral("RoomOccupation"),
                                 QStringLiteral("Bed"), QStringLiteral("CrewImportLine")})
      ExecMainQuery(TSqlFormat(QStringLiteral("Update %s Set GuestID = %s Where GuestID In (%s) "))
                        .Literal(table)
                        .Quoted({AKeptID})
                        .Literal(moved));
    // The loop above moved just the ID, and CopyLodgerToStays does not touch Bed, so the name
    // there is set here.
    ExecMainQuery(TSqlFormat(QStringLiteral("Update Bed Set GuestName = %s Where GuestID = %s "))
                      .Quoted({(*kept)->Name, AKeptID}));
    ExecMainQuery(TSqlFormat(QStringLiteral("Update Guest Set IsDelete = 1, UpdateTime = Now() "
                                            "Where ID In (%s) "))
                      .Literal(moved));
    // Runs after the move, because it finds the stays by the kept ID; earlier, the moved stays
    // would keep the old lodger's details.
    CopyLodgerToStays(**kept);
    FMainDataModule.MainConnection().AnnounceReservationChange();
  });
}
