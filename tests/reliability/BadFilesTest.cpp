// Bad files at start-up: the database and the two INI files. Start-up ends in "database error"
// or runs with the defaults; the start-up log says what was wrong; no file is changed.
// (Writes "Install.ini" beside this executable, which therefore has a folder of its own.)
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <random>

#include "TestSupport.h"
#include "common/IniFiles.h"
#include "operations/FrameManagerClasses.h"
#include "storage/MainDM.h"
#include "storage/Schema.h"
#include "storage/SqliteEngine.h"

namespace {

// The start-up log of the last StartUp.
QStringList StartupLog;

// A file that cannot be opened gets a fixed mark in place of a hash, so losing read access also
// counts as a change.
QByteArray Hash(const QString& AFileName) {
  QFile file(AFileName);
  if (!file.open(QIODevice::ReadOnly)) return "<unreadable>";
  return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

// Every file of a folder with its hash: what "never modified" is checked against.
QStringList FolderState(const QString& AFolder) {
  // Sorting by name makes two states comparable entry by entry, and a file added or removed shows
  // up as well as a changed one. Folders are listed by name alone, without their contents, and
  // hidden files are left out.
  QStringList state;
  for (const QFileInfo& entry :
       QDir(AFolder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name))
    state +=
        entry.fileName() + u' ' + (entry.isDir() ? QByteArray("<folder>") : Hash(entry.filePath()));
  return state;
}

// The generator's sequence is fixed by the C++ standard, so the same seed gives the same bytes on
// each run and a failure can be repeated.
QByteArray RandomBytes(uint64_t ASeed, int ASize) {
  std::mt19937_64 random(ASeed);
  QByteArray bytes(ASize, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

// Makes a file or folder unwritable even for root (immutable flag) and undoes it on leaving.
class TReadOnly {
 public:
  // The old permissions are saved before they are changed. A folder keeps its execute bit, without
  // which its files could not be reached. Root can write in spite of the permissions, so if the
  // path is still writable the immutable flag is tried; where chattr is absent or fails,
  // FImmutable stays false.
  explicit TReadOnly(const QString& APath) : FPath(APath) {
    FPermissions = QFile::permissions(APath);
    QFile::setPermissions(
        APath, QFileInfo(APath).isDir() ? QFile::ReadOwner | QFile::ExeOwner : QFile::ReadOwner);
    if (QFileInfo(APath).isWritable())
      FImmutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), APath}) == 0;
  }
  // The flag has to go first, because permissions of an immutable file cannot be changed.
  ~TReadOnly() {
    if (FImmutable) QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), FPath});
    QFile::setPermissions(FPath, FPermissions);
  }
  // Asks the file system again instead of trusting the steps above, so a test can skip where
  // neither of them worked.
  bool Effective() const { return !QFileInfo(FPath).isWritable(); }

 private:
  QString FPath;
  QFile::Permissions FPermissions;
  bool FImmutable = false;
};

class BadFiles : public ::testing::Test {
 protected:
  // Points the default data folder into a temporary one, and must do so before any code asks for
  // that folder. FHome already exists here, since members are built before the constructor's body
  // runs.
  BadFiles() { qputenv("XDG_DATA_HOME", FHome.path().toUtf8()); }
  // The file lies outside FHome, so the temporary folder does not take it along, and it would
  // steer the start-up of the next test.
  ~BadFiles() override { RemoveInstallFile(); }
  QString Folder() const { return FHome.path() + QStringLiteral("/Halvern/Pelloran/"); }
  // A valid camp in the default data folder, with its "Config.ini".
  QByteArray MakeCamp() {
    // Returns the bytes of the sound database, from which the cases cut or patch their bad ones.
    QDir().mkpath(Folder());
    CreateDatabase(Folder() + QStringLiteral("KDB.mdb"));
    SetLastUserName(QStringLiteral("Admin"));
    return ReadFile(Folder() + QStringLiteral("KDB.mdb"));
  }
  QTemporaryDir FHome;
};

// One way to spoil the database, with a piece of text that the log must contain.
struct TDatabaseCase {
  const char* Name;
  // Puts the bad database in place (the camp of MakeCamp is there before).
  std::function<void(const QString& AFileName, const QByteArray& AValid)> Make;
  const char* Reason;  // what the start-up log must say
};

}  // namespace

TEST_F(BadFiles, BadDatabaseFilesStopStartupAndStayUntouched) {
  // SQLite opens an empty file as a database without tables, so that case fails only at the first
  // query, and with another message than the files whose header is wrong.
  const TDatabaseCase cases[] = {
      {"empty", [](const QString& F, const QByteArray&) { WriteFile(F, {}); },
       "no such table: SysUser"},
      {"random bytes",
       [](const QString& F, const QByteArray&) { WriteFile(F, RandomBytes(7, 65536)); },
       "file is not a database"},
      {"text",
       [](const QString& F, const QByteArray&) { WriteFile(F, "KDB\n[Guest]\nName=Ann\n"); },
       "file is not a database"},
      {"header only", [](const QString& F, const QByteArray& V) { WriteFile(F, V.left(100)); },
       "malformed"},
      {"truncated",
       [](const QString& F, const QByteArray& V) { WriteFile(F, V.left(V.size() / 3)); },
       "malformed"},
      {"valid header, random pages",
       [](const QString& F, const QByteArray& V) {
         // The first 100 bytes are the SQLite file header. Keeping them and the full size gets the
         // file past the header check, so the damage is met in the pages.
         WriteFile(F, V.left(100) + RandomBytes(11, static_cast<int>(V.size()) - 100));
       },
       "malformed"},
      {"another program's database",
       [](const QString& F, const QByteArray&) {
         // The valid camp has to go first, so that the new file holds nothing but the foreign
         // table. The engine ends with the lambda, before the state of the folder is taken.
         QFile::remove(F);
         TSqliteEngine::CreateFile(F);
         TSqliteEngine other;
         other.Connect(F);
         other.Execute(QStringLiteral("Create Table Notes(Body Text)"));
         other.Execute(QStringLiteral("Insert Into Notes Values('kept as it is')"));
       },
       "no such table: SysUser"},
      {"no live user",
       [](const QString& F, const QByteArray&) {
         TSqliteEngine engine;
         engine.Connect(F);
         engine.Execute(QStringLiteral("Update SysUser Set IsDelete = 1"));
       },
       "no live user"},
      {"a folder in its place",
       [](const QString& F, const QByteArray&) {
         // A folder cannot be made under the name of an existing file, so the file is removed
         // first.
         QFile::remove(F);
         QDir().mkpath(F);
       },
       "unable to open"},
      {"missing", [](const QString& F, const QByteArray&) { QFile::remove(F); },
       "Could not find file"},
  };
  for (const TDatabaseCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const QByteArray valid = MakeCamp();
    const QString file = Folder() + QStringLiteral("KDB.mdb");
    c.Make(file, valid);
    // Taken after the damage is done, so it records the bad state. For the missing file, an equal
    // state afterwards also proves that start-up did not create a new database.
    const QStringList before = FolderState(Folder());
    EXPECT_EQ(StartUp(StartupLog), QStringLiteral("database error"));
    EXPECT_TRUE(StartupLog.join(u'\n').contains(QString::fromLatin1(c.Reason)))
        << "log: " << StartupLog.join(u'\n').toStdString();
    EXPECT_EQ(FolderState(Folder()), before) << "the data folder changed";
    // Clears the folder so that nothing of this case reaches the next, which builds its own camp.
    QDir(Folder()).removeRecursively();
  }
}

TEST_F(BadFiles, ReadOnlyDatabaseOrFolderStopsStartupUntouched) {
  const struct {
    const char* Name;
    bool Folder;
    const char* Reason;
  } cases[] = {{"read-only file", false, "is read-only"},
               {"read-only folder", true, "folder of the database"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    MakeCamp();
    const QString file = Folder() + QStringLiteral("KDB.mdb");
    const QStringList before = FolderState(Folder());
    {
      // The inner block ends the lock before the folder is compared and removed; removal would
      // fail on an immutable file. GTEST_SKIP leaves the whole test, and the destructor still
      // lifts the lock on that way out.
      const TReadOnly readOnly(c.Folder ? Folder() : file);
      if (!readOnly.Effective()) GTEST_SKIP() << "cannot make a file read-only here";
      EXPECT_EQ(StartUp(StartupLog), QStringLiteral("database error"));
    }
    EXPECT_TRUE(StartupLog.join(u'\n').contains(QString::fromLatin1(c.Reason)))
        << "log: " << StartupLog.join(u'\n').toStdString();
    EXPECT_EQ(FolderState(Folder()), before);
    QDir(Folder()).removeRecursively();
  }
}

// One bad INI file and the outcome expected from it: either the defaults or a stop with a given
// reason.
struct TIniCase {
  const char* Name;
  bool Install;  // the file is "Install.ini" (else "Config.ini")
  QByteArray Content;
  bool StartsWithDefaults;  // else start-up stops with "database error"
  const char* Reason;       // what the start-up log must say when it stops
};

TEST_F(BadFiles, BadIniFilesGiveDefaultsOrDatabaseErrorAndStayUntouched) {
  // Far longer than the paths ordinary file systems accept, so neither a folder nor a database can
  // be opened under it.
  const QByteArray huge(200000, 'x');
  const TIniCase cases[] = {
      {"Install.ini garbage", true, RandomBytes(3, 4096), true, ""},
      {"Install.ini without its section", true, "[Other]\nDBFolder=/nowhere/\n", true, ""},
      {"Install.ini broken lines", true, "[Install\nDBFolder\n==\n\x01\x02\n[Install]]\n", true,
       ""},
      {"Install.ini huge folder", true, "[Install]\nDBFolder=/" + huge + "/\n", false,
       "Cannot create the database"},
      {"Install.ini folder under a file", true, "[Install]\nDBFolder=@FILE@/sub/\n", false,
       "Cannot create the database"},
      {"Config.ini garbage", false, RandomBytes(5, 4096), true, ""},
      {"Config.ini without its section", false, "[Other]\nDBName=elsewhere.mdb\n", true, ""},
      {"Config.ini huge database name", false, "[Config]\nDBName=" + huge + "\n", false,
       "Could not find file"},
      {"Config.ini huge column width", false,
       "[Config]\nDBName=KDB.mdb\n[RoomSectionForm]\ncolBlockNo=99999999999999999999\n", true, ""},
  };
  for (const TIniCase& c : cases) {
    SCOPED_TRACE(c.Name);
    MakeCamp();
    const QString file = c.Install ? InstallFileName() : Folder() + QStringLiteral("Config.ini");
    QByteArray content = c.Content;
    // Puts the real path of the database file in the place of the mark. The configured folder then
    // lies below a file, for instance ".../KDB.mdb/sub/", and cannot be created.
    content.replace("@FILE@", (Folder() + QStringLiteral("KDB.mdb")).toUtf8());
    WriteFile(file, content);
    const QByteArray before = Hash(file);
    const QString error = StartUp(StartupLog);
    if (c.StartsWithDefaults) {
      EXPECT_EQ(error, QString()) << "log: " << StartupLog.join(u'\n').toStdString();
      // These are read while the bad file is still in place, so they show what the program makes
      // of it.
      EXPECT_EQ(GetDBFolder(), Folder());
      EXPECT_EQ(GetDBName(), QStringLiteral("KDB.mdb"));
      // The width in the last case has twenty digits, more than a 64-bit integer holds, so it must
      // fall back to 64, as a missing entry does.
      EXPECT_EQ(ReadColumnWidths(QStringLiteral("RoomSectionForm"), {QStringLiteral("colBlockNo")}),
                QList<int>{64});
    } else {
      EXPECT_EQ(error, QStringLiteral("database error"));
      // The log may quote the name of 200000 characters, so the output on failure is cut short.
      EXPECT_TRUE(StartupLog.join(u'\n').contains(QString::fromLatin1(c.Reason)))
          << "log: " << StartupLog.join(u'\n').left(2000).toStdString();
    }
    EXPECT_EQ(Hash(file), before) << "the INI file changed";
    // Left in place, the file would redirect the start-up of the next case.
    RemoveInstallFile();
    QDir(Folder()).removeRecursively();
  }
}
