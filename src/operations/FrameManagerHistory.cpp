/*
 * Records changes in the history, lists and prunes that history, and brings back deleted stays and
 * lodgers. Recorded runs a piece of work in a transaction. On the server it passes on the kind of
 * change and leaves the entries to triggers; otherwise it reads the watched rows before and after
 * the work and hands both images to FJournal. Nested calls share that journal, and the outermost
 * one writes its entries before the transaction ends.
 */
#include <QSet>
#include <QSysInfo>

#include "common/AppError.h"
#include "common/DateUtils.h"
#include "common/SqlLiteral.h"
#include "operations/ChangeJournal.h"
#include "operations/FrameManagerClasses.h"
#include "operations/StatementValues.h"
#include "storage/MainDM.h"

namespace {

// The user's administrator role, as the users' page gives it.
constexpr int AdministratorRole = 1;

// The head of the read of a table's row images, up to its condition, by table: made once, as
// every save reads images twice.
const QString& ImageSelect(const THistoryTable& ATable) {
  // A local static, so the heads are built at the first call and kept. The ID comes first, then
  // the columns in the table's order, then the label; ReadRowImages counts on that order.
  static const QHash<QString, QString> heads = [] {
    QHash<QString, QString> result;
    for (const THistoryTable& table : HistoryTables()) {
      QStringList columns;
      // The brackets let a column bear a name that SQL also uses as a word, such as Position.
      for (const QString& column : table.Columns) columns += u'[' + column + u']';
      result.insert(table.Table, QStringLiteral("Select ID, %1, %2 As HistoryLabel From %3 Where ")
                                     .arg(columns.join(QStringLiteral(", ")),
                                          HistoryLabel(table, table.Table + u'.'), table.Table));
    }
    return result;
  }();
  // The table has to be one of HistoryTables(), since the result of the search is used without a
  // test.
  return *heads.find(ATable.Table);
}

// The condition on the IDs AIDs: an equality for one, which SQLite looks up without building a
// list first.
QString IDCondition(const QStringList& AIDs) {
  if (AIDs.size() == 1) return TSqlFormat(QStringLiteral("ID = %s")).Quoted({AIDs.front()});
  return QStringLiteral("ID In (%1)").arg(QuotedList(AIDs));
}

}  // namespace

TFrameManager::TWatchedRows TFrameManager::RowByID(const QString& ATable, const QString& AID) {
  // A record still to be made has no row to read before the change.
  return RowsByID(ATable, AID.isEmpty() ? QStringList() : QStringList{AID});
}

// Reads the present images of the rows that meet the condition or have one of the IDs, keyed by
// ID. AIDs adds rows seen earlier, so a row that the work moved out of the condition is still
// read. With neither a condition nor an ID, as for a record still to be made, it returns nothing
// and runs no query.
QHash<QString, TRowImage> TFrameManager::ReadRowImages(const TWatchedRows& AWatched,
                                                       const QStringList& AIDs) {
  QStringList ids = AWatched.IDs;
  if (!AIDs.isEmpty()) {
    QSet<QString> known(ids.cbegin(), ids.cend());
    for (const QString& id : AIDs)
      if (!known.contains(id)) ids += id;
  }
  QStringList where;
  // The parentheses keep the caller's condition whole beside the Or that may follow.
  if (!AWatched.Where.isEmpty()) where += u'(' + AWatched.Where + u')';
  if (!ids.isEmpty()) where += IDCondition(ids);
  if (where.isEmpty()) return {};
  const THistoryTable& table = HistoryTableOf(AWatched.Table);
  OpenMainQuery(ImageSelect(table) + where.join(QStringLiteral(" Or ")) + u' ');
  QHash<QString, TRowImage> images;
  const int label = FMainQuery.FieldIndex(QStringLiteral("HistoryLabel"));
  for (FMainQuery.First(); !FMainQuery.Eof(); FMainQuery.Next()) {
    TRowImage image;
    // Field 0 is the ID, so the values start at field 1 and value 0 belongs to the table's first
    // column.
    for (int i = 1; i <= table.Columns.size(); ++i) image.Values += FMainQuery.StringAt(i);
    image.Label = FMainQuery.StringAt(label);
    images.insert(FMainQuery.StringAt(0), image);
  }
  return images;
}

// The last argument, true, makes the setting local to the transaction, so this has to run inside
// one. FServerChangeKind mirrors the setting and changes only once the query has succeeded.
void TFrameManager::SetServerChangeKind(const QString& AKind) {
  OpenMainQuery(TSqlFormat(QStringLiteral("Select set_config('halvern.change_kind', %s, true) "))
                    .Quoted({AKind}));
  FServerChangeKind = AKind;
}

// Calls AWatched twice off the server, before and after the work, and not at all on it. It must
// therefore have no side effects and must describe the rows as they stand at the moment of the
// call.
void TFrameManager::Recorded(TChangeKind AKind,
                             const std::function<QList<TWatchedRows>()>& AWatched,
                             const std::function<void()>& AWork) {
  Atomically([&] {
    if (OnServer()) {
      // The triggers write the entries; they learn only how a plain save came about.
      const QString outer = FServerChangeKind;
      // A plain save is sent as an empty kind, so it costs no query unless another kind is in
      // force. A save nested in a merge sets the kind to empty for its own span and puts the
      // merge's kind back afterwards.
      const QString kind = AKind == TChangeKind::Saved ? QString() : ChangeKindName(AKind);
      if (kind != outer) SetServerChangeKind(kind);
      try {
        AWork();
      } catch (...) {
        // Only the mirror is put back. A failed transaction on the server takes no more
        // statements, and its rollback drops the setting.
        FServerChangeKind = outer;
        throw;
      }
      if (kind != outer) SetServerChangeKind(outer);
      return;
    }
    TChangeJournal& journal = *FJournal;
    // An error leaves the transaction to be rolled back, and nothing noted to write.
    struct TDepth {
      TChangeJournal& Journal;
      // Runs on a normal return and on an error alike, so the depth is right again either way and
      // an abandoned change leaves nothing behind for the next one.
      ~TDepth() {
        if (--Journal.Depth == 0) Journal.Clear();
      }
    } depth{journal};
    ++journal.Depth;
    QHash<QString, QStringList> noted;  // by table: the IDs this change watches
    for (const TWatchedRows& rows : AWatched()) {
      const QHash<QString, TRowImage> images = ReadRowImages(rows, {});
      for (auto image = images.cbegin(); image != images.cend(); ++image) {
        journal.NoteBefore(rows.Table, image.key(), *image);
        noted[rows.Table] += image.key();
      }
    }
    AWork();
    // Asked again rather than reused, as the work may have given a new record its ID or brought
    // other rows under the condition.
    for (const TWatchedRows& rows : AWatched()) {
      QStringList& ids = noted[rows.Table];
      const QHash<QString, TRowImage> images = ReadRowImages(rows, ids);
      for (auto image = images.cbegin(); image != images.cend(); ++image) {
        // A row the work made had no image before it.
        if (!journal.Knows(rows.Table, image.key()))
          journal.NoteBefore(rows.Table, image.key(), {});
        journal.NoteAfter(rows.Table, image.key(), *image, AKind);
      }
      // An ID seen before the work but not found now belongs to a row removed from the table, so
      // it is noted without an image after.
      for (const QString& id : ids)
        if (!images.contains(id)) journal.NoteAfter(rows.Table, id, std::nullopt, AKind);
      // Should the same table be listed twice, its noted IDs are dealt with once.
      ids.clear();
    }
    // The depth is still 1 here in the outermost call, as the destructor has not run yet. Writing
    // inside the transaction keeps the entries from outliving work that is rolled back.
    if (journal.Depth == 1) WriteHistoryEntries(journal.TakeEntries());
  });
}

void TFrameManager::Recorded(TChangeKind AKind, const QString& ATable, const QString& AID,
                             const std::function<void()>& AWork) {
  Recorded(
      AKind, [&] { return QList{RowByID(ATable, AID)}; }, AWork);
}

// Makes one row per entry, under the name of the current user and this machine. The values have to
// stay in the order of HistoryEntryColumns, with the empty ones holding the place of columns not
// filled here.
void TFrameManager::WriteHistoryEntries(const std::vector<TJournalEntry>& AEntries) {
  static const QString desk = QSysInfo::machineHostName();
  QStringList rows;
  for (const TJournalEntry& entry : AEntries)
    rows += TSqlFormat(QStringLiteral("(Now(), %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, Null)"))
                .Quoted({FSysUser->ID,
                         FSysUser->Name,
                         {},
                         desk,
                         {},
                         ChangeKindName(entry.Kind),
                         entry.Table,
                         entry.RecordID,
                         entry.Label,
                         ChangedFieldsText(entry.Fields)});
  InsertRows(QStringLiteral("Insert Into ChangeHistory(%1) Values ").arg(HistoryEntryColumns), rows,
             100);
}

// Sorted by ID instead of time, because entries written by one statement share the same time.
void TFrameManager::RefreshRecordHistory(TChangeEntryList& AList, const QString& ATable,
                                         const QString& ARecordID) {
  RefreshList(AList, TSqlFormat(QStringLiteral("Select * From ChangeHistory Where RecordID = %s "
                                               "And TableName = %s Order By ID Desc "))
                         .Quoted({ARecordID, ATable}));
}

// Both days count in full: from the 3rd to the 5th reads times from the start of the 3rd to before
// the start of the 6th, so an entry made late on the 5th is included. Filters left empty add no
// condition, and the others must all hold.
void TFrameManager::RefreshChangeList(TChangeEntryList& AList, TDateTime AFromDate,
                                      TDateTime AToDate, const THistoryFilter& AFilter) {
  QString sql = TSqlFormat(QStringLiteral("Select * From ChangeHistory Where ChangeTime >= %s And "
                                          "ChangeTime < %s "))
                    .Literal(DateLiteral(DateTimeDays(AFromDate)))
                    .Literal(DateLiteral(DateTimeDays(AToDate) + 1));
  if (!AFilter.UserName.isEmpty())
    sql += TSqlFormat(QStringLiteral("And UserName = %s ")).Quoted({AFilter.UserName});
  if (!AFilter.Desk.isEmpty())
    sql += TSqlFormat(QStringLiteral("And Desk = %s ")).Quoted({AFilter.Desk});
  if (AFilter.Kind)
    sql += TSqlFormat(QStringLiteral("And Kind = %s ")).Quoted({ChangeKindName(*AFilter.Kind)});
  if (!AFilter.Text.isEmpty()) {
    const QString pattern = LikeSubstring(AFilter.Text);
    sql += TSqlFormat(QStringLiteral("And (Label Like %s Or Fields Like %s) "))
               .Literal(pattern)
               .Literal(pattern);
  }
  RefreshList(AList, sql + QStringLiteral("Order By ID Desc "));
}

// Deletes the entries made before the start of ADay, keeps those of the day itself, and returns
// how many went.
int TFrameManager::DeleteHistoryBefore(TDateTime ADay) {
  const QString day = DateLiteral(DateTimeDays(ADay));
  if (OnServer()) {
    // The server's function checks that the user is an administrator, and records itself.
    OpenMainQuery(
        TSqlFormat(QStringLiteral("Select halvern_delete_history_before(%s) ")).Literal(day));
    return FMainQuery.Fields(0).AsInteger();
  }
  if (FSysUser->RoleID != AdministratorRole)
    throw EAppError(QStringLiteral("Only an administrator deletes old history."));
  int count = 0;
  // The count, the deletion and the entry about them share one transaction, so history cannot
  // vanish without a record of it.
  Atomically([&] {
    OpenMainQuery(TSqlFormat(QStringLiteral("Select Count(*) From ChangeHistory Where ChangeTime "
                                            "< %s "))
                      .Literal(day));
    count = FMainQuery.Fields(0).AsInteger();
    ExecMainQuery(TSqlFormat(QStringLiteral("Delete From ChangeHistory Where ChangeTime < %s "))
                      .Literal(day));
    // Written after the deletion, so that even a day in the future does not sweep away this entry
    // too.
    WriteHistoryEntries(
        {{QStringLiteral("ChangeHistory"),
          QString(),
          QStringLiteral("history before ") + FormatDate(ADay),
          TChangeKind::HistoryDeleted,
          {{QStringLiteral("Entries"), QString::number(count), QStringLiteral("0"), false}}}});
  });
  return count;
}

// Brings a deleted stay back if its bed and its lodger are still free for the nights concerned. A
// stay that does not exist or is not deleted is refused.
void TFrameManager::RestoreDeletedReservation(const QString& AID) {
  // Declared outside the work because the handler at the end repeats the check with them.
  TReservation stay;
  int firstNight = 0;
  try {
    Recorded(TChangeKind::Saved, QStringLiteral("Reservation"), AID, [&] {
      // Comes before the stay is read, so that the checks and the writes below work on what was
      // read under the lock.
      LockRoomNights([&] { return QStringList{StoredRoomID(QStringLiteral("Reservation"), AID)}; });
      stay = StoredReservation(AID);
      if (stay.ID.isEmpty() || stay.IsDelete == 0)
        throw EAppError(
            QStringLiteral("The stay is not deleted, so there is nothing to bring "
                           "back. Refresh the list."));
      const int arrival = DateTimeDays(stay.CheckInDate);
      const int departure = DateTimeDays(stay.CheckOutDate);
      stay.IsDelete = 0;
      // A stay that was slept in keeps the rows of its past nights, on the beds they were
      // slept in; its nights from today are put on its bed as a save puts them.
      firstNight = FirstNightToRewrite(stay, stay.Status, arrival, departure);
      // A cancelled stay comes back without these checks, and its old nights stay deleted.
      if (stay.Status != rsCancel) {
        CheckBedExists(stay.BedID, stay.Bed);
        CheckStayNightsFree(stay, firstNight);
        RefuseLodgerElsewhere(TReservation(), stay, arrival, departure, TOtherStays::Refuse);
        // For a stay from the 1st to the 10th whose first night to rewrite is the 6th, this
        // revives the nights of the 1st to the 5th. RewriteOccupationDays sees to those from the
        // 6th on.
        ExecMainQuery(TSqlFormat(QStringLiteral("Update RoomOccupation Set IsDelete = 0 Where "
                                                "ReservationID = %s And OccupationDate >= %s "
                                                "And OccupationDate < %s "))
                          .Quoted({AID})
                          .Literal(DateLiteral(arrival))
                          .Literal(DateLiteral(firstNight)));
      }
      ExecMainQuery(TSqlFormat(QStringLiteral("Update Reservation Set IsDelete = 0, UpdateTime "
                                              "= Now(), UpdatorID = %s, Updator = %s Where ID "
                                              "= %s "))
                        .Quoted({FSysUser->ID, FSysUser->Name, AID}));
      RewriteOccupationDays(TReservation(), stay, arrival, firstNight, departure);
      FMainDataModule.MainConnection().AnnounceReservationChange();
    });
  } catch (const EBedTaken&) {
    // Another desk took a night first; it has committed by now, so the check names it.
    CheckStayNightsFree(stay, firstNight);
    // Reached when the check finds the nights free after all, for instance because the other stay
    // has gone again.
    throw EAppError(QStringLiteral("The bed is already taken by another reservation."));
  }
}

// Clears the mark on the lodger's row and nothing else: stays that a merge moved to another lodger
// remain with that one.
void TFrameManager::RestoreDeletedGuest(const QString& AID) {
  Recorded(TChangeKind::Saved, QStringLiteral("Guest"), AID, [&] {
    OpenMainQuery(TSqlFormat(QStringLiteral("Select ID From Guest Where ID = %s And IsDelete "
                                            "<> 0 "))
                      .Quoted({AID}));
    // No row means that the ID is unknown or the lodger is live already; both are refused.
    if (FMainQuery.RecordCount() == 0)
      throw EAppError(
          QStringLiteral("The lodger is not deleted, so there is nothing to "
                         "bring back. Refresh the list."));
    ExecMainQuery(TSqlFormat(QStringLiteral("Update Guest Set IsDelete = 0, UpdateTime = Now() "
                                            "Where ID = %s "))
                      .Quoted({AID}));
  });
}
