#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "TestServer.h"
#include "common/Identifiers.h"
#include "common/IniFiles.h"
#include "common/SqlLiteral.h"
#include "operations/FrameManagerClasses.h"
#include "storage/MainDM.h"
#include "storage/PgEngine.h"
#include "storage/Schema.h"
#include "storage/SqliteEngine.h"

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& AText, std::ostream* AStream) {
  *AStream << AText.toStdString();
}
inline void PrintTo(const QStringList& AList, std::ostream* AStream) {
  *AStream << '[' << AList.join(QStringLiteral("|")).toStdString() << ']';
}

// The default locale for the scope of a test; the one before comes back after it.
class TDefaultLocale {
 public:
  explicit TDefaultLocale(const QLocale& ALocale) { QLocale::setDefault(ALocale); }
  ~TDefaultLocale() { QLocale::setDefault(FBefore); }

 private:
  const QLocale FBefore;
};

// "Install.ini" beside the test executable, where the program reads it.
QString InstallFileName();
// Removes it, and the program reads its settings again.
void RemoveInstallFile();
// Writes AContent to AFileName (failing the test when it cannot); reads a file back, or
// "<unreadable>" when it cannot.
void WriteFile(const QString& AFileName, const QByteArray& AContent);

// How many times slower a call runs in the build with the sanitizers: a time budget or a memory
// bound of a test is multiplied by it. Each test target says whether it is that build.
#ifdef HALVERN_SANITIZE
static constexpr int SanitizerSlowDown = 10;
#else
static constexpr int SanitizerSlowDown = 1;
#endif
QByteArray ReadFile(const QString& AFileName);

// Start-up as the program runs it: first-start creation, connection, users, configuration and
// captions. The error it stops with, or "" when it comes up; its start-up log goes to ALog.
QString StartUp(QStringList& ALog);

// Runs ASQL on AFileName in the stock sqlite3 shell, as another tool would; its output.
QString RunSqliteShell(const QString& AFileName, const QString& ASQL);

// A private data folder (XDG_DATA_HOME) with, on request, a new database and a started manager
// whose statements are recorded as sent. With HALVERN_TEST_PG set, the database is a camp on the
// tests' PostgreSQL server instead of a file.
class TCampFixture : public ::testing::Test {
 protected:
  TCampFixture();
  ~TCampFixture() override;

  QString DataFolder() const;
  void CreateDb();
  void StartManager();
  void StopManager();
  bool OnServer() const { return !FServer.isEmpty(); }
  // A second connection to the same database, as another tool would make.
  std::unique_ptr<TDbEngine> Connect() const;
  // Runs a statement on a second connection to the same database.
  void Exec(const QString& ASQL);
  QString Scalar(const QString& ASQL);
  TDataSet Query(const QString& ASQL);
  // A data module on the camp's database, as the program makes one.
  std::unique_ptr<TMainDataModule> NewDataModule() const;
  // Makes every AEvent ("Insert", "Update") on ATable fail, until RepairWrites.
  void FailWrites(const QString& ATable, const QString& AEvent);
  void RepairWrites();
  int Count(const QString& ASQL) { return Scalar(ASQL).toInt(); }

  // A started, logged-in manager on a new database, and shortcuts to build a camp through it.
  void StartCamp();
  TRoom SaveRoom(const QString& ABlockNo, const QString& ARoomNo, int ABedNum);
  QString BedID(const TRoom& ARoom, int ABedNo);
  TGuest SaveGuest(const QString& AName);
  TReservation Reserve(const TGuest& AGuest, const QString& ABedID, const QDate& AArrival,
                       const QDate& ADeparture, int AStatus = 1,
                       TOtherStays AOtherStays = TOtherStays::Refuse);
  QStringList Statements(const std::function<void()>& AOperation);

  QTemporaryDir FHome;
  // The server database of the camp, when on the server.
  const QString FServer;
  QString FFailingTable;
  std::unique_ptr<TMainDataModule> FDataModule;
  std::unique_ptr<TFrameManager> FManager;
  QStringList FStatements;
};
