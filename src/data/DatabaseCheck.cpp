/*
 * Decides whether a file can serve as a database of this program by comparing it with a freshly
 * created one. CheckCampDatabase gets the expected tables from ExpectedTables, connects to the
 * file and hands both to CheckOpenDatabase, which goes from file integrity over the schema version
 * to tables, columns and users. Both sides of the comparison are read by ReadTables, so they share
 * the same lower-case form.
 */
#include "data/DatabaseCheck.h"

#include <QMap>
#include <QSet>
#include <QTemporaryDir>

#include "common/SqlLiteral.h"
#include "data/Schema.h"
#include "data/SqliteEngine.h"

namespace {

using TTableColumns = QMap<QString, QSet<QString>>;

// Collects one named column as text, in row order. A statement without rows gives an empty list,
// which the callers have to allow for.
QStringList FirstColumn(TSqliteEngine& AEngine, const QString& ASQL, const QString& AName) {
  TDataSet result;
  AEngine.Open(ASQL, result);
  QStringList values;
  const int column = result.FieldIndex(AName);
  for (result.First(); !result.Eof(); result.Next()) values += result.StringAt(column);
  return values;
}

// Names compare ignoring case, as SQLite resolves them.
TTableColumns ReadTables(TSqliteEngine& AEngine) {
  TTableColumns tables;
  const QStringList names =
      FirstColumn(AEngine, QStringLiteral("Select name From sqlite_master Where type = 'table' "),
                  QStringLiteral("name"));
  for (const QString& name : names) {
    const QStringList columns =
        FirstColumn(AEngine, QStringLiteral("PRAGMA table_info(%1)").arg(QuotedStr(name)),
                    QStringLiteral("name"));
    // The key is lower case, so SysUser is stored as sysuser and a later lookup must use that form
    // too.
    QSet<QString>& set = tables[name.toLower()];
    for (const QString& column : columns) set.insert(column.toLower());
  }
  return tables;
}

// The tables a new database gets, read from one made by this version's schema.
const TTableColumns& ExpectedTables() {
  // Built on the first call and kept for the life of the process. If the lambda throws, the
  // variable stays uninitialised and the next call tries again.
  static const TTableColumns tables = [] {
    QTemporaryDir folder;
    if (!folder.isValid()) throw EDatabaseError(folder.errorString());
    const QString fileName = folder.filePath(QStringLiteral("reference.db"));
    CreateDatabase(fileName);
    // Declared after the folder, so it is destroyed before the folder is removed.
    TSqliteEngine engine;
    engine.Connect(fileName);
    return ReadTables(engine);
  }();
  return tables;
}

// The checks, in order, on a connected file; the first fault raises.
void CheckOpenDatabase(TSqliteEngine& AEngine, const TTableColumns& AExpected) {
  const QStringList integrity = FirstColumn(AEngine, QStringLiteral("PRAGMA integrity_check"),
                                            QStringLiteral("integrity_check"));
  // A sound file answers with the single row ok. Otherwise the rows describe the damage, and the
  // first three go into the message.
  if (integrity != QStringList{QStringLiteral("ok")})
    throw EDatabaseError(QStringLiteral("The database is damaged: %1")
                             .arg(integrity.mid(0, 3).join(QStringLiteral("; "))));
  const QStringList version =
      FirstColumn(AEngine, QStringLiteral("PRAGMA user_version"), QStringLiteral("user_version"));
  // A missing or non-numeric value reads as 0 and passes. Older versions pass as well, so whatever
  // they lack is found by the comparison below.
  if (version.value(0).toInt() > SchemaVersion)
    throw EDatabaseError(QStringLiteral("The database was written by a newer version."));
  const TTableColumns tables = ReadTables(AEngine);
  // The comparison runs one way: tables and columns that exist only in the checked file raise
  // nothing.
  for (auto table = AExpected.begin(); table != AExpected.end(); ++table) {
    if (!tables.contains(table.key()))
      throw EDatabaseError(QStringLiteral("The table %1 is missing.").arg(table.key()));
    for (const QString& column : table.value())
      if (!tables.value(table.key()).contains(column))
        throw EDatabaseError(
            QStringLiteral("The column %1.%2 is missing.").arg(table.key(), column));
  }
  TDataSet users;
  AEngine.Open(QStringLiteral("Select ID From SysUser Where IsDelete = 0 "), users);
  if (users.RecordCount() == 0) throw EDatabaseError(QStringLiteral("The database has no user."));
}

}  // namespace

void CheckCampDatabase(const QString& AFileName, const TCancelFlag* ACancel) {
  const TTableColumns& expected = ExpectedTables();
  TSqliteEngine engine;
  engine.Connect(AFileName);
  engine.SetCancelFlag(ACancel);
  try {
    CheckOpenDatabase(engine, expected);
    // Catches a cancel that arrived after the last statement had finished.
    CheckCancelled(ACancel);
  } catch (const EDatabaseError&) {
    // A cancel ends the running statement with an error of its own.
    CheckCancelled(ACancel);
    throw;
  }
}
