/*
 * Starts the program against a missing, fresh, damaged or foreign database file and checks what it
 * reports and what it leaves on disk. The start tests share one pattern: prepare the file that
 * GetDBFileName points to, run a start through StartError, then compare the text and often a hash
 * taken before with one taken after. Two further tests check that password digests are masked in
 * logged SQL and that the schema's table list equals a new database.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include "TestSupport.h"
#include "common/Identifiers.h"
#include "common/IniFiles.h"
#include "common/Logging.h"
#include "storage/Schema.h"

namespace {

// An unreadable file gives an empty array, which differs from the 32-byte digest of a file that
// exists but has no content.
QByteArray FileHash(const QString& AFileName) {
  QFile file(AFileName);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Runs a whole start on its own data module and manager, so the fixture's manager is not needed.
// An empty result means the start succeeded. Both objects are destroyed before the caller goes on,
// the manager first because it refers to the data module, so a hash taken afterwards sees the file
// as this start left it.
QString StartError() {
  TMainDataModule dataModule;
  TFrameManager manager(dataModule);
  try {
    manager.InitialInstance();
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  }
  return {};
}

}  // namespace

class Startup : public TCampFixture {};

TEST_F(Startup, FirstStartCreatesOwnerOnlyDatabaseWithAdmin) {
  ASSERT_TRUE(CreateDatabaseIfFirstStart());
  const QFile::Permissions permissions = QFile::permissions(GetDBFileName());
  EXPECT_TRUE(permissions & QFile::ReadOwner);
  // The mask fails the check if even one of the three bits is set.
  EXPECT_FALSE(permissions & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther));
  EXPECT_FALSE(CreateDatabaseIfFirstStart());
  StartManager();
  const QString stored =
      Scalar(QStringLiteral("Select Password From SysUser Where Code = 'admin' "));
  // The new administrator has an empty password: a proof made from empty text with the stored
  // value's own settings matches, one made from "x" does not.
  EXPECT_FALSE(IsLegacyPasswordDigest(stored));
  EXPECT_TRUE(ProofMatchesStored(PasswordProof({}, PasswordSettings(stored)), stored));
  EXPECT_FALSE(
      ProofMatchesStored(PasswordProof(QStringLiteral("x"), PasswordSettings(stored)), stored));
  EXPECT_EQ(Scalar(QStringLiteral("Select ID From SysUser ")), QString::fromLatin1(SystemUserID));
  // WAL mode is kept in the SQLite file itself, so Scalar's separate connection reports it too.
  EXPECT_EQ(Scalar(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
  EXPECT_EQ(Scalar(QStringLiteral("PRAGMA user_version")), QString::number(SchemaVersion));
}

TEST_F(Startup, MissingDatabaseAfterFirstStartIsAnError) {
  QDir().mkpath(DataFolder());
  // A remembered user name shows that the program has run before, so the absent database counts as
  // lost and must not be silently replaced by a new one.
  WriteConfigString(QStringLiteral("Config"), QStringLiteral("LastUserName"),
                    QStringLiteral("Admin"));
  EXPECT_FALSE(CreateDatabaseIfFirstStart());
  EXPECT_EQ(StartError(), QStringLiteral("database error"));
  // SQLite creates a missing file on a plain open, so the failed start is also checked for leaving
  // none behind.
  EXPECT_FALSE(QFile::exists(GetDBFileName()));
}

TEST_F(Startup, BadFilesGiveDatabaseErrorAndStayUntouched) {
  QDir().mkpath(DataFolder());
  QByteArray valid;
  {
    // This database serves as a source of bytes for the truncated case, which keeps the first
    // 1124: the 100-byte SQLite header survives, the content after it is cut off.
    CreateDatabase(DataFolder() + "valid.db");
    QFile file(DataFolder() + "valid.db");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    valid = file.readAll();
  }
  const struct {
    const char* Name;
    QByteArray Content;
  } cases[] = {
      {"empty", QByteArray()},
      {"text", QByteArray("This is not a database at all.\n")},
      {"random", QByteArray(8192, '\x5a')},
      {"truncated", valid.left(1024 + 100)},
  };
  for (const auto& c : cases) {
    SetDBName(QString::fromLatin1(c.Name));
    QFile file(GetDBFileName());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.Content);
    // Closing writes out the buffered bytes; the hash below must be taken from the finished file.
    file.close();
    const QByteArray before = FileHash(GetDBFileName());
    EXPECT_EQ(StartError(), QStringLiteral("database error")) << c.Name;
    EXPECT_EQ(FileHash(GetDBFileName()), before) << c.Name;
  }
}

TEST_F(Startup, ForeignReadOnlyOrUserlessDatabaseIsAnError) {
  CreateDb();
  Exec(QStringLiteral("Update SysUser Set IsDelete = 1 "));
  EXPECT_EQ(StartError(), QStringLiteral("database error"));
  // The users are restored so that the next refusal can come from the file's permissions alone.
  Exec(QStringLiteral("Update SysUser Set IsDelete = 0 "));

  QFile::setPermissions(GetDBFileName(), QFile::ReadOwner);
  if (!QFileInfo(GetDBFileName()).isWritable()) {  // root may write anyway
    const QByteArray before = FileHash(GetDBFileName());
    EXPECT_EQ(StartError(), QStringLiteral("database error"));
    EXPECT_EQ(FileHash(GetDBFileName()), before);
  }
  QFile::setPermissions(GetDBFileName(), QFile::ReadOwner | QFile::WriteOwner);

  // Another program's SQLite file: not switched to our journal mode, not changed at all.
  SetDBName(QStringLiteral("other.db"));
  {
    TSqliteEngine::CreateFile(GetDBFileName());
    TSqliteEngine other;
    other.Connect(GetDBFileName());
    other.Execute(QStringLiteral("Create Table Notes(Body Text)"));
  }
  const QByteArray before = FileHash(GetDBFileName());
  EXPECT_EQ(StartError(), QStringLiteral("database error"));
  EXPECT_EQ(FileHash(GetDBFileName()), before);
}

TEST_F(Startup, LogMasksPasswordDigests) {
  const QString sql = QStringLiteral(
                          "Update SysUser Set [Password] = '%1' Where ID = '{0CB966CE-"
                          "97FC-4E06-8E42-BC7946880687}' ")
                          .arg(PasswordDigest(QStringLiteral("secret")));
  const QString masked = MaskSecrets(sql);
  EXPECT_FALSE(masked.contains(PasswordDigest(QStringLiteral("secret"))));
  const QString hash = PasswordHash(QStringLiteral("secret"));
  // The comparison starts at character 20 of the hash, so the mask may leave its beginning
  // readable but not the rest.
  EXPECT_FALSE(MaskSecrets(QString(sql).replace(PasswordDigest(QStringLiteral("secret")), hash))
                   .contains(hash.mid(20)));
  EXPECT_TRUE(masked.contains(QStringLiteral("{0CB966CE-97FC-4E06-8E42-BC7946880687}")));
}

// The checks, the move to a server and the server's column names read the tables and columns
// from the schema's statements: they must be exactly those of a new database.
TEST_F(Startup, SchemaNamesEveryTableAndColumnOfANewDatabase) {
  CreateDb();
  QStringList fromStatements;
  // Both lists hold "Table.column" entries in the order of CampTableColumns, so the final
  // comparison covers column order as well as names.
  for (const TTableColumns& table : CampTableColumns())
    for (const QString& column : table.Columns) fromStatements += table.Table + u'.' + column;
  TSqliteEngine engine;
  engine.Connect(GetDBFileName());
  QStringList fromFile;
  for (const TTableColumns& table : CampTableColumns()) {
    TDataSet columns;
    engine.Open(QStringLiteral("PRAGMA table_info(%1)").arg(table.Table), columns);
    for (columns.First(); !columns.Eof(); columns.Next())
      fromFile += table.Table + u'.' + columns.FieldByName(QStringLiteral("name")).AsString();
  }
  // The loop above asks about the schema's own tables, so an additional table in the file would
  // show up in this count alone.
  TDataSet tables;
  engine.Open(QStringLiteral("Select Count(*) From sqlite_master Where type = 'table'"), tables);
  EXPECT_EQ(tables.Fields(0).AsInteger(), CampTableColumns().size());
  EXPECT_EQ(fromStatements, fromFile);
}
