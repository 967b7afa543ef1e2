// halvern-setup-postgres [--roles PREFIX] CONNECTION [FILE]: sets a camp up on a PostgreSQL
// server, run as a superuser. Makes the camp's roles, then a new camp (or brings the one there up
// to date), or moves the camp of the SQLite FILE into the empty database; grants the desks their
// rights.
#include <QCoreApplication>
#include <QTextStream>

#include "common/AppError.h"
#include "storage/MoveToServer.h"
#include "storage/PgEngine.h"
#include "storage/Schema.h"
#include "storage/ServerSetUp.h"

namespace {

int Usage(QTextStream& AErr) {
  AErr << "usage: halvern-setup-postgres [--roles PREFIX] CONNECTION [FILE]\n"
          "  CONNECTION  a libpq connection string of the camp's database, as a superuser, e.g.\n"
          "              \"host=localhost dbname=camp user=postgres\" (the password from "
          "~/.pgpass)\n"
          "  FILE        a camp's SQLite database (KDB.mdb in its data folder) to move into the\n"
          "              empty database; without it a new camp is made, or the one there updated\n"
          "  --roles     the roles' prefix (default halvern): PREFIX_owner holds the schema,\n"
          "              desks log in as PREFIX_admin (user administration) or PREFIX_desk\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  QStringList arguments = QCoreApplication::arguments().mid(1);
  QString prefix = QStringLiteral("halvern");
  if (arguments.size() >= 2 && arguments.at(0) == u"--roles") {
    prefix = arguments.at(1);
    arguments = arguments.mid(2);
  }
  if (arguments.isEmpty() || arguments.size() > 2 || arguments.at(0).startsWith(u'-'))
    return Usage(err);
  try {
    const TServerRoles roles(prefix);
    if (arguments.size() == 2) {
      int lastPercent = -1;
      const auto counts = MoveCampToServer(
          arguments.at(1), arguments.at(0), roles, [&](qint64 ADone, qint64 ATotal) {
            const int percent = ATotal ? int(ADone * 100 / ATotal) : 100;
            if (percent / 10 != lastPercent / 10) err << "  " << percent << "%\n" << Qt::flush;
            lastPercent = percent;
          });
      for (const TTableCount& count : counts)
        out << qSetFieldWidth(16) << Qt::left << count.Table << qSetFieldWidth(0) << count.Target
            << " rows (file: " << count.Source << ")\n";
      out << "The camp is on the server; every table holds the rows of the file.\n";
    } else {
      TPgEngine engine;
      engine.Connect(arguments.at(0));
      SetUpServerCamp(engine, roles, [&] { CreateSchema(engine); });
      out << "The camp is set up on the server.\n";
    }
    out << "Desks connect as " << roles.FrontDesk << " (front desk) or " << roles.AdminDesk
        << " (also user administration); give each a password with psql's \\password.\n";
    return 0;
  } catch (const EAppError& e) {
    err << "halvern-setup-postgres: " << e.Message() << "\n";
    return 1;
  }
}
