/*
 * Holds the layout of the database as SQL texts and builds new database files from it.
 * CreateDatabaseIfFirstStart decides whether a file is needed, CreateDatabase makes and opens it,
 * and CreateSchema fills it. Each level undoes its own work on an error: the transaction is rolled
 * back, then the file is removed.
 */
#include "Schema.h"

#include <QDir>
#include <QFile>

#include "Identifiers.h"
#include "IniFiles.h"
#include "Logging.h"
#include "SqlLiteral.h"
#include "SqliteEngine.h"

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
    "IsDelete Integer Default 0)",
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
};

// No index is unique, so apart from the primary keys the database accepts duplicates, such as two
// rooms with the same BlockNo and RoomNo. RoomOccupation_Bed complements the primary key of its
// table: the key starts with the day and serves a period over all beds, while this index starts
// with the bed and finds the days of one bed.
const char* const Indexes[] = {
    "Create Index SysConfig_SectionIdent On SysConfig([Section], Ident)",
    "Create Index SysCaption_Lang On SysCaption(LangIndex)",
    "Create Index Lookup_Type On Lookup(LookupTypeID, LookupName)",
    "Create Index Room_BlockRoom On Room(BlockNo, RoomNo)",
    "Create Index Bed_Room On Bed(RoomID, BedNo)",
    "Create Index Bed_Reservation On Bed(ReservationID)",
    "Create Index Guest_Reservation On Guest(ReservationID)",
    "Create Index Reservation_Guest On Reservation(GuestID)",
    "Create Index Reservation_Bed On Reservation(BedID)",
    "Create Index Reservation_CheckIn On Reservation(CheckInDate)",
    "Create Index Reservation_CheckOut On Reservation(CheckOutDate)",
    "Create Index RoomOccupation_Reservation On RoomOccupation(ReservationID)",
    "Create Index RoomOccupation_Bed On RoomOccupation(BedID, OccupationDate)",
};

}  // namespace

void CreateSchema(TDbEngine& AEngine) {
  // SQLite can roll back Create statements like any other, so a failure halfway leaves no single
  // table behind.
  AEngine.BeginTransaction();
  try {
    // The tables come first because an index can only be made on an existing one.
    for (const char* table : Tables) AEngine.Execute(QString::fromLatin1(table));
    for (const char* index : Indexes) AEngine.Execute(QString::fromLatin1(index));
    // Without this row LoadSysUserList would find no live user and stop the start. The values must
    // follow the order of the placeholders: five texts, then Status and RoleID, both 1. The texts
    // go in with .s since QuotedStr has already made them literals, and the password is stored as
    // PasswordDigest gives it, the form Login compares with.
    AEngine.Execute(
        TSqlFormat(
            QStringLiteral("Insert Into SysUser(ID, Name, Code, [Password], Phone, Status, RoleID, "
                           "IsDelete) Values(%s, %s, %s, %s, %s, %d, %d, 0) "))
            .s(QuotedStr(QString::fromLatin1(SystemUserID)))
            .s(QuotedStr(QStringLiteral("Admin")))
            .s(QuotedStr(QStringLiteral("Admin")))
            .s(QuotedStr(PasswordDigest({})))
            .s(QuotedStr({}))
            .d(1)
            .d(1));
    // The version lies in the file's header and is part of the transaction, so a file bears it
    // only together with its complete tables.
    AEngine.Execute(QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion));
    AEngine.Commit();
  } catch (...) {
    // A failed Commit lands here as well. Rollback does nothing when SQLite has already ended the
    // transaction, so the first error is the one passed on.
    AEngine.Rollback();
    throw;
  }
}

void CreateDatabase(const QString& AFileName) {
  // Connect refuses a missing file, so it has to be made beforehand. The call stays outside the
  // try block: it raises when the file exists, and the handler below would then delete a database
  // that was not made here.
  TSqliteEngine::CreateFile(AFileName);
  try {
    // Declared inside the try block so that its destructor closes the file before the handler
    // removes it.
    TSqliteEngine engine;
    engine.Connect(AFileName);
    // This must precede CreateSchema, since SQLite cannot switch to the write-ahead log within a
    // transaction.
    engine.PrepareForWrites();
    CreateSchema(engine);
  } catch (...) {
    QFile::remove(AFileName);
    throw;
  }
}

bool CreateDatabaseIfFirstStart() {
  const QString folder = GetDBFolder();
  const QString fileName = folder + GetDBName();
  // Either file shows that this is not the first start. When "Config.ini" is there but the
  // database is missing, no empty one is put in its place, which would hide the loss.
  if (QFile::exists(fileName) || QFile::exists(GetConfigFileName())) return false;
  // The result is not checked: if the folder could not be made, creating the file in it fails and
  // is logged below.
  if (!folder.isEmpty()) QDir().mkpath(folder);
  // Made under another name and renamed into place when complete: a first start cut short (a
  // crash, a power cut) leaves no half-made database that would stop every later start.
  const QString partial = fileName + QStringLiteral(".partial");
  // CreateFile refuses an existing name, so a leftover from an interrupted start would block every
  // later attempt. The side files go too, because SQLite could take an old log for that of the new
  // file.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"})
    QFile::remove(partial + QString::fromLatin1(suffix));
  try {
    CreateDatabase(partial);
    // The engine is closed by now, and closing the last connection moves the write-ahead log into
    // the main file, so renaming that one file is enough. QFile::rename does not overwrite: a
    // database that has appeared meanwhile stays, and the call fails.
    if (!QFile::rename(partial, fileName))
      throw EDatabaseError(QStringLiteral("Could not rename '%1' to '%2'.").arg(partial, fileName));
  } catch (const EDatabaseError& e) {
    QFile::remove(partial);
    // Start-up then finds no database and stops with "database error"; the log tells why.
    qCWarning(lcStartup).noquote()
        << "Cannot create the database" << fileName << ":" << e.Message();
    // False thus means either that nothing had to be made or that making it failed.
    return false;
  }
  return true;
}
