/*
 * Checks that a record list owns its records and reports its changes, and that a grid model laid
 * over it stays in step. A list has one notification hook: the first test puts its own logger
 * there, while a model occupies it for as long as it lives, so a model must be destroyed before
 * its list. The RecordLoad tests go through the camp fixture's database; the others build their
 * data in memory. The search tile is compared with a simple array under shuffled input, and the
 * wording of changed fields with a table of expected texts.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

#include "TestSupport.h"
#include "records/ChangeHistoryDSClasses.h"
#include "records/RoomSearchDSClasses.h"
#include "records/SysUserDSClasses.h"

namespace {

// Returns an owning pointer, because the list takes the record over when it is added.
std::unique_ptr<TSysUser> User(const QString& AName, int AStatus = 0) {
  auto user = std::make_unique<TSysUser>();
  user->Name = AName;
  user->Status = AStatus;
  return user;
}

}  // namespace

TEST(RecordList, OwnsItsRecordsAndNotifiesEveryChange) {
  TSysUserList list;
  QStringList log;
  list.SetOnNotify([&log](const TSysUser*, TListNotification AAction) {
    log += AAction == TListNotification::Added ? QStringLiteral("add") : QStringLiteral("del");
  });
  // Add returns the index of the new record, here 0 in an empty list.
  EXPECT_EQ(list.Add(User(QStringLiteral("b"))), 0);
  list.Insert(0, User(QStringLiteral("a")));
  list.Add(User(QStringLiteral("c")));
  EXPECT_EQ(list.Items(0)->Name, QStringLiteral("a"));
  EXPECT_EQ(list.Items(2)->Name, QStringLiteral("c"));
  // The order is a, b, c by now, so this removes b and c moves down to index 1.
  list.Delete(1);
  EXPECT_EQ(list.Items(1)->Name, QStringLiteral("c"));
  EXPECT_THROW(list.Items(2), std::out_of_range);
  EXPECT_THROW(list.Items(-1), std::out_of_range);
  // Two records are left, so 5 is out of range. The refused insert must not notify either: the log
  // ends with three adds, not four.
  EXPECT_THROW(list.Insert(5, User(QStringLiteral("x"))), std::out_of_range);
  // Clear notifies once per record: its two, after the one from Delete, make the three "del"
  // entries.
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(log.join(u','), QStringLiteral("add,add,add,del,del,del"));
}

TEST(RecordList, ModelShowsColumnsAndFollowsTheList) {
  TSysUserList list;
  list.Add(User(QStringLiteral("Ann"), 1));
  list.Add(User(QStringLiteral("Ben"), 0));
  {
    TSysUserDataSource model(&list);
    // The tester follows the model's signals through all the changes below and aborts on an
    // inconsistent one.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.rowCount(), 2);
    ASSERT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), QStringLiteral("Ben"));
    EXPECT_EQ(model.data(model.index(0, 3), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model.data(model.index(1, 3), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // The status column answers through the check state alone; a display value would put a number
    // beside the box.
    EXPECT_FALSE(model.data(model.index(0, 3)).isValid());
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Available"));
    EXPECT_EQ(model.Columns()[0].Name, QStringLiteral("colName"));

    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    // The clear reports two records and the refill fifty, yet these 52 notifications must reach
    // the view as one reset.
    UpdateModel(model, [&list] {
      list.Clear();
      for (int i = 0; i < 50; ++i) list.Add(User(QString::number(i)));
    });
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(model.rowCount(), 50);
    // A clear without the caller's bracket still resets the view once, not once per record.
    list.Clear();
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(model.rowCount(), 0);
    // On an empty model index(0, 0) is itself invalid, so data() must cope with an invalid index.
    EXPECT_FALSE(model.data(model.index(0, 0)).isValid());
  }
  // The source is gone; the list no longer calls it.
  list.Add(User(QStringLiteral("after")));
  EXPECT_FALSE(list.OnNotify());
}

class RecordLoad : public TCampFixture {};

// A refresh by the manager is one reset of the grid, whatever it held and however many rows
// arrive; sorting sees typed values.
TEST_F(RecordLoad, RefreshResetsTheGridOnceAndSortsByValue) {
  StartCamp();
  for (const int beds : {12, 9, 100}) SaveRoom(QStringLiteral("A"), QString::number(beds), beds);
  TRoomList rooms;
  TRoomDataSource model(&rooms);
  // Fills the list before resets are counted, so the refresh measured below has to replace three
  // existing rows.
  FManager->RefreshRoomList(rooms, {});
  int resets = 0;
  QObject::connect(&model, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
  FManager->RefreshRoomList(rooms, {});
  EXPECT_EQ(resets, 1);
  ASSERT_EQ(model.rowCount(), 3);
  QList<int> beds;
  for (int row = 0; row < 3; ++row) beds += model.data(model.index(row, 3), RawValueRole).toInt();
  // Sorted here because the test does not depend on the order in which the rooms arrive.
  std::sort(beds.begin(), beds.end());
  EXPECT_EQ(beds, (QList<int>{9, 12, 100}));
  // toInt() would also accept text, so the type is checked too: as strings, "100" would sort
  // before "9".
  EXPECT_EQ(model.data(model.index(0, 3), RawValueRole).typeId(), QMetaType::Int);
}

TEST_F(RecordLoad, LoadDataReadsEveryColumnByName) {
  CreateDb();
  Exec(QStringLiteral("Update SysUser Set Name = 'Ädmin', Phone = '+1 555', Status = 1 "));
  TDataSet result = Query(QStringLiteral("Select * From SysUser "));
  TSysUser user;
  user.LoadData(result);
  TSysUser copy;
  // The checks read the copy, so a name or phone lost by either LoadData or Clone shows up.
  copy.Clone(user);
  EXPECT_EQ(copy.Name, QStringLiteral("Ädmin"));
  EXPECT_EQ(copy.Code, QStringLiteral("Admin"));
  EXPECT_TRUE(copy.Password.isEmpty());  // a stored password stays where it is kept
  EXPECT_EQ(copy.Phone, QStringLiteral("+1 555"));
  EXPECT_EQ(copy.Status, 1);
  EXPECT_EQ(copy.RoleID, 1);
  EXPECT_EQ(copy.IsDelete, 0);
}

// A tile keeps each bed's days as runs of one stay; whatever order the rows come in, it must
// answer as a plain bed-by-day matrix where the first row of a day and bed wins.
TEST(SearchTile, HoldsWhatAPlainMatrixHoldsWhateverTheOrderOfTheRows) {
  constexpr int beds = 3, days = 12;
  const QString stays[] = {QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3")};
  // The fixed seed repeats the same sequence on every run, so a failing round can be reproduced.
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    // About three cells in four get a row. The gaps and the choice among only three stays produce
    // runs of varied length.
    std::vector<std::tuple<int, int, int>> rows;  // bed, day, stay
    for (int bed = 0; bed < beds; ++bed)
      for (int day = 0; day < days; ++day)
        if (random() % 4 != 0) rows.emplace_back(bed, day, int(random() % 3));
    // Out of order, a run may have to grow at either end or be joined in the middle, as when day 4
    // arrives after days 3 and 5.
    std::shuffle(rows.begin(), rows.end(), random);
    TSearchTile tile;
    tile.Reset(beds, days);
    // -1 means an empty cell; bed 1, day 2 is at 1 * 12 + 2 = 14.
    std::vector<int> expected(beds * days, -1);
    for (const auto& [bed, day, stay] : rows) {
      tile.SetCell(bed, day, stays[stay], QStringLiteral("Guest ") + stays[stay], stay);
      if (expected[bed * days + day] < 0) expected[bed * days + day] = stay;
    }
    for (int bed = 0; bed < beds; ++bed)
      for (int day = -1; day <= days; ++day) {
        const TSearchCell* cell = tile.Cell(bed, day);
        // Days -1 and 12 lie just outside the tile and must give no cell. The range is tested
        // first, since day 12 of bed 0 would otherwise read day 0 of bed 1.
        const int want = day < 0 || day >= days ? -1 : expected[bed * days + day];
        ASSERT_EQ(cell ? cell->ReservationStatus : -1, want)
            << "round " << round << " bed " << bed << " day " << day;
        if (cell) {
          ASSERT_EQ(cell->ReservationID, stays[want]);
        }
      }
  }
}

// A change reads as the desks name things: codes by their names, a value set or cleared plainly.
TEST(ChangedField, ReadsAsTheDesksNameThings) {
  // A field holds its name, old value and new value. With no old value only the new one is shown,
  // while an empty new value reads "(none)". The table name matters as well, since Status 4 is
  // "Cancel" for a reservation but stays 4 for a room.
  const struct {
    const char* Table;
    TChangedField Field;
    const char* Shown;
  } cases[] = {
      {"Reservation", {"Status", "1", "4"}, "Status: Confirmed → Cancel"},
      {"Reservation", {"IsDelete", "0", "1"}, "IsDelete: live → deleted"},
      {"Guest", {"Gender", "0", "1"}, "Gender: Male → Female"},
      {"Guest", {"Gender", "-1", "0"}, "Gender: Unknown → Male"},
      {"Reservation", {"GuestGender", "2", "-1"}, "GuestGender: Female → Unknown"},
      {"SysUser", {"RoleID", "2", "1"}, "RoleID: user → administrator"},
      {"Room", {"Status", "1", "4"}, "Status: 1 → 4"},  // a room's own codes stay as stored
      {"Guest", {"Phone", std::nullopt, "555"}, "Phone: 555"},
      {"Guest", {"Phone", "555", ""}, "Phone: 555 → (none)"},
      {"SysUser", {"Password", std::nullopt, std::nullopt, true}, "Password: changed"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatChangedField(c.Field, QLatin1String(c.Table)), QString::fromUtf8(c.Shown))
        << c.Shown;
}
