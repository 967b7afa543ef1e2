/*
 * Keeps rooms and their beds in step in the database: lists, checks, saves, deletes and loads
 * rooms. Saving and deleting run inside Recorded, which is given the rows named by RoomAndBedRows;
 * both call LockRoomNights first, then look for beds in use, and only then write. Rooms and beds
 * are never removed here, only marked with IsDelete, so a bed's identifier outlives a spell of
 * deletion. The queries share FMainQuery, so a result must be read before the next one is opened.
 */
#include <map>
#include <vector>

#include "common/AppError.h"
#include "common/Identifiers.h"
#include "common/SqlLiteral.h"
#include "operations/FrameManagerClasses.h"
#include "operations/StatementValues.h"

QList<int> TFrameManager::BedNumbersInUse(const QString& ARoomID) {
  // Comparing with today's date keeps finished stays from pinning a bed for ever; a lodger
  // checked in and due out today, or overdue, has no day from today on and still holds it.
  QList<int> numbers;
  for (const TSqlFormat& sql :
       {TSqlFormat(
            QStringLiteral(
                "Select Distinct B.BedNo From Bed As B, RoomOccupation As O Where B.RoomID = %s "
                "And "
                "B.IsDelete = 0 And O.BedID = B.ID And O.IsDelete = 0 And O.OccupationDate >= %s "))
            .Quoted({ARoomID})
            .Literal(DateLiteral(Today())),
        TSqlFormat(
            QStringLiteral(
                "Select Distinct B.BedNo From Bed As B, Reservation As R Where B.RoomID = %s And "
                "B.IsDelete = 0 And R.BedID = B.ID And R.IsDelete = 0 And R.Status = %d "))
            .Quoted({ARoomID})
            .Int(rsCheckIn)}) {
    OpenMainQuery(sql);
    for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next())
      numbers += FMainQuery.FieldByName(QStringLiteral("BedNo")).AsString().toInt();
  }
  // A number can appear twice, once from each query, because Distinct works only within one
  // statement. The order is not fixed either, so callers may test for emptiness or look at each
  // number, but not count them.
  return numbers;
}

void TFrameManager::RefreshRoomList(TRoomList& ARoomList, const QString& AFilter) {
  QString sql = QStringLiteral("Select * From Room Where IsDelete = 0 ");
  const QString filter = AFilter.trimmed();
  if (!filter.isEmpty()) {
    const QString pattern = LikeSubstring(filter);
    // The brackets matter: And binds tighter than Or, so without them a deleted room matching on
    // RoomNo or RoomType would be listed.
    sql +=
        TSqlFormat(QStringLiteral("And (BlockNo Like %s Or RoomNo Like %s Or RoomType Like %s) "))
            .Literal(pattern)
            .Literal(pattern)
            .Literal(pattern);
  }
  sql += QStringLiteral("Order By BlockNo, RoomNo ");
  OpenMainQuery(sql);
  FillList(ARoomList);
}

// Leaving out AID lets a room be saved under its own unchanged number. Deleted rooms do not block
// the reuse of theirs.
bool TFrameManager::ExistRoom(const QString& AID, const QString& ABlockNo, const QString& ARoomNo) {
  OpenMainQuery(TSqlFormat(QStringLiteral("Select ID From Room Where IsDelete = 0 And ID <> %s "
                                          "And BlockNo = %s And RoomNo = %s "))
                    .Quoted({AID, ABlockNo, ARoomNo}));
  return FMainQuery.RecordCount() > 0;
}

// Beds are taken whether deleted or not, since a save can bring deleted ones back. Stays are found
// through their bed. A room without an identifier yet gives an empty list.
QList<TFrameManager::TWatchedRows> TFrameManager::RoomAndBedRows(const QString& ARoomID) {
  if (ARoomID.isEmpty()) return {};
  const QString room = QuotedStr(ARoomID);
  return {RowByID(QStringLiteral("Room"), ARoomID),
          RowsWhere(QStringLiteral("Bed"), TSqlFormat(QStringLiteral("RoomID = %s")).Literal(room)),
          // A room renamed renames its beds on their stays.
          RowsWhere(QStringLiteral("Reservation"),
                    TSqlFormat(QStringLiteral("BedID In (Select ID From Bed Where RoomID = %s)"))
                        .Literal(room))};
}

void TFrameManager::InsertOrUpdateRoom(TRoom& ARoom) {
  // The lambda holds ARoom by reference, so a call made after the identifier is assigned below
  // sees the new one.
  Recorded(
      TChangeKind::Saved, [&] { return RoomAndBedRows(ARoom.ID); },
      [&] {
        if (ARoom.ID.isEmpty()) ARoom.ID = NewID();
        // Needs the identifier set just above. Keep it ahead of the bed check, which could
        // otherwise be out of date by the time of the writes.
        LockRoomNights([&] { return QStringList{ARoom.ID}; });
        RefuseDeleted(QStringLiteral("Room"), ARoom.ID, QStringLiteral("The room"));
        // With beds 1 and 4 in use, a BedNum of 3 is refused because 4 > 3, while 4 passes. This
        // must run before the beds are marked deleted below, as BedNumbersInUse sees only beds
        // with IsDelete = 0.
        for (const int bedNo : BedNumbersInUse(ARoom.ID))
          if (bedNo > ARoom.BedNum)
            throw EAppError(
                QStringLiteral("Bed %1 of room %2 holds a checked-in lodger or a stay "
                               "today or later, so the room cannot have fewer than %1 "
                               "beds.")
                    .arg(QString::number(bedNo), RoomName(ARoom.BlockNo, ARoom.RoomNo)));

        OpenMainQuery(
            TSqlFormat(QStringLiteral("Select ID From Room Where ID = %s ")).Quoted({ARoom.ID}));
        // The stored row decides between update and insert, not whether the identifier was new:
        // ARoom keeps an identifier assigned above even if a later step throws.
        if (FMainQuery.RecordCount() > 0) {
          TSqlFormat update(QStringLiteral(
              "Update Room Set BlockNo = %s, RoomNo = %s, BedNum = %d, RoomTypeID = %s, RoomType = "
              "%s, "
              "BedTypeID = %s, BedType = %s, UpdateTime = Now(), IsDelete = 0 Where ID = %s "));
          // Values fill the placeholders from left to right, so TypeValues, which supplies the
          // four type columns, must come between BedNum and the identifier.
          ExecMainQuery(
              TypeValues(update.Quoted({ARoom.BlockNo, ARoom.RoomNo}).Int(ARoom.BedNum), ARoom)
                  .Quoted({ARoom.ID}));
        } else {
          TSqlFormat insert(QStringLiteral(
              "Insert Into Room(ID, BlockNo, RoomNo, BedNum, RoomTypeID, RoomType, BedTypeID, "
              "BedType, UpdateTime, IsDelete) Values(%s, %s, %s, %d, %s, %s, %s, %s, Now(), 0) "));
          ExecMainQuery(TypeValues(
              insert.Quoted({ARoom.ID, ARoom.BlockNo, ARoom.RoomNo}).Int(ARoom.BedNum), ARoom));
        }
        // All beds are marked deleted first, then numbers 1 to BedNum are revived or added. Going
        // from 4 beds to 3 leaves bed 4 deleted; going to 5 later revives bed 4 under its old
        // identifier and inserts only bed 5.
        ExecMainQuery(TSqlFormat(QStringLiteral("Update Bed Set IsDelete = 1 Where RoomID = %s "))
                          .Quoted({ARoom.ID}));

        // Earlier beds of each number come back with their identifiers, so their stays follow them.
        OpenMainQuery(TSqlFormat(QStringLiteral("Select ID, BedNo From Bed Where RoomID = %s "))
                          .Quoted({ARoom.ID}));
        // The query has no IsDelete filter because every bed of the room has just been marked
        // deleted. If a number occurs twice, emplace keeps the first row read and the other stays
        // deleted.
        std::map<int, QString> earlier;
        for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next())
          earlier.emplace(FMainQuery.FieldByName(QStringLiteral("BedNo")).AsString().toInt(),
                          FMainQuery.FieldByName(QStringLiteral("ID")).AsString());
        // Each kind of write in one statement, whatever the number of beds: on a server each
        // statement is a round trip.
        QStringList newBeds, keptIDs;
        std::vector<std::pair<QString, QString>> keptNames;  // identifier, new name
        for (int n = 1; n <= ARoom.BedNum; ++n) {
          const QString name = BedName(ARoom.BlockNo, ARoom.RoomNo, n);
          const auto found = earlier.find(n);
          if (found == earlier.end()) {
            // The order of values must match the column list of the Insert Into Bed at the end.
            newBeds += TypeValues(TSqlFormat(QStringLiteral("(%s, %s, %s, %s, %s, %s, %s, %s, %s, "
                                                            "%s, Now(), 0)"))
                                      .Quoted({NewID(), name, ARoom.ID, ARoom.BlockNo, ARoom.RoomNo,
                                               QString::number(n)}),
                                  ARoom);
            continue;
          }
          keptIDs += QuotedStr(found->second);
          keptNames.emplace_back(found->second, name);
        }
        // With no kept beds, both the Switch and the In list would be empty, which is not valid
        // SQL.
        if (!keptIDs.isEmpty()) {
          // Each kept bed's own name, chosen by its identifier in AColumn.
          const auto namesBy = [&keptNames](const QString& AColumn) {
            // Two kept beds a and b give Switch(ID = 'a', 'name of a', ID = 'b', 'name of b'). The
            // In list comes from the same loop, so each updated row finds its case.
            QStringList cases;
            for (const auto& [id, name] : keptNames)
              cases += AColumn + QStringLiteral(" = ") + QuotedStr(id) + QStringLiteral(", ") +
                       QuotedStr(name);
            return QStringLiteral("Switch(") + cases.join(QStringLiteral(", ")) + u')';
          };
          const QString kept = keptIDs.join(QStringLiteral(", "));
          TSqlFormat updateBeds(QStringLiteral(
              "Update Bed Set Name = %s, BlockNo = %s, RoomNo = %s, RoomTypeID = %s, RoomType = "
              "%s, "
              "BedTypeID = %s, BedType = %s, UpdateTime = Now(), IsDelete = 0 Where ID In (%s) "));
          ExecMainQuery(TypeValues(updateBeds.Literal(namesBy(QStringLiteral("ID")))
                                       .Quoted({ARoom.BlockNo, ARoom.RoomNo}),
                                   ARoom)
                            .Literal(kept));
          // Stays carry copies of the bed's name, room and types. All stays of the kept beds are
          // rewritten, finished ones included; those of beds dropped by a lower BedNum are left
          // alone. FSysUser must be set by now.
          TSqlFormat copies(
              QStringLiteral("Update Reservation Set Bed = %s, BlockNo = %s, RoomNo = %s, "
                             "RoomTypeID = %s, RoomType "
                             "= %s, BedTypeID = %s, BedType = %s, UpdateTime = Now(), UpdatorID = "
                             "%s, Updator = %s "
                             "Where BedID In (%s) "));
          ExecMainQuery(TypeValues(copies.Literal(namesBy(QStringLiteral("BedID")))
                                       .Quoted({ARoom.BlockNo, ARoom.RoomNo}),
                                   ARoom)
                            .Quoted({FSysUser->ID, FSysUser->Name})
                            .Literal(kept));
        }
        if (!newBeds.isEmpty())
          ExecMainQuery(QStringLiteral("Insert Into Bed(ID, Name, RoomID, BlockNo, RoomNo, BedNo, "
                                       "RoomTypeID, RoomType, BedTypeID, BedType, UpdateTime, "
                                       "IsDelete) Values ") +
                        newBeds.join(QStringLiteral(", ")) + u' ');
      });
}

// AID is a room's identifier. A bed counts as in use through its own Status or, failing that,
// through its stays.
bool TFrameManager::ExistUsingBed(const QString& AID) {
  OpenMainQuery(
      TSqlFormat(
          QStringLiteral("Select ID From Bed Where IsDelete = 0 And Status = 1 And RoomID = %s "))
          .Quoted({AID}));
  if (FMainQuery.RecordCount() > 0) return true;
  return !BedNumbersInUse(AID).isEmpty();
}

void TFrameManager::DeleteRoomByID(const QString& AID) {
  Recorded(
      TChangeKind::Saved, [&] { return RoomAndBedRows(AID); },
      [&] {
        LockRoomNights([&] { return QStringList{AID}; });
        // Has to come before the updates, since both of its tests skip beds already marked
        // deleted.
        if (ExistUsingBed(AID))
          throw EAppError(QStringLiteral("The room has beds in use and cannot be deleted."));
        ExecMainQuery(TSqlFormat(QStringLiteral("Update Room Set IsDelete = 1 Where ID = %s "))
                          .Quoted({AID}));
        ExecMainQuery(TSqlFormat(QStringLiteral("Update Bed Set IsDelete = 1 Where RoomID = %s "))
                          .Quoted({AID}));
      });
}

// Deleted rooms are loaded too. When no row is found ARoom stays as it was, with no error, so the
// caller must not take old contents for a loaded room.
void TFrameManager::LoadRoomByID(TRoom& ARoom, const QString& AID) {
  OpenMainQuery(TSqlFormat(QStringLiteral("Select * From Room Where ID = %s ")).Quoted({AID}));
  if (FMainQuery.RecordCount() == 1) ARoom.LoadData(FMainQuery);
}
