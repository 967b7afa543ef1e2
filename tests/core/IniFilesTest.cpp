#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/IniFiles.h"

namespace {

// Writes "Install.ini" beside the test executable for the life of the object.
struct TInstallIni {
  explicit TInstallIni(const QByteArray& AContent) {
    QFile file(FileName());
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(AContent);
  }
  ~TInstallIni() { QFile::remove(FileName()); }
  static QString FileName() { return QCoreApplication::applicationDirPath() + "/Install.ini"; }
};

class IniFiles : public ::testing::Test {
 protected:
  IniFiles() { qputenv("XDG_DATA_HOME", FHome.path().toUtf8()); }
  QTemporaryDir FHome;
};

}  // namespace

TEST_F(IniFiles, DefaultsWithoutAnyFile) {
  EXPECT_EQ(GetDBFolder(), FHome.path() + "/Halvern/Pelloran/");
  EXPECT_EQ(GetConfigFileName(), FHome.path() + "/Halvern/Pelloran/Config.ini");
  EXPECT_EQ(GetLastUserName(), QStringLiteral("Admin"));
  EXPECT_EQ(GetDBName(), QStringLiteral("KDB.mdb"));
  EXPECT_EQ(GetDigestSalt(), QStringLiteral("QuTrV"));
  EXPECT_EQ(ReadColumnWidths(QStringLiteral("RoomSectionForm"),
                             {QStringLiteral("colBlockNo"), QStringLiteral("colRoomNo")}),
            (QList<int>{64, 64}));
}

TEST_F(IniFiles, InstallFolderIsAVerbatimPrefix) {
  const TInstallIni install("[Install]\nDBFolder=/srv/camp\n");
  EXPECT_EQ(GetDBFolder(), QStringLiteral("/srv/camp"));
  EXPECT_EQ(GetConfigFileName(), QStringLiteral("/srv/campConfig.ini"));
  EXPECT_EQ(GetDBFileName(), QStringLiteral("/srv/campKDB.mdb"));
}

TEST_F(IniFiles, ConfigValuesRoundTripAndEmptyDBNameReadsDefault) {
  QDir().mkpath(GetDBFolder());
  SetLastUserName(QStringLiteral("Zoë O'Neil"));
  EXPECT_EQ(GetLastUserName(), QStringLiteral("Zoë O'Neil"));
  SetDBName({});
  EXPECT_EQ(GetDBName(), QStringLiteral("KDB.mdb"));
  SetDBName(QStringLiteral("KDB20260101120000.mdb"));
  EXPECT_EQ(GetDBName(), QStringLiteral("KDB20260101120000.mdb"));
  const QStringList columns{QStringLiteral("colName"), QStringLiteral("colCode")};
  WriteColumnWidths(QStringLiteral("AdminSectionForm"), columns, {120, 33});
  EXPECT_EQ(ReadColumnWidths(QStringLiteral("AdminSectionForm"), columns), (QList<int>{120, 33}));
  WriteConfigString(QStringLiteral("AdminSectionForm"), QStringLiteral("colPhone"),
                    QStringLiteral("wide"));
  EXPECT_EQ(ReadConfigInteger(QStringLiteral("AdminSectionForm"), QStringLiteral("colPhone"), 64),
            64);
}

TEST_F(IniFiles, UnwritableConfigIsSkippedSilently) {
  // The data folder does not exist: writes are dropped, reads give the defaults.
  SetLastUserName(QStringLiteral("Somebody"));
  EXPECT_EQ(GetLastUserName(), QStringLiteral("Admin"));
  EXPECT_FALSE(QFile::exists(GetConfigFileName()));
}

TEST_F(IniFiles, GarbageConfigGivesDefaults) {
  QDir().mkpath(GetDBFolder());
  QFile file(GetConfigFileName());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("\x01\x02[Config\n=\n==x\nLastUserName\n[Config]\nDBName=\n" +
             QByteArray(100000, 'z'));
  file.close();
  EXPECT_EQ(GetDBName(), QStringLiteral("KDB.mdb"));
  EXPECT_EQ(GetLastUserName(), QStringLiteral("Admin"));
}
