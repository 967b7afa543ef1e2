#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "records/SysUserDSClasses.h"

class TDbEngine;

inline constexpr int SchemaVersion = 9;
// The version that brought the table OutOfService; an older database lacks it until upgraded.
inline constexpr int OutOfServiceVersion = 3;
// The version that made reservation codes unique among live stays.
inline constexpr int LiveStayGuardsVersion = 4;
// The version from which, on a server, each live stay holds its nights by a check at the commit
// (nights slept before a room change on the beds they were slept in).
inline constexpr int StayNightsGuardVersion = 5;
// The version that keeps each crew list booked, for the list of imports and their withdrawal.
inline constexpr int CrewImportVersion = 6;
// The version that keeps each bed's housekeeping state (clean, dirty, inspected).
inline constexpr int HousekeepingVersion = 7;
// The version that keeps the history of changes (table ChangeHistory).
inline constexpr int ChangeHistoryVersion = 8;
// The version that keeps when a crew list was withdrawn and which of its lines made their lodger,
// and each lodger's employee number.
inline constexpr int CrewWithdrawalVersion = 9;

// The camp's tables with their columns, as the schema spells them, in the order it makes them.
struct TTableColumns {
  QString Table;
  QStringList Columns;
};
const QList<TTableColumns>& CampTableColumns();
// The version that brought ATable (1 for the first tables).
int TableSinceVersion(const QString& ATable);
// True for the columns that hold a date or a date-time.
bool IsDateColumn(const QString& AName);
// The column name as the schema spells it ("checkindate" -> "CheckInDate"); other names as given.
QString CanonicalColumnName(const QString& AName);
// The steps of the making of a new database, in order. A caller may be told of each as it is
// reached, so that a test can cut a first start short at a chosen one.
enum class TCreationStep {
  FolderReady,      // the data folder exists; no file yet
  FileCreated,      // the empty file exists
  SchemaWritten,    // every statement ran; the transaction is still open
  SchemaCommitted,  // the file is whole; a first start has yet to rename it into place
};
using TCreationProgress = std::function<void(TCreationStep AStep)>;

// Creates the tables, indexes and seed rows in an empty, connected database, in one transaction.
void CreateSchema(TDbEngine& AEngine, const TCreationProgress& AProgress = {});
// True when the connected database holds the camp's tables (a new server database does not).
bool HasCampSchema(TDbEngine& AEngine);
// Brings a database written by an older version to this one, in one transaction; leaves one of
// this version (or a newer one) as it is.
void UpgradeSchema(TDbEngine& AEngine);
// The indexes a version-1 file holds beside this version's, until it is upgraded.
QStringList Version1IndexStatements();
// Creates a new database file (owner-only) with the schema; raises when the file exists.
void CreateDatabase(const QString& AFileName, const TCreationProgress& AProgress = {});
// On the very first start, when the data folder holds neither the database nor "Config.ini",
// creates both the folder and the database as an installer would. True when it created them.
// Raises when "Install.ini" exists but cannot be read.
bool CreateDatabaseIfFirstStart(const TCreationProgress& AProgress = {});
