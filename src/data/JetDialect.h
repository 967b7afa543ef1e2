#pragma once

#include <QString>

// Turns the Jet statement texts the manager composes into SQLite SQL: date literals #...#, Top n,
// Switch(...), double-quoted strings. Quoted text is copied untouched. Now(), case-insensitive
// text comparison and Like are functions and collations registered on the connection.
QString JetToSqlite(const QString& AJetSQL);
