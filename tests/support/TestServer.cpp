#include "TestServer.h"

#include <QUuid>

#include "storage/PgEngine.h"

QString TestServerConnection() {
  return qEnvironmentVariable("HALVERN_TEST_PG");
}

QString NewServerDatabase() {
  // Left in place: the server of the tests goes as a whole when they end.
  const QString name = QStringLiteral("camp_%1").arg(QUuid::createUuid().toString(QUuid::Id128));
  TPgEngine engine;
  engine.Connect(TestServerConnection() + QStringLiteral(" dbname=postgres"));
  engine.ExecuteNative(
      QStringLiteral("Create Database %1 Template template0 Encoding 'UTF8'").arg(name));
  return TestServerConnection() + QStringLiteral(" dbname=") + name;
}

void ResetServerDatabase(const QString& AConnection) {
  TPgEngine engine;
  engine.Connect(AConnection);
  engine.ExecuteNative(QStringLiteral("Drop Schema If Exists public Cascade"));
  engine.ExecuteNative(QStringLiteral("Create Schema public"));
}
