/*
 * Gives tests databases of their own on the PostgreSQL server named by HALVERN_TEST_PG, and
 * connection strings for different roles. NewServerDatabase creates one, has ResetServerDatabase
 * build the camp and returns the Admin's connection; FrontDeskConnection derives a clerk's from
 * it. Set-up work connects as the variable's own user.
 */
#include "TestServer.h"

#include <QFile>
#include <QRegularExpression>
#include <QUuid>

#include "common/AppError.h"
#include "storage/PgEngine.h"
#include "storage/Schema.h"
#include "storage/ServerSetUp.h"

QString TestServerConnection() {
  return qEnvironmentVariable("HALVERN_TEST_PG");
}

QString ServerConnectionAs(const QString& AConnection, const QString& ARole) {
  static const QRegularExpression user(QStringLiteral("\\buser=(\\S+)"));
  // An empty ARole goes back to the server variable's user, whatever role AConnection names.
  const QString role = ARole.isEmpty() ? user.match(TestServerConnection()).captured(1) : ARole;
  // libpq takes the last of a key given twice.
  return AConnection + QStringLiteral(" user=") + role;
}

QString NewServerDatabase(const QString& AServer) {
  // Left in place: the server of the tests goes as a whole when they end.
  const QString name = QStringLiteral("camp_%1").arg(QUuid::createUuid().toString(QUuid::Id128));
  TPgEngine engine;
  engine.Connect(AServer + QStringLiteral(" dbname=postgres"));
  engine.ExecuteNative(
      QStringLiteral("Create Database %1 Template template0 Encoding 'UTF8'").arg(name));
  const QString connection = AServer + QStringLiteral(" dbname=") + name;
  ResetServerDatabase(connection);
  return ServerConnectionAs(connection, TServerRoles().UserRole(QStringLiteral("Admin")));
}

QString FrontDeskConnection(const QString& AConnection) {
  TPgEngine engine;
  engine.Connect(ServerConnectionAs(AConnection));
  // Inserts only while no undeleted clerk exists, so repeated calls are harmless.
  engine.ExecuteNative(QStringLiteral(
      "Insert Into sysuser(id, name, code, password, phone, status, roleid, isdelete) Select "
      "'CLERK', 'Clerk', 'clerk', '', '', 1, 2, 0 Where Not Exists(Select 1 From sysuser Where "
      "code = 'clerk' And isdelete = 0)"));
  return ServerConnectionAs(AConnection, TServerRoles().UserRole(QStringLiteral("clerk")));
}

bool RunsOnServer(const QString& AConnection, const QString& ASQL) {
  TPgEngine engine;
  // Connecting stays outside the try, so false means the statement failed.
  engine.Connect(AConnection);
  try {
    engine.ExecuteNative(ASQL);
    return true;
  } catch (const EDatabaseError&) {
    return false;
  }
}

QString PasswordCheckedConnection(const QString& AConnection) {
  // The later host replaces the socket folder, forcing TCP.
  return AConnection + QStringLiteral(" host=127.0.0.1");
}

QString TestServerLog() {
  static const QRegularExpression host(QStringLiteral("\\bhost=(\\S+)"));
  QFile log(host.match(TestServerConnection()).captured(1) + QStringLiteral("/server.log"));
  return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

void ResetServerDatabase(const QString& AConnection, bool AEmptyOnly) {
  TPgEngine engine;
  engine.Connect(ServerConnectionAs(AConnection));
  engine.ExecuteNative(QStringLiteral("Drop Schema If Exists public Cascade"));
  engine.ExecuteNative(QStringLiteral("Create Schema public"));
  // With AEmptyOnly the schema stays without tables.
  if (!AEmptyOnly) SetUpServerCamp(engine, TServerRoles(), [&] { CreateSchema(engine); });
}
