#pragma once

#include "DbEngine.h"

struct sqlite3;

// The engine on an SQLite file. Dates are stored as 'yyyy-mm-dd' text (date-times as
// 'yyyy-mm-dd hh:mm:ss'), so text order is date order and any SQLite tool can read them.
class TSqliteEngine : public TDbEngine {
 public:
  TSqliteEngine() = default;
  ~TSqliteEngine() override;

  void Connect(const QString& ADataSource) override;
  void Disconnect() override;
  bool Connected() const override { return FDb != nullptr; }
  void PrepareForWrites() override;

  void Open(const QString& ASQL, TDataSet& AResult) override;
  void Execute(const QString& ASQL) override;

  void BeginTransaction() override;
  void Commit() override;
  void Rollback() override;
  bool InTransaction() const override;

  void BackupTo(const QString& AFileName) override;

  // Creates a new, empty database file readable by its owner only; raises when it exists.
  static void CreateFile(const QString& AFileName);

 private:
  void Run(const QString& ASQL, TDataSet* AResult);
  void RunNative(const char* ASQL);
  [[noreturn]] void Raise(const QString& AContext = {}) const;

  sqlite3* FDb = nullptr;
};
