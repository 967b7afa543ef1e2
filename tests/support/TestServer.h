#pragma once

#include <QString>

// The connection string of the tests' PostgreSQL server as its superuser (HALVERN_TEST_PG), or ""
// when the tests run on SQLite files.
QString TestServerConnection();
// A new database of its own on the tests' server, with a camp set up in it as the set-up command
// does; the connection string of its administrator desk.
QString NewServerDatabase(const QString& AServer = TestServerConnection());
// AConnection, connected as ARole instead (a desk role of the set-up, or the superuser when "").
QString ServerConnectionAs(const QString& AConnection, const QString& ARole = {});
// Empties a server database (its schema and everything in it), then sets a new camp up in it
// unless AEmptyOnly.
void ResetServerDatabase(const QString& AConnection, bool AEmptyOnly = false);
