#include "TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include "common/IniFiles.h"
#include "data/Schema.h"

TCampFixture::TCampFixture() {
  qputenv("XDG_DATA_HOME", FHome.path().toUtf8());
}

TCampFixture::~TCampFixture() {
  StopManager();
}

QString TCampFixture::DataFolder() const {
  return GetDBFolder();
}

void TCampFixture::CreateDb() {
  QDir().mkpath(DataFolder());
  CreateDatabase(GetDBFileName());
}

void TCampFixture::StartManager() {
  FDataModule = std::make_unique<TMainDataModule>();
  FDataModule->OnStatement = [this](const QString& ASQL) { FStatements += ASQL; };
  FManager = std::make_unique<TFrameManager>(*FDataModule);
  FrameManager = FManager.get();
  FManager->InitialInstance();
  FStatements.clear();
}

void TCampFixture::StopManager() {
  FManager.reset();
  FDataModule.reset();
}

void TCampFixture::Exec(const QString& ASQL) {
  TSqliteEngine engine;
  engine.Connect(GetDBFileName());
  engine.Execute(ASQL);
}

QString TCampFixture::Scalar(const QString& ASQL) {
  TSqliteEngine engine;
  engine.Connect(GetDBFileName());
  TDataSet result;
  engine.Open(ASQL, result);
  return result.RecordCount() ? result.Fields(0).AsString() : QString();
}

void TCampFixture::StartCamp() {
  CreateDb();
  StartManager();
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
                                   const QDate& AArrival, const QDate& ADeparture, int AStatus) {
  TReservation reservation;
  reservation.GuestID = AGuest.ID;
  reservation.GuestName = AGuest.Name;
  reservation.GuestCompany = AGuest.Company;
  reservation.BedID = ABedID;
  reservation.RoomID =
      Scalar(QStringLiteral("Select RoomID From Bed Where ID = %1 ").arg(QuotedStr(ABedID)));
  reservation.Bed =
      Scalar(QStringLiteral("Select Name From Bed Where ID = %1 ").arg(QuotedStr(ABedID)));
  reservation.CheckInDate = DateToDateTime(AArrival);
  reservation.CheckOutDate = ADeparture.isValid() ? DateToDateTime(ADeparture) : 0;
  reservation.Status = AStatus;
  FManager->InsertOrUpdateReservation(reservation);
  return reservation;
}

QStringList TCampFixture::Statements(const std::function<void()>& AOperation) {
  FStatements.clear();
  AOperation();
  return FStatements;
}

QString RunSqliteShell(const QString& AFileName, const QString& ASQL) {
  const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
  if (shell.isEmpty()) {
    ADD_FAILURE() << "the sqlite3 shell is not installed (scripts/install-packages.sh)";
    return {};
  }
  QProcess process;
  process.start(shell, {AFileName, ASQL});
  EXPECT_TRUE(process.waitForFinished(60000));
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

namespace {

QStringList* StartupLog = nullptr;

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
  try {
    CreateDatabaseIfFirstStart();
    TMainDataModule dataModule;
    TFrameManager manager(dataModule);
    FrameManager = &manager;
    manager.InitialInstance();
  } catch (const std::exception& e) {
    error = QString::fromUtf8(e.what());
  }
  FrameManager = nullptr;
  qInstallMessageHandler(previous);
  StartupLog = nullptr;
  return error;
}
