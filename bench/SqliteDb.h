#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class TSqliteStatement;

// A direct connection to a camp database through the sqlite3 C API, with the program's text
// collation and functions registered (the indexes are ordered by them) and the engine's pragmas.
class TSqliteDb {
 public:
  explicit TSqliteDb(const std::string& AFileName);
  ~TSqliteDb();
  TSqliteDb(const TSqliteDb&) = delete;
  TSqliteDb& operator=(const TSqliteDb&) = delete;

  // Runs one or more statements without parameters; raises std::runtime_error on failure.
  void Exec(const std::string& ASQL);
  // The statement prepared once per connection and text, reset and ready to bind.
  TSqliteStatement& Prepared(const std::string& ASQL);
  sqlite3* Handle() const { return FDb; }
  [[noreturn]] void Raise(std::string_view AContext) const;

 private:
  sqlite3* FDb = nullptr;
  std::map<std::string, std::unique_ptr<TSqliteStatement>> FStatements;
};

// One prepared statement. Bound text must stay alive until the statement has run.
class TSqliteStatement {
 public:
  TSqliteStatement(TSqliteDb& ADb, const std::string& ASQL);
  ~TSqliteStatement();
  TSqliteStatement(const TSqliteStatement&) = delete;
  TSqliteStatement& operator=(const TSqliteStatement&) = delete;

  // Resets the statement and binds the values to parameters 1, 2, ... in order.
  template <class... A>
  TSqliteStatement& Bind(const A&... AValues) {
    Reset();
    [[maybe_unused]] int index = 0;
    (BindOne(++index, AValues), ...);
    return *this;
  }
  // Steps to the end, ignoring rows.
  void Run();
  // Steps once: true when a row is available.
  bool Step();
  // Steps through every row reading every column as the engine would; the number of rows.
  int64_t ReadAll();
  // Column 0 of the first row as text, or nothing when there is no row.
  std::optional<std::string> FirstText();
  std::string_view Text(int AColumn) const;

 private:
  void Reset();
  void BindOne(int AIndex, std::string_view AValue);
  void BindOne(int AIndex, const std::string& AValue) { BindOne(AIndex, std::string_view(AValue)); }
  void BindOne(int AIndex, const char* AValue) { BindOne(AIndex, std::string_view(AValue)); }
  void BindOne(int AIndex, int64_t AValue);
  void BindOne(int AIndex, int AValue) { BindOne(AIndex, int64_t{AValue}); }
  void BindOne(int AIndex, std::nullptr_t);

  TSqliteDb& FDb;
  sqlite3_stmt* FStatement = nullptr;
};
