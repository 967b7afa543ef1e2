/*
 * Gives each test its own data folder, database and manager, with SQL run over short-lived
 * separate connections. The manager refers to the data module, so it is created after it and
 * released before it.
 */
#include "TestSupport.h"

#include <QDir>

#include "IniFiles.h"
#include "Schema.h"

TCampFixture::TCampFixture() { qputenv("XDG_DATA_HOME", FHome.path().toUtf8()); }

TCampFixture::~TCampFixture() { StopManager(); }

QString TCampFixture::DataFolder() const { return GetDBFolder(); }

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
  // Statements sent while starting are dropped, so a test sees its own.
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
  // No row and an empty value both give an empty string.
  return result.RecordCount() ? result.Fields(0).AsString() : QString();
}
