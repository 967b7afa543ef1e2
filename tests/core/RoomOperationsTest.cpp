/*
 * Checks how saving and deleting a room carries over to its beds and to the stays booked on them.
 * Beds are not saved by themselves: the room's BedNum decides how many are live, and surplus rows
 * are marked deleted so that they can return later with the same ID. The tests change a TRoom,
 * save it through FManager and read the bed rows back with Beds. Stays from today on restrict
 * this, as a bed that holds one can be neither dropped nor deleted with its room.
 */
#include "TestSupport.h"

class RoomOperations : public TCampFixture {
 protected:
  // No room is made here; each test saves its own.
  void SetUp() override { StartCamp(); }
  // "BedNo:Name:IsDelete" of every bed row of the room, by number.
  QStringList Beds(const TRoom& ARoom) {
    // Deleted beds are read too, since the tests follow the flag as it goes from 0 to 1 and back.
    TDataSet result =
        Query(QStringLiteral("Select BedNo, Name, IsDelete, Status, ReservationID From Bed Where "
                             "RoomID = %1 Order By BedNo ")
                  .arg(QuotedStr(ARoom.ID)));
    QStringList beds;
    for (; !result.Eof(); result.Next())
      beds += QStringLiteral("%1:%2:%3")
                  .arg(result.Fields(0).AsString(), result.Fields(1).AsString(),
                       result.Fields(2).AsString());
    return beds;
  }
};

TEST_F(RoomOperations, SavingGeneratesRenamesShrinksAndRevivesBeds) {
  TRoom room = SaveRoom(QStringLiteral("A"), QStringLiteral("101"), 3);
  EXPECT_EQ(Beds(room), (QStringList{"1:A-101-1:0", "2:A-101-2:0", "3:A-101-3:0"}));
  {
    // A new bed must load with empty texts and status 0, and with the type taken from its room.
    TDataSet result = Query(QStringLiteral("Select * From Bed "));
    TBed bed;
    bed.LoadData(result);
    EXPECT_EQ(bed.Status, 0);
    EXPECT_TRUE(bed.ReservationID.isEmpty() && bed.GuestID.isEmpty() && bed.GuestName.isEmpty());
    EXPECT_EQ(bed.RoomType, QStringLiteral("Standard"));
  }
  const QString bed2 = BedID(room, 2);

  const TGuest guest = SaveGuest(QStringLiteral("Ann Lee"));
  // A stay in the past does not stop the changes below, but its copies of the bed and room names
  // must follow them.
  Reserve(guest, bed2, QDate(2016, 3, 1), QDate(2016, 3, 4));
  room.RoomNo = QStringLiteral("102");
  room.BedNum = 2;
  // Renumbering and shrinking happen in one save. Beds 1 and 2 get the new name, while bed 3 is
  // marked deleted and keeps its old one.
  const QStringList sent = Statements([&] { FManager->InsertOrUpdateRoom(room); });
  EXPECT_EQ(Beds(room), (QStringList{"1:A-102-1:0", "2:A-102-2:0", "3:A-101-3:1"}));
  EXPECT_EQ(BedID(room, 2), bed2);
  EXPECT_EQ(
      Scalar(QStringLiteral("Select Bed || '|' || RoomNo || '|' || Updator From Reservation ")),
      QStringLiteral("A-102-2|102|Admin"));
  // The statement marks every bed of the room, so the same save has to bring back those within the
  // new number.
  EXPECT_TRUE(sent.contains(
      QStringLiteral("Update Bed Set IsDelete = 1 Where RoomID = '%1' ").arg(room.ID)));

  // Read by SQL while the bed is deleted, to show later that the same row returns.
  const QString bed3 = Scalar(
      QStringLiteral("Select ID From Bed Where RoomID = '%1' And BedNo = '3' ").arg(room.ID));
  // Growing from 2 to 4 revives bed 3 under its old ID, which older stays may refer to, and adds
  // bed 4.
  room.BedNum = 4;
  FManager->InsertOrUpdateRoom(room);
  EXPECT_EQ(Beds(room), (QStringList{"1:A-102-1:0", "2:A-102-2:0", "3:A-102-3:0", "4:A-102-4:0"}));
  EXPECT_EQ(BedID(room, 3), bed3);

  // Zero beds is a valid room, and a negative number acts like zero.
  room.BedNum = 0;
  FManager->InsertOrUpdateRoom(room);
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Bed Where IsDelete = 0 ")), 0);
  room.BedNum = -2;
  FManager->InsertOrUpdateRoom(room);
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Bed Where IsDelete = 0 ")), 0);
}

TEST_F(RoomOperations, NamesAndLookupsOfRooms) {
  // Block or room number may be empty. RoomName then drops the dash, but bed names keep it:
  // "-101-1" and "A--1".
  const TRoom blockOnly = SaveRoom(QStringLiteral("A"), {}, 1);
  const TRoom roomOnly = SaveRoom({}, QStringLiteral("101"), 2);
  EXPECT_EQ(RoomName(QStringLiteral("A"), {}), QStringLiteral("A"));
  EXPECT_EQ(RoomName({}, QStringLiteral("101")), QStringLiteral("101"));
  EXPECT_EQ(RoomName(QStringLiteral("A"), QStringLiteral("101")), QStringLiteral("A-101"));
  EXPECT_EQ(Beds(roomOnly), (QStringList{"1:-101-1:0", "2:-101-2:0"}));

  // The first argument is the room being saved, which is not its own duplicate. With an empty ID,
  // as for a new room, the same number counts as taken.
  EXPECT_FALSE(FManager->ExistRoom(roomOnly.ID, {}, QStringLiteral("101")));
  EXPECT_TRUE(FManager->ExistRoom({}, {}, QStringLiteral("101")));
  EXPECT_TRUE(FManager->ExistRoom({}, QStringLiteral("a"), {}));

  TRoomList rooms;
  FManager->RefreshRoomList(rooms, QStringLiteral("STAND"));  // room type, any case
  EXPECT_EQ(rooms.Count(), 2);
  // The underscore stands for any one character, so "10_" finds 101.
  FManager->RefreshRoomList(rooms, QStringLiteral("10_"));
  ASSERT_EQ(rooms.Count(), 1);
  EXPECT_EQ(rooms.Items(0)->BedNum, 2);

  TRoom loaded;
  FManager->LoadRoomByID(loaded, blockOnly.ID);
  EXPECT_EQ(loaded.BlockNo, QStringLiteral("A"));
  EXPECT_GT(loaded.UpdateTime, 40000.0);
  // Deleting the room marks its beds deleted as well.
  FManager->DeleteRoomByID(blockOnly.ID);
  FManager->RefreshRoomList(rooms, {});
  EXPECT_EQ(rooms.Count(), 1);
  EXPECT_EQ(Beds(blockOnly), QStringList{"1:A--1:1"});
  // A stale copy open at another desk does not bring the room back.
  TRoom stale = loaded;
  // Saving revives beds, so accepting the old copy would make this one live again.
  EXPECT_THROW(FManager->InsertOrUpdateRoom(stale), EAppError);
  EXPECT_EQ(Beds(blockOnly), QStringList{"1:A--1:1"});
}

TEST_F(RoomOperations, BedsHoldingCurrentOrFutureStaysStayPut) {
  TRoom room = SaveRoom(QStringLiteral("B"), QStringLiteral("7"), 3);
  const TGuest guest = SaveGuest(QStringLiteral("Ben"));
  const QDate today = QDate::currentDate();
  // Over for twenty days, so the room does not count as in use.
  Reserve(guest, BedID(room, 1), today.addDays(-30), today.addDays(-20));  // finished
  EXPECT_FALSE(FManager->ExistUsingBed(room.ID));
  room.BedNum = 1;
  FManager->InsertOrUpdateRoom(room);  // the past stay does not pin bed 1... nor 2, 3
  room.BedNum = 3;
  FManager->InsertOrUpdateRoom(room);

  // Bed 3 is now booked ahead, so shrinking to two beds would take it away.
  Reserve(guest, BedID(room, 3), today.addDays(5), today.addDays(8));
  EXPECT_TRUE(FManager->ExistUsingBed(room.ID));
  room.BedNum = 2;
  EXPECT_THROW(FManager->InsertOrUpdateRoom(room), EAppError);
  // The refusal undoes the whole save: the beds and the room's own BedNum both stay at three.
  EXPECT_EQ(Beds(room), (QStringList{"1:B-7-1:0", "2:B-7-2:0", "3:B-7-3:0"}));
  EXPECT_EQ(Scalar(QStringLiteral("Select BedNum From Room ")), QStringLiteral("3"));
  EXPECT_THROW(FManager->DeleteRoomByID(room.ID), EAppError);
  EXPECT_EQ(Scalar(QStringLiteral("Select IsDelete From Room ")), QStringLiteral("0"));

  room.BedNum = 5;  // growing is always allowed
  FManager->InsertOrUpdateRoom(room);
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Bed Where IsDelete = 0 ")), 5);

  // The legacy in-use mark still counts.
  Exec(QStringLiteral("Update Bed Set Status = 1 Where BedNo = '1' "));
  TRoom other = SaveRoom(QStringLiteral("C"), QStringLiteral("1"), 1);
  // This room has no stays, so the mark alone makes it count as used.
  Exec(QStringLiteral("Update Bed Set Status = 1 Where RoomID = '%1' ").arg(other.ID));
  EXPECT_TRUE(FManager->ExistUsingBed(other.ID));
}
