#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "FrameManagerClasses.h"
#include "Identifiers.h"
#include "IniFiles.h"
#include "MainDM.h"
#include "SqlLiteral.h"
#include "SqliteEngine.h"

// A private data folder (XDG_DATA_HOME) with, on request, a new database and a started manager
// whose statements are recorded as sent.
class TCampFixture : public ::testing::Test {
 protected:
  TCampFixture();
  ~TCampFixture() override;

  QString DataFolder() const;
  void CreateDb();
  void StartManager();
  void StopManager();
  // Runs a statement on a second connection to the same file.
  void Exec(const QString& ASQL);
  QString Scalar(const QString& ASQL);
  int Count(const QString& ASQL) { return Scalar(ASQL).toInt(); }

  QTemporaryDir FHome;
  std::unique_ptr<TMainDataModule> FDataModule;
  std::unique_ptr<TFrameManager> FManager;
  QStringList FStatements;
};
