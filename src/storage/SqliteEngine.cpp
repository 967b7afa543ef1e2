#include "storage/SqliteEngine.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "storage/JetDialect.h"
#include "storage/SqliteText.h"

void TSqliteCloser::operator()(sqlite3* ADb) const {
  sqlite3_close_v2(ADb);
}

void TSqliteFinalizer::operator()(sqlite3_stmt* AStatement) const {
  sqlite3_finalize(AStatement);
}

void TSqliteBackupFinisher::operator()(sqlite3_backup* ABackup) const {
  sqlite3_backup_finish(ABackup);
}

namespace {

// Pages copied per backup step: 4 MB of 4 kB pages, so the progress moves and a cancel is heard
// within a moment, yet the steps stay few.
constexpr int BackupStepPages = 1024;
// Virtual machine instructions between two looks at a cancel flag: a few milliseconds at most,
// the integrity check included.
constexpr int CancelCheckInstructions = 1000;
constexpr std::chrono::milliseconds CancelWatchInterval{20};

QString ErrorMessage(sqlite3* ADb, int ACode) {
  return QString::fromUtf8(ADb ? sqlite3_errmsg(ADb) : sqlite3_errstr(ACode));
}

// A schema object of a file must never act: no application function in a trigger, view or
// index (trusted_schema off), and no write to the schema tables (defensive mode).
void Harden(sqlite3* ADb) {
  sqlite3_db_config(ADb, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(ADb, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

// A plain connection to an existing file, for work beside the engine's own connection.
TSqliteHandle OpenConnection(const QString& AFileName) {
  sqlite3* db = nullptr;
  const QByteArray path = AFileName.toUtf8();
  const int rc =
      sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  TSqliteHandle connection(db);
  if (rc != SQLITE_OK)
    throw EDatabaseError(
        QStringLiteral("Could not open '%1': %2").arg(AFileName, ErrorMessage(db, rc)));
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 5000);
  Harden(db);
  return connection;
}

void ExecuteNative(sqlite3* ADb, const char* ASQL) {
  char* error = nullptr;
  if (sqlite3_exec(ADb, ASQL, nullptr, nullptr, &error) != SQLITE_OK) {
    const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(ADb));
    sqlite3_free(error);
    throw EDatabaseError(message);
  }
}

int StopWhenCancelled(void* ACancel) {
  return static_cast<const TCancelFlag*>(ACancel)->load(std::memory_order_relaxed) ? 1 : 0;
}

}  // namespace

TSqliteEngine::~TSqliteEngine() {
  Disconnect();
}

void TSqliteEngine::Raise(const QString& AContext) const {
  QString message =
      FDb ? QString::fromUtf8(sqlite3_errmsg(FDb.get())) : QStringLiteral("not connected");
  if (!AContext.isEmpty()) message = AContext + QStringLiteral(": ") + message;
  throw EDatabaseError(message);
}

void TSqliteEngine::Connect(const QString& ADataSource) {
  Disconnect();
  const QFileInfo file(ADataSource);
  if (!file.exists())
    throw EDatabaseError(QStringLiteral("Could not find file '%1'.").arg(ADataSource));
  if (!file.isWritable())
    throw EDatabaseError(QStringLiteral("The database file '%1' is read-only.").arg(ADataSource));
  if (!QFileInfo(file.absolutePath()).isWritable())
    throw EDatabaseError(
        QStringLiteral("The folder of the database '%1' is read-only.").arg(ADataSource));
  const QByteArray path = ADataSource.toUtf8();
  sqlite3* db = nullptr;
  const int rc =
      sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  FDb.reset(db);
  FFileName = ADataSource;
  try {
    if (rc != SQLITE_OK) Raise(QStringLiteral("Could not open '%1'").arg(ADataSource));
    if (sqlite3_db_readonly(db, "main") == 1)
      throw EDatabaseError(QStringLiteral("The database file '%1' is read-only.").arg(ADataSource));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 5000);
    Harden(db);
    RegisterTextFunctions(db);
    // Reading the schema proves the file is an SQLite database before anything relies on it.
    RunNative(
        "PRAGMA synchronous = FULL; PRAGMA temp_store = MEMORY;"
        "SELECT count(*) FROM sqlite_master;");
  } catch (...) {
    Disconnect();
    throw;
  }
}

void TSqliteEngine::PrepareForWrites() {
  // Write-ahead log with a synchronous commit: a returned save is on disk, a crash or power cut
  // leaves the last committed state, and readers never see half a transaction.
  RunNative("PRAGMA journal_mode = WAL;");
}

void TSqliteEngine::Disconnect() {
  FCancelWatch = {};
  FDb.reset();
  FFileName.clear();
}

void TSqliteEngine::Interrupt() {
  if (FDb) sqlite3_interrupt(FDb.get());
}

void TSqliteEngine::RunNative(const char* ASQL) {
  if (!FDb) Raise();
  ExecuteNative(FDb.get(), ASQL);
}

void TSqliteEngine::Open(const QString& ASQL, TDataSet& AResult) {
  Run(ASQL, &AResult);
}

void TSqliteEngine::Execute(const QString& ASQL) {
  Run(ASQL, nullptr);
}

void TSqliteEngine::Run(const QString& ASQL, TDataSet* AResult) {
  if (!FDb) Raise();
  const QByteArray sql = JetToSqlite(ASQL).toUtf8();
  sqlite3_stmt* prepared = nullptr;
  const char* tail = nullptr;
  const int prepareCode = sqlite3_prepare_v2(FDb.get(), sql.constData(),
                                             static_cast<int>(sql.size()), &prepared, &tail);
  const TSqliteStatementHandle owner(prepared);
  if (prepareCode != SQLITE_OK) Raise();
  sqlite3_stmt* const statement = prepared;
  if (!statement) throw EDatabaseError(QStringLiteral("The statement is empty."));
  // One statement per call: anything after the first is refused, never run.
  for (const char* rest = tail; rest && *rest; ++rest)
    if (*rest != ' ' && *rest != '\t' && *rest != '\r' && *rest != '\n' && *rest != ';')
      throw EDatabaseError(QStringLiteral("Characters found after end of SQL statement."));

  const int columns = sqlite3_column_count(statement);
  if (AResult) {
    QStringList names;
    names.reserve(columns);
    for (int i = 0; i < columns; ++i) names += QString::fromUtf8(sqlite3_column_name(statement, i));
    AResult->Reset(std::move(names));
  }
  int rc;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    if (!AResult) continue;
    for (int i = 0; i < columns; ++i) {
      switch (sqlite3_column_type(statement, i)) {
        case SQLITE_INTEGER:
          AResult->AppendInteger(sqlite3_column_int64(statement, i));
          break;
        case SQLITE_FLOAT:
          AResult->AppendReal(sqlite3_column_double(statement, i));
          break;
        case SQLITE_NULL:
          AResult->AppendNull();
          break;
        default: {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
          AResult->AppendText(text, sqlite3_column_bytes(statement, i));
        }
      }
    }
  }
  if (rc != SQLITE_DONE) {
    if (AResult) AResult->Close();
    Raise();
  }
}

void TSqliteEngine::BeginTransaction() {
  RunNative("BEGIN IMMEDIATE;");
}

void TSqliteEngine::Commit() {
  RunNative("COMMIT;");
}

void TSqliteEngine::Rollback() {
  if (InTransaction()) RunNative("ROLLBACK;");
}

bool TSqliteEngine::InTransaction() const {
  return FDb && sqlite3_get_autocommit(FDb.get()) == 0;
}

int TSqliteEngine::UserVersion() {
  TDataSet result;
  Open(QStringLiteral("PRAGMA user_version"), result);
  return result.RecordCount() ? result.Fields(0).AsInteger() : 0;
}

void TSqliteEngine::SetUserVersion(int AVersion) {
  Execute(QStringLiteral("PRAGMA user_version = %1").arg(AVersion));
}

void TSqliteEngine::BackupTo(const QString& AFileName, const TProgressFunc& AProgress,
                             const TCancelFlag* ACancel) {
  if (!FDb) Raise();
  // One read transaction from the first page to the last: the copy is the database as it was when
  // the backup began, whatever is committed meanwhile, and no commit makes the copy start over.
  const TSqliteHandle source = OpenConnection(FFileName);
  ExecuteNative(source.get(), "BEGIN; SELECT count(*) FROM sqlite_master;");
  CreateFile(AFileName);
  try {
    const TSqliteHandle target = OpenConnection(AFileName);
    TSqliteBackupHandle backup(sqlite3_backup_init(target.get(), "main", source.get(), "main"));
    if (!backup) throw EDatabaseError(ErrorMessage(target.get(), SQLITE_ERROR));
    int rc = SQLITE_OK;
    do {
      CheckCancelled(ACancel);
      rc = sqlite3_backup_step(backup.get(), BackupStepPages);
      const int total = sqlite3_backup_pagecount(backup.get());
      ReportProgress(AProgress, total - sqlite3_backup_remaining(backup.get()), total);
      if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(10);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    if (rc != SQLITE_DONE) throw EDatabaseError(ErrorMessage(target.get(), rc));
    if (sqlite3_backup_finish(backup.release()) != SQLITE_OK)
      throw EDatabaseError(ErrorMessage(target.get(), SQLITE_ERROR));
    // The last step writes the whole copy to disk; a Cancel clicked meanwhile still wins.
    CheckCancelled(ACancel);
  } catch (...) {
    // An unfinished copy was rolled back and closed above; the empty file goes too.
    DeleteFile(AFileName);
    throw;
  }
}

void TSqliteEngine::SetCancelFlag(const TCancelFlag* ACancel) {
  if (!FDb) Raise();
  FCancelWatch = {};
  if (!ACancel) {
    sqlite3_progress_handler(FDb.get(), 0, nullptr, nullptr);
    return;
  }
  // The progress handler stops a statement between instructions; but some instructions run long
  // (the integrity check walks every page within one), and only sqlite3_interrupt, which another
  // thread may call, reaches into those.
  sqlite3_progress_handler(FDb.get(), CancelCheckInstructions, StopWhenCancelled,
                           const_cast<TCancelFlag*>(ACancel));
  sqlite3* const db = FDb.get();
  FCancelWatch = std::jthread([db, ACancel](std::stop_token AStop) {
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait_for(lock, AStop, CancelWatchInterval, [] { return false; });
      if (AStop.stop_requested()) return;
      if (ACancel->load(std::memory_order_relaxed)) sqlite3_interrupt(db);
    }
  });
}

void TSqliteEngine::CreateFile(const QString& AFileName) {
  const QByteArray path = AFileName.toUtf8();
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0)
    throw EDatabaseError(QStringLiteral("Could not create '%1': %2")
                             .arg(AFileName, QString::fromLocal8Bit(strerror(errno))));
  ::close(fd);
}

void TSqliteEngine::DeleteFile(const QString& AFileName) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"})
    QFile::remove(AFileName + QLatin1String(suffix));
}
