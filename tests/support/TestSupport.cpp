/*
 * Builds and drives a small camp for the tests, on an SQLite file in a private data folder or on a
 * PostgreSQL database, the choice resting on whether FServer is empty. A test usually calls
 * StartCamp, then SaveRoom, BedID, SaveGuest and Reserve, which write through FManager, and checks
 * the outcome through separate connections opened by Connect. FStatements collects what the data
 * module sends, and Statements narrows that to one operation. The free functions handle settings
 * files, the sqlite3 shell and a complete start-up with its log captured.
 */
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include "common/IniFiles.h"
#include "storage/Schema.h"

namespace {

// One database per test process on the server, emptied for each camp.
QString FixtureServerDatabase() {
  if (TestServerConnection().isEmpty()) return {};
  // Initialised on the first call only, so later fixtures in the process get the same connection
  // string.
  static const QString connection = NewServerDatabase();
  return connection;
}

}  // namespace

TCampFixture::TCampFixture() : FServer(FixtureServerDatabase()) {
  qputenv("XDG_DATA_HOME", FHome.path().toUtf8());
}

TCampFixture::~TCampFixture() {
  // Runs before the members are destroyed, so the manager and data module are gone when FHome
  // deletes the folder holding the database file.
  StopManager();
}

QString TCampFixture::DataFolder() const {
  return GetDBFolder();
}

void TCampFixture::CreateDb() {
  QDir().mkpath(DataFolder());
  if (!OnServer()) {
    CreateDatabase(GetDBFileName());
    return;
  }
  ResetServerDatabase(FServer);
}

// Gives the caller a new engine at each call; its connection is separate from the data module's,
// so its statements don't appear in FStatements.
std::unique_ptr<TDbEngine> TCampFixture::Connect() const {
  std::unique_ptr<TDbEngine> engine;
  if (OnServer())
    engine = std::make_unique<TPgEngine>();
  else
    engine = std::make_unique<TSqliteEngine>();
  // The tests look at and change the database past any desk's rights.
  engine->Connect(OnServer() ? ServerConnectionAs(FServer) : GetDBFileName());
  return engine;
}

std::unique_ptr<TMainDataModule> TCampFixture::NewDataModule() const {
  return OnServer() ? std::make_unique<TMainDataModule>(std::make_unique<TPgEngine>(), FServer)
                    : std::make_unique<TMainDataModule>();
}

void TCampFixture::StartManager() {
  FDataModule = NewDataModule();
  FDataModule->OnStatement = [this](const QString& ASQL) { FStatements += ASQL; };
  FManager = std::make_unique<TFrameManager>(*FDataModule);
  FrameManager = FManager.get();
  FManager->InitialInstance();
  // The recorder is attached before InitialInstance, so start-up statements land in the list too;
  // clearing here leaves a test only what follows.
  FStatements.clear();
}

void TCampFixture::StopManager() {
  // The manager was built on a reference to the data module, so it goes first.
  FManager.reset();
  FDataModule.reset();
}

void TCampFixture::Exec(const QString& ASQL) {
  Connect()->Execute(ASQL);
}

TDataSet TCampFixture::Query(const QString& ASQL) {
  TDataSet result;
  // The temporary engine is destroyed at the end of this statement, while the result lives on.
  Connect()->Open(ASQL, result);
  return result;
}

QString TCampFixture::Scalar(const QString& ASQL) {
  const TDataSet result = Query(ASQL);
  // No rows give an empty string, which Count turns into 0.
  return result.RecordCount() ? result.Fields(0).AsString() : QString();
}

// The trigger lives in the database itself, so it also stops writes the manager makes on its own
// connection. FFailingTable remembers one table, so pair each call with RepairWrites before the
// next.
void TCampFixture::FailWrites(const QString& ATable, const QString& AEvent) {
  FFailingTable = ATable;
  if (!OnServer()) {
    Exec(QStringLiteral("Create Trigger Fail After %1 On %2 Begin Select Raise(Abort, 'injected "
                        "failure'); End")
             .arg(AEvent, ATable));
    return;
  }
  const auto engine = Connect();
  // The cast holds because Connect makes a TPgEngine whenever OnServer is true, and the SQLite
  // case has already returned.
  auto& server = static_cast<TPgEngine&>(*engine);
  // RepairWrites drops the trigger but leaves this function, so a later call has to be able to
  // replace it.
  server.ExecuteNative(
      QStringLiteral("Create Or Replace Function injected_failure() Returns "
                     "Trigger Language plpgsql As $$ Begin Raise Exception "
                     "'injected failure'; End $$"));
  server.ExecuteNative(QStringLiteral("Create Trigger fail After %1 On %2 For Each Row Execute "
                                      "Function injected_failure()")
                           .arg(AEvent, ATable));
}

void TCampFixture::RepairWrites() {
  // PostgreSQL names triggers per table, so the drop needs the table; SQLite names them per
  // database.
  Exec(OnServer() ? QStringLiteral("Drop Trigger fail On %1").arg(FFailingTable)
                  : QStringLiteral("Drop Trigger Fail"));
}

void TCampFixture::StartCamp() {
  CreateDb();
  StartManager();
  // A failed assertion returns from StartCamp only; the calling test still goes on.
  ASSERT_EQ(FManager->Login(QStringLiteral("Admin"), {}), QStringLiteral("Admin"));
}

TRoom TCampFixture::SaveRoom(const QString& ABlockNo, const QString& ARoomNo, int ABedNum) {
  TRoom room;
  room.BlockNo = ABlockNo;
  room.RoomNo = ARoomNo;
  room.BedNum = ABedNum;
  room.RoomType = QStringLiteral("Standard");
  FManager->InsertOrUpdateRoom(room);
  return room;
}

// Looks up a bed that isn't deleted by its number, compared as text: bed 2 is sought as '2'. An
// empty string means none matched.
QString TCampFixture::BedID(const TRoom& ARoom, int ABedNo) {
  return Scalar(QStringLiteral("Select ID From Bed Where IsDelete = 0 And RoomID = %1 And BedNo = "
                               "'%2' ")
                    .arg(QuotedStr(ARoom.ID))
                    .arg(ABedNo));
}

TGuest TCampFixture::SaveGuest(const QString& AName) {
  TGuest guest;
  guest.Name = AName;
  guest.Company = QStringLiteral("Acme");
  FManager->InsertOrUpdateGuest(guest);
  return guest;
}

TReservation TCampFixture::Reserve(const TGuest& AGuest, const QString& ABedID,
                                   const QDate& AArrival, const QDate& ADeparture, int AStatus,
                                   TOtherStays AOtherStays) {
  TReservation reservation;
  reservation.GuestID = AGuest.ID;
  reservation.GuestName = AGuest.Name;
  reservation.GuestCompany = AGuest.Company;
  reservation.GuestGender = AGuest.Gender;
  reservation.BedID = ABedID;
  // Room and bed name come from the database, so an unknown ABedID leaves both empty.
  reservation.RoomID =
      Scalar(QStringLiteral("Select RoomID From Bed Where ID = %1 ").arg(QuotedStr(ABedID)));
  reservation.Bed =
      Scalar(QStringLiteral("Select Name From Bed Where ID = %1 ").arg(QuotedStr(ABedID)));
  reservation.CheckInDate = DateToDateTime(AArrival);
  // An invalid ADeparture, such as QDate(), is stored as 0, meaning no check-out date.
  reservation.CheckOutDate = ADeparture.isValid() ? DateToDateTime(ADeparture) : 0;
  reservation.Status = AStatus;
  FManager->InsertOrUpdateReservation(reservation, AOtherStays);
  return reservation;
}

QStringList TCampFixture::Statements(const std::function<void()>& AOperation) {
  FStatements.clear();
  AOperation();
  return FStatements;
}

QString InstallFileName() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/Install.ini");
}

void RemoveInstallFile() {
  QFile::remove(InstallFileName());
  ReloadSettings();
}

void WriteFile(const QString& AFileName, const QByteArray& AContent) {
  QFile file(AFileName);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << AFileName.toStdString();
  file.write(AContent);
  file.close();
  // The program reads its settings once; a test that rewrote one starts it again, as it were.
  ReloadSettings();
}

QByteArray ReadFile(const QString& AFileName) {
  QFile file(AFileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QString RunSqliteShell(const QString& AFileName, const QString& ASQL) {
  const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
  // A missing shell fails the test rather than skipping it, and the caller gets an empty string.
  if (shell.isEmpty()) {
    ADD_FAILURE() << "the sqlite3 shell is not installed (scripts/install-packages.sh)";
    return {};
  }
  QProcess process;
  process.start(shell, {AFileName, ASQL});
  EXPECT_TRUE(process.waitForFinished(60000));
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  // Trimming drops the shell's final newline, so a count printed as "3\n" compares equal to "3".
  return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

namespace {

// Qt's message handler is a plain function with no context argument, so the target list is reached
// through this pointer, null outside StartUp.
QStringList* StartupLog = nullptr;

// Messages of other categories are dropped while this handler is installed, as it doesn't pass
// them on.
void CaptureStartupLog(QtMsgType, const QMessageLogContext& AContext, const QString& AMessage) {
  if (StartupLog && AContext.category && QByteArray(AContext.category) == "halvern.startup")
    *StartupLog += AMessage;
}

}  // namespace

QString StartUp(QStringList& ALog) {
  ALog.clear();
  StartupLog = &ALog;
  const QtMessageHandler previous = qInstallMessageHandler(CaptureStartupLog);
  QString error;
  ReloadSettings();
  try {
    CreateDatabaseIfFirstStart();
    TMainDataModule dataModule;
    TFrameManager manager(dataModule);
    FrameManager = &manager;
    // An exception from here or the steps above unwinds the manager before the data module, and
    // its text becomes the result.
    manager.InitialInstance();
    // A server desk opens its session at the login: the start-up ends with Admin's.
    if (dataModule.ConnectsAtLogin() && manager.Login(QStringLiteral("Admin"), {}).isEmpty())
      error = QStringLiteral("login refused");
  } catch (const std::exception& e) {
    error = QString::fromUtf8(e.what());
  }
  // The manager was local to the try block, so the global pointer must not outlive it.
  FrameManager = nullptr;
  qInstallMessageHandler(previous);
  StartupLog = nullptr;
  return error;
}
