/*
 * Checks backup, restore and the database check on a real SQLite database of a small camp. The
 * fixture starts a manager with one room of two beds and keeps the backups in a temporary folder
 * of their own. A typical test backs up through FManager, alters that file with a second engine or
 * the SQLite shell, and hands it to CheckCampDatabase or RestoreDatabase. Restore copies the
 * backup into the data folder under a time-stamped name, checks it and stores the name, which the
 * next start then opens. Progress reports and a shared cancel flag let the tests watch and
 * interrupt the work, while file hashes and folder listings show what it left behind.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "TestSupport.h"
#include "common/FileTimeStamp.h"
#include "storage/DatabaseCheck.h"

namespace {

// One progress report. Total is 0 while the work has no measure, as during the check that ends a
// restore.
struct TProgressStep {
  qint64 Done;
  qint64 Total;
};

QByteArray FileHash(const QString& AFileName) {
  QFile file(AFileName);
  // A file that cannot be opened gives an empty array, which equals no real hash.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// The file and the companions SQLite may leave beside it.
QStringList FilesOf(const QString& AFileName) {
  QStringList found;
  // The empty suffix stands for the database itself, the others for the write-ahead log, its
  // shared-memory index and the rollback journal. A database without companions therefore gives a
  // list of one name.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"})
    if (QFileInfo::exists(AFileName + QLatin1String(suffix)))
      found += AFileName + QLatin1String(suffix);
  return found;
}

// A (Done, Total) pair of every report, for checking how the work advanced.
TProgressFunc Recorder(std::vector<TProgressStep>& ASteps) {
  // Keeps a reference to the vector, which must outlive the returned function.
  return [&ASteps](qint64 ADone, qint64 ATotal) { ASteps.push_back({ADone, ATotal}); };
}

}  // namespace

// Backup and restore as manager operations, without a screen: what they copy, what they refuse,
// and that a cancel leaves nothing behind.
class Maintenance : public TCampFixture {
 protected:
  void SetUp() override {
    StartCamp();
    FRoom = SaveRoom(QStringLiteral("A"), QStringLiteral("101"), 2);
    ASSERT_TRUE(FBackups.isValid());
  }
  // Makes the open database span several backup steps and copy chunks (about 12 MB), in a table
  // of its own schema, so a backup of it stays restorable.
  void AddBulk() {
    // Writing bytes as hex doubles them: 500000 random bytes become 1000000 characters a row, so
    // twelve rows make the 12 MB.
    for (int i = 0; i < 12; ++i)
      Exec(QStringLiteral("Insert Into SysCaption(SectionName, CaptionName, Value, LangIndex) "
                          "Values('Bulk', 'n%1', hex(randomblob(500000)), 99)")
               .arg(i));
  }
  QString BackupPath(const QString& AName) const { return FBackups.filePath(AName); }
  QString MakeBackup(const QString& AName) {
    // A backup refuses a file that exists, so each call within one test needs a name of its own.
    const QString fileName = BackupPath(AName);
    FManager->BackupDatabase(fileName);
    return fileName;
  }
  QStringList DatabaseFiles() const {
    // Hidden files are listed too, so a temporary file left in the data folder would show. Sorting
    // by name lets two lists be compared directly.
    return QDir(DataFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }
  // Every live room of a database holds exactly its beds 1..BedNum.
  static void ExpectRoomsWhole(const QString& AFileName) {
    // Uses an engine of its own, not the manager, so it works on a backup as well as on the
    // database in use.
    TSqliteEngine engine;
    engine.Connect(AFileName);
    TDataSet rooms;
    // A room and its beds are rows of two tables. A copy that caught a room change half done would
    // show a BedNum that differs from the number of live beds.
    engine.Open(QStringLiteral("Select R.ID, R.BedNum, (Select Count(*) From Bed As B Where "
                               "B.RoomID = R.ID And B.IsDelete = 0) As Beds From Room As R "
                               "Where R.IsDelete = 0 "),
                rooms);
    for (; !rooms.Eof(); rooms.Next())
      EXPECT_EQ(rooms.Fields(2).AsInteger(), rooms.Fields(1).AsInteger())
          << rooms.Fields(0).AsString().toStdString();
  }

  QTemporaryDir FBackups;
  TRoom FRoom;
};

TEST_F(Maintenance, BackupIsTheDatabaseAsItWasWhenItBeganWhileWritesGoOn) {
  AddBulk();
  const QString fileName = BackupPath(QStringLiteral("busy.bak"));
  std::mutex mutex;
  std::condition_variable changed;
  // Both flags are guarded by the mutex and share one condition variable: backupUnderway hands
  // control to this thread, writesDone hands it back to the backup.
  bool backupUnderway = false;
  bool writesDone = false;
  // Filled by the backup thread and read here only after the join, as is the stored exception, so
  // neither needs the lock.
  std::vector<TProgressStep> steps;
  std::exception_ptr error;
  // The first report comes after the first step: the backup then waits until this thread has
  // committed its writes, so they land in the middle of the copy.
  std::thread backup([&] {
    try {
      FManager->BackupDatabase(fileName, [&](qint64 ADone, qint64 ATotal) {
        steps.push_back({ADone, ATotal});
        std::unique_lock lock(mutex);
        // Only the first report waits; the later ones let the backup run on.
        if (backupUnderway) return;
        backupUnderway = true;
        changed.notify_all();
        changed.wait(lock, [&] { return writesDone; });
      });
    } catch (...) {
      // An exception that leaves a thread function ends the whole process, so it is carried over
      // and asserted after the join.
      error = std::current_exception();
    }
  });
  {
    std::unique_lock lock(mutex);
    // The predicate also covers a report that came before this wait began; a bare wait would miss
    // that notification.
    changed.wait(lock, [&] { return backupUnderway; });
  }
  // One write adds a room with four beds, the other takes the first room from two beds to six.
  // Each changes Room and Bed together, so a copy mixing old and new pages would disagree with
  // itself.
  const TRoom added = SaveRoom(QStringLiteral("B"), QStringLiteral("201"), 4);
  TRoom grown = FRoom;
  grown.BedNum = 6;
  FManager->InsertOrUpdateRoom(grown);
  {
    // Set under the lock, so the change cannot fall between the backup's test of the flag and its
    // going to sleep, where the notification would be lost.
    std::lock_guard lock(mutex);
    writesDone = true;
  }
  changed.notify_all();
  backup.join();
  ASSERT_FALSE(error);

  // With at least three reports, the writes made during the first one really fell inside the copy.
  ASSERT_GT(steps.size(), 2u);
  for (size_t i = 1; i < steps.size(); ++i) {
    // SQLite's online backup starts over when another connection changes the source under it. A
    // Total that stays the same and a Done that keeps rising show that this did not happen.
    EXPECT_EQ(steps[i].Total, steps.front().Total);
    EXPECT_GT(steps[i].Done, steps[i - 1].Done);
  }
  EXPECT_EQ(steps.back().Done, steps.back().Total);

  CheckCampDatabase(fileName);
  ExpectRoomsWhole(fileName);
  TSqliteEngine copy;
  copy.Connect(fileName);
  TDataSet result;
  copy.Open(QStringLiteral("Select BedNum From Room Where ID = %1 ").arg(QuotedStr(FRoom.ID)),
            result);
  // Two beds is the state before the room grew, and the added room is missing altogether: the copy
  // dates from before both writes.
  EXPECT_EQ(result.Fields(0).AsInteger(), 2);
  copy.Open(QStringLiteral("Select Count(*) From Room Where ID = %1 ").arg(QuotedStr(added.ID)),
            result);
  EXPECT_EQ(result.Fields(0).AsInteger(), 0);
  // The program's own database has both writes.
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Bed Where IsDelete = 0 And RoomID = %1 ")
                      .arg(QuotedStr(added.ID))),
            4);
  ExpectRoomsWhole(GetDBFileName());
}

TEST_F(Maintenance, BackupThatCannotFinishLeavesTheTargetAsItWas) {
  AddBulk();
  const struct {
    const char* Name;
    QString FileName;
    QByteArray Existing;  // content of a file already there; empty: none
    bool Cancel;
  } cases[] = {
      {"existing file", BackupPath(QStringLiteral("taken.bak")), "keep me", false},
      {"missing folder", BackupPath(QStringLiteral("no/such/folder.bak")), {}, false},
      {"cancelled after the first step", BackupPath(QStringLiteral("cancelled.bak")), {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    if (!c.Existing.isEmpty()) {
      QFile file(c.FileName);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(c.Existing);
    }
    // The flag is passed in every row but set in the cancelling one only.
    TCancelFlag cancel{false};
    int reports = 0;
    try {
      FManager->BackupDatabase(
          c.FileName,
          [&](qint64, qint64) {
            ++reports;
            if (c.Cancel) cancel = true;
          },
          &cancel);
      // Reached only if the backup threw nothing, which is wrong for all rows.
      ADD_FAILURE() << "the backup finished";
    } catch (const EWorkCancelled&) {
      EXPECT_TRUE(c.Cancel);
      // A single report means that the flag was looked at before the next step was copied.
      EXPECT_EQ(reports, 1);
    } catch (const EDatabaseError&) {
      EXPECT_FALSE(c.Cancel);
    }
    if (c.Existing.isEmpty()) {
      // Neither a partial file nor a companion of SQLite may remain where there was no file
      // before.
      EXPECT_EQ(FilesOf(c.FileName), QStringList());
    } else {
      QFile file(c.FileName);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      EXPECT_EQ(file.readAll(), c.Existing);
      EXPECT_EQ(FilesOf(c.FileName), QStringList{c.FileName});
    }
  }
  // The program goes on with its own database.
  EXPECT_TRUE(FManager->ExistRoom({}, FRoom.BlockNo, FRoom.RoomNo));
}

TEST_F(Maintenance, RestoreCopiesAndChecksTheBackupForTheNextStart) {
  AddBulk();
  const QString backup = MakeBackup(QStringLiteral("good.bak"));
  // Hashed before the restore, to show afterwards that the database in use was not touched.
  const QByteArray inUse = FileHash(DataFolder() + QStringLiteral("KDB.mdb"));
  const QByteArray backupHash = FileHash(backup);
  const QDateTime time(QDate(2031, 7, 4), QTime(9, 8, 7));
  std::vector<TProgressStep> steps;

  // The time becomes part of the name with each field padded by zeros: 4 July 2031, 09:08:07 gives
  // 20310704090807.
  const QString name = FManager->RestoreDatabase(backup, time, Recorder(steps));
  EXPECT_EQ(name, QStringLiteral("KDB20310704090807.mdb"));
  EXPECT_EQ(GetDBName(), name);
  const QString restored = DataFolder() + name;
  // Equal hashes show a byte-for-byte copy, which the check that follows the copying has not
  // altered either.
  EXPECT_EQ(FileHash(restored), backupHash);
  // The mask leaves the read and write bits of group and others. They must all be off, since the
  // file holds the data of the guests.
  EXPECT_EQ(QFile::permissions(restored) &
                (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
            QFile::Permissions());
  EXPECT_EQ(FileHash(backup), backupHash);
  EXPECT_EQ(FileHash(DataFolder() + QStringLiteral("KDB.mdb")), inUse);

  // Bytes up to the whole file, then the check without a measure.
  const qint64 size = QFileInfo(backup).size();
  // Two reports from the copying and one from the check are the least that the comparisons below
  // need.
  ASSERT_GE(steps.size(), 3u);
  EXPECT_EQ(steps.back().Total, 0);
  // The last entry belongs to the check, so the one before it is the end of the copying.
  const TProgressStep copied = steps[steps.size() - 2];
  EXPECT_EQ(copied.Done, size);
  EXPECT_EQ(copied.Total, size);
  // Stops before the last entry, whose Done does not count bytes of the copy.
  for (size_t i = 1; i + 1 < steps.size(); ++i) EXPECT_GT(steps[i].Done, steps[i - 1].Done);

  // The same time stamp again would overwrite the restored file: refused, nothing changes.
  const QByteArray restoredHash = FileHash(restored);
  EXPECT_THROW(FManager->RestoreDatabase(backup, time), EDatabaseError);
  EXPECT_EQ(FileHash(restored), restoredHash);
  EXPECT_EQ(GetDBName(), name);

  // The restore has only stored the name. The manager must be stopped and started again to open
  // the restored file.
  StopManager();
  StartManager();
  EXPECT_TRUE(FManager->ExistRoom({}, FRoom.BlockNo, FRoom.RoomNo));
}

// Without the name of the copy stored, the next start would open the old database.
TEST_F(Maintenance, ARestoreWhoseNameCannotBeStoredFailsAndLeavesNoCopy) {
  const QString backup = MakeBackup(QStringLiteral("good.bak"));
  const QString config = GetConfigFileName();
  QFile::remove(config);
  ASSERT_TRUE(QDir().mkpath(config));  // a folder where the settings file should be
  // The filter leaves out the folder that stands in for the settings file, so a left-over copy of
  // the database would be the difference.
  const QStringList before = QDir(DataFolder()).entryList(QDir::Files);
  // The backup itself is good. The failure is a file error from storing the name, by which time
  // there is a copy that has to be removed again.
  EXPECT_THROW(FManager->RestoreDatabase(backup, QDateTime(QDate(2031, 7, 4), QTime(9, 8, 7))),
               EFileError);
  EXPECT_EQ(QDir(DataFolder()).entryList(QDir::Files), before);
  QDir().rmdir(config);
}

TEST_F(Maintenance, RestoreTakesOlderSchemaVersionsAndRefusesNewerOnes) {
  // Only the stored version number is changed and the tables stay the same, so the number alone
  // decides: 1 and the current version pass, one above it does not.
  const struct {
    int Version;
    bool Accepted;
  } cases[] = {{1, true}, {SchemaVersion, true}, {SchemaVersion + 1, false}};
  int second = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Version);
    const QString backup = MakeBackup(QStringLiteral("version%1.bak").arg(c.Version));
    {
      // The braces close this connection before the restore reads the file.
      TSqliteEngine engine;
      engine.Connect(backup);
      engine.Execute(QStringLiteral("PRAGMA user_version = %1").arg(c.Version));
    }
    const QString before = GetDBName();
    const QStringList files = DatabaseFiles();
    // Each row gets a second of its own, because a restore refuses a name that is already taken.
    const QDateTime time(QDate(2031, 1, 1), QTime(0, 0, ++second));
    if (c.Accepted) {
      EXPECT_EQ(FManager->RestoreDatabase(backup, time),
                QStringLiteral("KDB") + FileTimeStamp(time) + QStringLiteral(".mdb"));
    } else {
      EXPECT_THROW(FManager->RestoreDatabase(backup, time), EDatabaseError);
      EXPECT_EQ(GetDBName(), before);
      EXPECT_EQ(DatabaseFiles(), files);
    }
  }
}

TEST_F(Maintenance, CancelledRestoreLeavesNothing) {
  AddBulk();
  const QString backup = MakeBackup(QStringLiteral("big.bak"));
  const QStringList files = DatabaseFiles();
  // CancelOn picks the report at which the flag is set. Total tells the phases apart: above 0
  // while bytes are copied, 0 while the copy is checked.
  const struct {
    const char* Name;
    bool (*CancelOn)(qint64 ADone, qint64 ATotal);
  } cases[] = {
      {"while copying", [](qint64 ADone, qint64 ATotal) { return ATotal > 0 && ADone > 0; }},
      {"while checking", [](qint64, qint64 ATotal) { return ATotal == 0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TCancelFlag cancel{false};
    std::vector<TProgressStep> steps;
    const auto progress = [&](qint64 ADone, qint64 ATotal) {
      steps.push_back({ADone, ATotal});
      if (c.CancelOn(ADone, ATotal)) cancel = true;
    };
    EXPECT_THROW(FManager->RestoreDatabase(backup, QDateTime::currentDateTime(), progress, &cancel),
                 EWorkCancelled);
    ASSERT_FALSE(steps.empty());
    // The last report is the one that set the flag, so the phase that was meant is the one that
    // was stopped.
    EXPECT_TRUE(c.CancelOn(steps.back().Done, steps.back().Total));
    EXPECT_EQ(DatabaseFiles(), files);
    EXPECT_EQ(GetDBName(), QStringLiteral("KDB.mdb"));
    // The new name is stored only after the check, so a cancel in either phase leaves the settings
    // file unwritten.
    EXPECT_FALSE(QFileInfo::exists(GetConfigFileName()));
  }
}

TEST_F(Maintenance, ACancelStopsAStatementThatIsRunning) {
  // Counts for seconds unless stopped.
  const QString longCount = QStringLiteral(
      "With Recursive C(X) As (Select 1 Union All Select X + 1 From C Where X < 30000000) "
      "Select Count(*) From C");
  TSqliteEngine engine;
  engine.Connect(GetDBFileName());
  TCancelFlag cancel{false};
  engine.SetCancelFlag(&cancel);
  TDataSet result;
  // Runs with the flag attached but not set, to show that a statement then finishes normally.
  engine.Open(QStringLiteral("PRAGMA integrity_check"), result);
  EXPECT_EQ(result.Fields(0).AsString(), QStringLiteral("ok"));
  std::thread canceller([&] {
    // Gives the count time to get under way, so the flag is set while the statement is running and
    // not before it starts.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    cancel = true;
  });
  // The engine reports a stopped statement as a database error. CheckCampDatabase, called below
  // with the flag still set, turns the same condition into EWorkCancelled, so its callers can tell
  // a cancel from a bad file.
  EXPECT_THROW(engine.Open(longCount, result), EDatabaseError);
  canceller.join();
  EXPECT_THROW(CheckCampDatabase(GetDBFileName(), &cancel), EWorkCancelled);
  // Cleared, the connection works as before.
  engine.SetCancelFlag(nullptr);
  engine.Open(QStringLiteral("Select Count(*) From Room "), result);
  EXPECT_EQ(result.Fields(0).AsInteger(), 1);
}

// Rows the program would misread (written by another tool): the check refuses the file and says
// which table and row.
TEST_F(Maintenance, RowsThatBreakTheProgramsRulesAreRefused) {
  // Dates are stored as 2025-03-10, but a message must name them as the screens do. With a German
  // locale the two forms differ, so the stored form would not pass.
  const TDefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
  const TGuest guest = SaveGuest(QStringLiteral("Ann"));
  // The sound starting point: Ann on bed 1 for the nights of 10 and 11 March. The day of
  // departure, the 12th, has no occupation row.
  Reserve(guest, BedID(FRoom, 1), QDate(2025, 3, 10), QDate(2025, 3, 12));
  // The row about the weeks to come moves the stay while keeping its shape: for the night of 10
  // March the Julian day difference is 0, plus 10 makes ten days from today, and the second night
  // falls on day 11. The stay is set to days 10 to 12 to match, which leaves the bed as the only
  // thing wrong.
  const struct {
    const char* Name;
    const char* Statements;
    const char* Said;
    QDate Day{};  // named as the screens show it
  } cases[] = {
      {"a stay date without its leading zero", "Update Reservation Set CheckInDate = '2025-3-10'",
       "Reservation holds a stay date"},
      {"an occupation day with a time",
       "Update RoomOccupation Set OccupationDate = "
       "OccupationDate || ' 00:00:00'",
       "RoomOccupation holds an occupation day"},
      {"a time in another form", "Update Reservation Set InsertTime = '2025-03-10T09:00'",
       "Reservation holds a time"},
      {"one bed booked twice on one day",
       "Insert Into RoomOccupation(ID, BedID, RoomID, ReservationID, ReservationStatus, GuestID, "
       "GuestName, OccupationDate, IsDelete) Select 'X' || ID, BedID, RoomID, ReservationID, "
       "ReservationStatus, GuestID, GuestName, OccupationDate, 0 From RoomOccupation Limit 1",
       "two live occupation rows", QDate(2025, 3, 10)},
      {"a bed that is not there", "Delete From Bed", "of a missing bed"},
      {"a lodger that is not there", "Delete From Guest", "of a missing bed, room"},
      {"rows in another status than their stay", "Update RoomOccupation Set ReservationStatus = 2",
       "status disagrees"},
      {"rows on bed 2 while the stay says bed 1, in the weeks to come",
       "Update RoomOccupation Set BedID = (Select ID From Bed Where BedNo = '2'), OccupationDate "
       "= date('now', 'localtime', '+' || (julianday(OccupationDate) - julianday('2025-03-10') + "
       "10) || ' days'); Update Reservation Set CheckInDate = date('now', 'localtime', '+10 "
       "days'), CheckOutDate = date('now', 'localtime', '+12 days')",
       "on another bed than its reservation's from today on"},
      {"a row on bed 2 between two nights on the stay's bed",
       "Update Reservation Set CheckOutDate = '2025-03-13'; Insert Into RoomOccupation(ID, BedID, "
       "RoomID, ReservationID, ReservationStatus, GuestID, GuestName, OccupationDate, IsDelete) "
       "Select 'Y' || ID, BedID, RoomID, ReservationID, ReservationStatus, GuestID, GuestName, "
       "'2025-03-12', 0 From RoomOccupation Where OccupationDate = '2025-03-11'; Update "
       "RoomOccupation Set BedID = (Select ID From Bed Where BedNo = '2') Where OccupationDate = "
       "'2025-03-11'",
       "on another bed than its reservation's after a night on that bed"},
      {"rows naming another lodger",
       "Insert Into Guest(ID, Name, IsDelete) Values('G2', 'Bo', 0); Update RoomOccupation Set "
       "GuestID = 'G2'",
       "of another lodger"},
      {"an empty status", "Update Reservation Set Status = Null", "empty key column (row"},
      {"an empty deletion mark", "Update Reservation Set IsDelete = Null", "column IsDelete"},
      {"an empty arrival", "Update Reservation Set CheckInDate = Null", "column CheckInDate"},
      {"a period out of service without its leading zero",
       "Insert Into OutOfService(ID, RoomID, BedID, FromDate, ToDate, IsDelete) Select 'P1', ID, "
       "'', '2027-4-5', '2027-04-06', 0 From Room",
       "OutOfService holds a period date"},
      {"a departure before the arrival", "Update Reservation Set CheckOutDate = '2025-03-09'",
       "a departure before the arrival"},
      {"a confirmed stay without rows", "Delete From RoomOccupation",
       "without a live occupation row for each of its nights"},
      {"a row a month outside its stay",
       "Update RoomOccupation Set OccupationDate = '2025-04-11' Where OccupationDate = "
       "'2025-03-11'",
       "outside its reservation's nights"},
      {"a night held twice by its stay",
       "Insert Into RoomOccupation(ID, BedID, RoomID, ReservationID, ReservationStatus, GuestID, "
       "GuestName, OccupationDate, IsDelete) Select 'X' || ID, (Select ID From Bed Where BedNo = "
       "'2'), RoomID, ReservationID, ReservationStatus, GuestID, GuestName, OccupationDate, 0 "
       "From RoomOccupation Limit 1",
       "two live occupation rows of one reservation for one day"},
  };
  int second = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each row damages a fresh backup of the sound database, so the faults do not add up and the
    // message belongs to one of them.
    const QString backup = MakeBackup(QStringLiteral("rows%1.bak").arg(++second));
    // The shell prints nothing when the statements succeed. Any output stops the test here, so a
    // mistyped statement is not taken for a refused file.
    const QString made = RunSqliteShell(backup, QString::fromLatin1(c.Statements));
    ASSERT_TRUE(made.isEmpty()) << made.toStdString();
    // Caught by hand because the text of the message is checked too, not just the type of the
    // exception.
    try {
      CheckCampDatabase(backup);
      ADD_FAILURE() << "the file passed the check";
    } catch (const EDatabaseError& e) {
      EXPECT_TRUE(e.Message().contains(QLatin1String(c.Said))) << e.Message().toStdString();
      if (c.Day.isValid()) {
        EXPECT_TRUE(e.Message().contains(DisplayDate(DateToDateTime(c.Day))))
            << e.Message().toStdString();
      }
    }
  }
}

// A camp after a season of the desk's own work: every file the program wrote restores.
TEST_F(Maintenance, ABusyCampBacksUpAndRestores) {
  // All stays are placed relative to today, because checking in, checking out and changing rooms
  // depend on the current date.
  const QDate today = QDate::currentDate();
  TRoom b = SaveRoom(QStringLiteral("B"), QStringLiteral("201"), 3);
  const TRoom c = SaveRoom(QStringLiteral("C"), QStringLiteral("301"), 1);
  const TRoom d = SaveRoom(QStringLiteral("D"), QStringLiteral("401"), 1);
  const auto lodger = [this](const char* AName) { return SaveGuest(QLatin1String(AName)); };
  // An early check-in and an early check-out.
  const TReservation ann =
      Reserve(lodger("Ann"), BedID(FRoom, 1), today.addDays(2), today.addDays(5));
  // Ann was due in two days and Bo, below, was to stay four more. Both changes come ahead of the
  // plan, and the check has to accept the rows they leave.
  ASSERT_TRUE(FManager->CheckInReservationByID(ann.ID));
  const TReservation bo =
      Reserve(lodger("Bo"), BedID(FRoom, 2), today.addDays(-2), today.addDays(4), rsCheckIn);
  FManager->CheckOutReservationByID(bo.ID);
  // A cancel and a revive.
  const TReservation cy = Reserve(lodger("Cy"), BedID(b, 1), today.addDays(1), today.addDays(3));
  FManager->UpdateReservationStatus(cy.ID, rsCancel);
  // Confirmed again, the stay needs a live occupation row for each of its nights, or the check
  // would refuse the backup.
  FManager->UpdateReservationStatus(cy.ID, rsConfirmed);
  // A bed cut and a room deleted after their lodgers left.
  Reserve(lodger("Dee"), BedID(b, 3), today.addDays(-10), today.addDays(-7));
  // Dee left bed 3 seven days ago, so the room can shrink to two beds. Her past rows still name
  // that bed, and the check must not take it for a missing one.
  b.BedNum = 2;
  FManager->InsertOrUpdateRoom(b);
  Reserve(lodger("Eve"), BedID(c, 1), today.addDays(-20), today.addDays(-15));
  FManager->DeleteRoomByID(c.ID);
  // A deleted stay and a deleted lodger.
  const TReservation fay = Reserve(lodger("Fay"), BedID(b, 1), today.addDays(5), today.addDays(6));
  FManager->DeleteReservationByID(fay.ID);
  FManager->DeleteGuestByID(lodger("Gus").ID);
  // A period out of service.
  TOutOfService period;
  // Days 10 to 12 on bed 2 lie clear of the stays that this test puts there.
  period.RoomID = b.ID;
  period.BedID = BedID(b, 2);
  period.FromDate = DateToDateTime(today.addDays(10));
  period.ToDate = DateToDateTime(today.addDays(12));
  period.Reason = QStringLiteral("Paint");
  FManager->InsertOrUpdateOutOfService(period);
  // A move on the chart, and a room change after three nights slept.
  const TReservation hal = Reserve(lodger("Hal"), BedID(b, 2), today.addDays(3), today.addDays(5));
  TStayPlace from = FManager->StayPlaceByID(hal.ID);
  // Both dates move by the same 3 days: the stay from day 3 to day 5 on bed 2 becomes day 6 to day
  // 8 on bed 1, after Cy's stay there has ended on day 3.
  TStayPlace to{hal.ID, BedID(b, 1), from.Arrival + 3, from.Departure + 3, from.Status};
  FManager->ChangeStayPlace(from, to);
  const TReservation ivy =
      Reserve(lodger("Ivy"), BedID(b, 2), today.addDays(-3), today.addDays(3), rsCheckIn);
  from = FManager->StayPlaceByID(ivy.ID);
  // Only the bed changes and the arrival stays three days back. This is the case in which nights
  // before today may lie on another bed than the one the stay names.
  to = from;
  to.BedID = BedID(d, 1);
  FManager->ChangeStayPlace(from, to);

  const QString backup = MakeBackup(QStringLiteral("busy.bak"));
  // The restore runs the full check, so a rule stricter than what the program itself writes would
  // fail here.
  EXPECT_NO_THROW(FManager->RestoreDatabase(backup, QDateTime(QDate(2031, 3, 1), QTime(8, 0))));
}

// Files that would act, or mislead, inside the program: restore refuses every one and leaves the
// database in use alone; the database in use holding a trigger or a view is refused at start-up
// and stays as it was.
TEST_F(Maintenance, HostileFilesAreRefused) {
  const struct {
    const char* Name;
    // In the last row SQLite creates sqlite_sequence for the Autoincrement table and keeps it
    // after that table is dropped, so just this extra table remains.
    const char* Statements;
    // Tells whether the start-up is tried with the file. In the other rows the file is put in
    // place, but no start is attempted.
    bool RefusedAtStartUp;
  } cases[] = {
      {"trigger emptying Guest",
       "Create Trigger Wipe After Insert On Reservation Begin Delete From Guest; End", true},
      {"view named like a column", "Create View Name As Select Name From Guest", true},
      {"index over like()", "Create Index Pattern On Guest(like('%a%', Name))", false},
      {"extra table", "Create Table Extra(Data Text)", false},
      {"column types differ",
       "Drop Table NameCount; Create Table NameCount(Name Blob, [Count] Text)", false},
      {"sqlite_sequence left behind",
       "Create Table Counter(N Integer Primary Key Autoincrement); Insert Into Counter Default "
       "Values; Drop Table Counter",
       false},
  };
  int second = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString backup = MakeBackup(QStringLiteral("hostile%1.bak").arg(++second));
    // Made by a stock tool, as someone would.
    const QString made = RunSqliteShell(backup, QString::fromLatin1(c.Statements));
    ASSERT_TRUE(made.isEmpty()) << made.toStdString();
    // The check is called directly first, then through a restore, which must also leave the
    // settings and the data folder unchanged.
    EXPECT_THROW(CheckCampDatabase(backup), EDatabaseError);
    const QString before = GetDBName();
    const QStringList files = DatabaseFiles();
    const QByteArray inUse = FileHash(GetDBFileName());
    EXPECT_THROW(
        FManager->RestoreDatabase(backup, QDateTime(QDate(2031, 2, 1), QTime(0, 0, second))),
        EDatabaseError);
    EXPECT_EQ(GetDBName(), before);
    EXPECT_EQ(DatabaseFiles(), files);
    EXPECT_EQ(FileHash(GetDBFileName()), inUse);

    // The same file as the database in use.
    StopManager();
    const QString inUseName = GetDBFileName();
    // QFile::copy does not overwrite, so the old database has to go first, and the manager must
    // have been stopped before that.
    QFile::remove(inUseName);
    ASSERT_TRUE(QFile::copy(backup, inUseName));
    const QByteArray hostile = FileHash(inUseName);
    if (c.RefusedAtStartUp) {
      EXPECT_THROW(StartManager(), EDatabaseError);
      // Lets go of whatever the failed start still holds before the file is hashed and its
      // companions are looked for.
      StopManager();
      EXPECT_EQ(FileHash(inUseName), hostile);
      // The refused start must not leave a log or journal file beside the database either.
      EXPECT_EQ(FilesOf(inUseName), QStringList{inUseName});
    }
    // Back to a sound database for the next case.
    StopManager();
    QFile::remove(inUseName);
    // The new database lacks the room made in SetUp. The remaining rows need just the tables, so
    // it is not added again.
    CreateDb();
    StartManager();
  }
}
