/*
 * Runs the program's statements on an SQLite file and turns SQLite's error codes into
 * EDatabaseError. Open and Execute share Run, which translates the Jet text and handles one
 * statement at a time; fixed SQLite commands, such as those for transactions, go through RunNative
 * untranslated. All of them use the one handle FDb, which is null while disconnected.
 */
#include "SqliteEngine.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QFileInfo>

#include "JetDialect.h"
#include "SqliteText.h"

TSqliteEngine::~TSqliteEngine() {
  Disconnect();
}

void TSqliteEngine::Raise(const QString& AContext) const {
  // The message is that of the latest call on FDb, so Raise has to follow the failed call
  // directly.
  QString message = FDb ? QString::fromUtf8(sqlite3_errmsg(FDb)) : QStringLiteral("not connected");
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
  // SQLite creates its journal or log files beside the database, so a writable file alone is not
  // enough.
  if (!QFileInfo(file.absolutePath()).isWritable())
    throw EDatabaseError(
        QStringLiteral("The folder of the database '%1' is read-only.").arg(ADataSource));
  const QByteArray path = ADataSource.toUtf8();
  // A failed open usually still yields a handle, which holds the message and has to be closed;
  // that is why the result is tested inside the try block. With NOMUTEX the connection must not be
  // used by two threads at once.
  const int rc =
      sqlite3_open_v2(path.constData(), &FDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  try {
    if (rc != SQLITE_OK) Raise(QStringLiteral("Could not open '%1'").arg(ADataSource));
    if (sqlite3_db_readonly(FDb, "main") == 1)
      throw EDatabaseError(QStringLiteral("The database file '%1' is read-only.").arg(ADataSource));
    sqlite3_extended_result_codes(FDb, 1);
    // Waits up to 5000 ms for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(FDb, 5000);
    RegisterTextFunctions(FDb);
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
  if (!FDb) return;
  sqlite3_close_v2(FDb);
  FDb = nullptr;
}

void TSqliteEngine::RunNative(const char* ASQL) {
  if (!FDb) Raise();
  char* error = nullptr;
  if (sqlite3_exec(FDb, ASQL, nullptr, nullptr, &error) != SQLITE_OK) {
    // The text belongs to SQLite and is copied before it is freed.
    const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(FDb));
    sqlite3_free(error);
    throw EDatabaseError(message);
  }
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
  sqlite3_stmt* statement = nullptr;
  const char* tail = nullptr;
  if (sqlite3_prepare_v2(FDb, sql.constData(), static_cast<int>(sql.size()), &statement, &tail) !=
      SQLITE_OK)
    Raise();
  // Finalizes the statement on every way out, including the throws below.
  struct TFinalizer {
    sqlite3_stmt* Statement;
    ~TFinalizer() { sqlite3_finalize(Statement); }
  } finalizer{statement};
  // Blank text or a mere comment prepares without an error but yields no statement.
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
    // Set before the first step, so a result without rows still has its column names.
    AResult->Reset(std::move(names));
  }
  int rc;
  // Execute steps to the end as well and drops any rows, because a statement has only finished at
  // SQLITE_DONE.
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
          // The text must be fetched before its length, since fetching can convert the value and
          // change the byte count.
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
          AResult->AppendText(text, sqlite3_column_bytes(statement, i));
        }
      }
    }
  }
  if (rc != SQLITE_DONE) {
    // Rows read before the error are dropped, so no partial result looks complete.
    if (AResult) AResult->Close();
    Raise();
  }
}

void TSqliteEngine::BeginTransaction() {
  // IMMEDIATE takes the write lock at once, so a rival writer is met here and not halfway through
  // the changes.
  RunNative("BEGIN IMMEDIATE;");
}

void TSqliteEngine::Commit() {
  RunNative("COMMIT;");
}

void TSqliteEngine::Rollback() {
  // After some errors SQLite has rolled back by itself, and a second ROLLBACK would raise and hide
  // the first error.
  if (InTransaction()) RunNative("ROLLBACK;");
}

bool TSqliteEngine::InTransaction() const {
  return FDb && sqlite3_get_autocommit(FDb) == 0;
}

void TSqliteEngine::BackupTo(const QString& AFileName) {
  if (!FDb) Raise();
  // Creating the target first keeps a backup from overwriting a file and gives it the owner-only
  // mode.
  CreateFile(AFileName);
  sqlite3* target = nullptr;
  const QByteArray path = AFileName.toUtf8();
  int rc = sqlite3_open_v2(path.constData(), &target, SQLITE_OPEN_READWRITE, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", FDb, "main");
    if (backup) {
      // -1 copies all pages in a single step.
      rc = sqlite3_backup_step(backup, -1);
      sqlite3_backup_finish(backup);
    }
    rc = (rc == SQLITE_DONE) ? sqlite3_errcode(target) : rc;
  }
  // Copied now, as closing the target frees its message.
  const QString message = QString::fromUtf8(target ? sqlite3_errmsg(target) : "out of memory");
  sqlite3_close_v2(target);
  if (rc != SQLITE_OK) {
    ::unlink(path.constData());
    throw EDatabaseError(message);
  }
}

void TSqliteEngine::CreateFile(const QString& AFileName) {
  const QByteArray path = AFileName.toUtf8();
  // O_EXCL makes the test for an existing file and its creation one step. SQLite accepts the empty
  // file as an empty database.
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0)
    throw EDatabaseError(QStringLiteral("Could not create '%1': %2")
                             .arg(AFileName, QString::fromLocal8Bit(strerror(errno))));
  ::close(fd);
}
