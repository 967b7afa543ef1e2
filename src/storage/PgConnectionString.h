#pragma once

#include <QString>

// What a desk makes of the libpq connection string in its settings.

// Why AConnection may not be used, or "": a secret in it (a password, a key's passphrase) would
// sit in a settings file and in logs.
QString PgConnectionFault(const QString& AConnection);
// AConnection as logs may show it: its keys, each value masked.
QString PgConnectionForLog(const QString& AConnection);
// AConnection with the desk's defaults for what it leaves unset: a connect timeout of a few
// seconds, TCP keepalives that notice a dead server or cable within seconds, AApplicationName,
// and certificate checks (sslmode=verify-full) for a host that is neither a Unix socket nor
// loopback.
QString PgDeskConnection(const QString& AConnection, const QString& AApplicationName);

// Why a desk could not connect, in plain words, from libpq's AMessage.
QString PgConnectFailureInPlainWords(const QString& AMessage);
// Whether libpq's AMessage says the server refused the login itself: an unknown role, a wrong
// password, a role that may not log in.
bool PgLoginRefused(const QString& AMessage);
// Whether AConnection names the role it logs in as (user=).
bool PgConnectionNamesUser(const QString& AConnection);
