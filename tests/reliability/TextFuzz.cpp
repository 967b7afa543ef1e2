/*
 * Turns arbitrary bytes into texts, dates, INI contents or damaged camp files and checks that the
 * program's functions keep their rules on them. A target is a function from the input bytes to a
 * list of faults, and an empty list means the input passed. FuzzOne runs one target and aborts the
 * process on a fault. The pure targets call the quoting, dialect, collation, date and INI
 * functions directly. The saves target goes through one shared camp, comparing snapshots around
 * saves and deleting its rows afterwards, so that inputs must run one at a time.
 */
#include "TextFuzz.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>

#include "TextFuzzManifest.h"
#include "common/DateUtils.h"
#include "common/Identifiers.h"
#include "common/IniFiles.h"
#include "common/IniText.h"
#include "common/SqlLiteral.h"
#include "operations/FrameManagerClasses.h"
#include "storage/DatabaseCheck.h"
#include "storage/JetDialect.h"
#include "storage/MainDM.h"
#include "storage/Schema.h"
#include "storage/SqliteEngine.h"
#include "storage/SqliteText.h"

namespace {

// Statements of the shapes the manager sends, each %s taking a quoted text.
const char* const Templates[] = {
    "Insert Into Guest(ID, Name, Company) Values(%s, %s, %s) ",
    "Update Room Set BlockNo = %s, RoomNo = %s, UpdateTime = Now() Where ID = %s ",
    "Select * From Guest Where IsDelete = 0 And (Name Like %s Or Passport = %s Or IDCard = %s) "
    "Order By Name ",
    "Select Top 5 ID From Reservation Where GuestName = %s And CheckInDate >= #2016-03-01# ",
    "Select Sum(Switch(OccupationDate = #2016-03-01#, 1, True, 0)) As S01 From RoomOccupation "
    "Where GuestName = %s Group By RoomID ",
    "Select * From Bed Where IsDelete = 0 And (ID Not In ( Select Distinct BedID From "
    "RoomOccupation Where ReservationID <> %s ) ) Order By Name ",
};

// The text the bytes spell, a leading U+FEFF included (QString::fromUtf8 would drop it).
QString Utf8Text(const QByteArray& ABytes) {
  // Malformed bytes become U+FFFD instead of stopping the decoding, so arbitrary input still gives
  // a text to test. NUL bytes pass through as U+0000, which the callers look for explicitly.
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
  return decoder(ABytes);
}

// Reduces a comparison result to -1, 0 or 1, as two comparisons may agree in direction but differ
// in size: 5 gives 1 - 0 = 1, and -3 gives 0 - 1 = -1.
int Sign(int AValue) {
  return (AValue > 0) - (AValue < 0);
}

// The byte lengths are passed along with the UTF-8 data, so a NUL inside a text does not have to
// mark its end.
int Compare(const QString& A, const QString& B) {
  const QByteArray a = A.toUtf8(), b = B.toUtf8();
  return CompareNoCase(a.constData(), int(a.size()), b.constData(), int(b.size()));
}

// The pattern comes first, as in LikeMatch. Swapping the arguments would still compile and would
// turn the checks around.
bool Like(const QString& APattern, const QString& AText) {
  const QByteArray p = APattern.toUtf8(), t = AText.toUtf8();
  return LikeMatch(p.constData(), int(p.size()), t.constData(), int(t.size()));
}

// Hex keeps control characters, quotes and odd code points readable in a fault message. A byte
// takes three characters with its blank, so the cut at 600 shows the first 200 bytes.
QString Shown(const QString& AText) {
  return QString::fromLatin1(AText.toUtf8().toHex(' ').left(600));
}

// ---- the database side: one camp, kept for every input ----

// Memory-backed when there is one, so that writing a file costs no disk.
QString MemoryFolderTemplate() {
  // Both branches end in six X characters, which QTemporaryDir replaces to get a folder of its
  // own, so several fuzzing processes can run side by side.
  const QString shm = QStringLiteral("/dev/shm");
  return QDir(shm).exists() && QFileInfo(shm).isWritable()
             ? shm + QStringLiteral("/halvern-fuzz-XXXXXX")
             : QDir::tempPath() + QStringLiteral("/halvern-fuzz-XXXXXX");
}

// One row that differs between two snapshots. An empty Before means that the row was added, an
// empty After that it was removed; when both are filled, the row was changed in place.
struct TChange {
  QString Table, Key, Before, After;
};

using TSnapshot = std::map<QString, std::map<QString, QString>>;

// The camp that the save checks share, seen through two connections: saves go through Manager,
// while Engine looks at the same file from outside and so sees what was committed. Manager holds
// on to the module it was built with, so it is declared after DataModule and destroyed before it.
class THarness {
 public:
  THarness() : FFolder(MemoryFolderTemplate()) {
    // Kept so that the environment can be put back once the camp is open. A null value means that
    // the variable was not set, in which case it is removed again rather than set to an empty
    // text.
    const QByteArray home = qgetenv("XDG_DATA_HOME");
    // This has to come before the folder and file are asked for, as the temporary folder is to
    // hold the camp instead of the user's own data folder.
    qputenv("XDG_DATA_HOME", FFolder.path().toUtf8());
    QDir().mkpath(GetDBFolder());
    File = GetDBFileName();
    CreateDatabase(File);
    DataModule = std::make_unique<TMainDataModule>();
    Manager = std::make_unique<TFrameManager>(*DataModule);
    FrameManager = Manager.get();
    Manager->InitialInstance();
    // This camp is thrown away: commits need not wait for the disk (the program's own
    // connections keep their synchronous commits).
    DataModule->MainConnection().Execute(QStringLiteral("PRAGMA synchronous = OFF"));
    if (home.isNull())
      qunsetenv("XDG_DATA_HOME");
    else
      qputenv("XDG_DATA_HOME", home);
    // The saves below and in SaveFaults run under this account, and SaveFaults returns to it after
    // trying the login of a user it made.
    Manager->Login(QStringLiteral("Admin"), {});
    // A room with one bed that stays for the life of the harness. Reservations are booked on it,
    // so they do not depend on whether the input's own room could be saved.
    TRoom room;
    room.BlockNo = QStringLiteral("Base");
    room.RoomNo = QStringLiteral("1");
    room.BedNum = 1;
    Manager->InsertOrUpdateRoom(room);
    BaseRoomID = room.ID;
    // Connected after the database was created and the base room saved, so the query below can
    // find the bed. The room has exactly one, hence the first row is the right one.
    Engine.Connect(File);
    Engine.Execute(QStringLiteral("PRAGMA synchronous = OFF"));
    TDataSet q;
    Engine.Open(QStringLiteral("Select ID From Bed Where RoomID = %1").arg(QuotedStr(room.ID)), q);
    BaseBedID = q.Fields(0).AsString();
  }

  // Reads ten tables into maps from row key to row text. A row is keyed by its ID column where the
  // table has one, else by its whole text; without an ID, a changed row therefore shows up in
  // Changes as one row removed and one added, and identical rows count as one.
  TSnapshot Snapshot() {
    static const char* const tables[] = {"SysUser",     "SysConfig",     "SysCaption", "NameCount",
                                         "Lookup",      "Room",          "Bed",        "Guest",
                                         "Reservation", "RoomOccupation"};
    TSnapshot snapshot;
    TDataSet q;
    for (const char* table : tables) {
      Engine.Open(QStringLiteral("Select * From %1").arg(QString::fromLatin1(table)), q);
      const int id =
          q.FieldNames().contains(QStringLiteral("ID")) ? q.FieldIndex(QStringLiteral("ID")) : -1;
      auto& rows = snapshot[QString::fromLatin1(table)];
      for (q.First(); !q.Eof(); q.Next()) {
        QStringList fields;
        for (int c = 0; c < q.FieldCount(); ++c) fields += q.StringAt(c);
        // The separator keeps neighbouring fields apart: without it "ab" next to "c" would give
        // the same text as "a" next to "bc", and a text moved across columns could go unnoticed.
        const QString text = fields.join(QChar(0x1E));
        rows[id >= 0 ? q.StringAt(id) : text] = text;
      }
    }
    return snapshot;
  }

  // The first inner loop finds added and changed rows, the second finds removed ones. Both
  // snapshots must cover the same tables, as at() throws for a missing one; Snapshot fills in an
  // entry even for an empty table.
  static std::vector<TChange> Changes(const TSnapshot& ABefore, const TSnapshot& AAfter) {
    std::vector<TChange> changes;
    for (const auto& [table, rows] : AAfter) {
      const auto& old = ABefore.at(table);
      for (const auto& [key, text] : rows) {
        const auto before = old.find(key);
        if (before == old.end())
          changes.push_back({table, key, {}, text});
        else if (before->second != text)
          changes.push_back({table, key, before->second, text});
      }
      for (const auto& [key, text] : old)
        if (!rows.count(key)) changes.push_back({table, key, text, {}});
    }
    return changes;
  }

  // Deletes through the second connection, past the manager. The table and column names go in
  // unquoted and must be fixed names; only the ID is quoted. The three values are filled in by a
  // single arg call, so a "%1" inside the ID is not taken for a placeholder.
  void Remove(const QString& ATable, const QString& AColumn, const QString& AID) {
    Engine.Execute(
        QStringLiteral("Delete From %1 Where %2 = %3").arg(ATable, AColumn, QuotedStr(AID)));
  }

  QString File, BaseRoomID, BaseBedID;
  std::unique_ptr<TMainDataModule> DataModule;
  std::unique_ptr<TFrameManager> Manager;
  TSqliteEngine Engine;  // a second connection: snapshots, clean-up, literal round trips

 private:
  QTemporaryDir FFolder;
};

// The camp is built at the first call, so a run of a target that does not touch it, such as the
// date or dialect one, does not pay for a database.
THarness& Harness() {
  static THarness harness;
  return harness;
}

// Describes the changes that are not among the expected ones (table and a predicate on a change).
QStringList Unexpected(const std::vector<TChange>& AChanges,
                       const std::function<bool(const TChange&)>& AExpected) {
  QStringList faults;
  for (const TChange& change : AChanges)
    if (!AExpected(change))
      faults += QStringLiteral("unexpected change in %1 (%2): '%3' -> '%4'")
                    .arg(change.Table, change.Key, change.Before.left(200), change.After.left(200));
  return faults;
}

// Used together with Unexpected: that one rules out foreign rows, and the count then shows that
// the wanted rows were really written.
int Count(const std::vector<TChange>& AChanges, const QString& ATable) {
  return static_cast<int>(std::count_if(AChanges.begin(), AChanges.end(),
                                        [&](const TChange& c) { return c.Table == ATable; }));
}

// The fault text is built by the caller even when the condition holds. That is fine for the
// database checks, where the queries cost far more; frequent checks with a costly text use the
// overload taking a function.
void Expect(QStringList& AFaults, bool ACondition, const QString& AFault) {
  if (!ACondition) AFaults += AFault;
}

// Describes the fault only when there is one: the pure targets run a million times.
template <typename TDescribe>
requires std::is_invocable_r_v<QString, TDescribe>
void Expect(QStringList& AFaults, bool ACondition, TDescribe ADescribe) {
  if (!ACondition) AFaults += ADescribe();
}

// Runs a save; a text holding NUL cannot be written into a statement, so such a save must raise
// a database error and change nothing. Returns whether it saved.
bool Save(QStringList& AFaults, const QString& AWhat, bool AHasNul,
          const std::function<void()>& ASave) {
  // A database error is told apart from other exceptions: it is the expected outcome for a text
  // with NUL and a fault for one without. Any other exception is a fault in both cases.
  try {
    ASave();
  } catch (const EDatabaseError& e) {
    if (!AHasNul) AFaults += AWhat + QStringLiteral(" raised: ") + e.Message();
    return false;
  } catch (const std::exception& e) {
    AFaults +=
        AWhat + QStringLiteral(" raised an unexpected error: ") + QString::fromUtf8(e.what());
    return false;
  }
  if (AHasNul) AFaults += AWhat + QStringLiteral(" saved a text holding NUL");
  // False also when a text with NUL got through, so that the caller skips the read-back checks,
  // which assume a regular save; the fault is already noted.
  return !AHasNul;
}

// Saves a lodger, a room, a lookup value, a user and a reservation made of the three texts. The
// pattern repeats: snapshot, save, check that nothing but the object's own rows changed, then read
// it back through the manager. The rows are deleted at the end, as leftovers would make the next
// input find its names or its bed taken.
QStringList SaveFaults(const QString& T0, const QString& T1, const QString& T2) {
  THarness& h = Harness();
  TFrameManager& m = *h.Manager;
  QStringList faults;
  // One flag is enough for the lodger, the room, the lookup value and the user, because each of
  // them carries all three texts in some field.
  const bool nul = T0.contains(QChar(0)) || T1.contains(QChar(0)) || T2.contains(QChar(0));

  // A lodger, saved new and then changed.
  TGuest guest;
  // Different texts go into neighbouring fields, so that a save or load that mixes up two columns
  // shows when the texts differ.
  guest.Name = T1;
  guest.Company = T2;
  guest.Phone = guest.Email = guest.Nationality = T0;
  guest.IDCard = guest.GuestType = T1;
  guest.Passport = guest.Position = T2;
  TSnapshot before = h.Snapshot();
  // The object is captured by reference because the save gives it its ID, which the predicate, the
  // search in the list and the clean-up at the end rely on.
  const bool guestSaved =
      Save(faults, QStringLiteral("saving a lodger"), nul, [&] { m.InsertOrUpdateGuest(guest); });
  std::vector<TChange> changes = THarness::Changes(before, h.Snapshot());
  // After a refused save the predicate is false for whatever changed, so a half-done save is
  // reported along with an unexpected one.
  faults += Unexpected(changes, [&](const TChange& c) {
    return guestSaved && c.Table == u"Guest" && c.Key == guest.ID && c.Before.isEmpty();
  });
  if (guestSaved) {
    // No unexpected change and exactly one change together mean that one new Guest row, and
    // nothing else, was written.
    Expect(faults, changes.size() == 1, QStringLiteral("saving a lodger added no row"));
    TGuestList guests;
    m.RefreshGuestList(guests, {});
    bool found = false;
    for (const auto& g : guests)
      if (g->ID == guest.ID) {
        found = true;
        Expect(faults,
               g->Name == T1 && g->Company == T2 && g->Phone == T0 && g->Passport == T2 &&
                   g->Position == T2 && g->GuestType == T1,
               QStringLiteral("a lodger read back as '%1' / '%2'")
                   .arg(Shown(g->Name), Shown(g->Company)));
      }
    Expect(faults, found, QStringLiteral("the saved lodger is not listed"));
    // The lodger filter is a LIKE pattern: the name always matches itself.
    m.RefreshGuestList(guests, T1);
    Expect(
        faults,
        std::any_of(guests.begin(), guests.end(), [&](const auto& g) { return g->ID == guest.ID; }),
        QStringLiteral("the lodger filter with the lodger's own name does not find it"));
    // The object now has its ID, so this save must update the row: a change with an empty Before
    // or After is a fault. The number of changes is not checked, as an input without a separator
    // gives two equal texts and the swap then alters neither field.
    std::swap(guest.Name, guest.Company);
    before = h.Snapshot();
    Save(faults, QStringLiteral("changing a lodger"), false, [&] { m.InsertOrUpdateGuest(guest); });
    faults += Unexpected(THarness::Changes(before, h.Snapshot()), [&](const TChange& c) {
      return c.Table == u"Guest" && c.Key == guest.ID && !c.Before.isEmpty() && !c.After.isEmpty();
    });
    // Puts back the object alone; the stored row keeps the exchanged texts. The reservation below
    // takes its names from T1 and T2, not from this row.
    std::swap(guest.Name, guest.Company);
  }

  // A room with one bed.
  TRoom room;
  room.BlockNo = T1;
  room.RoomNo = T2;
  room.RoomType = room.BedType = T0;
  room.BedNum = 1;
  before = h.Snapshot();
  const bool roomSaved =
      Save(faults, QStringLiteral("saving a room"), nul, [&] { m.InsertOrUpdateRoom(room); });
  changes = THarness::Changes(before, h.Snapshot());
  // The bed's own ID is not known here, so its row is recognised by the room's ID somewhere among
  // its fields.
  faults += Unexpected(changes, [&](const TChange& c) {
    return roomSaved && c.Before.isEmpty() &&
           ((c.Table == u"Room" && c.Key == room.ID) ||
            (c.Table == u"Bed" && c.After.contains(room.ID)));
  });
  if (roomSaved) {
    Expect(
        faults,
        Count(changes, QStringLiteral("Room")) == 1 && Count(changes, QStringLiteral("Bed")) == 1,
        QStringLiteral("saving a room did not add one room and one bed"));
    TRoom loaded;
    m.LoadRoomByID(loaded, room.ID);
    Expect(faults, loaded.BlockNo == T1 && loaded.RoomNo == T2 && loaded.RoomType == T0,
           QStringLiteral("a room read back as '%1' / '%2'")
               .arg(Shown(loaded.BlockNo), Shown(loaded.RoomNo)));
    // With the room's own ID the room must not count as a duplicate of itself, or it could not be
    // saved again; with an empty ID, as for a new room, the same block and number must be reported
    // as taken.
    Expect(faults, !m.ExistRoom(room.ID, T1, T2) && m.ExistRoom({}, T1, T2),
           QStringLiteral("the room's own block and number are not found as taken"));
    TBedList beds;
    m.RefreshRoomSelectList(beds, 0, 0, {}, {});
    bool found = false;
    for (const auto& bed : beds)
      if (bed->RoomID == room.ID) {
        found = true;
        // The expected name is computed by BedName with bed number 1, as the room was saved with a
        // single bed.
        Expect(faults, bed->Name == BedName(T1, T2, 1) && bed->BlockNo == T1 && bed->RoomNo == T2,
               QStringLiteral("a bed read back as '%1'").arg(Shown(bed->Name)));
      }
    Expect(faults, found, QStringLiteral("the room's bed is not listed"));
  }

  // A lookup value.
  TLookup lookup;
  lookup.LookupName = T1;
  lookup.LookupCode = T2;
  lookup.Description = T0;
  lookup.LookupTypeID = ltNationality;
  before = h.Snapshot();
  const bool lookupSaved = Save(faults, QStringLiteral("saving a lookup value"), nul,
                                [&] { m.InsertOrUpdateLookup(lookup); });
  changes = THarness::Changes(before, h.Snapshot());
  faults += Unexpected(changes, [&](const TChange& c) {
    return lookupSaved && c.Table == u"Lookup" && c.Key == lookup.ID && c.Before.isEmpty();
  });
  if (lookupSaved) {
    TLookupList lookups;
    m.RefreshLookupListByTypeID(lookups, ltNationality);
    // Checked in both directions, from the ID to the name and from the name to the ID, because
    // either lookup can fail on its own for unusual texts.
    Expect(faults, lookups.GetNameByID(lookup.ID) == T1 && lookups.GetIDByName(T1) == lookup.ID,
           QStringLiteral("a lookup value read back as '%1'")
               .arg(Shown(lookups.GetNameByID(lookup.ID))));
    Expect(faults, m.ExistLookup({}, ltNationality, T1),
           QStringLiteral("the lookup value's own name is not found as taken"));
  }

  // A user.
  TSysUser user;
  user.Name = T1;
  user.Code = T2;
  user.Phone = T0;
  // The account stores the digest, while the login below passes T0 itself, so the check also
  // covers the digest of arbitrary text.
  user.Password = PasswordDigest(T0);
  user.RoleID = 2;
  before = h.Snapshot();
  const bool userSaved =
      Save(faults, QStringLiteral("saving a user"), nul, [&] { m.InsertOrUpdateSysUser(user); });
  changes = THarness::Changes(before, h.Snapshot());
  faults += Unexpected(changes, [&](const TChange& c) {
    return userSaved && c.Table == u"SysUser" && c.Key == user.ID && c.Before.isEmpty();
  });
  if (userSaved) {
    TSysUserList users;
    m.RefreshSysUserList(users, {});
    bool found = false;
    for (const auto& u : users)
      if (u->ID == user.ID) {
        found = true;
        Expect(
            faults, u->Name == T1 && u->Code == T2 && u->Phone == T0,
            QStringLiteral("a user read back as '%1' / '%2'").arg(Shown(u->Name), Shown(u->Code)));
      }
    Expect(faults, found, QStringLiteral("the saved user is not listed"));
    Expect(faults, m.ExistSysUser({}, T1),
           QStringLiteral("the user's own name is not found as taken"));
    // The account logs in with its own code and password, unless it shares them with Admin.
    const bool likeAdmin =
        Compare(T2, QStringLiteral("Admin")) == 0 && user.Password == PasswordDigest({});
    // Login is expected to answer with the code it was given. Where the code compares equal to
    // Admin and the password digest is that of an empty password, two accounts fit and an empty
    // answer is expected instead.
    Expect(faults, m.Login(T2, T0) == (likeAdmin ? QString() : T2),
           QStringLiteral("the user cannot log in with its own code and password"));
    // Goes back to the harness's account, so that the reservation below and the next input are
    // saved under the same user as before.
    m.Login(QStringLiteral("Admin"), {});
  }

  // A reservation of the base bed for two days, by the lodger above.
  if (guestSaved) {
    // One unit of TDateTime is a day, and the departure day is not occupied: arrival on 10 January
    // plus 2 gives departure on the 12th, with the 10th and the 11th as the two RoomOccupation
    // rows expected below.
    const TDateTime arrival = DateToDateTime(QDate(2090, 1, 10));
    TReservation reservation;
    reservation.GuestID = guest.ID;
    reservation.GuestName = T1;
    reservation.GuestCompany = T2;
    reservation.GuestPhone = reservation.GuestEmail = reservation.GuestNationality = T0;
    reservation.BedID = h.BaseBedID;
    reservation.RoomID = h.BaseRoomID;
    reservation.Bed = reservation.RoomType = T0;
    reservation.BlockNo = T1;
    reservation.RoomNo = T2;
    // Joined, the three texts also meet each other directly, for example a quote at the end of one
    // and a quote at the start of the next.
    reservation.Notes = T0 + T1 + T2;
    reservation.Status = rsConfirmed;
    reservation.CheckInDate = arrival;
    reservation.CheckOutDate = arrival + 2;
    before = h.Snapshot();
    // No NUL is possible here, since the lodger was saved with the same three texts; a database
    // error is therefore a fault.
    Save(faults, QStringLiteral("saving a reservation"), false,
         [&] { m.InsertOrUpdateReservation(reservation); });
    changes = THarness::Changes(before, h.Snapshot());
    // Besides the new rows, two side effects are allowed: an update of this lodger's existing row
    // and any change to NameCount. The latter is not undone by the clean-up.
    faults += Unexpected(changes, [&](const TChange& c) {
      return (c.Table == u"Reservation" && c.Key == reservation.ID && c.Before.isEmpty()) ||
             (c.Table == u"RoomOccupation" && c.Before.isEmpty() &&
              c.After.contains(reservation.ID)) ||
             (c.Table == u"Guest" && c.Key == guest.ID && !c.Before.isEmpty()) ||
             c.Table == u"NameCount";
    });
    Expect(faults,
           Count(changes, QStringLiteral("Reservation")) == 1 &&
               Count(changes, QStringLiteral("RoomOccupation")) == 2,
           QStringLiteral("saving a reservation did not add it with its two days"));
    TReservationList list;
    m.RefreshReservationListByGuestID(list, guest.ID);
    Expect(faults,
           list.Count() == 1 && list.Items(0)->Notes == reservation.Notes &&
               list.Items(0)->GuestName == T1 && list.Items(0)->GuestCompany == T2 &&
               list.Items(0)->BlockNo == T1 && list.Items(0)->RoomNo == T2,
           QStringLiteral("the reservation did not read back unchanged"));
    m.RefreshReservationList(list, arrival, arrival, T1);
    Expect(faults, list.Count() == 1,
           QStringLiteral("the reservation list filtered by the lodger's own name misses it"));
    TReservation loaded;
    // The second of the two days, so the booking has to be found by an occupied day and not just
    // by its arrival.
    m.LoadReservationByBedIDAndDate(loaded, h.BaseBedID, arrival + 1);
    Expect(faults, loaded.ID == reservation.ID && loaded.Notes == reservation.Notes,
           QStringLiteral("the reservation did not load by bed and day"));
    // The search covers a single day, so the base bed's row must have one cell. The flag stays
    // false when the bed has no row at all, which is reported in the same way.
    TRoomSearchList search;
    m.RefreshRoomSearchList(search, arrival, arrival);
    bool cell = false;
    for (const auto& row : search)
      if (row->BedID == h.BaseBedID)
        cell = row->Cells.Count() == 1 && row->Cells.Items(0)->GuestName == T1 &&
               row->Cells.Items(0)->ReservationID == reservation.ID;
    Expect(faults, cell, QStringLiteral("the camp search does not show the lodger's name"));
    TReportList report;
    m.RefreshDailyAccommodationReport(report, DateToDateTime(QDate(2090, 1, 1)),
                                      DateToDateTime(QDate(2090, 1, 31)) + 0.999, {});
    // The report covers January, its end put shortly before midnight of the 31st by adding 0.999
    // of a day. Fields 1 and 2 hold the name and company, and the days follow with an offset of
    // two: the 10th is field 12 and the 11th is field 13, both marked X.
    Expect(faults,
           report.Count() == 1 && report.Items(0)->Fields.value(1) == T1 &&
               report.Items(0)->Fields.value(2) == T2 &&
               report.Items(0)->Fields.value(12) == u"X" &&
               report.Items(0)->Fields.value(13) == u"X",
           QStringLiteral("the report does not show the lodger's name and company"));
    // Frees the base bed again. The next input books the same two days and would otherwise collide
    // with this reservation.
    h.Remove(QStringLiteral("RoomOccupation"), QStringLiteral("ReservationID"), reservation.ID);
    h.Remove(QStringLiteral("Reservation"), QStringLiteral("ID"), reservation.ID);
  }

  // Runs after refused saves too; deleting by an ID that no row has changes nothing. The beds go
  // by RoomID, as their own IDs were not kept.
  h.Remove(QStringLiteral("Guest"), QStringLiteral("ID"), guest.ID);
  h.Remove(QStringLiteral("Bed"), QStringLiteral("RoomID"), room.ID);
  h.Remove(QStringLiteral("Room"), QStringLiteral("ID"), room.ID);
  h.Remove(QStringLiteral("Lookup"), QStringLiteral("ID"), lookup.ID);
  h.Remove(QStringLiteral("SysUser"), QStringLiteral("ID"), user.ID);
  return faults;
}

// ---- properties of the pure functions ----

// The quoting rule and the helpers built on it, on their own.
QStringList QuoteFaults(const QString& AText, TQuoteRule AQuote, const QString& AQuoted) {
  // AQuoted must be what AQuote makes of AText. The rule is a parameter, so that a rule other than
  // QuotedStr can be put through the same checks.
  QStringList faults;
  // One literal: quotes at both ends, every inner quote doubled, and it reads back as the text.
  bool single = AQuoted.size() >= 2 && AQuoted.front() == u'\'' && AQuoted.back() == u'\'';
  QString unquoted;
  // Walks the characters between the outer quotes and undoes the doubling. For 'a''b' it takes a,
  // then the first inner quote, skips the second and takes b, giving a'b. For three quotes in a
  // row, the middle one has just the closing quote after it, so i + 2 reaches the size and the
  // result is not one literal.
  for (qsizetype i = 1; single && i + 1 < AQuoted.size(); ++i) {
    unquoted += AQuoted[i];
    if (AQuoted[i] != u'\'') continue;
    if (i + 2 < AQuoted.size() && AQuoted[i + 1] == u'\'')
      ++i;
    else
      single = false;
  }
  Expect(faults, single && unquoted == AText, [&] {
    return QStringLiteral("quoting gives '%1', not one literal of the text").arg(Shown(AQuoted));
  });
  // The helpers below are built on QuotedStr, so comparing them with another rule would report
  // faults that are none.
  if (AQuote != QuotedStr) return faults;

  Expect(faults, LikeSubstring(AText) == QuotedStr(u'%' + AText + u'%'),
         QStringLiteral("LikeSubstring"));
  Expect(faults, LikePrefix(AText) == QuotedStr(AText + u'%'), QStringLiteral("LikePrefix"));
  Expect(
      faults,
      DateToSQLValue(AText) ==
          (AText.isEmpty() || AText == u"0000-00-00" ? QStringLiteral("NULL") : QuotedStr(AText)),
      QStringLiteral("DateToSQLValue"));
  if (AText.isEmpty()) {
    Expect(faults, DateToSQLLiteral(AText) == u"NULL",
           QStringLiteral("DateToSQLLiteral of nothing"));
  } else {
    // Colons are expected as dots inside the date marks: 2016-03-01 10:20:30 becomes #2016-03-01
    // 10.20.30#.
    QString inner = AText;
    inner.replace(u':', u'.');
    Expect(faults, DateToSQLLiteral(AText) == u'#' + inner + u'#',
           QStringLiteral("DateToSQLLiteral"));
  }
  // A date literal of any text without '#' becomes one quoted date or is refused.
  if (!AText.contains(u'#') && !AText.isEmpty()) {
    // Both outcomes are fine: a refusal by EDatabaseError, which the empty handler accepts, or a
    // single quoted date with an optional time. A text containing # is left out because it would
    // end the literal early. The blank before the end of the pattern is the one appended to the
    // statement.
    try {
      const QString sql = JetToSqlite(QStringLiteral("Select ") + DateToSQLLiteral(AText) + u' ');
      static const QRegularExpression date(
          QStringLiteral("^Select '\\d{4}-\\d{2}-\\d{2}( \\d{2}:\\d{2}:\\d{2})?' $"));
      Expect(faults, date.match(sql).hasMatch(),
             [&] { return QStringLiteral("a date literal became '%1'").arg(Shown(sql)); });
    } catch (const EDatabaseError&) {
    }
  }
  // The whole text has to be the number. For a blank followed by 12, toInt skips the blank and
  // gives 12, but the trimmed size 2 differs from 3, so 0 is expected; plain 12 gives 12.
  const int number = StrToIntOrZero(AText);
  bool ok = false;
  const int parsed = AText.toInt(&ok);
  Expect(faults, number == (ok && AText.trimmed().size() == AText.size() ? parsed : 0),
         QStringLiteral("StrToIntOrZero"));

  return faults;
}

// The text functions registered on the connection: a pattern matches itself, comparison is
// antisymmetric.
QStringList TextFunctionFaults(const QString& AText) {
  QStringList faults;
  Expect(faults, Like(AText, AText), QStringLiteral("the text does not match itself as a pattern"));
  Expect(faults, Like(u'%' + AText + u'%', QStringLiteral("x") + AText + QStringLiteral("y")),
         QStringLiteral("the text is not found inside a longer one"));
  Expect(faults, Compare(AText, AText) == 0, QStringLiteral("the text differs from itself"));
  // Shares the first half with the text and then goes on with a letter outside ASCII, so the
  // comparison has to get past equal characters first: abcd is compared with abÄ.
  const QString other = AText.left(AText.size() / 2) + QStringLiteral("Ä");
  Expect(faults, Sign(Compare(AText, other)) == -Sign(Compare(other, AText)),
         QStringLiteral("comparison is not antisymmetric"));
  return faults;
}

// Placeholders inside a value are never filled, and the values appear as they are.
QStringList FormatTextFaults(const QString& AText, const QString& AOther) {
  QStringList faults;
  QString fixed = AOther;
  fixed.remove(u'%');  // the template's own text: any text without placeholders
  const QString statement = fixed + QStringLiteral(" %s ") + fixed + QStringLiteral(" %d %s");
  // Texts shorter than three characters give a negative number, down to -3 for an empty one, so
  // the sign is covered too.
  const int number = static_cast<int>(AText.size()) - 3;
  // One value more than placeholders is refused, whatever placeholders the values hold.
  try {
    // The statement has three placeholders and gets four values. If a %s inside an inserted value
    // were taken for a placeholder, the fourth value would find a place and the expected
    // logic_error would not come.
    const QString filled = TSqlFormat(statement).Literal(AText).Int(number).Quoted({AOther, AText});
    faults +=
        QStringLiteral("TSqlFormat filled a value without a placeholder: '%1'").arg(Shown(filled));
  } catch (const std::logic_error&) {
  }
  try {
    // Literal inserts its text as it is, Quoted puts it through QuotedStr. With AText "%s" and
    // AOther "a", the statement is "a %s a %d %s", the number is 2 - 3 = -1, and the result must
    // be "a %s a -1 'a'".
    const QString filled = TSqlFormat(statement).Literal(AText).Int(number).Quoted({AOther});
    Expect(faults,
           filled == fixed + u' ' + AText + u' ' + fixed + u' ' + QString::number(number) + u' ' +
                         QuotedStr(AOther),
           [&] { return QStringLiteral("TSqlFormat gave '%1'").arg(Shown(filled)); });
  } catch (const std::exception& e) {
    faults += QStringLiteral("TSqlFormat raised on values: ") + QString::fromUtf8(e.what());
  }
  return faults;
}

// Each template translated with markers for its values, cut at the markers: translating it with
// any quoted value must give these pieces joined by the value.
struct TTranslatedTemplate {
  // A statement with n placeholders has n + 1 pieces in either list, the first before value 0 and
  // the last after the final value, so joining them with a value rebuilds the translated
  // statement.
  QString Statement;
  QStringList Pieces;        // as translated for SQLite
  QStringList ServerPieces;  // as translated for PostgreSQL
};

// Built once, at the first call, so that checking an input costs one translation per dialect and
// template instead of two.
const std::vector<TTranslatedTemplate>& TranslatedTemplates() {
  static const std::vector<TTranslatedTemplate> templates = [] {
    std::vector<TTranslatedTemplate> result;
    for (const char* text : Templates) {
      TTranslatedTemplate t{QString::fromLatin1(text), {}, {}};
      TSqlFormat withMarkers(t.Statement);
      // Equals the number of values the statement takes, as the templates use no other kind of
      // placeholder. Too few markers would leave placeholders unfilled.
      const int slotCount = static_cast<int>(t.Statement.count(QStringLiteral("%s")));
      for (int k = 0; k < slotCount; ++k)
        withMarkers.Literal(QStringLiteral("'\x01\x02%1'").arg(k));
      const auto cut = [slotCount](const QString& ATranslated) {
        QStringList pieces;
        qsizetype from = 0;
        for (int k = 0; k < slotCount; ++k) {
          // A marker has the form of a quoted value, so the dialect should copy it, and its
          // control characters do not occur in the templates. Searching on from the end of the
          // previous marker keeps the pieces in statement order.
          const QString marker = QStringLiteral("'\x01\x02%1'").arg(k);
          const qsizetype at = ATranslated.indexOf(marker, from);
          pieces += ATranslated.mid(from, at - from);
          from = at + marker.size();
        }
        pieces += ATranslated.mid(from);
        return pieces;
      };
      t.Pieces = cut(JetToSqlite(withMarkers));
      t.ServerPieces = cut(JetToPostgres(withMarkers));
      result.push_back(std::move(t));
    }
    return result;
  }();
  return templates;
}

// The quoted and bracketed runs of a statement, in order; false if one is not closed.
bool QuotedRuns(const QString& AStatement, QStringList& ARuns, int& ASemicolons) {
  // Semicolons count outside the runs only, because the index jumps past a whole run. For a'b''c';
  // the result is the one run 'b''c' and one semicolon. Runs are appended to ARuns without
  // clearing it, so callers pass an empty list.
  ASemicolons = 0;
  for (qsizetype i = 0; i < AStatement.size();) {
    const QChar c = AStatement[i];
    if (c == u';') ++ASemicolons;
    if (c != u'\'' && c != u'[') {
      ++i;
      continue;
    }
    qsizetype end = i + 1;
    if (c == u'[') {
      // A bracketed name ends at the first closing bracket, with no doubling as there is for
      // quotes.
      end = AStatement.indexOf(u']', end);
      if (end < 0) return false;
    } else {
      for (;; ++end) {
        if (end >= AStatement.size()) return false;
        if (AStatement[end] != u'\'') continue;
        // Two quotes in a row stand for one quote inside the text, so both are stepped over and
        // the run goes on.
        if (end + 1 < AStatement.size() && AStatement[end + 1] == u'\'') {
          ++end;
          continue;
        }
        break;
      }
    }
    // At this point end is the index of the closing character, so the run keeps its delimiters and
    // a change of delimiter counts as a difference.
    ARuns += AStatement.mid(i, end + 1 - i);
    i = end + 1;
  }
  return true;
}

// AQuoted must be AText as one literal. A negative ATemplateCount means all templates; otherwise
// that many are checked from AFirstTemplate on, wrapping round at the end of the list.
QStringList DialectTextFaults(const QString& AText, const QString& AQuoted,
                              qsizetype AFirstTemplate = 0, qsizetype ATemplateCount = -1) {
  QStringList faults;
  // The dialect copies a quoted value untouched: translating a statement with the value in it
  // gives the statement translated alone with the value put in afterwards.
  Expect(
      faults,
      [&] {
        // A refusal of the bare literal is turned into a plain false, so it is reported as a fault
        // like a changed literal.
        try {
          return JetToSqlite(AQuoted) == AQuoted;
        } catch (const EDatabaseError&) {
          return false;
        }
      }(),
      [&] { return QStringLiteral("the dialect changed the literal '%1'").arg(Shown(AQuoted)); });
  const auto& templates = TranslatedTemplates();
  const qsizetype count = ATemplateCount < 0 ? qsizetype(templates.size()) : ATemplateCount;
  for (qsizetype i = 0; i < count; ++i) {
    const TTranslatedTemplate& t = templates[(AFirstTemplate + i) % templates.size()];
    TSqlFormat withText(t.Statement);
    // Starts at 1 because there is one piece more than there are values; the same quoted text
    // fills all the places.
    for (qsizetype k = 1; k < t.Pieces.size(); ++k) withText.Literal(AQuoted);
    try {
      const QString actual = JetToSqlite(withText);
      // The pieces were cut from a translation with other values, so a difference means that the
      // value itself influenced how the rest of the statement was translated.
      Expect(faults, actual == t.Pieces.join(AQuoted), [&] {
        return QStringLiteral("the dialect turned a statement with the value into '%1'")
            .arg(Shown(actual));
      });
      const QString server = JetToPostgres(withText);
      Expect(faults, server == t.ServerPieces.join(AQuoted), [&] {
        return QStringLiteral("the server dialect turned a statement with the value into '%1'")
            .arg(Shown(server));
      });
    } catch (const EDatabaseError& e) {
      faults += QStringLiteral("the dialect refused a statement with the value: ") + e.Message();
    }
  }
  // Anything else that reaches the dialect is translated or refused, never worse: with no text
  // the dialect itself turns into a literal (double quotes, dates), its quoted and bracketed runs
  // come out as they went in, and it gains no statement separator.
  try {
    // The result is not looked at: raw text need not be valid SQL. What counts is that it ends in
    // a translation or an EDatabaseError; other exceptions travel on to FuzzOne, which reports
    // them.
    JetToPostgres(AText);
  } catch (const EDatabaseError&) {
  }
  try {
    const QString translated = JetToSqlite(AText);
    QStringList inRuns, outRuns;
    int inSemicolons = 0, outSemicolons = 0;
    // An input with an unclosed quote or bracket has no defined runs and is not compared. Fewer
    // semicolons than before are accepted, but one more would mean that the translation started
    // another statement.
    if (!AText.contains(u'"') && !AText.contains(u'#') && QuotedRuns(AText, inRuns, inSemicolons)) {
      const bool closed = QuotedRuns(translated, outRuns, outSemicolons);
      Expect(faults, closed && outRuns == inRuns && outSemicolons <= inSemicolons, [&] {
        return QStringLiteral(
                   "the dialect changed the quoted text or the statements of '%1' into "
                   "'%2'")
            .arg(Shown(AText), Shown(translated));
      });
    }
  } catch (const EDatabaseError&) {
  }
  return faults;
}

// One in-memory connection for every literal: SQLite's own parser reads the quoted text back.
QStringList SqliteLiteralFaults(const QString& AText, const QString& AQuoted) {
  static sqlite3* const db = [] {
    sqlite3* handle = nullptr;
    sqlite3_open(":memory:", &handle);
    return handle;
  }();
  QStringList faults;
  const QByteArray sql = (QStringLiteral("Select ") + AQuoted).toUtf8();
  sqlite3_stmt* statement = nullptr;
  const char* tail = nullptr;
  const int prepared =
      sqlite3_prepare_v2(db, sql.constData(), static_cast<int>(sql.size()), &statement, &tail);
  // sqlite3_prepare_v2 compiles just the first statement and leaves tail behind it. Tail at the
  // very end therefore shows that the literal did not break off and leave text over as a further
  // statement.
  const bool whole = prepared == SQLITE_OK && statement && tail == sql.constData() + sql.size();
  if (AText.contains(QChar(0))) {
    // SQLite stops reading at NUL: such a text cannot be one literal, and the engine refuses it.
    Expect(faults, !whole, QStringLiteral("SQLite read a literal holding NUL as one statement"));
  } else if (!whole) {
    faults += QStringLiteral("SQLite did not read '%1' as one literal: %2")
                  .arg(Shown(AQuoted), QString::fromUtf8(sqlite3_errmsg(db)));
  } else {
    // More than one column would mean that the quoted text broke out of its literal and added an
    // expression of its own.
    const bool row = sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_count(statement) == 1;
    const QByteArray value =
        row ? QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                         sqlite3_column_bytes(statement, 0))
            : QByteArray();
    // The second step has to report the end, so the literal gave one row and no more. The value is
    // compared as bytes, with the length SQLite reports.
    Expect(faults, row && value == AText.toUtf8() && sqlite3_step(statement) == SQLITE_DONE, [&] {
      return QStringLiteral("SQLite read the literal back as '%1'")
          .arg(Shown(QString::fromUtf8(value)));
    });
  }
  // Reached after a failed prepare as well; the statement is then null, which sqlite3_finalize
  // accepts.
  sqlite3_finalize(statement);
  return faults;
}

// One template per input, chosen by the input, so that each runs at the dialect's own speed.
QStringList DialectTarget(const QByteArray& AInput) {
  const QString text = Utf8Text(AInput);
  // The hash of the raw bytes, taken modulo the number of templates, picks the start, and a count
  // of 1 keeps it to that template. LiteralFaults goes through all of them instead.
  return DialectTextFaults(text, QuotedStr(text), qHash(AInput) % std::size(Templates), 1);
}

QStringList LiteralTarget(const QByteArray& AInput) {
  const QString text = Utf8Text(AInput);
  const QString quoted = QuotedStr(text);
  return QuoteFaults(text, QuotedStr, quoted) + SqliteLiteralFaults(text, quoted);
}

QStringList CollationTarget(const QByteArray& AInput) {
  return TextFunctionFaults(Utf8Text(AInput));
}

QStringList FormatTarget(const QByteArray& AInput) {
  // The byte 1F separates the two texts. Without one the second text is empty, and anything after
  // a second separator is ignored.
  const QList<QByteArray> parts = AInput.split('\x1F');
  return FormatTextFaults(Utf8Text(parts.value(0)), Utf8Text(parts.value(1)));
}

// The stored date forms: any text parses to 0 or to the day it starts with; every well-formed
// date and time the input's bytes spell parses to that day and second.
QStringList DateTarget(const QByteArray& AInput) {
  QStringList faults;
  const QString text = Utf8Text(AInput);
  const TDateTime parsed = ParseStoredDateTime(text);
  // Zero is the answer for a text that is no date. Otherwise formatting the parsed day must give
  // back the first ten characters, so a date may not be silently moved to another day.
  Expect(faults, parsed == 0 || FormatDate(parsed) == text.left(10), [&] {
    return QStringLiteral("'%1' parsed as the day %2").arg(Shown(text), FormatDate(parsed));
  });
  if (AInput.size() < 8) return faults;
  const auto byte = [&](int AIndex) { return static_cast<unsigned char>(AInput[AIndex]); };
  // Maps seven bytes into valid ranges. The bytes 07 E0 make 2016, and 1 + 2016 % 9999 gives the
  // year 2017; a month byte of 2 gives March and a day byte of 0 the 1st. Hours, minutes and
  // seconds start at 0 and need no offset.
  const int year = 1 + (byte(0) << 8 | byte(1)) % 9999, month = 1 + byte(2) % 12,
            day = 1 + byte(3) % 31, hours = byte(4) % 24, minutes = byte(5) % 60,
            seconds = byte(6) % 60;
  const QDate date(year, month, day);
  // The day runs up to 31 whatever the month, so combinations such as 31 February occur and are
  // left out.
  if (!date.isValid()) return faults;
  const QString dayText = QString::asprintf("%04d-%02d-%02d", year, month, day);
  const QString stored = dayText + QString::asprintf(" %02d:%02d:%02d", hours, minutes, seconds);
  // The same day is parsed with and without a time. A real day can itself have the value 0, which
  // is why the check below does not ask FormatDate for its text in that case.
  const TDateTime dayValue = ParseStoredDateTime(dayText), value = ParseStoredDateTime(stored);
  Expect(faults,
         dayValue == DateToDateTime(date) && (dayValue == 0 || FormatDate(dayValue) == dayText),
         [&] { return QStringLiteral("the day '%1' parsed as %2").arg(dayText).arg(dayValue); });
  // The difference between the value and its day can be negative, so its size is taken as the time
  // of day. 06:00:00 is 0.25, times 86400 gives 21600, which is 6 * 3600; the rounding absorbs the
  // inexact binary fraction.
  const double fraction = std::abs(value - DateTimeDays(value));
  Expect(faults,
         FormatDate(value) == dayText &&
             FormatDayEnd(value) == dayText + QStringLiteral(" 23:59:59") &&
             std::lround(fraction * 86400) == hours * 3600 + minutes * 60 + seconds,
         [&] { return QStringLiteral("'%1' parsed as %2").arg(stored).arg(value, 0, 'f', 8); });
  return faults;
}

// An INI text: any bytes read back to the same bytes; a key set is read back as written (outer
// blanks aside) and a second reading of the result changes nothing.
QStringList IniTarget(const QByteArray& AInput) {
  QStringList faults;
  // Up to four parts: the INI text, the section, the key and the value. Missing ones are empty,
  // which tests empty sections and keys as well.
  const QList<QByteArray> parts = AInput.split('\x1F');
  const QByteArray text = parts.value(0);
  TIniText ini(text);
  Expect(faults, ini.Content() == text, [&] {
    return QStringLiteral("the text '%1' did not read back as itself").arg(Shown(Utf8Text(text)));
  });
  const QString section = Utf8Text(parts.value(1)), key = Utf8Text(parts.value(2)),
                value = Utf8Text(parts.value(3));
  // Read before the change because a key that cannot be stored must leave this answer as it was.
  // An absent key gives no value, which differs from an empty one.
  const std::optional<QString> before = ini.Value(section, key);
  ini.SetValue(section, key, value);
  const TIniText again(ini.Content());
  Expect(faults, again.Content() == ini.Content(),
         [] { return QStringLiteral("a written text read back differently"); });
  // Read from the text parsed anew, not from the object just changed, so the value has to survive
  // being written out.
  const std::optional<QString> after = again.Value(section, key);
  // Stored, the value reads back as written, outer spaces and tabs aside; a key that cannot be
  // stored leaves the text as it was.
  QString written = value;
  while (written.startsWith(u' ') || written.startsWith(u'\t')) written.remove(0, 1);
  while (written.endsWith(u' ') || written.endsWith(u'\t')) written.chop(1);
  // For a value of blank, a, tab, the expected text is a. The unchanged earlier answer is accepted
  // too, as it is what a refused key leaves.
  Expect(faults, after == before || after == written, [&] {
    return QStringLiteral("[%1] %2 = '%3' read back as '%4'")
        .arg(Shown(section), Shown(key), Shown(value), Shown(after.value_or(QString())));
  });
  return faults;
}

QStringList SavesTarget(const QByteArray& AInput) {
  return TextFaults(AInput);
}

// ---- the restore check on damaged files ----

// A new camp's file, made once, which every input damages in its own way.
const QByteArray& PristineCamp(QString& AFile) {
  // Static, so that the folder outlives the call: the pristine file is made in it once, and the
  // damaged copy is written to it for each input.
  static QTemporaryDir folder(MemoryFolderTemplate());
  static const QByteArray bytes = [] {
    const QString file = folder.filePath(QStringLiteral("pristine.mdb"));
    CreateDatabase(file);
    {
      // The inner block ends the engine's life, and with it the connection, before the file is
      // read below.
      TSqliteEngine engine;
      engine.Connect(file);
      // One file alone: the restore check is given a single file, never its log.
      engine.Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
      // WAL mode is recorded in the database file itself. Without leaving it, the single file
      // would still ask for a log beside it when opened.
      engine.Execute(QStringLiteral("PRAGMA journal_mode = DELETE"));
    }
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
  }();
  // A name of its own, so that damaging the copy leaves the pristine file alone.
  AFile = folder.filePath(QStringLiteral("restore.mdb"));
  return bytes;
}

// Asks SQLite directly, apart from the program's own check. The answer is "ok" for a sound file,
// else the reported problems run together, or the reason why the file could not be opened or
// examined.
QString IntegrityCheck(const QString& AFile) {
  sqlite3* db = nullptr;
  QString result = QStringLiteral("cannot open");
  if (sqlite3_open_v2(AFile.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
      SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK) {
      result.clear();
      while (sqlite3_step(statement) == SQLITE_ROW)
        result +=
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    } else {
      result = QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_finalize(statement);
  }
  // Also needed when opening failed, as SQLite usually hands out a handle even then; a null one is
  // accepted.
  sqlite3_close(db);
  return result;
}

// The input is a list of damages of five bytes each: what, where (three bytes), and a value.
QStringList RestoreTarget(const QByteArray& AInput) {
  QString file;
  // QByteArray shares its data until it is changed, so the damages below go to a copy and the
  // static bytes stay whole for the next input.
  QByteArray bytes = PristineCamp(file);
  QStringList faults;
  if (bytes.size() < 4096) return {QStringLiteral("the pristine camp could not be made")};
  // SQLite keeps the page size in bytes 16 and 17 of the file, high byte first: 10 00 is 4096. It
  // is read before any damage, and the lower limit of 512 keeps the divisions below away from
  // zero.
  const int pageSize = std::max(
      512, (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]));
  // At most 32 damages are applied, and a rest of fewer than five bytes is ignored.
  for (qsizetype i = 0; i + 5 <= AInput.size() && i < 5 * 32; i += 5) {
    const auto at = [&](qsizetype k) { return static_cast<unsigned char>(AInput[i + k]); };
    // Three bytes give a position, taken modulo the present size because an earlier damage may
    // have shortened the file.
    const qsizetype where =
        (at(1) << 16 | at(2) << 8 | at(3)) % std::max<qsizetype>(bytes.size(), 1);
    switch (at(0) % 5) {
      case 0:  // a flipped byte anywhere
        // The lowest bit of the mask is set in any case, so the byte really changes: a value of 0
        // still flips one bit.
        bytes[where] = static_cast<char>(bytes[where] ^ (at(4) | 1));
        break;
      case 1:  // a byte of the header or of a page's header
        // An odd second byte picks the start of the page holding the position, an even one the
        // start of the file; the first byte then selects one of the 100 bytes from there. The
        // final modulo is for a file already cut short.
        bytes[((at(2) % 2 ? (where / pageSize) * pageSize : 0) + at(1) % 100) % bytes.size()] =
            static_cast<char>(at(4));
        break;
      case 2:  // cut at a page boundary or anywhere
        bytes.truncate(at(4) % 2 ? (where / pageSize) * pageSize : where);
        break;
      case 3:  // a page written over another
        // Needs two full pages, which earlier cuts may have removed. If the position lies in an
        // incomplete last page, fewer bytes are copied than replaced and the file gets shorter,
        // which is one more kind of damage.
        if (bytes.size() >= 2 * pageSize) {
          const qsizetype pages = bytes.size() / pageSize;
          bytes.replace((at(4) % pages) * pageSize, pageSize,
                        bytes.mid((where / pageSize) * pageSize, pageSize));
        }
        break;
      default:  // a zeroed run
        // The run is clipped at the end of the file, so the size stays the same; a value of 0
        // changes nothing.
        bytes.replace(where, std::min<qsizetype>(at(4), bytes.size() - where),
                      QByteArray(std::min<qsizetype>(at(4), bytes.size() - where), '\0'));
        break;
    }
    // A cut can leave nothing, and the next damage would then index into an empty array. The empty
    // file still goes to the check.
    if (bytes.isEmpty()) break;
  }
  // Files of the previous input have to go: SQLite would apply an old log or journal lying beside
  // the new copy, and the result would depend on the order of the inputs.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"})
    QFile::remove(file + QLatin1String(suffix));
  {
    // The block closes the file, and so flushes it, before the check opens it.
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
      return {QStringLiteral("the damaged camp could not be written")};
  }
  bool accepted = false;
  try {
    // Returning means that the file is accepted, and EDatabaseError that it is refused. Other
    // exceptions are faults, however bad the file is.
    CheckCampDatabase(file);
    accepted = true;
  } catch (const EDatabaseError&) {
  } catch (const std::exception& e) {
    faults += QStringLiteral("the restore check raised an unexpected error: ") +
              QString::fromUtf8(e.what());
  }
  // An input too short to damage anything leaves the new camp, which must pass.
  Expect(faults, accepted || AInput.size() >= 5,
         QStringLiteral("the restore check refused an undamaged camp"));
  // Accepting a damaged file is not a fault in itself, as the damage may have changed nothing that
  // matters. The file must then pass SQLite's own check, though.
  if (accepted) {
    const QString integrity = IntegrityCheck(file);
    Expect(faults, integrity == u"ok",
           QStringLiteral("the restore check accepted a file whose integrity check says: ") +
               integrity.left(300));
  }
  return faults;
}

}  // namespace

// Runs the pure checks on one text under the given quoting rule, with all templates. The text
// functions do not depend on quoting, so they are checked just for QuotedStr.
QStringList LiteralFaults(const QString& AText, TQuoteRule AQuote) {
  const QString quoted = AQuote(AText);
  QStringList faults = QuoteFaults(AText, AQuote, quoted);
  if (AQuote == QuotedStr) faults += TextFunctionFaults(AText);
  faults += FormatTextFaults(AText, AText);
  faults += DialectTextFaults(AText, quoted);
  return faults;
}

// Without a separator the three texts are the same; for a, 1F, b they are the whole input with its
// separator, then a, then b. The pure checks come first, then one literal is read through the
// engine, and the saves follow.
QStringList TextFaults(const QByteArray& AInput) {
  const QList<QByteArray> parts = AInput.split('\x1F');
  const QString t0 = Utf8Text(AInput);
  const QString t1 = Utf8Text(parts.value(0));
  const QString t2 = Utf8Text(parts.value(1, parts.value(0)));
  QStringList faults;
  for (const QString& text : {t0, t1, t2}) faults += LiteralFaults(text, QuotedStr);

  // The engine reads a literal back as the text; NUL cannot be part of a statement's text.
  THarness& h = Harness();
  try {
    TDataSet q;
    // For a text with NUL the expected outcome is the exception, handled below; reaching the next
    // line with one is a fault. For other texts it is the other way round.
    h.Engine.Open(QStringLiteral("Select ") + QuotedStr(t0) + QStringLiteral(" As V "), q);
    Expect(faults, !t0.contains(QChar(0)), QStringLiteral("a literal holding NUL was accepted"));
    Expect(faults, q.RecordCount() == 1 && q.FieldCount() == 1 && q.Fields(0).AsString() == t0,
           QStringLiteral("the engine read the literal back as '%1'")
               .arg(Shown(q.Fields(0).AsString())));
  } catch (const EDatabaseError& e) {
    Expect(faults, t0.contains(QChar(0)),
           QStringLiteral("the engine refused a literal: ") + e.Message());
  }
  faults += SaveFaults(t0, t1, t2);
  return faults;
}

// The names are what FindFuzzTarget looks for and what FuzzOne prints with a fault, so renaming
// one changes how its inputs have to be replayed.
const std::vector<TFuzzTarget>& FuzzTargets() {
  static const std::vector<TFuzzTarget> targets = {
      {"dialect", DialectTarget}, {"literal", LiteralTarget}, {"collation", CollationTarget},
      {"format", FormatTarget},   {"date", DateTarget},       {"ini", IniTarget},
      {"saves", SavesTarget},     {"restore", RestoreTarget}, {"csv", CsvReaderTarget},
      {"xlsx", XlsxReaderTarget}, {"zip", ZipReaderTarget}};
  return targets;
}

// The pointer refers to the static list and stays valid while the program runs. The name has to
// match exactly, case included; an unknown one gives a null pointer.
const TFuzzTarget* FindFuzzTarget(const QString& AName) {
  for (const TFuzzTarget& target : FuzzTargets())
    if (AName == QLatin1String(target.Name)) return &target;
  return nullptr;
}

// Returns only if the target found no fault. An exception that escapes the target counts as one.
void FuzzOne(const TFuzzTarget& ATarget, const uint8_t* AData, size_t ASize) {
  const QByteArray input(reinterpret_cast<const char*>(AData), static_cast<qsizetype>(ASize));
  QStringList faults;
  try {
    faults = ATarget.Faults(input);
  } catch (const std::exception& e) {
    faults += QStringLiteral("unexpected error: ") + QString::fromUtf8(e.what());
  }
  if (faults.isEmpty()) return;
  std::fprintf(stderr, "%s fault for the input (hex) %s:\n%s\n", ATarget.Name,
               input.toHex().constData(), faults.join(u'\n').toUtf8().constData());
  // Ends the process abnormally, which a fuzzer takes as a crash and keeps the input for. The
  // message before it goes to the unbuffered error stream, so it is not lost.
  std::abort();
}
