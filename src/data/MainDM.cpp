/*
 * Owns the main connection, on a given engine or else on SQLite, and passes statements to it.
 * OpenQuery and ExecQuery both report the statement through Send before it runs, so a failing one
 * is reported too.
 */
#include "data/MainDM.h"

#include "common/IniFiles.h"
#include "common/Logging.h"
#include "data/SqliteEngine.h"

TMainDataModule* MainDataModule = nullptr;

TMainDataModule::TMainDataModule(std::unique_ptr<TDbEngine> AEngine)
    : FMainConnection(AEngine ? std::move(AEngine) : std::make_unique<TSqliteEngine>()) {}

TMainDataModule::~TMainDataModule() {
  DestroyInstance();
}

bool TMainDataModule::InitialInstance() {
  const QString folder = GetDBFolder();
  const QString dataSource = folder + GetDBName();
  try {
    // Such a folder would open whatever database lies where the program was started.
    const QString fault = DBFolderFault(folder);
    if (!fault.isEmpty()) throw EDatabaseError(fault);
    FMainConnection->Connect(dataSource);
    FConnectError.clear();
    return true;
  } catch (const EDatabaseError& e) {
    // The failure is not thrown on: the caller gets False and the reason stays in FConnectError,
    // which the next successful connect clears.
    FConnectError = e.Message();
    qCWarning(lcStartup).noquote() << "Cannot open database" << dataSource << ":" << e.Message();
    return false;
  }
}

bool TMainDataModule::DestroyInstance() {
  MainQuery.Close();
  FMainConnection->Disconnect();
  return true;
}

void TMainDataModule::Send(const QString& ASQL) {
  // The log gets the masked text, but OnStatement receives the statement in full.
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
