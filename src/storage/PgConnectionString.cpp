/*
 * Reads a libpq connection string into a sorted map of its set keys, and answers from that map
 * whether a desk may use the string, how a log may show it, which defaults it still lacks and
 * whether it names a user. Parsing is left to libpq, so the keyword form and the URI form are
 * treated alike. The functions share no state; each parses anew. Two further functions match
 * libpq's error texts by fragments, one to word a failure for the user, one to tell a refused
 * login from other failures.
 */
#include "storage/PgConnectionString.h"

#include <libpq-fe.h>

#include <QStringList>
#include <map>
#include <memory>
#include <utility>

namespace {

// Each key that holds a secret, with what it holds.
constexpr std::pair<const char*, const char*> SecretKeys[] = {
    {"password", "a password"}, {"sslpassword", "the passphrase of a key"}};

struct TOptionsFreer {
  void operator()(PQconninfoOption* AOptions) const { PQconninfoFree(AOptions); }
};
using TOptions = std::unique_ptr<PQconninfoOption, TOptionsFreer>;

// The keys AConnection sets, with their values; false with AError when it is no connection
// string.
bool ParseKeys(const QString& AConnection, std::map<QString, QString>& AKeys, QString& AError) {
  char* error = nullptr;
  TOptions options(PQconninfoParse(AConnection.toUtf8().constData(), &error));
  if (!options) {
    // libpq leaves the error null when memory ran out. The text is copied before it is freed.
    AError = QString::fromUtf8(error ? error : "out of memory").trimmed();
    PQfreemem(error);
    return false;
  }
  // The list holds the keywords libpq knows, set or not, and ends at a null keyword. An empty
  // value counts as unset: "password=" leaves no password key.
  for (const PQconninfoOption* option = options.get(); option->keyword; ++option)
    if (option->val && *option->val)
      AKeys[QString::fromUtf8(option->keyword)] = QString::fromUtf8(option->val);
  return true;
}

// Backslashes are doubled first; the other way round, those put before quotes would be doubled
// too. The value a'b\c becomes 'a\'b\\c'.
QString Quoted(QString AValue) {
  AValue.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
  return u'\'' + AValue + u'\'';
}

// One remote name makes the whole list remote, as libpq may connect to any host in it:
// "localhost,db1" gives false.
bool IsLocalHost(const QString& AHosts) {
  if (AHosts.isEmpty()) return true;  // libpq's default: the Unix socket
  for (const QString& host : AHosts.split(u',')) {
    const QString h = host.trimmed();
    if (!(h.startsWith(u'/') || h.startsWith(u'@') || h == QLatin1String("localhost") ||
          h.startsWith(QLatin1String("127.")) || h == QLatin1String("::1")))
      return false;
  }
  return true;
}

QString Environment(const char* AName) {
  return qEnvironmentVariable(AName);
}

}  // namespace

QString PgConnectionFault(const QString& AConnection) {
  std::map<QString, QString> keys;
  QString error;
  if (!ParseKeys(AConnection, keys, error))
    return QStringLiteral("the connection string is not valid: %1").arg(error);
  for (const auto& [key, what] : SecretKeys)
    if (keys.count(QLatin1String(key)))
      return QStringLiteral(
                 "the connection string holds %1 (%2=): each user's password comes from "
                 "the login dialog, and a key's passphrase stays out of the settings")
          .arg(QLatin1String(what), QLatin1String(key));
  return {};
}

// Keys come out in alphabetical order: "user=u host=h" is shown as "host=*** user=***". Of a
// string that does not parse nothing is shown, since its secrets cannot be told apart.
QString PgConnectionForLog(const QString& AConnection) {
  std::map<QString, QString> keys;
  QString error;
  if (!ParseKeys(AConnection, keys, error))
    return QStringLiteral("(a connection string that is not valid)");
  QStringList shown;
  for (const auto& entry : keys) shown += entry.first + QStringLiteral("=***");
  return shown.join(u' ');
}

QString PgDeskConnection(const QString& AConnection, const QString& AApplicationName) {
  std::map<QString, QString> keys;
  QString error;
  if (!ParseKeys(AConnection, keys, error)) return AConnection;
  // An idle connection to a dead server is given up after about 5 + 3 x 1 = 8 seconds, and
  // unacknowledged data after the same 8000 ms. The 5 seconds of connect_timeout are also named in
  // the words for "timeout expired" below.
  const std::pair<const char*, QString> defaults[] = {
      {"connect_timeout", QStringLiteral("5")},  {"keepalives", QStringLiteral("1")},
      {"keepalives_idle", QStringLiteral("5")},  {"keepalives_interval", QStringLiteral("1")},
      {"keepalives_count", QStringLiteral("3")}, {"tcp_user_timeout", QStringLiteral("8000")},
      {"application_name", AApplicationName},
  };
  for (const auto& [key, value] : defaults)
    if (!keys.count(QLatin1String(key)) && !value.isEmpty()) keys[QLatin1String(key)] = value;
  // Passports and ID cards cross the network: to a remote server only over checked TLS.
  QString hosts = keys[QStringLiteral("host")];
  if (hosts.isEmpty()) hosts = keys[QStringLiteral("hostaddr")];
  if (hosts.isEmpty()) hosts = Environment("PGHOST");
  // A mode chosen in the string or in PGSSLMODE is kept. Otherwise "host=db1" gets verify-full,
  // while "host=/run/postgresql" gets no sslmode.
  if (!keys.count(QStringLiteral("sslmode")) && Environment("PGSSLMODE").isEmpty() &&
      !IsLocalHost(hosts))
    keys[QStringLiteral("sslmode")] = QStringLiteral("verify-full");
  // Written out as keywords, so that a URI in the settings takes the defaults as well.
  QStringList connection;
  // The lookups with [] above leave empty host and hostaddr entries when these were unset; they
  // are dropped here.
  for (const auto& [key, value] : keys)
    if (!value.isEmpty()) connection += key + u'=' + Quoted(value);
  return connection.join(u' ');
}

QString PgConnectFailureInPlainWords(const QString& AMessage) {
  const struct {
    const char* Clue;
    const char* Words;
  } reasons[] = {
      // Before "does not exist": libpq names a missing root certificate file so.
      {"root certificate file",
       "This desk has no root certificate to check the server's "
       "certificate with: put the camp's root.crt in ~/.postgresql/ or "
       "name it with sslrootcert in Install.ini."},
      {"certificate", "The server's certificate could not be checked (TLS refused)."},
      {"timeout expired", "The database server did not answer within 5 seconds."},
      {"password authentication failed", "The server refused the user or the password."},
      {"no password supplied", "The server wants a password for the role; put it in ~/.pgpass."},
      {"is not permitted to log in", "The server does not let this account log in."},
      {"role \"", "The server does not know the role given in the connection setting."},
      {"authentication failed", "The server refused the role or its password."},
      {"does not exist", "The database given in the connection setting does not exist."},
      {"SSL", "The server refused the encrypted (TLS) connection."},
      {"Connection refused", "The database server is not running, or does not take connections."},
      {"No such file or directory", "The database server is not running on this computer."},
      {"could not translate host name", "The database server's host name is not known."},
      {"No route to host", "The database server cannot be reached over the network."},
  };
  // The first clue found wins, so narrow clues must stand before broad ones: role "x" does not
  // exist has to meet the role clue before "does not exist", which speaks of the database. A
  // message without a clue is returned unchanged.
  for (const auto& reason : reasons)
    if (AMessage.contains(QLatin1String(reason.Clue), Qt::CaseInsensitive))
      return QString::fromUtf8(reason.Words);
  return AMessage;
}

// The last test needs both fragments: role "x" does not exist is a refused login, database "x"
// does not exist is not. TPgEngine raises ELoginRefused or EDatabaseError by this answer.
bool PgLoginRefused(const QString& AMessage) {
  for (const char* clue : {"password authentication failed", "authentication failed for user",
                           "no password supplied", "is not permitted to log in"})
    if (AMessage.contains(QLatin1String(clue), Qt::CaseInsensitive)) return true;
  return AMessage.contains(QLatin1String("role \""), Qt::CaseInsensitive) &&
         AMessage.contains(QLatin1String("does not exist"), Qt::CaseInsensitive);
}

// False also for a string that does not parse or has an empty user; TMainDataModule then waits for
// the login, and InitialInstance reports the parse error.
bool PgConnectionNamesUser(const QString& AConnection) {
  std::map<QString, QString> keys;
  QString error;
  return ParseKeys(AConnection, keys, error) && keys.count(QStringLiteral("user"));
}
