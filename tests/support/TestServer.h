#pragma once

#include <QString>

// The connection string of the tests' PostgreSQL server (HALVERN_TEST_PG), or "" when the tests
// run on SQLite files.
QString TestServerConnection();
// A new, empty database of its own on the tests' server; its connection string.
QString NewServerDatabase();
// Empties a server database (its schema and everything in it), for a new camp.
void ResetServerDatabase(const QString& AConnection);
