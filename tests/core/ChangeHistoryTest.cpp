/*
 * Checks the history kept of changes to the camp's records: which entry a change writes, what it
 * says, and when none may be written. The tests change records through FManager, or on a server by
 * SQL under another role, then read the entries back with History or count them with Entries.
 * Entries come latest first, so front() is the one the last change wrote. The set-up already
 * leaves four entries, for the room, its two beds and Ann, and tests that count must allow for
 * them. The last group needs a PostgreSQL server and covers the triggers, the roles' rights and
 * the upgrade of an older camp.
 */
#include <gtest/gtest.h>

#include <QSysInfo>
#include <optional>

#include "TestSupport.h"
#include "common/AppError.h"
#include "storage/HistoryTables.h"
#include "storage/ServerSetUp.h"

namespace {

// TStayPlace holds its dates as whole day numbers, so the time part is dropped here.
int Day(const QDate& ADate) {
  return DateTimeDays(DateToDateTime(ADate));
}

// A field as a test expects it; no value where the record had no row.
TChangedField Field(const char* AName, std::optional<const char*> ABefore,
                    std::optional<const char*> AAfter) {
  // A missing value and an empty text must stay apart: a record just made has no value before,
  // while a field that was blank has an empty one.
  const auto text = [](std::optional<const char*> AValue) {
    return AValue ? std::optional<QString>(QString::fromUtf8(*AValue)) : std::nullopt;
  };
  return {QString::fromLatin1(AName), text(ABefore), text(AAfter), false};
}

}  // namespace

// GoogleTest finds this through the namespace of its argument, so it stands outside the anonymous
// one. A secret field prints its name alone, which keeps its values out of a failed test's output.
inline void PrintTo(const TChangedField& AField, std::ostream* AStream) {
  *AStream << (AField.Secret ? AField.Field + QStringLiteral(" (secret)")
                             : FormatChangedField(AField))
                  .toStdString();
}

// Every change to a stay, a lodger, a room and its beds, a period out of service, a lookup value
// or a user has its entry, written in the change's own transaction: by the manager on a file, by
// the server's triggers on a server.
class ChangeHistory : public TCampFixture {
 protected:
  void SetUp() override {
    StartCamp();
    FRoom = SaveRoom(QStringLiteral("A"), QStringLiteral("101"), 2);
    FAnn = SaveGuest(QStringLiteral("Ann"));
  }
  // The record's entries, the latest first.
  std::vector<TChangeEntry> History(const QString& ATable, const QString& AID) {
    // The entries are copied out because the list that holds them ends with this method.
    TChangeEntryList list;
    FManager->RefreshRecordHistory(list, ATable, AID);
    std::vector<TChangeEntry> entries;
    for (const auto& entry : list) entries.push_back(*entry);
    return entries;
  }
  // Counts the whole table, whatever the record, so a test can show that a change wrote nothing
  // anywhere or exactly as many entries as expected.
  int Entries() { return Count(QStringLiteral("Select Count(*) From ChangeHistory")); }
  // Takes the bed and status from the stay but the dates from the caller, so one stay can describe
  // both the place it leaves and the place it goes to.
  TStayPlace Place(const TReservation& AStay, const QDate& AArrival, const QDate& ADeparture) {
    return {AStay.ID, AStay.BedID, Day(AArrival), Day(ADeparture), AStay.Status};
  }
  TRoom FRoom;
  TGuest FAnn;
};

TEST_F(ChangeHistory, EachKindOfChangeNamesItsRecordUserDeskAndFields) {
  // The cases share these objects and run in order, each building on the state the one before
  // left. The lambdas capture them by reference, since IDs and codes are filled in only when a
  // change has run.
  TReservation stay;
  TGuest bo;
  TReservation bosStay;
  TOutOfService period;
  TLookup value;
  TSysUser clerk;
  const struct {
    const char* What;
    std::function<void()> Change;
    const char* Table;
    std::function<QString()> ID;
    TChangeKind Kind;
    std::function<QString()> Label;
    QList<TChangedField> Fields;  // among the entry's fields
    int NewEntries = 1;           // of the record: one a change, whatever its statements
  } cases[] = {
      {"a stay made",
       [&] { stay = Reserve(FAnn, BedID(FRoom, 1), QDate(2026, 12, 13), QDate(2026, 12, 16)); },
       "Reservation",
       [&] { return stay.ID; },
       TChangeKind::Made,
       [&] { return QStringLiteral("stay %1, Ann").arg(stay.Code); },
       {Field("Status", std::nullopt, "1"), Field("Bed", std::nullopt, "A-101-1"),
        Field("CheckInDate", std::nullopt, "2026-12-13"),
        Field("CheckOutDate", std::nullopt, "2026-12-16")}},
      {"a stay saved",
       [&] {
         // Only the notes differ from what was saved, and the entry shows them going from empty
         // text to the new one.
         stay.Notes = QStringLiteral("late arrival");
         FManager->InsertOrUpdateReservation(stay);
       },
       "Reservation",
       [&] { return stay.ID; },
       TChangeKind::Saved,
       [&] { return QStringLiteral("stay %1, Ann").arg(stay.Code); },
       {Field("Notes", "", "late arrival")}},
      {"a stay moved on the chart",
       [&] {
         // Without a kind the change is recorded as a move. The new dates overlap the old ones by
         // two nights, so the stay must not be refused for clashing with itself.
         FManager->ChangeStayPlace(Place(stay, QDate(2026, 12, 13), QDate(2026, 12, 16)),
                                   Place(stay, QDate(2026, 12, 14), QDate(2026, 12, 17)));
       },
       "Reservation",
       [&] { return stay.ID; },
       TChangeKind::Moved,
       [&] { return QStringLiteral("stay %1, Ann").arg(stay.Code); },
       {Field("CheckInDate", "2026-12-13", "2026-12-14"),
        Field("CheckOutDate", "2026-12-16", "2026-12-17")}},
      {"the move undone",
       [&] {
         // An undo is the same call with the two places swapped, and only the kind passed tells it
         // from another move.
         FManager->ChangeStayPlace(Place(stay, QDate(2026, 12, 14), QDate(2026, 12, 17)),
                                   Place(stay, QDate(2026, 12, 13), QDate(2026, 12, 16)),
                                   TChangeKind::Undone);
       },
       "Reservation",
       [&] { return stay.ID; },
       TChangeKind::Undone,
       [&] { return QStringLiteral("stay %1, Ann").arg(stay.Code); },
       {Field("CheckInDate", "2026-12-14", "2026-12-13")}},
      {"the stay put on the other bed",
       [&] {
         // The dates stay equal and the bed alone changes. The entry names the beds, A-101-1 and
         // A-101-2, not their IDs.
         TStayPlace to = Place(stay, QDate(2026, 12, 13), QDate(2026, 12, 16));
         to.BedID = BedID(FRoom, 2);
         FManager->ChangeStayPlace(Place(stay, QDate(2026, 12, 13), QDate(2026, 12, 16)), to,
                                   TChangeKind::Redone);
         // Keeps the local copy in step with the bed the database now holds.
         stay.BedID = to.BedID;
       },
       "Reservation",
       [&] { return stay.ID; },
       TChangeKind::Redone,
       [&] { return QStringLiteral("stay %1, Ann").arg(stay.Code); },
       {Field("Bed", "A-101-1", "A-101-2")}},
      {"a stay cancelled",
       [&] { FManager->UpdateReservationStatus(stay.ID, rsCancel); },
       "Reservation",
       [&] { return stay.ID; },
       TChangeKind::StatusChanged,
       [&] { return QStringLiteral("stay %1, Ann").arg(stay.Code); },
       {Field("Status", "1", "4")}},
      {"a stay deleted",
       [&] { FManager->DeleteReservationByID(stay.ID); },
       "Reservation",
       [&] { return stay.ID; },
       TChangeKind::Deleted,
       [&] { return QStringLiteral("stay %1, Ann").arg(stay.Code); },
       {Field("IsDelete", "0", "1")}},
      {"a lodger made",
       [&] { bo = SaveGuest(QStringLiteral("Bo")); },
       "Guest",
       [&] { return bo.ID; },
       TChangeKind::Made,
       [] { return QStringLiteral("lodger Bo"); },
       {Field("Name", std::nullopt, "Bo"), Field("Company", std::nullopt, "Acme")}},
      {"a lodger saved",
       [&] {
         bo.Phone = QStringLiteral("+47 555");
         FManager->InsertOrUpdateGuest(bo);
       },
       "Guest",
       [&] { return bo.ID; },
       TChangeKind::Saved,
       [] { return QStringLiteral("lodger Bo"); },
       {Field("Phone", "", "+47 555")}},
      {"a lodger merged into another, with his stay",
       [&] {
         // The stay gets two entries here, one made and one merged, hence the 2 at the end of the
         // case. The next case changes nothing and expects 0 new entries: it looks at the deletion
         // of Bo that this merge has already written.
         bosStay = Reserve(bo, BedID(FRoom, 1), QDate(2027, 2, 1), QDate(2027, 2, 3));
         FManager->MergeLodgers(FAnn.ID, {bo.ID});
       },
       "Reservation",
       [&] { return bosStay.ID; },
       TChangeKind::Merged,
       [&] { return QStringLiteral("stay %1, Ann").arg(bosStay.Code); },
       {Field("GuestName", "Bo", "Ann")},
       2},
      {"and the merged lodger deleted",
       [] {},
       "Guest",
       [&] { return bo.ID; },
       TChangeKind::Deleted,
       [] { return QStringLiteral("lodger Bo"); },
       {Field("IsDelete", "0", "1")},
       0},
      {"a lodger deleted",
       [&] { FManager->DeleteGuestByID(FAnn.ID); },
       "Guest",
       [&] { return FAnn.ID; },
       TChangeKind::Deleted,
       [] { return QStringLiteral("lodger Ann"); },
       {Field("IsDelete", "0", "1")}},
      {"a room given a bed more",
       [&] {
         // Changes the fixture's own room, so the next case starts from three beds and has to ask
         // for four to make a new one.
         FRoom.BedNum = 3;
         FManager->InsertOrUpdateRoom(FRoom);
       },
       "Room",
       [&] { return FRoom.ID; },
       TChangeKind::Saved,
       [] { return QStringLiteral("room A-101"); },
       {Field("BedNum", "2", "3")}},
      {"a room's new bed",
       [&] {
         FRoom.BedNum = 4;
         FManager->InsertOrUpdateRoom(FRoom);
       },
       "Bed",
       [&] { return BedID(FRoom, 4); },
       TChangeKind::Made,
       [] { return QStringLiteral("bed A-101-4"); },
       {Field("Name", std::nullopt, "A-101-4")}},
      {"a period out of service",
       [&] {
         // The period names only the room, yet the label must show the room's name; the save fills
         // in period.ID, which the case reads afterwards.
         period.RoomID = FRoom.ID;
         period.FromDate = DateToDateTime(QDate(2027, 1, 4));
         period.ToDate = DateToDateTime(QDate(2027, 1, 8));
         period.Reason = QStringLiteral("Roof");
         FManager->InsertOrUpdateOutOfService(period);
       },
       "OutOfService",
       [&] { return period.ID; },
       TChangeKind::Made,
       [] { return QStringLiteral("out of service, room A-101"); },
       {Field("FromDate", std::nullopt, "2027-01-04"), Field("Reason", std::nullopt, "Roof")}},
      {"the period deleted",
       [&] { FManager->DeleteOutOfServiceByID(period.ID); },
       "OutOfService",
       [&] { return period.ID; },
       TChangeKind::Deleted,
       [] { return QStringLiteral("out of service, room A-101"); },
       {Field("IsDelete", "0", "1")}},
      {"a lookup value renamed",
       [&] {
         // Saved twice, so the value gets a made and a saved entry. The front one must carry the
         // new name in its label and both names in its field.
         value.LookupTypeID = ltRoomType;
         value.LookupName = QStringLiteral("Single");
         FManager->InsertOrUpdateLookup(value);
         value.LookupName = QStringLiteral("Double");
         FManager->InsertOrUpdateLookup(value);
       },
       "Lookup",
       [&] { return value.ID; },
       TChangeKind::Saved,
       [] { return QStringLiteral("value Double"); },
       {Field("LookupName", "Single", "Double")},
       2},
      {"a user made",
       [&] {
         // The label joins name and code, and it must still read the same once the user has been
         // deleted in the next case.
         clerk.Name = QStringLiteral("Clara");
         clerk.Code = QStringLiteral("clara");
         clerk.RoleID = 2;
         clerk.Status = 1;
         FManager->InsertOrUpdateSysUser(clerk);
       },
       "SysUser",
       [&] { return clerk.ID; },
       TChangeKind::Made,
       [] { return QStringLiteral("user Clara (clara)"); },
       {Field("Name", std::nullopt, "Clara"), Field("RoleID", std::nullopt, "2")}},
      {"a user deleted",
       [&] { FManager->DeleteSysUserByID(clerk.ID); },
       "SysUser",
       [&] { return clerk.ID; },
       TChangeKind::Deleted,
       [] { return QStringLiteral("user Clara (clara)"); },
       {Field("IsDelete", "0", "1")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // Counted before the change, because the records have entries from earlier cases. For a record
    // not made yet the ID is still empty at this point, so ID() is called again after the change.
    const size_t before = History(QLatin1String(c.Table), c.ID()).size();
    c.Change();
    const std::vector<TChangeEntry> history = History(QLatin1String(c.Table), c.ID());
    // The exact count catches a change that writes an entry for each of its statements. It also
    // has to hold before front() is read.
    ASSERT_EQ(history.size(), before + size_t(c.NewEntries));
    const TChangeEntry& entry = history.front();
    EXPECT_EQ(entry.ChangeKind(), c.Kind) << entry.Kind.toStdString();
    EXPECT_EQ(entry.Label, c.Label());
    EXPECT_EQ(entry.UserName, QStringLiteral("Admin"));
    EXPECT_EQ(entry.Desk, QSysInfo::machineHostName());
    // Two minutes either way leave room for a slow run, yet would show a time kept in the wrong
    // zone.
    EXPECT_LE(std::abs(DateTimeToQDateTime(entry.ChangeTime).secsTo(QDateTime::currentDateTime())),
              120);
    const TChangedFields fields = entry.Changes();
    // Only the listed fields are looked for, since an entry may hold more, such as the other
    // fields of a record just made.
    for (const TChangedField& expected : c.Fields)
      EXPECT_TRUE(fields.contains(expected))
          << entry.Fields.toStdString() << " lacks " << FormatChangedField(expected).toStdString();
    // IDs must fall strictly from one entry to the next, which gives an order even to entries
    // written within the same moment.
    for (size_t i = 1; i < history.size(); ++i) EXPECT_GT(history[i - 1].ID, history[i].ID);
  }
}

// A merge writes one entry for each record it changes: the kept lodger's with the documents he
// took, one for each stay that moved, as a merge; the merged lodgers deleted.
TEST_F(ChangeHistory, AMergeWritesOneEntryForEachRecordItChanges) {
  TGuest bo = SaveGuest(QStringLiteral("Bo"));
  const TGuest cy = SaveGuest(QStringLiteral("Cy"));
  // The stays follow each other on one bed, each arriving on the day the last one leaves, so they
  // still fit when they all become Ann's.
  const TReservation bosStay = Reserve(bo, BedID(FRoom, 1), QDate(2027, 2, 1), QDate(2027, 2, 3));
  const TReservation cysStay = Reserve(cy, BedID(FRoom, 1), QDate(2027, 2, 3), QDate(2027, 2, 5));
  // The same person recorded twice under one name: his stay moves though its name stays.
  const TGuest annToo = SaveGuest(FAnn.Name);
  const TReservation annsStay =
      Reserve(annToo, BedID(FRoom, 1), QDate(2027, 2, 5), QDate(2027, 2, 7));
  // Bo gets a passport and Ann has none, so the merge has something to carry over and her own
  // record changes too.
  bo.Passport = QStringLiteral("P-1");
  FManager->InsertOrUpdateGuest(bo);
  // Taken after Bo's passport is saved, so that save is not counted among the merge's entries.
  const int before = Entries();
  FManager->MergeLodgers(FAnn.ID, {bo.ID, cy.ID, annToo.ID});
  // Seven entries: one for Ann, three for the moved stays and three for the deleted lodgers.
  EXPECT_EQ(Entries(), before + 7);
  // For the lodger recorded twice the name is the same before and after, so his stay's entry is
  // recognised by GuestID instead.
  const struct {
    const char* Table;
    QString ID;
    TChangeKind Kind;
    TChangedField Field;
  } expected[] = {
      {"Guest", FAnn.ID, TChangeKind::Merged, Field("Passport", "", "P-1")},
      {"Reservation", bosStay.ID, TChangeKind::Merged, Field("GuestName", "Bo", "Ann")},
      {"Reservation", cysStay.ID, TChangeKind::Merged, Field("GuestName", "Cy", "Ann")},
      {"Guest", bo.ID, TChangeKind::Deleted, Field("IsDelete", "0", "1")},
      {"Guest", cy.ID, TChangeKind::Deleted, Field("IsDelete", "0", "1")},
      {"Reservation", annsStay.ID, TChangeKind::Merged,
       TChangedField{QStringLiteral("GuestID"), annToo.ID, FAnn.ID, false}},
      {"Guest", annToo.ID, TChangeKind::Deleted, Field("IsDelete", "0", "1")},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.Table + (u' ' + e.ID).toStdString());
    const std::vector<TChangeEntry> history = History(QLatin1String(e.Table), e.ID);
    // Must hold before front() is read, which is undefined on an empty vector.
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(history.front().ChangeKind(), e.Kind) << history.front().Kind.toStdString();
    EXPECT_TRUE(history.front().Changes().contains(e.Field))
        << history.front().Fields.toStdString();
  }
}

// What a field held reaches the grid as it was typed, whatever its characters, on both engines.
TEST_F(ChangeHistory, TheGridShowsEachFieldBeforeAndAfterAsTyped) {
  // Quotes, brackets and the backslash would spoil a field list or statement put together without
  // escaping, %1 would be replaced by a later QString::arg, and the arrow and Ü need the text to
  // stay Unicode.
  const QString typed = QStringLiteral("it's \"late\" → [1, 2] \\ %1\nÜber");
  TReservation stay = Reserve(FAnn, BedID(FRoom, 1), QDate(2026, 12, 13), QDate(2026, 12, 16));
  stay.Notes = typed;
  FManager->InsertOrUpdateReservation(stay);
  TChangeEntryList list;
  FManager->RefreshRecordHistory(list, QStringLiteral("Reservation"), stay.ID);
  TChangeEntryDataSource model(&list);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  // Row 0 is the later save and row 1 the making of the stay.
  ASSERT_EQ(model.rowCount(), 2);
  // The notes were empty before, so the cell shows just the field's name and the new text.
  EXPECT_EQ(model.data(model.index(0, 5)).toString(), QStringLiteral("Notes: ") + typed);
  EXPECT_EQ(model.data(model.index(0, 3)).toString(), QStringLiteral("saved"));
  EXPECT_EQ(model.data(model.index(1, 3)).toString(), QStringLiteral("made"));
  EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("Admin"));
  // The raw role must give a real date and time, not the text shown in the cell.
  EXPECT_EQ(model.data(model.index(0, 0), RawValueRole).typeId(), QMetaType::QDateTime);
}

TEST_F(ChangeHistory, AChangeThatFailsOrChangesNothingLeavesNoEntry) {
  const TReservation stay =
      Reserve(FAnn, BedID(FRoom, 1), QDate(2026, 12, 13), QDate(2026, 12, 16));
  const TGuest bo = SaveGuest(QStringLiteral("Bo"));
  const struct {
    const char* What;
    std::function<void()> Change;
    bool Fails;
  } cases[] = {
      {"a save the database refuses half-way",
       [&] {
         // Makes inserts into the nights' table fail, so what the reservation wrote before that
         // point, its entry included, has to be rolled back.
         FailWrites(QStringLiteral("RoomOccupation"), QStringLiteral("Insert"));
         Reserve(bo, BedID(FRoom, 2), QDate(2026, 12, 1), QDate(2026, 12, 3));
       },
       true},
      {"a stay onto a taken bed",
       [&] {
         // Inserts must work again first, or this case would fail for the reason of the one before
         // and prove nothing. Without ID and code the copy counts as a new stay on the same bed
         // and nights.
         RepairWrites();
         TReservation other = stay;
         other.ID.clear();
         other.Code.clear();
         FManager->InsertOrUpdateReservation(other);
       },
       true},
      {"a refused status change", [&] { FManager->UpdateReservationStatus(stay.ID, rsCheckOut); },
       true},
      {"a stay saved as it is",
       [&] {
         // Saves a copy, so that nothing the call writes into its argument reaches the stay the
         // other cases use.
         TReservation same = stay;
         FManager->InsertOrUpdateReservation(same);
       },
       false},
      {"a room saved as it is (its beds withdrawn and brought back)",
       [&] {
         TRoom same = FRoom;
         FManager->InsertOrUpdateRoom(same);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // Counted anew for each case, so an entry left by one case cannot hide in the next.
    const int before = Entries();
    if (c.Fails)
      EXPECT_ANY_THROW(c.Change());
    else
      c.Change();
    EXPECT_EQ(Entries(), before);
  }
}

TEST_F(ChangeHistory, RestoreBringsADeletedStayBackOnlyOntoAFreeBed) {
  const TReservation kept =
      Reserve(FAnn, BedID(FRoom, 1), QDate(2026, 12, 13), QDate(2026, 12, 16));
  // Ann already holds bed 1 on these nights, so her second stay has to be accepted explicitly.
  const TReservation lost = Reserve(FAnn, BedID(FRoom, 2), QDate(2026, 12, 13), QDate(2026, 12, 16),
                                    rsConfirmed, TOtherStays::Accept);
  FManager->DeleteReservationByID(kept.ID);
  FManager->DeleteReservationByID(lost.ID);
  // Bo takes bed 2 from the 15th, which shares just one night with the deleted stay of the 13th,
  // 14th and 15th. One taken night must be enough to refuse the restore.
  Reserve(SaveGuest(QStringLiteral("Bo")), BedID(FRoom, 2), QDate(2026, 12, 15),
          QDate(2026, 12, 18));
  // Counts a stay's live nights. The restore must bring back these rows along with the
  // reservation, or the bed would look free.
  const QString liveNights = QStringLiteral(
      "Select Count(*) From RoomOccupation Where IsDelete = 0 And ReservationID = %1");

  FManager->RestoreDeletedReservation(kept.ID);
  EXPECT_EQ(FManager->ReservationStatusByID(kept.ID), rsConfirmed);
  // The nights of the 13th, 14th and 15th; the 16th is the departure day.
  EXPECT_EQ(Count(liveNights.arg(QuotedStr(kept.ID))), 3);
  const std::vector<TChangeEntry> history = History(QStringLiteral("Reservation"), kept.ID);
  ASSERT_FALSE(history.empty());
  EXPECT_EQ(history.front().ChangeKind(), TChangeKind::Restored);
  // Compares the whole list, so the restore may record no field but this one.
  EXPECT_EQ(history.front().Changes(), TChangedFields{Field("IsDelete", "1", "0")});

  const int entries = Entries();
  // Caught by hand rather than with EXPECT_THROW, because the message has to name the lodger who
  // holds the bed.
  try {
    FManager->RestoreDeletedReservation(lost.ID);
    ADD_FAILURE() << "restored onto Bo's nights";
  } catch (const EAppError& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("held by Bo"))) << e.Message().toStdString();
  }
  // A status of -1 means the stay is still deleted. Together with no live nights and no new entry
  // it shows that the refused restore left nothing behind.
  EXPECT_EQ(FManager->ReservationStatusByID(lost.ID), -1);
  EXPECT_EQ(Count(liveNights.arg(QuotedStr(lost.ID))), 0);
  EXPECT_EQ(Entries(), entries);

  FManager->DeleteGuestByID(FAnn.ID);
  FManager->RestoreDeletedGuest(FAnn.ID);
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Guest Where IsDelete = 0 And ID = %1")
                      .arg(QuotedStr(FAnn.ID))),
            1);
  EXPECT_EQ(History(QStringLiteral("Guest"), FAnn.ID).front().ChangeKind(), TChangeKind::Restored);
  // Ann was restored a moment ago, so a second restore finds nothing deleted and must throw.
  EXPECT_THROW(FManager->RestoreDeletedGuest(FAnn.ID), EAppError) << "not deleted";
}

TEST_F(ChangeHistory, TheChangesOfAPeriodListTheLatestFirstAndFilter) {
  const TReservation stay =
      Reserve(FAnn, BedID(FRoom, 1), QDate(2026, 12, 13), QDate(2026, 12, 16));
  // Brings the entries to six: the four of the set-up, the stay made, and this change of status.
  FManager->UpdateReservationStatus(stay.ID, rsCancel);
  TChangeEntryList list;
  const TDateTime today = Today();
  // The filter's parts are user, desk, kind and text, and an empty part does not narrow the list.
  // The text is sought without regard to case: "ann" finds the stay's two entries and Ann's own,
  // while "A-101-2" finds just the second bed, as the stay is on the first.
  const struct {
    const char* What;
    TFrameManager::THistoryFilter Filter;
    QStringList Kinds;  // the latest first
  } cases[] = {
      {"all of today", {}, {"status", "made", "made", "made", "made", "made"}},
      {"of one kind", {{}, {}, TChangeKind::StatusChanged, {}}, {"status"}},
      {"by the text of a field", {{}, {}, {}, QStringLiteral("A-101-2")}, {"made"}},
      {"of another user", {QStringLiteral("Nobody"), {}, {}, {}}, {}},
      {"of this desk",
       {{}, QSysInfo::machineHostName(), {}, QStringLiteral("ann")},
       {"status", "made", "made"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // Both ends are today and the whole day counts, so entries written a moment ago are included.
    FManager->RefreshChangeList(list, today, today, c.Filter);
    QStringList kinds;
    for (const auto& entry : list) kinds += entry->Kind;
    EXPECT_EQ(kinds, c.Kinds);
  }
  FManager->RefreshChangeList(list, today + 1, today + 31);
  EXPECT_EQ(list.Count(), 0) << "nothing changed tomorrow";
}

TEST_F(ChangeHistory, DeletingOldHistoryIsAnAdministratorsAndIsItselfAnEntry) {
  Reserve(FAnn, BedID(FRoom, 1), QDate(2026, 12, 13), QDate(2026, 12, 16));
  const int entries = Entries();
  ASSERT_GT(entries, 0);
  // Tomorrow as the limit takes in everything written today, and the call returns how many entries
  // it deleted.
  EXPECT_EQ(FManager->DeleteHistoryBefore(Today() + 1), entries);
  TChangeEntryList list;
  FManager->RefreshChangeList(list, Today(), Today());
  // The one entry left is the deletion's own, which must not fall to the deletion it records.
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Items(0)->ChangeKind(), TChangeKind::HistoryDeleted);
  EXPECT_EQ(list.Items(0)->UserName, QStringLiteral("Admin"));
  // The number deleted stands as the value before and 0 as the value after. Field copies the text
  // at once, so the temporary behind qPrintable lives long enough.
  EXPECT_EQ(list.Items(0)->Changes(),
            TChangedFields{Field("Entries", qPrintable(QString::number(entries)), "0")});
  if (OnServer()) return;  // a front desk's role may not run it (ServerHistory)
  TSysUser clerk;
  clerk.Name = clerk.Code = QStringLiteral("clerk");
  // The hash is stored, while the login below is given the plain password.
  clerk.Password = PasswordHash(QStringLiteral("pw"));
  clerk.RoleID = 2;
  clerk.Status = 1;
  FManager->InsertOrUpdateSysUser(clerk);
  // From here FManager works as the clerk, whose role is not an administrator's, so the same call
  // must now throw.
  ASSERT_EQ(FManager->Login(QStringLiteral("clerk"), QStringLiteral("pw")),
            QStringLiteral("clerk"));
  EXPECT_THROW(FManager->DeleteHistoryBefore(Today() + 1), EAppError);
  // The deletion's entry and the one for making the clerk; the refused call adds none.
  EXPECT_EQ(Entries(), 2);
}

// A file of the version before the history gets its table when it is opened, and records at once.
TEST_F(ChangeHistory, AnOlderFileGetsTheHistoryWhenItOpens) {
  if (OnServer()) GTEST_SKIP() << "the set-up brings a server camp up to date";
  // The manager has to let go of the file before its table is dropped and its version set back.
  StopManager();
  Exec(QStringLiteral("Drop Table ChangeHistory"));
  // One below the version that brought the history, so opening the file has to run that step and
  // those after it.
  Exec(QStringLiteral("PRAGMA user_version = %1").arg(ChangeHistoryVersion - 1));
  StartManager();
  // The restarted manager needs a login again before it can save as a user.
  ASSERT_EQ(FManager->Login(QStringLiteral("Admin"), {}), QStringLiteral("Admin"));
  EXPECT_EQ(Count(QStringLiteral("PRAGMA user_version")), SchemaVersion);
  SaveGuest(QStringLiteral("Bo"));
  // The table was made anew on opening, so Bo's entry is the only one in it.
  EXPECT_EQ(Entries(), 1);
}

// On a server the history is the server's: a change from psql is recorded with its session's
// role, and no user's role can change, delete or bypass an entry.
class ServerHistory : public ChangeHistory {
 protected:
  void SetUp() override {
    // A skip here returns before the camp is set up and keeps the test bodies from running, so
    // they may rely on FServer and FClerk.
    if (!OnServer()) GTEST_SKIP() << "runs on the tests' PostgreSQL server (HALVERN_TEST_PG)";
    ChangeHistory::SetUp();
    // FServer stays the administrator's connection, and this one opens a session with the rights
    // of a front desk.
    FClerk = FrontDeskConnection(FServer);
    FStay = Reserve(FAnn, BedID(FRoom, 1), QDate(2026, 12, 13), QDate(2026, 12, 16));
  }
  QString FClerk;
  TReservation FStay;
};

TEST_F(ServerHistory, AChangeFromPsqlIsRecordedWithItsSessionsRole) {
  // The statement goes straight to the server and not through FManager, so the entry can come from
  // the trigger alone.
  ASSERT_TRUE(
      RunsOnServer(FClerk, QStringLiteral("Update Reservation Set Notes = 'by hand' Where ID = %1")
                               .arg(QuotedStr(FStay.ID))));
  // Copied by value, because the vector it comes from is gone at the end of the statement.
  const TChangeEntry entry = History(QStringLiteral("Reservation"), FStay.ID).front();
  EXPECT_EQ(entry.RoleName, TServerRoles().UserRole(QStringLiteral("clerk")));
  EXPECT_EQ(entry.UserName, QStringLiteral("Clerk"));
  EXPECT_EQ(entry.ChangeKind(), TChangeKind::Saved);
  EXPECT_EQ(entry.Changes(), TChangedFields{Field("Notes", "", "by hand")});
  EXPECT_EQ(entry.Address, QString()) << "a local socket has no address";
  // Over TCP the server tells the client's address; a password set is itself recorded.
  {
    // The clerk needs a password before the connection over TCP, which checks it. The superuser's
    // connection is closed again at the end of the block.
    TPgEngine superuser;
    superuser.Connect(ServerConnectionAs(FServer));
    SetUserPassword(superuser, TServerRoles(), QStringLiteral("clerk"), QStringLiteral("pw"));
  }
  EXPECT_EQ(History(QStringLiteral("SysUser"), QStringLiteral("CLERK")).front().ChangeKind(),
            TChangeKind::PasswordChanged);
  TPgEngine overTcp;
  // The login has to be set before Connect, which uses it to open the session.
  overTcp.SetLogin({TServerRoles().UserRole(QStringLiteral("clerk")), QStringLiteral("pw")});
  overTcp.Connect(PasswordCheckedConnection(FServer));
  overTcp.ExecuteNative(QStringLiteral("Update Reservation Set Notes = 'by TCP' Where ID = %1")
                            .arg(QuotedStr(FStay.ID)));
  EXPECT_EQ(History(QStringLiteral("Reservation"), FStay.ID).front().Address,
            QStringLiteral("127.0.0.1"));
}

TEST_F(ServerHistory, NoUsersRoleRewritesOrBypassesTheHistory) {
  // Each row gives the result expected for the clerk and for the administrator. Reading is open to
  // both, and deleting old entries works only through the server's function and only for the
  // administrator; writing to the table or touching the triggers is refused to both.
  const struct {
    const char* Statement;
    bool FrontDesk;
    bool Administrator;
  } cases[] = {
      {"Select Count(*) From ChangeHistory", true, true},
      {"Delete From ChangeHistory", false, false},
      {"Update ChangeHistory Set Label = 'nothing happened'", false, false},
      {"Insert Into ChangeHistory(Kind, TableName, RecordID) Values('saved', 'Guest', 'x')", false,
       false},
      {"Truncate ChangeHistory", false, false},
      {"Alter Table Reservation Disable Trigger reservation_history", false, false},
      {"Alter Table Reservation Disable Trigger All", false, false},
      {"Drop Trigger reservation_history On Reservation", false, false},
      {"Drop Function halvern_history_reservation() Cascade", false, false},
      {"Select halvern_add_history('saved', 'Guest', 'x', 'x', '[]')", false, false},
      {"Select halvern_delete_history_before('2000-01-01')", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Statement);
    // The clerk goes first, so a statement allowed to the administrator cannot affect the clerk's
    // result.
    EXPECT_EQ(RunsOnServer(FClerk, QString::fromUtf8(c.Statement)), c.FrontDesk);
    EXPECT_EQ(RunsOnServer(FServer, QString::fromUtf8(c.Statement)), c.Administrator);
  }
  // The triggers still record, and nothing the refused statements did stayed.
  const int entries = Entries();
  ASSERT_TRUE(RunsOnServer(
      FClerk,
      QStringLiteral("Update Guest Set Phone = '1' Where ID = %1").arg(QuotedStr(FAnn.ID))));
  EXPECT_EQ(Entries(), entries + 1);
  // The refused statements used this label and this record ID, so a single row with either would
  // show that one of them got through.
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From ChangeHistory Where Label = 'nothing "
                                 "happened' Or RecordID = 'x'")),
            0);
}

TEST_F(ServerHistory, TheSetUpBringsACampOfTheVersionBeforeUpToIt) {
  TPgEngine superuser;
  superuser.Connect(ServerConnectionAs(FServer));
  // Takes away the triggers as well as the table, so the set-up has to bring back both before a
  // change is recorded again.
  for (const THistoryTable& table : HistoryTables())
    superuser.ExecuteNative(
        QStringLiteral("Drop Trigger %1 On %2").arg(HistoryTriggerName(table.Table), table.Table));
  superuser.ExecuteNative(QStringLiteral("Drop Table changehistory"));
  superuser.SetUserVersion(ChangeHistoryVersion - 1);
  {
    // In its own block, so the desk's connection is closed before the set-up changes the tables.
    TPgEngine desk;
    desk.Connect(FClerk);
    EXPECT_TRUE(DeskConnectionFault(desk).contains(QStringLiteral("older version")))
        << "a desk waits for the set-up";
  }
  // The callback fails the test if it is ever called, since an existing camp must be upgraded and
  // not made afresh.
  SetUpServerCamp(superuser, TServerRoles(), [] { FAIL() << "the camp is there to upgrade"; });
  EXPECT_EQ(superuser.UserVersion(), SchemaVersion);
  ASSERT_TRUE(RunsOnServer(
      FClerk,
      QStringLiteral("Update Guest Set Phone = '2' Where ID = %1").arg(QuotedStr(FAnn.ID))));
  // The old entries went with the dropped table, so this update's is the only one, and it shows
  // that the trigger on Guest is back.
  EXPECT_EQ(History(QStringLiteral("Guest"), FAnn.ID).size(), 1u);
  // The new table must have its rights set as well: the clerk's changes are recorded in it, but he
  // cannot delete from it.
  EXPECT_FALSE(RunsOnServer(FClerk, QStringLiteral("Delete From ChangeHistory")));
}
