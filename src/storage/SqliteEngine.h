#pragma once

#include <memory>
#include <thread>

#include "storage/DbEngine.h"

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_backup;

// Owners of the raw SQLite handles: each closes or finalizes its handle exactly once.
struct TSqliteCloser {
  void operator()(sqlite3* ADb) const;
};
struct TSqliteFinalizer {
  void operator()(sqlite3_stmt* AStatement) const;
};
struct TSqliteBackupFinisher {
  void operator()(sqlite3_backup* ABackup) const;
};
using TSqliteHandle = std::unique_ptr<sqlite3, TSqliteCloser>;
using TSqliteStatementHandle = std::unique_ptr<sqlite3_stmt, TSqliteFinalizer>;
using TSqliteBackupHandle = std::unique_ptr<sqlite3_backup, TSqliteBackupFinisher>;

// The engine on an SQLite file. Dates are stored as 'yyyy-mm-dd' text (date-times as
// 'yyyy-mm-dd hh:mm:ss'), so text order is date order and any SQLite tool can read them.
class TSqliteEngine : public TDbEngine {
 public:
  TSqliteEngine() = default;
  ~TSqliteEngine() override;

  TKind Kind() const override { return TKind::Sqlite; }
  std::unique_ptr<TDbEngine> NewSibling() const override {
    return std::make_unique<TSqliteEngine>();
  }
  void Connect(const QString& ADataSource) override;
  void Disconnect() override;
  bool Connected() const override { return FDb != nullptr; }
  void Interrupt() override;
  void PrepareForWrites() override;

  void Open(const QString& ASQL, TDataSet& AResult) override;
  void Execute(const QString& ASQL) override;

  void BeginTransaction() override;
  void Commit() override;
  void Rollback() override;
  bool InTransaction() const override;
  int UserVersion() override;
  void SetUserVersion(int AVersion) override;

  void BackupTo(const QString& AFileName, const TProgressFunc& AProgress,
                const TCancelFlag* ACancel) override;

  // While set, a statement of this connection stops within milliseconds once *ACancel becomes
  // true, and raises; null clears it. The flag must stay alive until it is cleared or the
  // connection closes.
  void SetCancelFlag(const TCancelFlag* ACancel);

  // Creates a new, empty database file readable by its owner only; raises when it exists.
  static void CreateFile(const QString& AFileName);
  // Removes a database file with the companions SQLite keeps beside it (-wal, -shm, -journal).
  static void DeleteFile(const QString& AFileName);

 private:
  void Run(const QString& ASQL, TDataSet* AResult);
  void RunNative(const char* ASQL);
  [[noreturn]] void Raise(const QString& AContext = {}) const;

  TSqliteHandle FDb;
  QString FFileName;
  // Interrupts the running statement while the cancel flag is set; stopped before FDb closes.
  std::jthread FCancelWatch;
};
