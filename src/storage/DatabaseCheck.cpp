#include "storage/DatabaseCheck.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include "common/DateUtils.h"
#include "common/Logging.h"
#include "common/SqlLiteral.h"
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
    QSet<QString>& set = tables[name.toLower()];
    for (const QString& column : columns) set.insert(column.toLower());
  }
  return tables;
}

// One schema object as a key: its kind, name, table and statement (as SQLite keeps it, blanks
// and letter case aside).
QString ObjectKey(const QString& AType, const QString& AName, const QString& ATable,
                  const QString& ASQL) {
  return QStringList{AType, AName, ATable, ASQL.simplified()}.join(u'|').toLower();
}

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
  static const QSet<QString> objects = [] {
    QTemporaryDir folder;
    if (!folder.isValid()) throw EDatabaseError(folder.errorString());
    const QString fileName = folder.filePath(QStringLiteral("reference.db"));
    CreateDatabase(fileName);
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
  QSet<QString> allowed = ReferenceObjects();
  if (AVersion < 2) {
    static const QRegularExpression table(QStringLiteral("\\bOn (\\w+)\\("));
    for (const QString& statement : Version1IndexStatements())
      allowed += ObjectKey(QStringLiteral("index"), statement.section(u' ', 2, 2),
                           table.match(statement).captured(1), statement);
  }
  for (const QString& object : ReadObjects(AEngine))
    if (!allowed.contains(object))
      throw EDatabaseError(QStringLiteral("The database holds a %1 this program does not make: %2")
                               .arg(object.section(u'|', 0, 0), object.section(u'|', 1, 1)));
}

void CheckTablesAndUsers(TDbEngine& AEngine, const TColumnsByTable& AExpected,
                         const TColumnsByTable& AFound, int AVersion) {
  for (auto table = AExpected.begin(); table != AExpected.end(); ++table) {
    // A database of an older version gets the newer tables when it is upgraded.
    if (AVersion < OutOfServiceVersion && table.key() == u"outofservice") continue;
    if (!AFound.contains(table.key()))
      throw EDatabaseError(QStringLiteral("The table %1 is missing.").arg(table.key()));
    for (const QString& column : table.value())
      if (!AFound.value(table.key()).contains(column))
        throw EDatabaseError(
            QStringLiteral("The column %1.%2 is missing.").arg(table.key(), column));
  }
  TDataSet users;
  AEngine.Open(QStringLiteral("Select ID From SysUser Where IsDelete = 0 "), users);
  if (users.RecordCount() == 0) throw EDatabaseError(QStringLiteral("The database has no user."));
}

void CheckVersion(int AVersion) {
  if (AVersion > SchemaVersion)
    throw EDatabaseError(QStringLiteral("The database was written by a newer version."));
}

// What acts on a server database beside the program's own statements: triggers, rules, views.
// The set-up's own triggers keep each user's role with his row and each stay with its nights.
const char* const PgActiveObjects =
    "Select 'trigger', t.tgname From pg_trigger t Join pg_class c On c.oid = t.tgrelid Where "
    "c.relnamespace = current_schema()::regnamespace And Not t.tgisinternal And Not (c.relname "
    "= 'sysuser' And t.tgname = 'sysuser_role' And t.tgfoid = "
    "to_regproc('halvern_user_role_follows')) And Not (c.relname || '_holds_its_nights' = "
    "t.tgname And c.relname In ('reservation', 'roomoccupation') And t.tgfoid = "
    "to_regproc('halvern_stay_holds_its_nights')) Union All "
    "Select 'rule', rulename From pg_rules Where schemaname = current_schema() Union All "
    "Select 'view', viewname From pg_views Where schemaname = current_schema()";

// Rows another tool could have written that the program would misread: each query gives the
// first offending row's identifier and what is wrong with it.
struct TRowRule {
  QString Fault;
  QString Table;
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
};

// The rule of one table's key columns: the first row with one empty, and that column's name.
TRowRule KeyColumnRule(const char* ATable, const char* AColumns) {
  QString which;
  QStringList empty;
  for (const QString& column : QString::fromLatin1(AColumns).split(u' ')) {
    which += QStringLiteral("When %1 Is Null Then '%1' ").arg(column);
    empty += column + QStringLiteral(" Is Null");
  }
  return {QStringLiteral("an empty key column"), QString::fromLatin1(ATable),
          QStringLiteral("Select ID, Case %1End From %2 Where %3 Limit 1")
              .arg(which, QString::fromLatin1(ATable), empty.join(QStringLiteral(" Or "))),
          TRowRule::TNaming::RowAndColumn};
}

// The stays and their nights as the program reads them: canonical dates, and for a live stay one
// live row per night from the arrival to the departure, of its lodger and status, on its bed
// from today on and from its first night there (nights slept before a room change keep their
// beds).
const struct {
  const char* Fault;
  const char* Table;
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
    {"a live occupation row of a missing bed, room, lodger or reservation", "RoomOccupation",
     "Select O.ID, O.BedID From RoomOccupation As O Where O.IsDelete = 0 And (Not Exists (Select "
     "1 From Bed Where Bed.ID = O.BedID And Bed.RoomID = O.RoomID) Or Not Exists (Select 1 From "
     "Room Where Room.ID = O.RoomID) Or Not Exists (Select 1 From Guest Where Guest.ID = "
     "O.GuestID) Or Not Exists (Select 1 From Reservation Where Reservation.ID = "
     "O.ReservationID)) Limit 1"},
    {"a live reservation of a missing bed, room or lodger", "Reservation",
     "Select R.ID, R.BedID From Reservation As R Where R.IsDelete = 0 And R.Status <> 4 And (Not "
     "Exists (Select 1 From Bed Where Bed.ID = R.BedID And Bed.RoomID = R.RoomID) Or Not Exists "
     "(Select 1 From Room Where Room.ID = R.RoomID) Or Not Exists (Select 1 From Guest Where "
     "Guest.ID = R.GuestID)) Limit 1"},
    {"a live occupation row whose status disagrees with its reservation", "RoomOccupation",
     "Select O.ID, O.ReservationStatus From RoomOccupation As O, Reservation As R Where "
     "O.ReservationID = R.ID And O.IsDelete = 0 And (R.IsDelete <> 0 Or R.Status = 4 Or "
     "O.ReservationStatus <> R.Status) Limit 1"},
    {"a live occupation row of another lodger than its reservation's", "RoomOccupation",
     "Select O.ID, O.GuestID From RoomOccupation As O, Reservation As R Where O.ReservationID = "
     "R.ID And O.IsDelete = 0 And O.GuestID <> R.GuestID Limit 1"},
    {"a live occupation row outside its reservation's nights", "RoomOccupation",
     "Select O.ID, O.OccupationDate From RoomOccupation As O, Reservation As R Where "
     "O.ReservationID = R.ID And O.IsDelete = 0 And (O.OccupationDate < R.CheckInDate Or "
     "O.OccupationDate >= R.CheckOutDate) Limit 1"},
    {"two live occupation rows of one reservation for one day", "RoomOccupation",
     "Select Min(ID), OccupationDate From RoomOccupation Where IsDelete = 0 Group By "
     "ReservationID, OccupationDate Having Count(*) > 1 Limit 1"},
    {"a live reservation without a live occupation row for each of its nights", "Reservation",
     "Select R.ID, R.Code From Reservation As R Where R.IsDelete = 0 And R.Status <> 4 And "
     "(Select Count(*) From RoomOccupation As O Where O.ReservationID = R.ID And O.IsDelete = 0) "
     "<> julianday(R.CheckOutDate) - julianday(R.CheckInDate) Limit 1"},
    {"a live occupation row on another bed than its reservation's from today on", "RoomOccupation",
     "Select O.ID, O.BedID From RoomOccupation As O, Reservation As R Where O.ReservationID = "
     "R.ID And O.IsDelete = 0 And O.BedID <> R.BedID And O.OccupationDate >= date('now', "
     "'localtime') Limit 1"},
    {"a live occupation row on another bed than its reservation's after a night on that bed",
     "RoomOccupation",
     "Select O.ID, O.BedID From RoomOccupation As O, Reservation As R Where O.ReservationID = "
     "R.ID And O.IsDelete = 0 And O.BedID <> R.BedID And Exists (Select 1 From RoomOccupation As "
     "P Where P.ReservationID = R.ID And P.IsDelete = 0 And P.BedID = R.BedID And "
     "P.OccupationDate < O.OccupationDate) Limit 1"},
};

const QList<TRowRule>& RowRules() {
  static const QList<TRowRule> rules = [] {
    QList<TRowRule> all;
    for (const auto& [table, columns] : KeyColumns) all += KeyColumnRule(table, columns);
    for (const auto& rule : StayRules)
      all += TRowRule{QString::fromLatin1(rule.Fault), QString::fromLatin1(rule.Table),
                      QString::fromLatin1(rule.Query), rule.Naming};
    return all;
  }();
  return rules;
}

void CheckRowRules(TSqliteEngine& AEngine) {
  for (const TRowRule& rule : RowRules()) {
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
      case TRowRule::TNaming::BedAndDay:
        where = QStringLiteral("bed %1 on %2").arg(first, DisplayDate(ParseStoredDateTime(second)));
        break;
    }
    const QString reason =
        QStringLiteral("The table %1 holds %2 (%3).").arg(rule.Table, rule.Fault, where);
    qCWarning(lcStartup).noquote() << reason;
    throw EDatabaseError(reason);
  }
}

// The checks, in order, on a connected file; the first fault raises.
void CheckOpenDatabase(TSqliteEngine& AEngine, const TColumnsByTable& AExpected) {
  const QStringList integrity = FirstColumn(AEngine, QStringLiteral("PRAGMA integrity_check"),
                                            QStringLiteral("integrity_check"));
  if (integrity != QStringList{QStringLiteral("ok")})
    throw EDatabaseError(QStringLiteral("The database is damaged: %1")
                             .arg(integrity.mid(0, 3).join(QStringLiteral("; "))));
  const int version = AEngine.UserVersion();
  CheckVersion(version);
  CheckNoForeignObjects(AEngine, version);
  CheckTablesAndUsers(AEngine, AExpected, ReadTables(AEngine), version);
  CheckRowRules(AEngine);
}

}  // namespace

void CheckCampDatabase(const QString& AFileName, const TCancelFlag* ACancel) {
  const TColumnsByTable& expected = SchemaColumns();
  TSqliteEngine engine;
  engine.Connect(AFileName);
  engine.SetCancelFlag(ACancel);
  try {
    CheckOpenDatabase(engine, expected);
    CheckCancelled(ACancel);
  } catch (const EDatabaseError&) {
    // A cancel ends the running statement with an error of its own.
    CheckCancelled(ACancel);
    throw;
  }
}

void CheckServerDatabase(TPgEngine& AEngine) {
  const int version = AEngine.UserVersion();
  CheckVersion(version);
  CheckNoActiveObjects(AEngine);
  TDataSet columns;
  // The catalog, not information_schema: that lists only the columns the desk's role may read.
  AEngine.OpenNative(QStringLiteral("Select c.relname, a.attname From pg_attribute a Join pg_class "
                                    "c On c.oid = a.attrelid Join pg_namespace n On n.oid = "
                                    "c.relnamespace Where n.nspname = current_schema() And "
                                    "c.relkind = 'r' And a.attnum > 0 And Not a.attisdropped"),
                     columns);
  TColumnsByTable tables;
  for (columns.First(); !columns.Eof(); columns.Next())
    tables[columns.StringAt(0).toLower()].insert(columns.StringAt(1).toLower());
  CheckTablesAndUsers(AEngine, SchemaColumns(), tables, version);
}

void CheckNoActiveObjects(TDbEngine& AEngine) {
  TDataSet result;
  if (AEngine.Kind() == TDbEngine::TKind::Postgres)
    static_cast<TPgEngine&>(AEngine).OpenNative(QString::fromLatin1(PgActiveObjects), result);
  else
    AEngine.Open(QStringLiteral("Select type, name From sqlite_master Where type In ('trigger', "
                                "'view') "),
                 result);
  if (result.RecordCount() > 0)
    throw EDatabaseError(QStringLiteral("The database holds a %1 this program does not make: %2")
                             .arg(result.StringAt(0), result.StringAt(1)));
}
