#include <QProcess>
#include <QStandardPaths>

#include "TestSupport.h"

// The stock sqlite3 shell and the program agree on the file: its integrity check passes on what
// the program wrote, and what the shell writes is found by the program's duplicate checks.
class StockTools : public TCampFixture {
 protected:
  // Runs one statement through the stock shell; its output, trimmed.
  static QString Quoted(const QString& AText) { return QuotedStr(AText); }

  // Key columns of the database's indexes (primary keys included) that compare with a
  // collation other than BINARY, as "index.column collation".
  QStringList NonBinaryIndexColumns() {
    QStringList found;
    TSqliteEngine engine;
    engine.Connect(GetDBFileName());
    TDataSet tables;
    engine.Open(QStringLiteral("Select name From sqlite_master Where type = 'table' "), tables);
    for (; !tables.Eof(); tables.Next()) {
      TDataSet indexes;
      engine.Open(QStringLiteral("PRAGMA index_list(%1)").arg(Quoted(tables.Fields(0).AsString())),
                  indexes);
      for (; !indexes.Eof(); indexes.Next()) {
        const QString index = indexes.FieldByName(QStringLiteral("name")).AsString();
        TDataSet columns;
        engine.Open(QStringLiteral("PRAGMA index_xinfo(%1)").arg(Quoted(index)), columns);
        for (; !columns.Eof(); columns.Next()) {
          const QString collation = columns.FieldByName(QStringLiteral("coll")).AsString();
          if (columns.FieldByName(QStringLiteral("key")).AsInteger() == 1 &&
              collation.compare(QStringLiteral("BINARY"), Qt::CaseInsensitive) != 0)
            found += index + u'.' + columns.FieldByName(QStringLiteral("name")).AsString() + u' ' +
                     collation;
        }
      }
    }
    return found;
  }
  int UserVersion() { return Count(QStringLiteral("PRAGMA user_version")); }
};

namespace {

// Names whose order differs between a Unicode case fold and ASCII-only NOCASE.
const char* const Names[] = {"Öland",  "Oman",  "Österreich", "Ärzte",  "Arzt",
                             "Zürich", "Ōsaka", "ÅLESUND",    "éclair", "Eclipse"};

QString Text(const char* AUtf8) {
  return QString::fromUtf8(AUtf8);
}

}  // namespace

TEST_F(StockTools, ShellChecksAndWritesWhatTheProgramReadsAlike) {
  StartCamp();
  EXPECT_EQ(NonBinaryIndexColumns(), QStringList());
  for (const char* name : Names) {
    TLookup lookup;
    lookup.LookupName = Text(name);
    lookup.LookupTypeID = ltNationality;
    FManager->InsertOrUpdateLookup(lookup);
    SaveRoom(Text(name), Text(name) + QStringLiteral("-1"), 1);
    Exec(QStringLiteral("Insert Into SysConfig(ID, [Section], Ident, [Value]) Values(%1, %2, %3, "
                        "'x')")
             .arg(Quoted(NewID()), Quoted(Text(name)), Quoted(Text(name).toLower())));
  }
  ASSERT_TRUE(FManager->ExistLookup({}, ltNationality, QStringLiteral("ÖLAND")));
  StopManager();
  ASSERT_EQ(RunSqliteShell(GetDBFileName(), QStringLiteral("PRAGMA integrity_check")),
            QStringLiteral("ok"));

  // Rows the shell adds, in another case than the program's; then the shell rebuilds everything.
  const struct {
    QString Stored;  // written by the shell
    QString Asked;   // what the program is asked for
  } cases[] = {
      {QStringLiteral("öland"), QStringLiteral("Öland")},
      {QStringLiteral("ÄRZTE"), QStringLiteral("ärzte")},
      {QStringLiteral("ærøskøbing"), QStringLiteral("ÆRØSKØBING")},
      {QStringLiteral("Ñandú"), QStringLiteral("ñANDÚ")},
  };
  for (const auto& c : cases) {
    RunSqliteShell(
        GetDBFileName(),
        QStringLiteral("Insert Into Lookup(ID, LookupName, LookupTypeID, IsDelete) Values(%1, "
                       "%2, %3, 0)")
            .arg(Quoted(NewID()), Quoted(c.Stored))
            .arg(ltNationality));
    RunSqliteShell(
        GetDBFileName(),
        QStringLiteral("Insert Into Room(ID, BlockNo, RoomNo, BedNum, IsDelete) Values(%1, %2, "
                       "%3, 0, 0)")
            .arg(Quoted(NewID()), Quoted(c.Stored + QStringLiteral("-block")),
                 Quoted(c.Stored + QStringLiteral("-room"))));
  }
  RunSqliteShell(GetDBFileName(), QStringLiteral("REINDEX"));
  RunSqliteShell(GetDBFileName(), QStringLiteral("VACUUM"));
  EXPECT_EQ(RunSqliteShell(GetDBFileName(), QStringLiteral("PRAGMA integrity_check")),
            QStringLiteral("ok"));

  StartManager();
  TDataSet check;
  FDataModule->MainConnection().Open(QStringLiteral("PRAGMA integrity_check"), check);
  EXPECT_EQ(check.Fields(0).AsString(), QStringLiteral("ok"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Stored.toStdString());
    EXPECT_TRUE(FManager->ExistLookup({}, ltNationality, c.Asked));
    EXPECT_TRUE(FManager->ExistRoom({}, c.Asked + QStringLiteral("-BLOCK"),
                                    c.Asked + QStringLiteral("-Room")));
  }
  // The program's own rows are still found in any case, and a near miss is not.
  for (const char* name : Names) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(FManager->ExistLookup({}, ltNationality, Text(name).toUpper()));
    EXPECT_TRUE(
        FManager->ExistRoom({}, Text(name).toLower(), Text(name).toUpper() + QStringLiteral("-1")));
  }
  EXPECT_FALSE(FManager->ExistLookup({}, ltNationality, QStringLiteral("Olandia")));
  EXPECT_FALSE(FManager->ExistRoom({}, QStringLiteral("Öland"), QStringLiteral("Oman-1")));
}

TEST_F(StockTools, VersionOneFileIsUpgradedWhenOpened) {
  // A version-1 file: its text indexes in the program's order, written through the program's
  // engine as version 1 wrote them.
  CreateDb();
  {
    TSqliteEngine engine;
    engine.Connect(GetDBFileName());
    for (const char* index : {"Lookup_Type", "Bed_Room"})
      engine.Execute(QStringLiteral("Drop Index %1").arg(QLatin1String(index)));
    for (const char* index : {"Create Index SysConfig_SectionIdent On SysConfig([Section], Ident)",
                              "Create Index Lookup_Type On Lookup(LookupTypeID, LookupName)",
                              "Create Index Room_BlockRoom On Room(BlockNo, RoomNo)",
                              "Create Index Bed_Room On Bed(RoomID, BedNo)"})
      engine.Execute(QString::fromLatin1(index));
    for (const char* name : Names) {
      engine.Execute(QStringLiteral("Insert Into Lookup(ID, LookupName, LookupTypeID, IsDelete) "
                                    "Values(%1, %2, %3, 0)")
                         .arg(Quoted(NewID()), Quoted(Text(name)))
                         .arg(ltNationality));
      engine.Execute(QStringLiteral("Insert Into Room(ID, BlockNo, RoomNo, BedNum, IsDelete) "
                                    "Values(%1, %2, %3, 0, 0)")
                         .arg(Quoted(NewID()), Quoted(Text(name)), Quoted(Text(name))));
    }
    engine.Execute(QStringLiteral("Drop Table OutOfService"));  // came with version 3
    for (const char* table : {"CrewImport", "CrewImportLine"})  // came with version 6
      engine.Execute(QStringLiteral("Drop Table %1").arg(QLatin1String(table)));
    engine.Execute(QStringLiteral("Drop Table BedState"));  // came with version 7
    engine.Execute(QStringLiteral("Drop Table ChangeHistory"));  // came with version 8
    engine.Execute(QStringLiteral("PRAGMA user_version = 1"));
  }
  ASSERT_NE(NonBinaryIndexColumns(), QStringList());
  const QString before = RunSqliteShell(GetDBFileName(), QStringLiteral("PRAGMA integrity_check"));
  EXPECT_TRUE(before.contains(QStringLiteral("missing from index"))) << before.toStdString();

  StartManager();
  EXPECT_EQ(UserVersion(), SchemaVersion);
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From OutOfService")), 0);
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From BedState")), 0);
  EXPECT_EQ(NonBinaryIndexColumns(), QStringList());
  for (const char* name : Names) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(FManager->ExistLookup({}, ltNationality, Text(name).toUpper()));
    EXPECT_TRUE(FManager->ExistRoom({}, Text(name).toLower(), Text(name).toLower()));
  }
  StopManager();
  EXPECT_EQ(RunSqliteShell(GetDBFileName(), QStringLiteral("PRAGMA integrity_check")),
            QStringLiteral("ok"));

  // A second start finds nothing left to upgrade.
  StartManager();
  EXPECT_EQ(UserVersion(), SchemaVersion);
}
