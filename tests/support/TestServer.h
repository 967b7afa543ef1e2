#pragma once

#include <QString>

// The connection string of the tests' PostgreSQL server as its superuser (HALVERN_TEST_PG), or ""
// when the tests run on SQLite files.
QString TestServerConnection();
// A new database of its own on the tests' server, with a camp set up in it as the set-up command
// does; the connection string of its user Admin (an administrator).
QString NewServerDatabase(const QString& AServer = TestServerConnection());
// AConnection, connected as ARole instead (a user's role, or the superuser when "").
QString ServerConnectionAs(const QString& AConnection, const QString& ARole = {});
// Empties a server database (its schema and everything in it), then sets a new camp up in it
// unless AEmptyOnly.
void ResetServerDatabase(const QString& AConnection, bool AEmptyOnly = false);
// AConnection as the front-desk user "clerk", made in its camp when missing.
QString FrontDeskConnection(const QString& AConnection);
// Whether ASQL runs directly on the server through AConnection, as psql would run it: false when
// the server refuses it.
bool RunsOnServer(const QString& AConnection, const QString& ASQL);
// AConnection over the server's loopback TCP port, where the server checks passwords (SCRAM).
QString PasswordCheckedConnection(const QString& AConnection);
// The server's log (every statement it ran, when a test turned log_statement on).
QString TestServerLog();
