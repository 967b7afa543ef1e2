/*
 * Checks how reservation and guest lists turn into table cells, how a lookup list is searched, and
 * how lookups are saved and deleted in the database. The first two tests work in memory: objects
 * are moved into a list, then read back through a model or a search. The fixture test goes through
 * FManager and rereads one list as rows come and go. Its steps build on each other, so their order
 * matters.
 */
#include <QAbstractItemModelTester>

#include "TestSupport.h"

TEST(DomainModels, ReservationAndLodgerCellTexts) {
  TReservationList reservations;
  auto r = std::make_unique<TReservation>();
  // Row 0 has a status that must show as empty text, while row 1 shows a named one.
  r->Status = 7;
  r->GuestGender = 2;
  r->CheckInDate = DateToDateTime(QDate(2016, 3, 1));
  r->BlockNo = QStringLiteral("A");
  r->RoomNo = QStringLiteral("101");
  r->BedNo = QStringLiteral("2");
  reservations.Add(std::move(r));
  auto confirmed = std::make_unique<TReservation>();
  confirmed->Status = rsConfirmed;
  reservations.Add(std::move(confirmed));
  TReservationDataSource model(&reservations);
  // Fatal mode aborts the run as soon as the model breaks an item model rule.
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  ASSERT_EQ(model.columnCount(), 16);
  const auto cell = [&model](int ARow, int AColumn) {
    return model.data(model.index(ARow, AColumn));
  };
  EXPECT_EQ(cell(0, 1).toString(), QString());
  EXPECT_EQ(cell(1, 1).toString(), QStringLiteral("Confirmed"));
  EXPECT_EQ(cell(0, 2).toDate(), QDate(2016, 3, 1));
  EXPECT_EQ(cell(0, 3).toString(), QString());
  EXPECT_EQ(cell(0, 5).toString(), QStringLiteral("Female"));
  EXPECT_EQ(cell(1, 5).toString(), QStringLiteral("Unknown"));
  // Block, room and bed are joined with dashes: A, 101 and 2 give A-101 and A-101-2.
  EXPECT_EQ(cell(0, 13).toString(), QStringLiteral("A-101"));
  EXPECT_EQ(cell(0, 14).toString(), QStringLiteral("A-101-2"));

  TReservation blank, copy;
  copy.Clone(blank);
  EXPECT_TRUE(copy.ID.isEmpty() && copy.Status == 0 && copy.CheckInDate == 0);

  TGuestList guests;
  auto g = std::make_unique<TGuest>();
  g->Name = QStringLiteral("Ann");
  g->GuestType = QStringLiteral("Staff");
  guests.Add(std::move(g));
  TGuestDataSource guestModel(&guests);
  EXPECT_EQ(guestModel.columnCount(), 10);
  EXPECT_EQ(guestModel.data(guestModel.index(0, 1)).toString(), QStringLiteral("Unknown"));
  EXPECT_EQ(guestModel.data(guestModel.index(0, 7)).toString(), QStringLiteral("Staff"));
  // Ties position 7 to its column name, so moving a column fails here.
  EXPECT_EQ(guestModel.Columns()[7].Name, QStringLiteral("colGuestType"));
}

TEST(DomainModels, LookupSearchesTakeTheLastMatch) {
  TLookupList list;
  // IDs 1 and 3 share a name, which shows which match wins.
  for (const auto& [id, name] : {std::pair{"1", "Single"}, {"2", "Double"}, {"3", "Single"}}) {
    auto item = std::make_unique<TLookup>();
    item->ID = QString::fromLatin1(id);
    item->LookupName = QString::fromLatin1(name);
    list.Add(std::move(item));
  }
  EXPECT_EQ(list.GetIDByName(QStringLiteral("Single")), QStringLiteral("3"));
  // The search is case-sensitive, and a miss gives an empty string.
  EXPECT_EQ(list.GetIDByName(QStringLiteral("single")), QString());
  EXPECT_EQ(list.GetNameByID(QStringLiteral("2")), QStringLiteral("Double"));
  EXPECT_EQ(list.GetNameByID({}), QString());
}

class LookupOperations : public TCampFixture {};

TEST_F(LookupOperations, SaveListAndDelete) {
  StartCamp();
  TLookup bunk;
  bunk.LookupName = QStringLiteral("Bunk");
  bunk.LookupTypeID = ltBedType;
  FManager->InsertOrUpdateLookup(bunk);
  TLookup single;
  single.LookupName = QStringLiteral("Äpfel");
  single.LookupTypeID = ltBedType;
  FManager->InsertOrUpdateLookup(single);
  FManager->InsertOrUpdateLookup(single);  // an update, not a second row
  TLookupList list;
  FManager->RefreshLookupListByTypeID(list, ltBedType);
  ASSERT_EQ(list.Count(), 2);
  // Saved second but listed first: the order is by name with Ä next to A, whereas plain code point
  // order would put it after B.
  EXPECT_EQ(list.Items(0)->LookupName, QStringLiteral("Äpfel"));
  // This check ignores case. Passing a row's own ID leaves that row out, so a record is no
  // duplicate of itself.
  EXPECT_TRUE(FManager->ExistLookup({}, ltBedType, QStringLiteral("bunk")));
  EXPECT_FALSE(FManager->ExistLookup(bunk.ID, ltBedType, QStringLiteral("Bunk")));
  FManager->DeleteLookupByID(bunk.ID);
  FManager->RefreshLookupListByTypeID(list, ltBedType);
  EXPECT_EQ(list.Count(), 1);
  // Type 0 matches nothing, and the refresh still clears the item left from before.
  FManager->RefreshLookupListByTypeID(list, 0);
  EXPECT_EQ(list.Count(), 0);
  // Makes the statements below fail, so nothing that needs the table can follow.
  Exec(QStringLiteral("Drop Table Lookup"));
  FManager->RefreshLookupListByTypeID(list, ltBedType);  // swallowed
  EXPECT_EQ(list.Count(), 0);
  // A failed save is reported and leaves a new value without the identifier it never got.
  TLookup fresh;
  fresh.LookupName = QStringLiteral("Cot");
  fresh.LookupTypeID = ltBedType;
  EXPECT_THROW(FManager->InsertOrUpdateLookup(fresh), EDatabaseError);
  EXPECT_TRUE(fresh.ID.isEmpty());
}
