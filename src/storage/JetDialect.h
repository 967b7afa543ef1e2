#pragma once

#include <QString>

enum class TSqlDialect { Sqlite, Postgres };

// Turns the Jet statement texts the manager composes into SQLite SQL: date literals #...#, Top n,
// Switch(...), double-quoted strings. Quoted text is copied untouched. Now(), case-insensitive
// text comparison and Like are functions and collations registered on the connection.
QString JetToSqlite(const QString& AJetSQL);
// The same for PostgreSQL: #...# become DATE or TIMESTAMP literals, [Name] a quoted name, Now()
// the local timestamp, and Like compares texts folded as SearchFolded folds them (case and
// accents ignored).
QString JetToPostgres(const QString& AJetSQL);
