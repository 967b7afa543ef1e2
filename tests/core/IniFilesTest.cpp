/*
 * Checks how settings are read from and written to INI files, and what start-up does when the data
 * folder they name cannot be used. The IniFiles fixture supplies a temporary data home and working
 * folder; tests write Install.ini or Config.ini as raw bytes and read them back through the global
 * getters. Tables of cases remove the files of the previous row first, because all rows use the
 * same paths. Snapshots from TreeState before and after show that a refused write or start left
 * the folders alone. Two tests need no fixture: one parses INI text in memory, the other covers
 * the log file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <functional>

#include "TestSupport.h"
#include "common/IniFiles.h"
#include "common/IniText.h"
#include "common/LogFile.h"
#include "operations/FrameManagerClasses.h"
#include "storage/MainDM.h"
#include "storage/Schema.h"

namespace {

// The start-up log of the last StartUp.
QStringList StartupLog;

// Every path under a folder with its content: what "nothing created or changed" is checked
// against.
QStringList TreeState(const QString& AFolder) {
  QStringList state;
  QDirIterator it(AFolder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    // Only regular files are read and hashed. A folder gets a fixed marker, so one that was added
    // or removed changes the list as well.
    state +=
        path + u' ' +
        (it.fileInfo().isFile()
             ? QString::fromLatin1(
                   QCryptographicHash::hash(ReadFile(path), QCryptographicHash::Sha256).toHex())
             : QStringLiteral("<other>"));
  }
  // QDirIterator promises no order, so two snapshots can be compared only once they are sorted.
  state.sort();
  return state;
}

// AText (UTF-8) as a UTF-16 file with its byte order mark.
QByteArray Utf16(const char* AText, bool ALittleEndian) {
  // WriteBom puts the mark in front: FF FE for little-endian, FE FF for big-endian. That is how a
  // reader can tell the two apart.
  QStringEncoder encoder(ALittleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                         QStringConverter::Flag::WriteBom);
  return encoder.encode(QString::fromUtf8(AText));
}

// The generic data location and the working folder are temporary folders of the test; the
// INI files it wrote go with it.
class IniFiles : public ::testing::Test {
 protected:
  IniFiles() {
    // Qt takes its generic data location from this variable on Linux, which puts DefaultFolder
    // under FHome.
    qputenv("XDG_DATA_HOME", FHome.path().toUtf8());
    QDir::setCurrent(FWorking.path());
  }
  ~IniFiles() override {
    // Runs before the members are destroyed: the temporary folders are deleted after this body,
    // and the process must have left FWorking by then.
    QDir::setCurrent(FPreviousWorking);
    RemoveInstallFile();
  }
  QString DefaultFolder() const { return FHome.path() + QStringLiteral("/Halvern/Pelloran/"); }
  void WriteConfig(const QByteArray& AContent) {
    // Writing a file does not create its parent folders. The place follows GetDBFolder, so an
    // Install.ini that names another folder has to be written before this is called.
    QDir().mkpath(GetDBFolder());
    WriteFile(GetConfigFileName(), AContent);
  }
  QTemporaryDir FHome;
  QTemporaryDir FWorking;
  // Initialised before the constructor body changes the folder, so it holds the one to go back to.
  QString FPreviousWorking = QDir::currentPath();
};

}  // namespace

TEST_F(IniFiles, DefaultsWithoutAnyFile) {
  EXPECT_EQ(GetDBFolder(), DefaultFolder());
  EXPECT_EQ(GetConfigFileName(), DefaultFolder() + "Config.ini");
  EXPECT_EQ(GetLastUserName(), QStringLiteral("Admin"));
  EXPECT_EQ(GetDBName(), QStringLiteral("KDB.mdb"));
  EXPECT_EQ(GetDigestSalt(), QStringLiteral("QuTrV"));
  // A column without an entry gets width 64, and the result has one width for each requested name.
  EXPECT_EQ(ReadColumnWidths(QStringLiteral("RoomSectionForm"),
                             {QStringLiteral("colBlockNo"), QStringLiteral("colRoomNo")}),
            (QList<int>{64, 64}));
}

TEST_F(IniFiles, InstallFolderIsAVerbatimPrefix) {
  // The folder text is joined to the file names without a separator, so a value that means a
  // folder has to bring its own trailing slash.
  WriteFile(InstallFileName(), "[Install]\nDBFolder=/srv/camp\n");
  EXPECT_EQ(GetDBFolder(), QStringLiteral("/srv/camp"));
  EXPECT_EQ(GetConfigFileName(), QStringLiteral("/srv/campConfig.ini"));
  EXPECT_EQ(GetDBFileName(), QStringLiteral("/srv/campKDB.mdb"));
}

// One row of the reading table: both files as raw bytes, then what the getters must give for them.
// The expected texts are UTF-8.
struct TReadCase {
  const char* Name;
  QByteArray Install;  // "" for no "Install.ini"
  QByteArray Config;   // "" for no "Config.ini" (in the default data folder)
  const char* Folder;  // nullptr: the default data folder
  const char* DBName;
  const char* UserName;
  const char* Salt;
  int Width;  // [RoomSectionForm] colBlockNo
};

// Blanks are trimmed at both ends of the value and nothing is unescaped: a DBFolder line with tabs
// and spaces around "/srv/x/" gives just "/srv/x/", while quotes, commas, semicolons, backslashes
// and further equals signs stay in the text. Section and key names match in any letter case.
TEST_F(IniFiles, ValuesAreTheTextAfterTheFirstEqualsSign) {
  // The first of duplicates wins, for sections as well as keys. In the row with two [Security]
  // sections the first one is empty, so the DigestSalt in the second is not used and the default
  // comes back. An empty DBFolder counts as a value and gives an empty folder, not the default
  // one. A header without its closing bracket opens no section, so the key below it is ignored.
  const TReadCase cases[] = {
      {"comma in the folder", "[Install]\nDBFolder=/srv/camp/North, South/\n", "",
       "/srv/camp/North, South/", "KDB.mdb", "Admin", "QuTrV", 64},
      {"semicolon in the folder", "[Install]\nDBFolder=/srv/a;b/\n", "", "/srv/a;b/", "KDB.mdb",
       "Admin", "QuTrV", 64},
      {"backslash in the folder", "[Install]\nDBFolder=/srv/back\\slash/\n", "",
       "/srv/back\\slash/", "KDB.mdb", "Admin", "QuTrV", 64},
      {"quotes and equals signs are text",
       "[Install]\nDBFolder=\"/srv/a=b/\"\n[Security]\nDigestSalt='x' # y\n", "", "\"/srv/a=b/\"",
       "KDB.mdb", "Admin", "'x' # y", 64},
      {"empty folder", "[Install]\nDBFolder=\n", "", "", "KDB.mdb", "Admin", "QuTrV", 64},
      {"blanks around the equals sign",
       "[Install]\n \tDBFolder \t=  /srv/x/ \t\n[Security]\nDigestSalt\t=\tsalt and pepper  \n", "",
       "/srv/x/", "KDB.mdb", "Admin", "salt and pepper", 64},
      {"lower-case names", "[install]\ndbfolder=/srv/lower/\n[SECURITY]\ndigestSALT=pepper\n", "",
       "/srv/lower/", "KDB.mdb", "Admin", "pepper", 64},
      {"comment lines",
       "; DBFolder=/srv/no/\n[Install]\n# DBFolder=/srv/no/\n  ; DBFolder=/srv/no/\n\n"
       "DBFolder=/srv/yes/\n",
       "", "/srv/yes/", "KDB.mdb", "Admin", "QuTrV", 64},
      {"first of duplicate keys", "[Install]\nDBFolder=/srv/first/\ndbfolder=/srv/second/\n", "",
       "/srv/first/", "KDB.mdb", "Admin", "QuTrV", 64},
      {"first of duplicate sections",
       "[Install]\nDBFolder=/srv/first/\n[Security]\n[INSTALL]\nDBFolder=/srv/second/\n"
       "[Security]\nDigestSalt=second\n",
       "", "/srv/first/", "KDB.mdb", "Admin", "QuTrV", 64},
      {"byte order mark and CRLF",
       "\xEF\xBB\xBF[Install]\r\nDBFolder=/srv/crlf/\r\n[Security]\r\nDigestSalt=s\r\n", "",
       "/srv/crlf/", "KDB.mdb", "Admin", "s", 64},
      {"UTF-16 with its byte order mark, as editors save \"Unicode\"",
       Utf16("[Install]\r\nDBFolder=/srv/Zoë/\r\n[Security]\r\nDigestSalt=wide\r\n", true), "",
       "/srv/Zoë/", "KDB.mdb", "Admin", "wide", 64},
      {"UTF-16 big-endian", Utf16("[Install]\nDBFolder=/srv/big/\n", false), "", "/srv/big/",
       "KDB.mdb", "Admin", "QuTrV", 64},
      {"last line cut after its CR", "[Install]\r\nDBFolder=/srv/cr/\r", "", "/srv/cr/", "KDB.mdb",
       "Admin", "QuTrV", 64},
      {"keys outside their section",
       "DBFolder=/srv/none/\n[Install\nDBFolder=/srv/broken/\n[Install]]\n", "", nullptr, "KDB.mdb",
       "Admin", "QuTrV", 64},
      {"comma in the database name", "", "[Config]\nDBName=camp,2016.mdb\n", nullptr,
       "camp,2016.mdb", "Admin", "QuTrV", 64},
      {"comma in the user name", "", "[Config]\nLastUserName=Ann, Lee\n", nullptr, "KDB.mdb",
       "Ann, Lee", "QuTrV", 64},
      {"lower-case config and blanks around a width", "",
       "[config]\nlastusername=ann\ndbname = a;b.mdb\n[roomsectionform]\n colblockno = 120 \n",
       nullptr, "a;b.mdb", "ann", "QuTrV", 120},
      {"config with byte order mark and CRLF", "",
       "\xEF\xBB\xBF[Config]\r\nLastUserName=Bob\r\n[RoomSectionForm]\r\ncolBlockNo=90\r\n",
       nullptr, "KDB.mdb", "Bob", "QuTrV", 90},
      {"config duplicates", "",
       "[Config]\nLastUserName=First\nLastUserName=Second\n[Config]\nDBName=second.mdb\n", nullptr,
       "KDB.mdb", "First", "QuTrV", 64},
  };
  for (const TReadCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Both files of the previous row must go first, because an empty Install or Config in a row
    // means no file at all, not an empty one.
    RemoveInstallFile();
    QDir(DefaultFolder()).removeRecursively();
    if (!c.Install.isEmpty()) WriteFile(InstallFileName(), c.Install);
    // Rows with a Config leave Install empty, so this lands in the default data folder, the one
    // cleared above.
    if (!c.Config.isEmpty()) WriteConfig(c.Config);
    // Nothing here creates the folders that the rows name; the getters are compared by text alone.
    EXPECT_EQ(GetDBFolder(), c.Folder ? QString::fromUtf8(c.Folder) : DefaultFolder());
    EXPECT_EQ(GetDBName(), QString::fromUtf8(c.DBName));
    EXPECT_EQ(GetLastUserName(), QString::fromUtf8(c.UserName));
    EXPECT_EQ(GetDigestSalt(), QString::fromUtf8(c.Salt));
    EXPECT_EQ(ReadColumnWidths(QStringLiteral("RoomSectionForm"), {QStringLiteral("colBlockNo")}),
              QList<int>{c.Width});
  }
}

// One write, with the bytes of the whole file before and after it. Equal Before and After mark a
// write that must have no effect.
struct TWriteCase {
  const char* Name;
  QByteArray Before;  // "" for no "Config.ini"
  const char* Section;
  const char* Key;
  const char* Value;
  QByteArray After;
};

// Added lines take the line ending of the file: a CRLF file gets CRLF, and a last line cut after
// its CR is completed before the new key follows. A last line without any ending gets one too, or
// the new section header would become part of the old value.
TEST_F(IniFiles, WritingAKeyChangesOnlyItsLine) {
  // A changed line keeps the spelling of its key and the blanks before its value: "lastusername =
  // Bob  " becomes "lastusername =  Ann, Lee" and loses only the trailing blanks. A new key goes
  // right after the last key of the first matching section, ahead of the blank lines and comments
  // that lead to the next section.
  const TWriteCase cases[] = {
      {"the key's line, spelling and blanks kept",
       "; written by hand: keep me\n[Config]\nDBName = camp.mdb\nlastusername =  Bob  \n\n"
       "# the rooms\n[RoomSectionForm]\ncolBlockNo=70\n",
       "Config", "LastUserName", "Ann, Lee",
       "; written by hand: keep me\n[Config]\nDBName = camp.mdb\nlastusername =  Ann, Lee\n\n"
       "# the rooms\n[RoomSectionForm]\ncolBlockNo=70\n"},
      {"appended after the section's last key",
       "[Config]\nDBName=a.mdb\n\n; widths of the rooms page\n[RoomSectionForm]\ncolA=5\n",
       "Config", "LastUserName", "Zoë O'Neil",
       "[Config]\nDBName=a.mdb\nLastUserName=Zoë O'Neil\n\n; widths of the rooms page\n"
       "[RoomSectionForm]\ncolA=5\n"},
      {"into the first of duplicate sections",
       "[Config]\nDBName=a.mdb\n[Other]\nx=1\n[Config]\nLastUserName=Old\n", "Config",
       "LastUserName", "New",
       "[Config]\nDBName=a.mdb\nLastUserName=New\n[Other]\nx=1\n[Config]\nLastUserName=Old\n"},
      {"a missing section at the end, after a last line without its end",
       "[Config]\nLastUserName=Bob", "RoomSectionForm", "colBlockNo", "80",
       "[Config]\nLastUserName=Bob\n[RoomSectionForm]\ncolBlockNo=80\n"},
      {"byte order mark and CRLF kept",
       "\xEF\xBB\xBF; mine\r\n[Config]\r\nDBName=a.mdb\r\n[Room]\r\n", "Config", "LastUserName",
       "Ann, Lee",
       "\xEF\xBB\xBF; mine\r\n[Config]\r\nDBName=a.mdb\r\nLastUserName=Ann, Lee\r\n[Room]\r\n"},
      {"CRLF file, changed line", "[Config]\r\nLastUserName=Bob\r\nDBName=a.mdb\r\n", "Config",
       "LastUserName", "Ann", "[Config]\r\nLastUserName=Ann\r\nDBName=a.mdb\r\n"},
      {"CRLF file cut after its last CR", "[Config]\r\nLastUserName=Bob\r", "Config", "DBName",
       "a.mdb", "[Config]\r\nLastUserName=Bob\r\nDBName=a.mdb\r\n"},
      {"no file yet", "", "Config", "LastUserName", "Ann, Lee",
       "[Config]\nLastUserName=Ann, Lee\n"},
      {"a line break cannot be stored", "[Config]\nLastUserName=Bob\n", "Config", "LastUserName",
       "Ann\nDBName=evil.mdb", "[Config]\nLastUserName=Bob\n"},
  };
  for (const TWriteCase& c : cases) {
    SCOPED_TRACE(c.Name);
    QDir(DefaultFolder()).removeRecursively();
    // Writing a setting does not create the data folder, so the row without a file needs it made
    // here.
    QDir().mkpath(DefaultFolder());
    if (!c.Before.isEmpty()) WriteConfig(c.Before);
    const QString section = QString::fromUtf8(c.Section);
    const QString key = QString::fromUtf8(c.Key);
    // A value with a line break would turn into a second setting when read again, so it is dropped
    // without an exception: a throw here would fail the test.
    WriteConfigString(section, key, QString::fromUtf8(c.Value));
    EXPECT_EQ(ReadFile(GetConfigFileName()), c.After);
    // The dropped value leaves the old name in the file, so reading back makes sense only for rows
    // that change something.
    if (c.After != c.Before) {
      EXPECT_EQ(ReadConfigString(section, key, {}), QString::fromUtf8(c.Value));
    }
  }
}

TEST_F(IniFiles, ConfigValuesRoundTripAndEmptyDBNameReadsDefault) {
  QDir().mkpath(GetDBFolder());
  SetLastUserName(QStringLiteral("Zoë O'Neil"));
  EXPECT_EQ(GetLastUserName(), QStringLiteral("Zoë O'Neil"));
  // An empty DBName reads as the default name, unlike an empty DBFolder, which is taken as it is.
  SetDBName({});
  EXPECT_EQ(GetDBName(), QStringLiteral("KDB.mdb"));
  SetDBName(QStringLiteral("KDB20260101120000.mdb"));
  EXPECT_EQ(GetDBName(), QStringLiteral("KDB20260101120000.mdb"));
  const QStringList columns{QStringLiteral("colName"), QStringLiteral("colCode")};
  WriteColumnWidths(QStringLiteral("AdminSectionForm"), columns, {120, 33});
  EXPECT_EQ(ReadColumnWidths(QStringLiteral("AdminSectionForm"), columns), (QList<int>{120, 33}));
  // The second write must replace both numbers in their lines; the file content compared at the
  // end would show a repeated key.
  WriteColumnWidths(QStringLiteral("AdminSectionForm"), columns, {121, 34});
  EXPECT_EQ(ReadColumnWidths(QStringLiteral("AdminSectionForm"), columns), (QList<int>{121, 34}));
  // A width that is not a number gives the default passed by the caller, here 64.
  WriteConfigString(QStringLiteral("AdminSectionForm"), QStringLiteral("colPhone"),
                    QStringLiteral("wide"));
  EXPECT_EQ(ReadConfigInteger(QStringLiteral("AdminSectionForm"), QStringLiteral("colPhone"), 64),
            64);
  // Every key once, in the order first written.
  EXPECT_EQ(ReadFile(GetConfigFileName()),
            QByteArray("[Config]\nLastUserName=Zoë O'Neil\nDBName=KDB20260101120000.mdb\n"
                       "[AdminSectionForm]\ncolName=121\ncolCode=34\ncolPhone=wide\n"));
}

TEST_F(IniFiles, AWriteThatCannotBeDoneRaisesAndChangesNothing) {
  // The data folder does not exist: the write raises, reads give the defaults.
  EXPECT_THROW(SetLastUserName(QStringLiteral("Somebody")), EFileError);
  // The failed write must not leave the new name in memory either, or the program would show a
  // setting that is gone at the next start.
  EXPECT_EQ(GetLastUserName(), QStringLiteral("Admin"));
  EXPECT_FALSE(QFile::exists(GetConfigFileName()));
}

TEST_F(IniFiles, GarbageConfigGivesDefaults) {
  // The one well-formed section holds an empty DBName, which reads as the default. The other lines
  // lack a name, an equals sign or a proper header, and the last one tests a line of 100000
  // characters; none of them may set a value or stop the reading.
  WriteConfig("\x01\x02[Config\n=\n==x\nLastUserName\n[Config]\nDBName=\n" +
              QByteArray(100000, 'z'));
  EXPECT_EQ(GetDBName(), QStringLiteral("KDB.mdb"));
  EXPECT_EQ(GetLastUserName(), QStringLiteral("Admin"));
}

TEST_F(IniFiles, OddConfigFilesGiveDefaultsRefuseWritesAndStayAsTheyAre) {
  // Make puts something at the path of Config.ini that must be neither read as settings nor
  // replaced by a write.
  const struct {
    const char* Name;
    std::function<void(const QString& AFileName)> Make;
  } cases[] = {
      {"larger than any real one",
       [](const QString& F) {
         // The name Bob stands in a valid line at the top, so getting Admin below shows that the
         // size alone rules the file out.
         WriteFile(F, "[Config]\nLastUserName=Bob\n" + QByteArray(2 * 1024 * 1024, ';'));
       }},
      {"a folder", [](const QString& F) { QDir().mkpath(F); }},
      // Opening a pipe for reading would wait for a writer forever.
      {"a named pipe",
       [](const QString& F) { ASSERT_EQ(::mkfifo(F.toLocal8Bit().constData(), 0600), 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    QDir(DefaultFolder()).removeRecursively();
    QDir().mkpath(DefaultFolder());
    c.Make(GetConfigFileName());
    // Taken after Make, so the odd entry belongs to the expected state and only the refused write
    // could add a difference.
    const QStringList before = TreeState(DefaultFolder());
    ReloadSettings();
    EXPECT_EQ(GetLastUserName(), QStringLiteral("Admin"));
    EXPECT_THROW(SetLastUserName(QStringLiteral("Ann")), EFileError);
    EXPECT_EQ(GetLastUserName(), QStringLiteral("Admin"));
    EXPECT_EQ(TreeState(DefaultFolder()), before);
  }
}

TEST_F(IniFiles, FirstStartCreatesTheDatabaseInTheFolderAsWritten) {
  // The comma and the blank in the path would show up any code that splits the value or cuts it
  // short on the way to creating the folder.
  const QString folder = FHome.path() + QStringLiteral("/camp/North, South/");
  WriteFile(InstallFileName(), "[Install]\nDBFolder=" + folder.toUtf8() + "\n");
  // An empty text means success. Otherwise the start-up log is printed with the failure.
  EXPECT_EQ(StartUp(StartupLog), QString()) << StartupLog.join(u'\n').toStdString();
  EXPECT_TRUE(QFileInfo(folder + QStringLiteral("KDB.mdb")).isFile());
  // An empty working folder shows that no file was created through a relative path.
  EXPECT_EQ(TreeState(FWorking.path()), QStringList());
  // The next start opens that database.
  EXPECT_EQ(StartUp(StartupLog), QString()) << StartupLog.join(u'\n').toStdString();
}

TEST_F(IniFiles, UnusableDataFolderStopsStartupAndCreatesNothing) {
  const struct {
    const char* Name;
    const char* Folder;  // "@HOME@" is the test's temporary folder
    // Puts a complete camp into the working folder. A folder text that is empty or relative would
    // resolve to it and find a database to open, so the row shows that start-up refuses by the
    // text of the setting and not because a file is missing.
    bool CampInWorkingFolder;
    const char* Reason;  // what the start-up log must say
  } cases[] = {
      {"empty", "", false, "the data folder is empty"},
      {"empty, a camp in the working folder", "", true, "the data folder is empty"},
      {"relative", "camp/", false, "relative to the working folder"},
      {"relative, a camp in the working folder", "./", true, "relative to the working folder"},
      {"under a file", "@HOME@/file/camp/", false, "cannot be created"},
      {"read-only", "@HOME@/locked/", false, "is not writable"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.CampInWorkingFolder) {
      CreateDatabase(FWorking.path() + QStringLiteral("/KDB.mdb"));
      WriteFile(FWorking.path() + QStringLiteral("/Config.ini"), "[Config]\nDBName=KDB.mdb\n");
    }
    // A regular file in the middle of a path: the folder "@HOME@/file/camp/" cannot be created
    // below it.
    WriteFile(FHome.path() + QStringLiteral("/file"), "not a folder");
    QDir().mkpath(FHome.path() + QStringLiteral("/locked"));
    // Unwritable even for root: the immutable flag, where the file system has it.
    const QString locked = FHome.path() + QStringLiteral("/locked");
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    // Permission bits do not bind root, so the flag is tried only if the folder is still writable
    // after they were changed. Whether it was set is remembered, since it has to be taken off
    // again below.
    const bool immutable =
        QFileInfo(locked).isWritable() &&
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), locked}) == 0;
    // Neither way may work on a given system. The read-only row then skips its checks but still
    // runs the clean-up.
    const bool lockedEffective = !QFileInfo(locked).isWritable();
    WriteFile(InstallFileName(), "[Install]\nDBFolder=" +
                                     QByteArray(c.Folder).replace("@HOME@", FHome.path().toUtf8()) +
                                     "\n");
    // Both snapshots come after the whole set-up of the row, so StartUp alone can cause a
    // difference.
    const QStringList home = TreeState(FHome.path());
    const QStringList working = TreeState(FWorking.path());
    if (QByteArray(c.Name) != "read-only" || lockedEffective) {
      // The returned text is the same for every row; the particular reason goes to the start-up
      // log.
      EXPECT_EQ(StartUp(StartupLog), QStringLiteral("database error"));
      EXPECT_TRUE(StartupLog.join(u'\n').contains(QString::fromLatin1(c.Reason)))
          << "log: " << StartupLog.join(u'\n').toStdString();
      EXPECT_EQ(TreeState(FHome.path()), home);
      EXPECT_EQ(TreeState(FWorking.path()), working);
    }
    // An immutable folder cannot be deleted, so the flag comes off before the removal below and
    // before the temporary home is cleaned up.
    if (immutable) QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), locked});
    QDir(locked).removeRecursively();
    QFile::remove(FHome.path() + QStringLiteral("/file"));
    QFile::remove(FWorking.path() + QStringLiteral("/KDB.mdb"));
    QFile::remove(FWorking.path() + QStringLiteral("/Config.ini"));
  }
}

// A value or name beginning with U+FEFF keeps it: only the file's own first bytes are a mark
// (found by fuzzing the INI text).
TEST(IniText, AByteOrderMarkInsideTheTextIsPartOfIt) {
  const QString mark(QChar(0xFEFF));
  // The first three bytes are the mark of the file. The same three bytes after "k=" belong to the
  // value, which therefore reads as U+FEFF followed by "v".
  TIniText ini(QByteArray("\xEF\xBB\xBF[S]\nk=\xEF\xBB\xBFv\n"));
  EXPECT_EQ(ini.Value(QStringLiteral("S"), QStringLiteral("k")), mark + QStringLiteral("v"));
  // The new key begins with U+FEFF in its name and its value. Parsing the written content again
  // must find it under exactly that name.
  ini.SetValue(QStringLiteral("S"), mark + QStringLiteral("n"), mark + QStringLiteral("w"));
  const TIniText again(ini.Content());
  EXPECT_EQ(again.Value(QStringLiteral("S"), mark + QStringLiteral("n")),
            mark + QStringLiteral("w"));
  // The mark of the file survives the change, with the section header directly behind it.
  EXPECT_TRUE(again.Content().startsWith("\xEF\xBB\xBF[S]\n"));
}

// The office would type into an empty camp made beside the real one.
TEST_F(IniFiles, AnInstallFileThatCannotBeReadStopsTheStartAndNamesIt) {
  QDir().mkpath(InstallFileName());  // a folder where the file should be
  ReloadSettings();
  const QStringList home = TreeState(FHome.path());
  const QString error = StartUp(StartupLog);
  // Removed as soon as the start has been tried, and the settings reloaded, so the following tests
  // find the path free.
  QDir().rmdir(InstallFileName());
  ReloadSettings();
  // Here the returned text itself names the file, where an unusable data folder gives just
  // "database error".
  EXPECT_TRUE(error.contains(QDir::toNativeSeparators(InstallFileName()))) << error.toStdString();
  EXPECT_EQ(TreeState(FHome.path()), home);
}

TEST_F(IniFiles, TheDeskSettingsComeFromTheDataFolderTheUserOrBesideTheProgramInThatOrder) {
  QTemporaryDir config;
  QTemporaryDir dataDir;
  // The user's own Install.ini is looked up below this folder, so the test does not depend on the
  // settings of the account that runs it.
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  const QString userFile = config.path() + QStringLiteral("/halvern/Install.ini");
  QDir().mkpath(config.path() + QStringLiteral("/halvern"));
  WriteFile(InstallFileName(), "[Database]\nRoles=beside\n");
  WriteFile(userFile, "[Database]\nRoles=user\n");
  ReloadSettings();
  EXPECT_EQ(GetServerRolePrefix(), QStringLiteral("user"));
  // The overriding data folder has no Install.ini yet, so the search goes on to the user's file.
  SetDBFolderOverride(dataDir.path() + u'/');
  EXPECT_EQ(GetServerRolePrefix(), QStringLiteral("user")) << "a data folder without its own";
  WriteFile(dataDir.path() + QStringLiteral("/Install.ini"), "[Database]\nRoles=desk\n");
  // The same folder is set once more now that it has an Install.ini, and that file then comes
  // before the other two.
  SetDBFolderOverride(dataDir.path() + u'/');
  EXPECT_EQ(GetServerRolePrefix(), QStringLiteral("desk"));
  // With the override taken back and the user's file deleted, the file beside the program is the
  // last one left.
  SetDBFolderOverride({});
  QFile::remove(userFile);
  ReloadSettings();
  EXPECT_EQ(GetServerRolePrefix(), QStringLiteral("beside"));
  // Unset and reloaded while the temporary folders still exist, so later tests do not go on with
  // settings from here.
  qunsetenv("XDG_CONFIG_HOME");
  ReloadSettings();
}

TEST(LogFile, KeepsAFewMegabytesAtMostAndMasksSecrets) {
  QTemporaryDir state;
  // Set before the log is installed, so that it is written into the temporary folder.
  qputenv("XDG_STATE_HOME", state.path().toUtf8());
  EXPECT_EQ(LogFileName(), state.path() + QStringLiteral("/halvern/halvern.log"));
  // As the checks below show, 2000 bounds the size of one file and 2 is the number of older files
  // kept: ".1" and ".2" exist after a hundred lines, ".3" does not.
  InstallLogFile(2000, 2);
  for (int i = 0; i < 100; ++i)
    qWarning().noquote() << "Update SysUser Set Password = '$argon2id$v=19$secret' line" << i;
  QFile current(LogFileName());
  ASSERT_TRUE(current.open(QIODevice::ReadOnly));
  const QByteArray text = current.readAll();
  // The newest line must be in the current file, not in a rotated one.
  EXPECT_TRUE(text.contains("line 99"));
  EXPECT_FALSE(text.contains("secret"));
  EXPECT_TRUE(QFile::exists(LogFileName() + QStringLiteral(".2")));
  EXPECT_FALSE(QFile::exists(LogFileName() + QStringLiteral(".3")));
  // The bound is 200 bytes above the limit, which leaves room for a line that crosses it.
  EXPECT_LE(QFileInfo(LogFileName() + QStringLiteral(".1")).size(), 2200);
  qunsetenv("XDG_STATE_HOME");
}
