/*
 * Checks that a failed write leaves the stored rows untouched, by comparing a hash of six tables
 * before and after. SetUp stores one room, one lodger and one stay, which the operations then try
 * to change. Each check follows the same order: take a snapshot, make a table's writes fail, run
 * the operation, repair the writes, compare. Operations that throw are driven from a table of
 * cases; check-in and check-out are tested apart.
 */
#include <QCryptographicHash>

#include "TestSupport.h"

// Each write operation runs whole or not at all: a trigger makes one of its statements fail part
// way and the database must read exactly as before.
class Atomicity : public TCampFixture {
 protected:
  void SetUp() override {
    StartCamp();
    FRoom = SaveRoom(QStringLiteral("A"), QStringLiteral("101"), 2);
    FGuest = SaveGuest(QStringLiteral("Ann"));
    FReservation = Reserve(FGuest, BedID(FRoom, 1), QDate(2016, 3, 1), QDate(2016, 3, 5));
  }
  // Rows are sorted by their first two columns so that equal contents give equal hashes, and "|"
  // marks where a field ends. A table missing from the list is not compared.
  QByteArray Snapshot() {
    QByteArray all;
    for (const char* table :
         {"Room", "Bed", "Guest", "Reservation", "RoomOccupation", "NameCount"}) {
      TDataSet result;
      Connect()->Open(
          QStringLiteral("Select * From %1 Order By 1, 2").arg(QString::fromLatin1(table)), result);
      for (; !result.Eof(); result.Next())
        for (int i = 0; i < result.FieldCount(); ++i)
          all += result.Fields(i).AsString().toUtf8() + '|';
    }
    return QCryptographicHash::hash(all, QCryptographicHash::Sha256);
  }
  void FailOn(const char* ATable, const char* AEvent) {
    FailWrites(QString::fromLatin1(ATable), QString::fromLatin1(AEvent));
  }
  TRoom FRoom;
  TGuest FGuest;
  TReservation FReservation;
};

TEST_F(Atomicity, AFailurePartWayLeavesNothingWritten) {
  const struct {
    const char* Table;
    const char* Event;
    std::function<void()> Operation;
  } cases[] = {
      {"Bed", "Insert",
       [this] {
         // A copy, so that the failed call cannot alter the fixture's room for the cases after it.
         TRoom room = FRoom;
         room.BedNum = 4;
         room.RoomNo = QStringLiteral("102");
         FManager->InsertOrUpdateRoom(room);
       }},
      {"Reservation", "Update",
       [this] {
         TRoom room = FRoom;
         room.BlockNo = QStringLiteral("B");
         FManager->InsertOrUpdateRoom(room);
       }},
      {"RoomOccupation", "Insert",
       [this] {
         // Overlaps the lodger's stay of 1 to 5 March in bed 1, hence TOtherStays::Accept. The
         // empty Code checks that the failure leaves none in the caller's object either.
         TReservation r;
         r.GuestID = FGuest.ID;
         r.BedID = BedID(FRoom, 2);
         r.CheckInDate = DateToDateTime(QDate(2016, 3, 1));
         r.CheckOutDate = DateToDateTime(QDate(2016, 3, 9));
         FManager->InsertOrUpdateReservation(r, TOtherStays::Accept);
         EXPECT_TRUE(r.Code.isEmpty());
       }},
      {"Guest", "Update",
       [this] {
         TReservation r = FReservation;
         r.CheckOutDate = DateToDateTime(QDate(2016, 3, 20));
         r.GuestPhone = QStringLiteral("555");  // the lodger's details are written too
         FManager->InsertOrUpdateReservation(r);
       }},
      {"Reservation", "Update",
       [this] {
         TGuest g = FGuest;
         g.Name = QStringLiteral("Renamed");
         FManager->InsertOrUpdateGuest(g);
       }},
      {"Bed", "Update", [this] { FManager->DeleteRoomByID(FRoom.ID); }},
      {"RoomOccupation", "Update", [this] { FManager->DeleteReservationByID(FReservation.ID); }},
      {"NameCount", "Update", [this] { FManager->GetNoByName(QStringLiteral("Reservation")); }},
      {"RoomOccupation", "Update",
       [this] { FManager->UpdateReservationStatus(FReservation.ID, rsCancel); }},
  };
  // The cases share one database, so each takes its own snapshot first.
  for (const auto& c : cases) {
    const QByteArray before = Snapshot();
    FailOn(c.Table, c.Event);
    EXPECT_THROW(c.Operation(), EDatabaseError) << c.Table << " " << c.Event;
    RepairWrites();
    EXPECT_EQ(Snapshot(), before) << c.Table << " " << c.Event;
  }
}

TEST_F(Atomicity, CheckOperationsReportFailureAndChangeNothing) {
  const QByteArray before = Snapshot();
  FailOn("RoomOccupation", "Update");
  // Here the failure comes back as false and not as an exception.
  EXPECT_FALSE(FManager->CheckInReservationByID(FReservation.ID));
  RepairWrites();
  EXPECT_EQ(Snapshot(), before);
  // The same call succeeds once writes are repaired, so the false above came from the failed
  // write.
  EXPECT_TRUE(FManager->CheckInReservationByID(FReservation.ID));
  const QByteArray checkedIn = Snapshot();
  // Proves that the snapshot notices a check-in; otherwise the equal hashes would show nothing.
  EXPECT_NE(checkedIn, before);
  FailOn("RoomOccupation", "Update");
  FManager->CheckOutReservationByID(FReservation.ID);
  RepairWrites();
  EXPECT_EQ(Snapshot(), checkedIn);
}
