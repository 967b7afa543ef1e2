/*
 * Runs SQL on one SQLite connection and turns SQLite failures in opening, preparing and stepping
 * into exceptions carrying its message. Prepared keeps one compiled statement per SQL text, so a
 * repeated query skips parsing. A caller binds values, then steps row by row or lets Run, ReadAll
 * or FirstText drain and reset the statement.
 */
#include "SqliteDb.h"

#include <stdexcept>

#include "storage/SqliteText.h"

TSqliteDb::TSqliteDb(const std::string& AFileName) {
  // Without the create flag a missing file is an error, not a new empty database. NOMUTEX means
  // threads must not use the connection at the same time.
  if (sqlite3_open_v2(AFileName.c_str(), &FDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK)
    Raise("open " + AFileName);
  sqlite3_busy_timeout(FDb, 5000);
  RegisterTextFunctions(FDb);
  // A negative cache size counts KiB, so -65536 allows 64 MiB.
  Exec("PRAGMA synchronous = FULL; PRAGMA temp_store = MEMORY; PRAGMA cache_size = -65536;");
}

TSqliteDb::~TSqliteDb() {
  // Statements are finalized while their connection is still open.
  FStatements.clear();
  sqlite3_close_v2(FDb);
}

void TSqliteDb::Raise(std::string_view AContext) const {
  throw std::runtime_error(std::string(AContext) + ": " + sqlite3_errmsg(FDb));
}

void TSqliteDb::Exec(const std::string& ASQL) {
  char* error = nullptr;
  if (sqlite3_exec(FDb, ASQL.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error ? error : sqlite3_errmsg(FDb);
    sqlite3_free(error);
    throw std::runtime_error(ASQL + ": " + message);
  }
}

TSqliteStatement& TSqliteDb::Prepared(const std::string& ASQL) {
  // If preparing throws, the null entry stays in the map and the next call tries again.
  auto& statement = FStatements[ASQL];
  if (!statement) statement = std::make_unique<TSqliteStatement>(*this, ASQL);
  return statement->Bind();
}

TSqliteStatement::TSqliteStatement(TSqliteDb& ADb, const std::string& ASQL) : FDb(ADb) {
  if (sqlite3_prepare_v3(FDb.Handle(), ASQL.c_str(), static_cast<int>(ASQL.size()),
                         SQLITE_PREPARE_PERSISTENT, &FStatement, nullptr) != SQLITE_OK)
    FDb.Raise(ASQL);
}

TSqliteStatement::~TSqliteStatement() {
  sqlite3_finalize(FStatement);
}

void TSqliteStatement::Reset() {
  sqlite3_reset(FStatement);
  sqlite3_clear_bindings(FStatement);
}

// SQLITE_STATIC makes no copy: the caller's text must stay alive and unchanged until the statement
// is reset or rebound.
void TSqliteStatement::BindOne(int AIndex, std::string_view AValue) {
  sqlite3_bind_text(FStatement, AIndex, AValue.data(), static_cast<int>(AValue.size()),
                    SQLITE_STATIC);
}

void TSqliteStatement::BindOne(int AIndex, int64_t AValue) {
  sqlite3_bind_int64(FStatement, AIndex, AValue);
}

void TSqliteStatement::BindOne(int AIndex, std::nullptr_t) {
  sqlite3_bind_null(FStatement, AIndex);
}

bool TSqliteStatement::Step() {
  const int rc = sqlite3_step(FStatement);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) FDb.Raise(sqlite3_sql(FStatement));
  return false;
}

void TSqliteStatement::Run() {
  while (Step()) {
  }
  Reset();
}

int64_t TSqliteStatement::ReadAll() {
  const int columns = sqlite3_column_count(FStatement);
  int64_t rows = 0;
  while (Step()) {
    ++rows;
    for (int i = 0; i < columns; ++i) {
      if (sqlite3_column_type(FStatement, i) == SQLITE_TEXT) {
        sqlite3_column_text(FStatement, i);
        sqlite3_column_bytes(FStatement, i);
      } else {
        sqlite3_column_int64(FStatement, i);
      }
    }
  }
  Reset();
  return rows;
}

// No row gives nullopt, while a NULL in the first column gives an empty string. The text is copied
// before Reset invalidates the view.
std::optional<std::string> TSqliteStatement::FirstText() {
  std::optional<std::string> text;
  if (Step()) text.emplace(Text(0));
  Reset();
  return text;
}

std::string_view TSqliteStatement::Text(int AColumn) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(FStatement, AColumn));
  return text ? std::string_view(text,
                                 static_cast<size_t>(sqlite3_column_bytes(FStatement, AColumn)))
              : std::string_view();
}
