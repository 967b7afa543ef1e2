/*
 * Decides whether a database can be used and raises EDatabaseError at the first fault found. A
 * file goes through integrity, version, foreign objects, tables and users, row rules and at last
 * the nights of each stay. The order matters: later queries name tables and columns that earlier
 * steps found present, and the night check parses dates that the row rules found well formed. A
 * server database is checked for version, active objects, tables and users, and a SQLite database
 * that is already open for triggers and views only.
 */
#include "storage/DatabaseCheck.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <climits>
#include <vector>

#include "common/DateUtils.h"
#include "common/Logging.h"
#include "common/SqlLiteral.h"
#include "storage/HistoryTables.h"
#include "storage/PgEngine.h"
#include "storage/Schema.h"
#include "storage/SqliteEngine.h"

namespace {

using TColumnsByTable = QMap<QString, QSet<QString>>;

QStringList FirstColumn(TDbEngine& AEngine, const QString& ASQL, const QString& AName) {
  TDataSet result;
  AEngine.Open(ASQL, result);
  QStringList values;
  const int column = result.FieldIndex(AName);
  for (result.First(); !result.Eof(); result.Next()) values += result.StringAt(column);
  return values;
}

// Names compare ignoring case, as SQLite resolves them.
TColumnsByTable ReadTables(TSqliteEngine& AEngine) {
  TColumnsByTable tables;
  const QStringList names =
      FirstColumn(AEngine, QStringLiteral("Select name From sqlite_master Where type = 'table' "),
                  QStringLiteral("name"));
  for (const QString& name : names) {
    const QStringList columns =
        FirstColumn(AEngine, QStringLiteral("PRAGMA table_info(%1)").arg(QuotedStr(name)),
                    QStringLiteral("name"));
    // Table and column names are stored in lower case, as in SchemaColumns and
    // CheckServerDatabase, so the maps can be compared directly.
    QSet<QString>& set = tables[name.toLower()];
    for (const QString& column : columns) set.insert(column.toLower());
  }
  return tables;
}

// One schema object as a key: its kind, name, table and statement (as SQLite keeps it, blanks
// and letter case aside).
QString ObjectKey(const QString& AType, const QString& AName, const QString& ATable,
                  const QString& ASQL) {
  // Kind and name must stay the first two parts, because CheckNoForeignObjects cuts them out again
  // for its message. Runs of blanks become one, so "Create  Index" and "create index" give the
  // same key.
  return QStringList{AType, AName, ATable, ASQL.simplified()}.join(u'|').toLower();
}

// The automatic indexes SQLite makes for keys are listed too, without a statement. They appear in
// the reference file in the same way, so they need no exception.
QStringList ReadObjects(TSqliteEngine& AEngine) {
  TDataSet result;
  AEngine.Open(QStringLiteral("Select type, name, tbl_name, sql From sqlite_master "), result);
  QStringList objects;
  for (result.First(); !result.Eof(); result.Next())
    objects +=
        ObjectKey(result.StringAt(0), result.StringAt(1), result.StringAt(2), result.StringAt(3));
  return objects;
}

// The tables and columns this version uses, as the schema's statements name them.
const TColumnsByTable& SchemaColumns() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const TColumnsByTable tables = [] {
    TColumnsByTable result;
    for (const TTableColumns& table : CampTableColumns())
      for (const QString& column : table.Columns)
        result[table.Table.toLower()].insert(column.toLower());
    return result;
  }();
  return tables;
}

// The schema objects of a new SQLite file as this version makes it.
const QSet<QString>& ReferenceObjects() {
  // The list comes from a real new file made by CreateDatabase, so a change of the schema is
  // followed without a second list to maintain. If making the file raises, the static stays unset
  // and the next call tries again.
  static const QSet<QString> objects = [] {
    QTemporaryDir folder;
    if (!folder.isValid()) throw EDatabaseError(folder.errorString());
    const QString fileName = folder.filePath(QStringLiteral("reference.db"));
    CreateDatabase(fileName);
    // Declared after the folder, so it is destroyed first and the folder is removed only after the
    // engine is gone.
    TSqliteEngine engine;
    engine.Connect(fileName);
    const QStringList read = ReadObjects(engine);
    return QSet<QString>(read.begin(), read.end());
  }();
  return objects;
}

// A file may hold only what the program makes: a trigger, a view, an extra index or table would
// act, or mislead, inside the program.
void CheckNoForeignObjects(TSqliteEngine& AEngine, int AVersion) {
  // A copy, because the keys added for an old version must not get into the shared reference set.
  QSet<QString> allowed = ReferenceObjects();
  // Version 1 indexes are also accepted in files below version 2. Their keys are built from the
  // statements, which must read like "Create Index X On Bed(RoomID)": the third word gives the
  // name X, and the word between "On" and the bracket gives the table Bed.
  if (AVersion < 2) {
    static const QRegularExpression table(QStringLiteral("\\bOn (\\w+)\\("));
    for (const QString& statement : Version1IndexStatements())
      allowed += ObjectKey(QStringLiteral("index"), statement.section(u' ', 2, 2),
                           table.match(statement).captured(1), statement);
  }
  // Only additions are refused; a missing table is found later by CheckTablesAndUsers. As the key
  // includes the statement, a table with a known name but another definition is refused as well.
  for (const QString& object : ReadObjects(AEngine))
    if (!allowed.contains(object))
      throw EDatabaseError(QStringLiteral("The database holds a %1 this program does not make: %2")
                               .arg(object.section(u'|', 0, 0), object.section(u'|', 1, 1)));
}

void CheckTablesAndUsers(TDbEngine& AEngine, const TColumnsByTable& AExpected,
                         const TColumnsByTable& AFound, int AVersion) {
  // The expected columns must be among those found; extra ones are not reported here. The keys are
  // in lower case, and so are the names in the messages.
  for (auto table = AExpected.begin(); table != AExpected.end(); ++table) {
    // A database of an older version gets the newer tables when it is upgraded.
    if (AVersion < TableSinceVersion(table.key())) continue;
    if (!AFound.contains(table.key()))
      throw EDatabaseError(QStringLiteral("The table %1 is missing.").arg(table.key()));
    for (const QString& column : table.value())
      if (!AFound.value(table.key()).contains(column))
        throw EDatabaseError(
            QStringLiteral("The column %1.%2 is missing.").arg(table.key(), column));
  }
  // Runs after the column check, so SysUser and its columns are known to exist. Users marked as
  // deleted do not count.
  TDataSet users;
  AEngine.Open(QStringLiteral("Select ID From SysUser Where IsDelete = 0 "), users);
  if (users.RecordCount() == 0) throw EDatabaseError(QStringLiteral("The database has no user."));
}

// An older version passes, since such a database can be upgraded; only a number above
// SchemaVersion is refused.
void CheckVersion(int AVersion) {
  if (AVersion > SchemaVersion)
    throw EDatabaseError(QStringLiteral("The database was written by a newer version."));
}

// What acts on a server database beside the program's own statements: triggers, rules, views.
// The set-up's own triggers keep each user's role with his row, each stay with its nights, and
// the history of each table it keeps.
QString PgActiveObjects() {
  // Each history trigger is recognised by its table, name and function together, not by name
  // alone. HistoryTables must give at least one table, as an empty list would leave "Not ()" in
  // the query.
  QStringList history;
  for (const THistoryTable& table : HistoryTables())
    history += QStringLiteral(
                   "(c.relname = '%1' And t.tgname = '%2' And t.tgfoid = "
                   "to_regproc('%3'))")
                   .arg(table.Table.toLower(), HistoryTriggerName(table.Table),
                        HistoryFunctionName(table.Table));
  // Each part of the union gives the kind and then the name, which CheckNoActiveObjects reads by
  // position. Internal triggers are skipped, as the server makes them itself for constraints. The
  // name test joins the table to a suffix: reservation must carry reservation_holds_its_nights.
  return QStringLiteral(
             "Select 'trigger', t.tgname From pg_trigger t Join pg_class c On c.oid = t.tgrelid "
             "Where c.relnamespace = current_schema()::regnamespace And Not t.tgisinternal And "
             "Not (c.relname = 'sysuser' And t.tgname = 'sysuser_role' And t.tgfoid = "
             "to_regproc('halvern_user_role_follows')) And Not (c.relname || "
             "'_holds_its_nights' = t.tgname And c.relname In ('reservation', 'roomoccupation') "
             "And t.tgfoid = to_regproc('halvern_stay_holds_its_nights')) And Not (%1) Union All "
             "Select 'rule', rulename From pg_rules Where schemaname = current_schema() Union All "
             "Select 'view', viewname From pg_views Where schemaname = current_schema()")
      .arg(history.join(QStringLiteral(" Or ")));
}

// Rows another tool could have written that the program would misread: each query gives the
// first offending row's identifier and what is wrong with it.
struct TRowRule {
  QString Fault;
  // Also decides whether the rule runs at all: CheckRowRules skips tables newer than the database.
  QString Table;
  // Must give two columns, and needs only one row, as only the first is reported.
  QString Query;
  // How the two columns the query gives are named in the message.
  enum class TNaming {
    RowAndValue,
    RowAndColumn,
    // A bed and a day (a valid one: the rules before refused any other), as the screens show it.
    BedAndDay,
  } Naming = TNaming::RowAndValue;
};

// The columns the program finds rows by, or counts them by: never empty.
const struct {
  const char* Table;
  // Names separated by single blanks. The first one identifies the row in the message, so BedState
  // starts with BedID.
  const char* Columns;
} KeyColumns[] = {
    {"Reservation", "ID Status IsDelete GuestID BedID CheckInDate CheckOutDate"},
    {"RoomOccupation", "ID BedID ReservationID ReservationStatus GuestID OccupationDate IsDelete"},
    {"Bed", "ID RoomID IsDelete"},
    {"Room", "ID IsDelete"},
    {"Guest", "ID IsDelete"},
    {"SysUser", "ID IsDelete"},
    {"Lookup", "ID LookupTypeID IsDelete"},
    {"OutOfService", "ID RoomID FromDate ToDate IsDelete"},
    {"CrewImport", "ID IsDelete"},
    {"CrewImportLine", "ID ImportID"},
    {"BedState", "BedID State"},
    {"ChangeHistory", "ID Kind TableName RecordID"},
};

// The rule of one table's key columns: the first row with one empty, and that column's name.
TRowRule KeyColumnRule(const char* ATable, const char* AColumns) {
  // For Room with "ID IsDelete" the query becomes: Select ID, Case When ID Is Null Then 'ID' When
  // IsDelete Is Null Then 'IsDelete' End From Room Where ID Is Null Or IsDelete Is Null Limit 1.
  // If several columns are null, the Case names the first.
  QString which;
  QStringList empty;
  // The first key column names the row.
  const QStringList columns = QString::fromLatin1(AColumns).split(u' ');
  for (const QString& column : columns) {
    which += QStringLiteral("When %1 Is Null Then '%1' ").arg(column);
    empty += column + QStringLiteral(" Is Null");
  }
  return {QStringLiteral("an empty key column"), QString::fromLatin1(ATable),
          QStringLiteral("Select %1, Case %2End From %3 Where %4 Limit 1")
              .arg(columns.first(), which, QString::fromLatin1(ATable),
                   empty.join(QStringLiteral(" Or "))),
          TRowRule::TNaming::RowAndColumn};
}

// The stays and their rows as the program reads them: canonical dates, days in order, and no row
// of a bed, room, lodger or reservation that is not there.
const struct {
  const char* Fault;
  const char* Table;
  // The date rules come first, because later rules compare dates as text, which follows day order
  // only in the yyyy-mm-dd form. The test is "date(x) Is Not x": '2027-03-01 08:00' comes back as
  // '2027-03-01' and differs, and a text SQLite cannot read gives null, which "Is Not" still
  // counts as different where "<>" would not.
  const char* Query;
  TRowRule::TNaming Naming = TRowRule::TNaming::RowAndValue;
} StayRules[] = {
    {"a stay date that is not a yyyy-mm-dd day", "Reservation",
     "Select ID, CheckInDate From Reservation Where date(CheckInDate) Is Not CheckInDate Or "
     "date(CheckOutDate) Is Not CheckOutDate Limit 1"},
    {"an occupation day that is not a yyyy-mm-dd day", "RoomOccupation",
     "Select ID, OccupationDate From RoomOccupation Where date(OccupationDate) Is Not "
     "OccupationDate Limit 1"},
    {"a period date that is not a yyyy-mm-dd day", "OutOfService",
     "Select ID, FromDate From OutOfService Where date(FromDate) Is Not FromDate Or date(ToDate) "
     "Is Not ToDate Limit 1"},
    {"a time that is not a yyyy-mm-dd hh:mm:ss time", "Reservation",
     "Select ID, InsertTime From Reservation Where (InsertTime Is Not Null And "
     "datetime(InsertTime) Is Not InsertTime) Or (UpdateTime Is Not Null And "
     "datetime(UpdateTime) Is Not UpdateTime) Limit 1"},
    {"a departure before the arrival", "Reservation",
     "Select ID, CheckOutDate From Reservation Where IsDelete = 0 And CheckOutDate < CheckInDate "
     "Limit 1"},
    {"a period that ends before it begins", "OutOfService",
     "Select ID, ToDate From OutOfService Where IsDelete = 0 And ToDate < FromDate Limit 1"},
    {"two live occupation rows for one bed and day", "RoomOccupation",
     "Select BedID, OccupationDate From RoomOccupation Where IsDelete = 0 Group By BedID, "
     "OccupationDate Having Count(*) > 1 Limit 1",
     TRowRule::TNaming::BedAndDay},
    {"a live reservation of a missing bed, room or lodger", "Reservation",
     "Select R.ID, R.BedID From Reservation As R Where R.IsDelete = 0 And R.Status <> 4 And (Not "
     "Exists (Select 1 From Bed Where Bed.ID = R.BedID And Bed.RoomID = R.RoomID) Or Not Exists "
     "(Select 1 From Room Where Room.ID = R.RoomID) Or Not Exists (Select 1 From Guest Where "
     "Guest.ID = R.GuestID)) Limit 1"},
};

const QList<TRowRule>& RowRules() {
  static const QList<TRowRule> rules = [] {
    // Key column rules go before the stay rules: a null date would pass "date(x) Is Not x", since
    // both sides are null, so it has to be refused earlier.
    QList<TRowRule> all;
    for (const auto& [table, columns] : KeyColumns) all += KeyColumnRule(table, columns);
    for (const auto& rule : StayRules)
      all += TRowRule{QString::fromLatin1(rule.Fault), QString::fromLatin1(rule.Table),
                      QString::fromLatin1(rule.Query), rule.Naming};
    return all;
  }();
  return rules;
}

[[noreturn]] void Refuse(const QString& ATable, const QString& AFault, const QString& AWhere) {
  // All three texts go in with one arg call, so a percent sign in a value from the database is not
  // taken for a marker.
  const QString reason = QStringLiteral("The table %1 holds %2 (%3).").arg(ATable, AFault, AWhere);
  qCWarning(lcStartup).noquote() << reason;
  throw EDatabaseError(reason);
}

// A live stay's nights as its rows must show them: one live row per night from the arrival to
// the departure, of its lodger and status, on its bed from today on and from its first night
// there (nights slept before a room change keep their beds). One pass over the rows, a month at
// a time in the table's own order: a join of every row with its stay reads the file at random.
class TStayNightsCheck {
 public:
  explicit TStayNightsCheck(TSqliteEngine& AEngine) : FEngine(AEngine) {}

  // Loads all stays, beds, rooms and lodgers into memory, passes once over the occupation rows,
  // then judges each stay by what was gathered. Meant for one call per object, because row counts
  // and noted faults add up.
  void Run() {
    TDataSet q;
    FEngine.Open(QStringLiteral("Select ID, GuestID, BedID, Status, IsDelete, CheckInDate, "
                                "CheckOutDate From Reservation"),
                 q);
    for (q.First(); !q.Eof(); q.Next()) {
      // Deleted and cancelled stays are kept too, so that a live row of one is reported as a
      // status fault and not as a missing reservation.
      TStay& stay = FStays[q.StringAt(0)];
      stay.GuestID = q.StringAt(1);
      stay.BedID = q.StringAt(2);
      // Status 4 is rsCancel. A checked-out stay still holds its nights here, so its past rows are
      // checked as well.
      stay.Holds = q.Fields(4).AsInteger() == 0 && q.Fields(3).AsInteger() != 4;
      stay.Status = q.Fields(3).AsInteger();
      stay.Arrival = DateTimeDays(ParseStoredDateTime(q.StringAt(5)));
      stay.Departure = DateTimeDays(ParseStoredDateTime(q.StringAt(6)));
      // One flag per night, without the departure day: arrival on day 100 and departure on day 103
      // give flags for 100, 101 and 102. The lower bound of 0 matters for deleted stays, whose
      // date order no rule checks; a negative count would turn into a huge size.
      stay.Nights.assign(size_t(std::max(stay.Departure - stay.Arrival, 0)), false);
    }
    FEngine.Open(QStringLiteral("Select ID, RoomID From Bed"), q);
    for (q.First(); !q.Eof(); q.Next()) FBedRooms.insert(q.StringAt(0), q.StringAt(1));
    for (const auto& [table, ids] : {std::pair{"Room", &FRooms}, std::pair{"Guest", &FGuests}}) {
      FEngine.Open(QStringLiteral("Select ID From %1").arg(QLatin1String(table)), q);
      for (q.First(); !q.Eof(); q.Next()) ids->insert(q.StringAt(0));
    }
    // Min and Max return one row even for an empty table, with nulls in it; the loop below tests
    // for that before reading anything.
    FEngine.Open(QStringLiteral("Select Min(OccupationDate), Max(OccupationDate) From "
                                "RoomOccupation"),
                 q);
    const int first = DateTimeDays(ParseStoredDateTime(q.StringAt(0)));
    const int last = DateTimeDays(ParseStoredDateTime(q.StringAt(1)));
    // Each window leaves out its end day, so no day is read twice: from day 100 to 170 the windows
    // start at 100, 131 and 162. ReadRows uses a data set of its own, so q still holds the two
    // limits.
    for (int from = first; !q.IsNullAt(0) && from <= last; from += 31) ReadRows(from, from + 31);
    for (auto stay = FStays.cbegin(); stay != FStays.cend(); ++stay) {
      if (!stay->Holds) continue;
      // An equal count is enough here, because doubled rows and rows outside the stay are noted as
      // faults of their own. Without those, three rows for three nights mean one row for each.
      if (stay->Rows != int(stay->Nights.size()))
        Note(TFault::Nights, stay.key(), QString::number(stay->Rows));
      // With nights 10 and 11 elsewhere and the stay's bed from 12 on, 11 > 12 is false and the
      // room change passes; a night 14 elsewhere gives 14 > 12 and is noted. If either kind of
      // night is absent, the initial INT_MAX or INT_MIN keeps the test false.
      if (stay->LastElsewhere > stay->FirstOnBed)
        Note(TFault::BedAfter, stay->LastElsewhereRow, stay->LastElsewhereBed);
    }
    // Faults are reported in enum order, not in the order found, so a cause such as a missing bed
    // comes before the short count of nights it leads to. An empty row identifier means that the
    // fault was not noted.
    for (int fault = 0; fault < FaultCount; ++fault)
      if (!FFirst[fault].first.isEmpty())
        Refuse(QLatin1String(Faults[fault].Table), QLatin1String(Faults[fault].Text),
               QStringLiteral("row %1, value '%2'").arg(FFirst[fault].first, FFirst[fault].second));
  }

 private:
  // Each value is an index into Faults and FFirst and also sets the order of reporting. A new
  // fault needs its text at the same place in the table, and FaultCount must stay last.
  enum TFault { Missing, Status, Lodger, Outside, Twice, BedToday, Nights, BedAfter, FaultCount };
  static constexpr struct {
    const char* Table;
    const char* Text;
  } Faults[FaultCount] = {
      {"RoomOccupation", "a live occupation row of a missing bed, room, lodger or reservation"},
      {"RoomOccupation", "a live occupation row whose status disagrees with its reservation"},
      {"RoomOccupation", "a live occupation row of another lodger than its reservation's"},
      {"RoomOccupation", "a live occupation row outside its reservation's nights"},
      {"RoomOccupation", "two live occupation rows of one reservation for one day"},
      {"RoomOccupation",
       "a live occupation row on another bed than its reservation's from today on"},
      {"Reservation", "a live reservation without a live occupation row for each of its nights"},
      {"RoomOccupation",
       "a live occupation row on another bed than its reservation's after a night on that bed"},
  };
  struct TStay {
    QString GuestID, BedID;
    bool Holds = false;
    int Status = 0, Arrival = 0, Departure = 0, Rows = 0;
    // Indexed by day minus Arrival; a day must lie within the stay before it is used here.
    std::vector<bool> Nights;
    // Start at opposite extremes so that the first night of either kind replaces them.
    int FirstOnBed = INT_MAX, LastElsewhere = INT_MIN;
    QString LastElsewhereRow, LastElsewhereBed;
  };

  // Keeps the first row seen for each kind of fault and ignores later ones, so the check stores
  // one example per kind however many rows are wrong.
  void Note(TFault AFault, const QString& ARow, const QString& AValue) {
    if (FFirst[AFault].first.isEmpty()) FFirst[AFault] = {ARow, AValue};
  }

  // Reads the live rows from AFrom up to, but not including, ATo. Comparing the dates as text
  // works because the row rules have already required the yyyy-mm-dd form.
  void ReadRows(int AFrom, int ATo) {
    TDataSet q;
    FEngine.Open(QStringLiteral("Select ID, ReservationID, BedID, GuestID, ReservationStatus, "
                                "OccupationDate, RoomID From RoomOccupation Where IsDelete = 0 "
                                "And OccupationDate >= '%1' And OccupationDate < '%2'")
                     .arg(FormatDate(AFrom), FormatDate(ATo)),
                 q);
    for (q.First(); !q.Eof(); q.Next()) {
      const QString row = q.StringAt(0);
      const auto found = FStays.find(q.StringAt(1));
      const auto bedRoom = FBedRooms.constFind(q.StringAt(2));
      // The bed must exist and belong to the room the row names, and that room and the lodger must
      // exist too. The end tests come first, as the iterators may be used only after them.
      if (found == FStays.end() || bedRoom == FBedRooms.constEnd() || *bedRoom != q.StringAt(6) ||
          !FRooms.contains(q.StringAt(6)) || !FGuests.contains(q.StringAt(3))) {
        Note(Missing, row, q.StringAt(2));
        // Without a known stay there is nothing to compare the row with. It is not counted either,
        // so its stay may also come up short, but Missing is reported first.
        continue;
      }
      TStay& stay = *found;
      const int day = DateTimeDays(ParseStoredDateTime(q.StringAt(5)));
      // A live row of a deleted or cancelled stay is a status fault even when the two codes agree.
      if (!stay.Holds || q.Fields(4).AsInteger() != stay.Status) Note(Status, row, q.StringAt(4));
      if (q.StringAt(3) != stay.GuestID) Note(Lodger, row, q.StringAt(3));
      // Counts rows outside the stay as well, so it is no count of covered nights; the flags in
      // Nights serve to find doubles.
      ++stay.Rows;
      // The departure day is already outside. The continue below is needed, because such a day has
      // no place in Nights.
      if (day < stay.Arrival || day >= stay.Departure) {
        Note(Outside, row, q.StringAt(5));
        continue;
      }
      if (stay.Nights[size_t(day - stay.Arrival)]) Note(Twice, row, q.StringAt(5));
      stay.Nights[size_t(day - stay.Arrival)] = true;
      if (q.StringAt(2) == stay.BedID) {
        stay.FirstOnBed = std::min(stay.FirstOnBed, day);
      } else {
        // Earlier nights may lie on another bed after a room change, but from today on each row
        // must be on the reservation's bed.
        if (day >= FToday) Note(BedToday, row, q.StringAt(2));
        // The query sets no row order, so the latest night elsewhere is kept by comparing days,
        // together with its row and bed for the message in Run.
        if (day > stay.LastElsewhere) {
          stay.LastElsewhere = day;
          stay.LastElsewhereRow = row;
          stay.LastElsewhereBed = q.StringAt(2);
        }
      }
    }
  }

  TSqliteEngine& FEngine;
  // Taken once per check, so a run past midnight judges all rows by the same day.
  const int FToday = DateTimeDays(Today());
  QHash<QString, TStay> FStays;
  // Bed identifier to the identifier of its room.
  QHash<QString, QString> FBedRooms;
  QSet<QString> FRooms, FGuests;
  // Row identifier and offending value of the first fault of each kind.
  std::pair<QString, QString> FFirst[FaultCount];
};

void CheckRowRules(TSqliteEngine& AEngine, int AVersion) {
  for (const TRowRule& rule : RowRules()) {
    // The query would fail on a table that a database of this version does not have yet.
    if (AVersion < TableSinceVersion(rule.Table)) continue;
    TDataSet rows;
    AEngine.Open(rule.Query, rows);
    if (rows.RecordCount() == 0) continue;
    const QString first = rows.Fields(0).AsString();
    const QString second = rows.Fields(1).AsString();
    QString where;
    switch (rule.Naming) {
      case TRowRule::TNaming::RowAndValue:
        where = QStringLiteral("row %1, value '%2'").arg(first, second);
        break;
      case TRowRule::TNaming::RowAndColumn:
        where = QStringLiteral("row %1, column %2").arg(first, second);
        break;
      // The first value is a bed and not a row, as the fault belongs to a pair of rows. The day
      // can be parsed, because an earlier rule refused any malformed one.
      case TRowRule::TNaming::BedAndDay:
        where = QStringLiteral("bed %1 on %2").arg(first, DisplayDate(ParseStoredDateTime(second)));
        break;
    }
    // Does not return, so the first rule that finds a row ends the whole check.
    Refuse(rule.Table, rule.Fault, where);
  }
  // Comes last because it needs what the rules established: key columns without nulls and dates in
  // the stored form.
  TStayNightsCheck(AEngine).Run();
}

// The checks, in order, on a connected file; the first fault raises.
void CheckOpenDatabase(TSqliteEngine& AEngine, const TColumnsByTable& AExpected) {
  // Comes first, since the answers of the other queries mean little if the file itself is damaged.
  const QStringList integrity = FirstColumn(AEngine, QStringLiteral("PRAGMA integrity_check"),
                                            QStringLiteral("integrity_check"));
  // SQLite answers with the single row "ok" for a sound file and with one row per problem
  // otherwise. The message shows at most three of them.
  if (integrity != QStringList{QStringLiteral("ok")})
    throw EDatabaseError(QStringLiteral("The database is damaged: %1")
                             .arg(integrity.mid(0, 3).join(QStringLiteral("; "))));
  // Tested before the objects, so that a file from a newer version is named as such and not
  // refused for a table unknown here.
  const int version = AEngine.UserVersion();
  CheckVersion(version);
  CheckNoForeignObjects(AEngine, version);
  CheckTablesAndUsers(AEngine, AExpected, ReadTables(AEngine), version);
  CheckRowRules(AEngine, version);
}

}  // namespace

// The full check of a file, on a connection of its own that ends with the call. Returning normally
// means that no fault was found and no cancel was pending.
void CheckCampDatabase(const QString& AFileName, const TCancelFlag* ACancel) {
  const TColumnsByTable& expected = SchemaColumns();
  TSqliteEngine engine;
  engine.Connect(AFileName);
  engine.SetCancelFlag(ACancel);
  try {
    CheckOpenDatabase(engine, expected);
    // Catches a cancel that arrived too late to stop any statement, so that a cancelled check does
    // not count as passed.
    CheckCancelled(ACancel);
  } catch (const EDatabaseError&) {
    // A cancel ends the running statement with an error of its own.
    CheckCancelled(ACancel);
    // Reached when no cancel was asked for: the error is then a real fault and goes on unchanged.
    throw;
  }
}

// Checks structure and users only; the row rules and the nights of stays are run for files. The
// queries on the catalog use the server's own syntax and therefore go through OpenNative.
void CheckServerDatabase(TPgEngine& AEngine) {
  const int version = AEngine.UserVersion();
  CheckVersion(version);
  // Stands before the column check, so a trigger, rule or view that does not belong is reported
  // ahead of a missing table.
  CheckNoActiveObjects(AEngine);
  TDataSet columns;
  // The catalog, not information_schema: that lists only the columns the desk's role may read.
  AEngine.OpenNative(QStringLiteral("Select c.relname, a.attname From pg_attribute a Join pg_class "
                                    "c On c.oid = a.attrelid Join pg_namespace n On n.oid = "
                                    "c.relnamespace Where n.nspname = current_schema() And "
                                    "c.relkind = 'r' And a.attnum > 0 And Not a.attisdropped"),
                     columns);
  // The same lower-case map that ReadTables makes for a file, so both kinds of database share
  // CheckTablesAndUsers.
  TColumnsByTable tables;
  for (columns.First(); !columns.Eof(); columns.Next())
    tables[columns.StringAt(0).toLower()].insert(columns.StringAt(1).toLower());
  CheckTablesAndUsers(AEngine, SchemaColumns(), tables, version);
}

void CheckNoActiveObjects(TDbEngine& AEngine) {
  TDataSet result;
  // The cast to TPgEngine is valid only after this test of the kind.
  if (AEngine.Kind() == TDbEngine::TKind::Postgres)
    static_cast<TPgEngine&>(AEngine).OpenNative(PgActiveObjects(), result);
  else
    AEngine.Open(QStringLiteral("Select type, name From sqlite_master Where type In ('trigger', "
                                "'view') "),
                 result);
  // Both queries give the kind first and the name second, so one message serves both. Only the
  // first object is named.
  if (result.RecordCount() > 0)
    throw EDatabaseError(QStringLiteral("The database holds a %1 this program does not make: %2")
                             .arg(result.StringAt(0), result.StringAt(1)));
}

// For an engine that is already connected. A SQLite database gets just the quick look for triggers
// and views here; the full pass over its rows is CheckCampDatabase.
void CheckOpenedDatabase(TDbEngine& AEngine) {
  if (AEngine.Kind() == TDbEngine::TKind::Postgres)
    CheckServerDatabase(static_cast<TPgEngine&>(AEngine));
  else
    CheckNoActiveObjects(AEngine);
}
