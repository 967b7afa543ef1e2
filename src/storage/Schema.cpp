#include "storage/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <iterator>

#include "common/AppError.h"
#include "common/Identifiers.h"
#include "common/IniFiles.h"
#include "common/Logging.h"
#include "common/SqlLiteral.h"
#include "storage/PgEngine.h"
#include "storage/SqliteEngine.h"
#include "storage/Transaction.h"

namespace {

// Text columns compare and sort ignoring case. Identifier columns hold machine-made upper-case
// texts and compare exactly, which keeps keys, joins and grouping fast. Dates are 'yyyy-mm-dd'
// text, so text order is date order.
const char* const Tables[] = {
    "Create Table SysUser(ID Text Collate Binary Primary Key, Name Text Collate NoCase, "
    "Code Text Collate NoCase, [Password] Text Collate NoCase, Phone Text Collate NoCase, "
    "Status Integer, RoleID Integer, IsDelete Integer Default 0)",
    "Create Table SysConfig(ID Text Collate Binary Primary Key, [Section] Text Collate NoCase, "
    "Ident Text Collate NoCase, [Value] Text Collate NoCase)",
    "Create Table SysCaption(SectionName Text Collate NoCase, CaptionName Text Collate NoCase, "
    "Value Text Collate NoCase, LangIndex Integer)",
    "Create Table NameCount(Name Text Collate NoCase, [Count] Integer)",
    "Create Table Lookup(ID Text Collate Binary Primary Key, LookupName Text Collate NoCase, "
    "LookupCode Text Collate NoCase, Description Text Collate NoCase, LookupTypeID Integer, "
    "IsDelete Integer Default 0)",
    "Create Table Room(ID Text Collate Binary Primary Key, BlockNo Text Collate NoCase, "
    "RoomNo Text Collate NoCase, BedNum Integer, RoomTypeID Text Collate Binary, "
    "RoomType Text Collate NoCase, BedTypeID Text Collate Binary, BedType Text Collate NoCase, "
    "UpdateTime Text, IsDelete Integer Default 0)",
    "Create Table Bed(ID Text Collate Binary Primary Key, Name Text Collate NoCase, "
    "RoomID Text Collate Binary, BlockNo Text Collate NoCase, RoomNo Text Collate NoCase, "
    "BedNo Text Collate NoCase, RoomTypeID Text Collate Binary, RoomType Text Collate NoCase, "
    "BedTypeID Text Collate Binary, BedType Text Collate NoCase, "
    "ReservationID Text Collate Binary, GuestID Text Collate Binary, "
    "GuestName Text Collate NoCase, Status Integer, UpdateTime Text, IsDelete Integer Default 0)",
    "Create Table Guest(ID Text Collate Binary Primary Key, Name Text Collate NoCase, "
    "Gender Integer, Phone Text Collate NoCase, Email Text Collate NoCase, "
    "IDCard Text Collate NoCase, Passport Text Collate NoCase, NationalityID Text Collate Binary, "
    "Nationality Text Collate NoCase, Company Text Collate NoCase, "
    "GuestTypeID Text Collate Binary, GuestType Text Collate NoCase, "
    "PositionID Text Collate Binary, [Position] Text Collate NoCase, "
    "ReservationID Text Collate Binary, Status Integer, UpdateTime Text, "
    "IsDelete Integer Default 0, EmployeeNo Text Collate NoCase)",
    "Create Table Reservation(ID Text Collate Binary Primary Key, Code Text Collate NoCase, "
    "Status Integer, GuestID Text Collate Binary, GuestName Text Collate NoCase, "
    "GuestGender Integer, GuestIDCard Text Collate NoCase, GuestPassport Text Collate NoCase, "
    "GuestNationalityID Text Collate Binary, GuestNationality Text Collate NoCase, "
    "GuestCompany Text Collate NoCase, GuestPositionID Text Collate Binary, "
    "GuestPosition Text Collate NoCase, GuestTypeID Text Collate Binary, "
    "GuestType Text Collate NoCase, GuestPhone Text Collate NoCase, "
    "GuestEmail Text Collate NoCase, BedID Text Collate Binary, RoomID Text Collate Binary, "
    "Bed Text Collate NoCase, BlockNo Text Collate NoCase, RoomNo Text Collate NoCase, "
    "BedNo Text Collate NoCase, RoomTypeID Text Collate Binary, RoomType Text Collate NoCase, "
    "BedTypeID Text Collate Binary, BedType Text Collate NoCase, CheckInDate Text, "
    "CheckOutDate Text, Notes Text Collate NoCase, InsertTime Text, "
    "InsertorID Text Collate Binary, Insertor Text Collate NoCase, UpdateTime Text, "
    "UpdatorID Text Collate Binary, Updator Text Collate NoCase, IsDelete Integer Default 0)",
    // Clustered by day so that a period's rows are read in one range.
    "Create Table RoomOccupation(ID Text Collate Binary Not Null, "
    "BedID Text Collate Binary Not Null, RoomID Text Collate Binary, "
    "ReservationID Text Collate Binary, ReservationStatus Integer, GuestID Text Collate Binary, "
    "GuestName Text Collate NoCase, OccupationDate Text Not Null, IsDelete Integer Default 0, "
    "Primary Key (OccupationDate, BedID, ID)) Without RowID",
    // A room (BedID '') or one of its beds out of service from FromDate to ToDate, both included.
    "Create Table OutOfService(ID Text Collate Binary Primary Key, RoomID Text Collate Binary, "
    "BedID Text Collate Binary, FromDate Text, ToDate Text, Reason Text Collate NoCase, "
    "UpdateTime Text, Updator Text Collate NoCase, IsDelete Integer Default 0)",
    // A crew list as it was booked, and what each of its lines became (a line per stay booked).
    "Create Table CrewImport(ID Text Collate Binary Primary Key, FileName Text Collate NoCase, "
    "ImportTime Text, UserID Text Collate Binary, Insertor Text Collate NoCase, Lines Integer, "
    "IsDelete Integer Default 0, WithdrawTime Text)",
    "Create Table CrewImportLine(ID Text Collate Binary Primary Key, "
    "ImportID Text Collate Binary, LineNo Integer, Name Text Collate NoCase, "
    "GuestID Text Collate Binary, ReservationID Text Collate Binary, Outcome Text Collate NoCase, "
    "LodgerMade Integer Default 0)",
    // A bed's last housekeeping mark: State 0 Clean, 1 Dirty, 2 Inspected. A bed without a row
    // was never marked, and is clean.
    "Create Table BedState(BedID Text Collate Binary Primary Key, State Integer, "
    "StateTime Text, UserID Text Collate Binary, Updator Text Collate NoCase, "
    "Cause Text Collate NoCase)",
    // Who changed which record, when, at which desk; Fields holds the changed fields with their
    // values before and after. Numbered in the order written, which lists entries of one second
    // in order. TxID, on a server, folds a transaction's statements on a record into one entry.
    "Create Table ChangeHistory(ID Integer Primary Key, ChangeTime Text, "
    "UserID Text Collate Binary, UserName Text Collate NoCase, RoleName Text Collate NoCase, "
    "Desk Text Collate NoCase, Address Text Collate NoCase, Kind Text Collate Binary, "
    "TableName Text Collate Binary, RecordID Text Collate Binary, Label Text Collate NoCase, "
    "Fields Text Collate NoCase, TxID Text Collate Binary)",
};

// The tables a version brought: an older database gets them as it upgrades.
const struct {
  const char* Table;
  int Version;
} NewerTables[] = {
    {"OutOfService", OutOfServiceVersion},   {"CrewImport", CrewImportVersion},
    {"CrewImportLine", CrewImportVersion},   {"BedState", HousekeepingVersion},
    {"ChangeHistory", ChangeHistoryVersion},
};

// NoCase columns compare with the program's own NOCASE (a Unicode case fold), which stock SQLite
// tools lack: an index over such a column would be in an order those tools call corrupt, and one
// they rebuild would be in an order the program misreads. So indexes and keys hold only
// identifiers, dates and numbers, all compared bytewise. The lookups by name (a room by block and
// number, a lookup value, a configuration item) read small tables: a thousand rooms in a large
// camp, a few hundred values of one lookup type.
const char* const Indexes[] = {
    "Create Index If Not Exists SysCaption_Lang On SysCaption(LangIndex)",
    "Create Index If Not Exists Lookup_Type On Lookup(LookupTypeID)",
    "Create Index If Not Exists Bed_Room On Bed(RoomID)",
    "Create Index If Not Exists Bed_Reservation On Bed(ReservationID)",
    "Create Index If Not Exists Guest_Reservation On Guest(ReservationID)",
    "Create Index If Not Exists Reservation_Guest On Reservation(GuestID)",
    "Create Index If Not Exists Reservation_Bed On Reservation(BedID)",
    "Create Index If Not Exists Reservation_CheckIn On Reservation(CheckInDate)",
    "Create Index If Not Exists Reservation_CheckOut On Reservation(CheckOutDate)",
    "Create Index If Not Exists RoomOccupation_Reservation On RoomOccupation(ReservationID)",
    "Create Index If Not Exists RoomOccupation_Bed On RoomOccupation(BedID, OccupationDate)",
    "Create Index If Not Exists OutOfService_Room On OutOfService(RoomID)",
    "Create Index If Not Exists CrewImportLine_Import On CrewImportLine(ImportID)",
    "Create Index If Not Exists CrewImportLine_Reservation On CrewImportLine(ReservationID)",
    "Create Index If Not Exists ChangeHistory_Time On ChangeHistory(ChangeTime)",
    // A record's entries; on a server also the entry of the record in this transaction.
    "Create Index If Not Exists ChangeHistory_Record On ChangeHistory(RecordID, TxID)",
};

// The indexes of version 1 that held a NoCase column, as version 1 made them.
const char* const Version1TextIndexes[][2] = {
    {"SysConfig_SectionIdent",
     "Create Index SysConfig_SectionIdent On SysConfig([Section], Ident)"},
    {"Lookup_Type", "Create Index Lookup_Type On Lookup(LookupTypeID, LookupName)"},
    {"Room_BlockRoom", "Create Index Room_BlockRoom On Room(BlockNo, RoomNo)"},
    {"Bed_Room", "Create Index Bed_Room On Bed(RoomID, BedNo)"},
};

// On PostgreSQL, text columns ignore case through an ICU collation at the secondary strength
// (case differences ignored, accents kept), identifiers compare bytewise, and dates are DATE and
// TIMESTAMP columns. Its LIKE cannot use a nondeterministic collation: the dialect lowers both
// sides instead.
const char* const PgCollation =
    "Create Collation If Not Exists nocase (provider = icu, locale = 'und-u-ks-level2', "
    "deterministic = false)";

// Desks of one server save at the same moment: a live (bed, day) pair exists once, whatever two
// transactions checked, and one counter row per name is drawn under its row lock.
const char* const PgDeskGuards[] = {
    "Create Unique Index If Not Exists RoomOccupation_LiveBedDay On RoomOccupation(BedID, "
    "OccupationDate) Where IsDelete = 0",
    "Create Unique Index If Not Exists NameCount_Name On NameCount(Name)",
};

// A reservation code names one live stay. Bytewise, so stock SQLite tools read the index too.
const char* const LiveCodeIndex[] = {
    "Create Unique Index If Not Exists Reservation_LiveCode On Reservation(Code Collate Binary) "
    "Where IsDelete = 0",
    "Create Unique Index If Not Exists reservation_livecode On reservation (code Collate "
    "ucs_basic) Where isdelete = 0"};
const char* const LiveCodeDuplicates[] = {
    "Select Min(Code) From Reservation Where IsDelete = 0 Group By Code Collate Binary Having "
    "Count(*) > 1",
    "Select Min(code) From reservation Where isdelete = 0 Group By code Collate ucs_basic Having "
    "Count(*) > 1"};

// On a server every live stay holds a live row of its own for each of its nights, whatever a
// session does to the rows: with the unique (bed, day) guard no two live stays share a bed's
// night, and nights slept before a room change keep their beds. Checked at the commit: a save
// rewrites a stay and its rows in separate statements.
const char* const PgStayNightsGuard[] = {
    R"(Create Or Replace Function halvern_stay_holds_its_nights() Returns trigger
  Language plpgsql Set search_path = public, pg_temp As $f$
Declare
  v_id text; s record; v_nights integer;
Begin
  If TG_TABLE_NAME = 'reservation' Then v_id := New.id;
  -- A withdrawn row held no night.
  Elsif Old.isdelete <> 0 Then Return Null;
  Else v_id := Old.reservationid;
  End If;
  Select code, bedid, status, isdelete, checkindate, checkoutdate Into s From reservation
    Where id = v_id;
  If Not Found Or s.isdelete <> 0 Or s.status = 4 Or s.checkoutdate = s.checkindate Then
    Return Null;
  End If;
  Select Count(Distinct occupationdate) Into v_nights From roomoccupation
    Where reservationid = v_id And isdelete = 0 And occupationdate >= s.checkindate
    And occupationdate < s.checkoutdate;
  If v_nights Is Distinct From s.checkoutdate - s.checkindate Then
    Raise Exception 'The stay % does not hold each of its nights; save it again at a desk.',
      coalesce(s.code, v_id) Using Errcode = 'P0001';
  End If;
  Return Null;
End $f$)",
    "Drop Trigger If Exists reservation_holds_its_nights On reservation",
    "Create Constraint Trigger reservation_holds_its_nights After Insert Or Update On "
    "reservation Deferrable Initially Deferred For Each Row Execute Function "
    "halvern_stay_holds_its_nights()",
    "Drop Trigger If Exists roomoccupation_holds_its_nights On roomoccupation",
    "Create Constraint Trigger roomoccupation_holds_its_nights After Update Or Delete On "
    "roomoccupation Deferrable Initially Deferred For Each Row Execute Function "
    "halvern_stay_holds_its_nights()",
};

void MakeStayNightsGuard(TDbEngine& AEngine) {
  // Version 4 guarded whole date ranges, which a room change no longer keeps on one bed.
  AEngine.Execute(QStringLiteral(
      "Alter Table reservation Drop Constraint If Exists reservation_live_bed_nights"));
  for (const char* statement : PgStayNightsGuard)
    static_cast<TPgEngine&>(AEngine).ExecuteNative(QString::fromUtf8(statement));
}

const char* ForEngine(TDbEngine& AEngine, const char* const AStatements[2]) {
  return AStatements[AEngine.Kind() == TDbEngine::TKind::Postgres ? 1 : 0];
}

// Made on a new camp, and on an older one as it upgrades.
void MakeLiveStayGuards(TDbEngine& AEngine) {
  TDataSet duplicates;
  AEngine.Open(QString::fromLatin1(ForEngine(AEngine, LiveCodeDuplicates)), duplicates);
  // An older camp may hold a code twice: it opens as before, and the log says which.
  if (duplicates.RecordCount() > 0)
    qCWarning(lcStartup).noquote()
        << "Reservation codes stay without their unique index: more than one live stay has"
        << duplicates.Fields(0).AsString();
  else
    AEngine.Execute(QString::fromLatin1(ForEngine(AEngine, LiveCodeIndex)));
}

const QStringList DayColumns = {QStringLiteral("CheckInDate"), QStringLiteral("CheckOutDate"),
                                QStringLiteral("OccupationDate"), QStringLiteral("FromDate"),
                                QStringLiteral("ToDate")};
const QStringList TimeColumns = {QStringLiteral("UpdateTime"), QStringLiteral("InsertTime"),
                                 QStringLiteral("ImportTime"), QStringLiteral("StateTime"),
                                 QStringLiteral("ChangeTime"), QStringLiteral("WithdrawTime")};

QString PgTableStatement(const char* ATable) {
  static const QRegularExpression dates(
      QStringLiteral("\\b(%1) Text\\b").arg(DayColumns.join(u'|')));
  static const QRegularExpression times(
      QStringLiteral("\\b(%1) Text\\b").arg(TimeColumns.join(u'|')));
  QString statement = QString::fromLatin1(ATable);
  statement.replace(dates, QStringLiteral("\\1 Date"));
  statement.replace(times, QStringLiteral("\\1 Timestamp(0)"));
  statement.replace(QStringLiteral("Collate Binary"), QStringLiteral("Collate ucs_basic"));
  statement.replace(QStringLiteral(" Without RowID"), QString());
  // SQLite numbers such a key itself; the server from a sequence, past the rows moved in.
  statement.replace(QStringLiteral("ID Integer Primary Key"),
                    QStringLiteral("ID Bigint Generated By Default As Identity Primary Key"));
  return statement;
}

}  // namespace

int TableSinceVersion(const QString& ATable) {
  for (const auto& [name, since] : NewerTables)
    if (ATable.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return since;
  return 1;
}

bool IsDateColumn(const QString& AName) {
  return DayColumns.contains(AName, Qt::CaseInsensitive) ||
         TimeColumns.contains(AName, Qt::CaseInsensitive);
}

const QList<TTableColumns>& CampTableColumns() {
  static const QList<TTableColumns> tables = [] {
    static const QRegularExpression name(QStringLiteral("^Create Table (\\w+)\\("));
    static const QRegularExpression column(QStringLiteral("[(,] ?\\[?(\\w+)\\]? (?:Text|Integer)"));
    QList<TTableColumns> result;
    for (const char* statement : Tables) {
      const QString text = QString::fromLatin1(statement);
      TTableColumns table{name.match(text).captured(1), {}};
      for (const auto& match : column.globalMatch(text)) table.Columns += match.captured(1);
      result += table;
    }
    return result;
  }();
  return tables;
}

QString CanonicalColumnName(const QString& AName) {
  static const QHash<QString, QString> names = [] {
    QHash<QString, QString> byLowerCase;
    for (const TTableColumns& table : CampTableColumns())
      for (const QString& column : table.Columns) byLowerCase.insert(column.toLower(), column);
    return byLowerCase;
  }();
  return names.value(AName, AName);
}

void CreateSchema(TDbEngine& AEngine, const TCreationProgress& AProgress) {
  TTransaction transaction(AEngine);
  const bool postgres = AEngine.Kind() == TDbEngine::TKind::Postgres;
  if (postgres) AEngine.Execute(QString::fromLatin1(PgCollation));
  for (const char* table : Tables)
    AEngine.Execute(postgres ? PgTableStatement(table) : QString::fromLatin1(table));
  for (const char* index : Indexes) AEngine.Execute(QString::fromLatin1(index));
  if (postgres)
    for (const char* guard : PgDeskGuards) AEngine.Execute(QString::fromLatin1(guard));
  MakeLiveStayGuards(AEngine);
  if (postgres) MakeStayNightsGuard(AEngine);
  AEngine.Execute(
      TSqlFormat(
          QStringLiteral("Insert Into SysUser(ID, Name, Code, [Password], Phone, Status, RoleID, "
                         "IsDelete) Values(%s, %s, %s, %s, %s, %d, %d, 0) "))
          .Literal(QuotedStr(QString::fromLatin1(SystemUserID)))
          .Literal(QuotedStr(QStringLiteral("Admin")))
          .Literal(QuotedStr(QStringLiteral("Admin")))
          .Literal(QuotedStr(PasswordHash({})))
          .Literal(QuotedStr({}))
          .Int(1)
          .Int(1));
  // Every draw of a reservation number is then an update, which a row lock serializes.
  if (postgres)
    AEngine.Execute(
        QStringLiteral("Insert Into NameCount(Name, [Count]) Values('Reservation', 1)"));
  AEngine.SetUserVersion(SchemaVersion);
  if (AProgress) AProgress(TCreationStep::SchemaWritten);
  transaction.Commit();
  if (AProgress) AProgress(TCreationStep::SchemaCommitted);
}

bool HasCampSchema(TDbEngine& AEngine) {
  TDataSet result;
  AEngine.Open(AEngine.Kind() == TDbEngine::TKind::Postgres
                   ? QStringLiteral("Select table_name From information_schema.tables Where "
                                    "table_schema = current_schema() And table_name = 'sysuser'")
                   : QStringLiteral("Select name From sqlite_master Where type = 'table' And "
                                    "name = 'SysUser'"),
               result);
  return result.RecordCount() > 0;
}

namespace {

// A file's version does not say which columns a table made by a later step already has.
void AddMissingColumn(TDbEngine& AEngine, const QString& ATable, const QString& AColumn,
                      const QString& AType) {
  TDataSet result;
  AEngine.Open(AEngine.Kind() == TDbEngine::TKind::Postgres
                   ? QStringLiteral("Select column_name From information_schema.columns Where "
                                    "table_schema = current_schema() And table_name = '%1' And "
                                    "column_name = '%2'")
                         .arg(ATable.toLower(), AColumn.toLower())
                   : QStringLiteral("Select name From pragma_table_info('%1') Where name = '%2'")
                         .arg(ATable, AColumn),
               result);
  if (result.RecordCount() == 0)
    AEngine.Execute(QStringLiteral("Alter Table %1 Add Column %2 %3").arg(ATable, AColumn, AType));
}

}  // namespace

void UpgradeSchema(TDbEngine& AEngine) {
  const int version = AEngine.UserVersion();
  if (version >= SchemaVersion) return;
  TTransaction transaction(AEngine);
  if (version < 2)
    for (const auto& [name, statement] : Version1TextIndexes)
      AEngine.Execute(QStringLiteral("Drop Index If Exists %1").arg(QLatin1String(name)));
  for (const auto& [name, since] : NewerTables) {
    if (version >= since) continue;
    const QString prefix = QStringLiteral("Create Table %1(").arg(QLatin1String(name));
    for (const char* table : Tables)
      if (QLatin1String(table).startsWith(prefix))
        AEngine.Execute(AEngine.Kind() == TDbEngine::TKind::Postgres ? PgTableStatement(table)
                                                                     : QString::fromLatin1(table));
  }
  for (const char* index : Indexes) AEngine.Execute(QString::fromLatin1(index));
  // Tables of an earlier version get the columns of a later one.
  if (version < CrewWithdrawalVersion) {
    const bool postgres = AEngine.Kind() == TDbEngine::TKind::Postgres;
    AddMissingColumn(AEngine, QStringLiteral("CrewImport"), QStringLiteral("WithdrawTime"),
                     postgres ? QStringLiteral("Timestamp(0)") : QStringLiteral("Text"));
    AddMissingColumn(AEngine, QStringLiteral("CrewImportLine"), QStringLiteral("LodgerMade"),
                     QStringLiteral("Integer Default 0"));
    AddMissingColumn(AEngine, QStringLiteral("Guest"), QStringLiteral("EmployeeNo"),
                     QStringLiteral("Text Collate NoCase"));
  }
  if (version < LiveStayGuardsVersion) MakeLiveStayGuards(AEngine);
  if (version < StayNightsGuardVersion && AEngine.Kind() == TDbEngine::TKind::Postgres)
    MakeStayNightsGuard(AEngine);
  AEngine.SetUserVersion(SchemaVersion);
  transaction.Commit();
}

QStringList Version1IndexStatements() {
  QStringList statements;
  for (const auto& [name, statement] : Version1TextIndexes) statements += QLatin1String(statement);
  return statements;
}

void CreateDatabase(const QString& AFileName, const TCreationProgress& AProgress) {
  TSqliteEngine::CreateFile(AFileName);
  try {
    if (AProgress) AProgress(TCreationStep::FileCreated);
    TSqliteEngine engine;
    engine.Connect(AFileName);
    engine.PrepareForWrites();
    CreateSchema(engine, AProgress);
  } catch (...) {
    TSqliteEngine::DeleteFile(AFileName);
    throw;
  }
}

bool CreateDatabaseIfFirstStart(const TCreationProgress& AProgress) {
  // The defaults would make an empty camp beside the real one, and the office would type into it.
  const QString installFault = GetInstallFileFault();
  if (!installFault.isEmpty()) throw EFileError(installFault);
  const QString folder = GetDBFolder();
  const QString fileName = folder + GetDBName();
  // Start-up then finds no database and stops with "database error"; the log tells why.
  const auto refuse = [&fileName](const QString& AReason) {
    qCWarning(lcStartup).noquote() << "Cannot create the database" << fileName << ":" << AReason;
    return false;
  };
  // A server desk keeps only its settings here (the last user, the column widths).
  if (UsesPostgres()) {
    if (DBFolderFault(folder).isEmpty()) QDir().mkpath(folder);
    return false;
  }
  // Checked before looking for the files: they would be looked for in the working folder.
  const QString fault = DBFolderFault(folder);
  if (!fault.isEmpty()) return refuse(fault);
  if (QFile::exists(fileName) || QFile::exists(GetConfigFileName())) return false;
  // The folder the file lands in: the data folder itself when it ends with a separator, as it
  // should (the value is a prefix, not repaired).
  const QString directory = QFileInfo(fileName).absolutePath();
  if (!QDir().mkpath(directory))
    return refuse(QStringLiteral("the folder '%1' cannot be created").arg(directory));
  if (!QFileInfo(directory).isWritable())
    return refuse(QStringLiteral("the folder '%1' is not writable").arg(directory));
  // Made under another name and renamed into place when complete: a first start cut short (a
  // crash, a power cut) leaves no half-made database that would stop every later start.
  const QString partial = fileName + QStringLiteral(".partial");
  TSqliteEngine::DeleteFile(partial);
  if (AProgress) AProgress(TCreationStep::FolderReady);
  try {
    CreateDatabase(partial, AProgress);
    if (!QFile::rename(partial, fileName))
      throw EDatabaseError(QStringLiteral("Could not rename '%1' to '%2'.").arg(partial, fileName));
  } catch (const EDatabaseError& e) {
    TSqliteEngine::DeleteFile(partial);
    return refuse(e.Message());
  }
  return true;
}
