#include "storage/MainDM.h"

#include "common/IniFiles.h"
#include "common/Logging.h"
#include "storage/PgConnectionString.h"
#include "storage/PgEngine.h"
#include "storage/ServerSetUp.h"
#include "storage/SqliteEngine.h"

TMainDataModule* MainDataModule = nullptr;

TMainDataModule::TMainDataModule(std::unique_ptr<TDbEngine> AEngine, const QString& ADataSource)
    : FMainConnection(std::move(AEngine)), FDataSource(ADataSource) {
  if (!FMainConnection)
    FMainConnection = UsesPostgres() ? std::unique_ptr<TDbEngine>(std::make_unique<TPgEngine>())
                                     : std::make_unique<TSqliteEngine>();
}

TMainDataModule::~TMainDataModule() {
  DestroyInstance();
}

bool TMainDataModule::InitialInstance() {
  // A server desk holds no account of its own: its session opens at the login, as the user.
  if (ConnectsAtLogin()) {
    FConnectError = GetDatabaseEngineFault();
    if (FConnectError.isEmpty())
      FConnectError =
          PgConnectionFault(FDataSource.isEmpty() ? GetDatabaseConnection() : FDataSource);
    if (!FConnectError.isEmpty())
      qCWarning(lcStartup).noquote() << "Cannot use the database setting:" << FConnectError;
    return FConnectError.isEmpty();
  }
  try {
    Open();
    return true;
  } catch (const EDatabaseError&) {
    return false;
  }
}

bool TMainDataModule::ConnectsAtLogin() const {
  // A data source given with its user (the set-up's tools, a test) connects at once.
  return FMainConnection->Kind() == TDbEngine::TKind::Postgres &&
         static_cast<const TPgEngine&>(*FMainConnection).Login().Role.isEmpty() &&
         (FDataSource.isEmpty() || !PgConnectionNamesUser(FDataSource));
}

void TMainDataModule::ConnectAs(const QString& ARole, const QString& APassword) {
  if (FMainConnection->Kind() != TDbEngine::TKind::Postgres) return;
  static_cast<TPgEngine&>(*FMainConnection).SetLogin({ARole, APassword});
  Open();
}

void TMainDataModule::Open() {
  const bool server = FMainConnection->Kind() == TDbEngine::TKind::Postgres;
  const QString dataSource = !FDataSource.isEmpty() ? FDataSource
                             : server               ? GetDatabaseConnection()
                                                    : GetDBFolder() + GetDBName();
  try {
    QString fault = GetDatabaseEngineFault();
    // Such a folder would open whatever database lies where the program was started.
    if (fault.isEmpty() && !server) fault = DBFolderFault(GetDBFolder());
    if (!fault.isEmpty()) throw EDatabaseError(fault);
    FMainConnection->Connect(dataSource);
    // A desk never makes or changes the camp's schema on a server: the set-up does, as its owner.
    if (server) {
      const QString deskFault = DeskConnectionFault(static_cast<TPgEngine&>(*FMainConnection));
      if (!deskFault.isEmpty()) throw EDatabaseError(deskFault);
    }
    FConnectError.clear();
  } catch (const EDatabaseError& e) {
    FConnectError = e.Message();
    // A connection string may hold secrets: the log shows its keys only.
    const QString shown = server ? PgConnectionForLog(dataSource) : dataSource;
    qCWarning(lcStartup).noquote() << "Cannot open database" << shown << ":" << e.Message();
    FMainConnection->Disconnect();
    throw;
  }
}

bool TMainDataModule::DestroyInstance() {
  MainQuery.Close();
  FMainConnection->Disconnect();
  return true;
}

void TMainDataModule::Send(const QString& ASQL) {
  qCDebug(lcSql).noquote() << MaskSecrets(ASQL);
  if (OnStatement) OnStatement(ASQL);
}

void TMainDataModule::OpenQuery(TDataSet& AQuery, const QString& ASQL) {
  Send(ASQL);
  AQuery.Close();
  FMainConnection->Open(ASQL, AQuery);
}

void TMainDataModule::ExecQuery(TDataSet& AQuery, const QString& ASQL) {
  Send(ASQL);
  AQuery.Close();
  FMainConnection->Execute(ASQL);
}
