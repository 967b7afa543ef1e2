// halvern-setup-postgres [--roles PREFIX] [--user CODE] CONNECTION [FILE]: sets a camp up on a
// PostgreSQL server, run as a superuser. Makes the camp's group roles, then a new camp (or brings
// the one there up to date), or moves the camp of the SQLite FILE into the empty database; gives
// each live user a login role of his own, and asks for the first password of each that has none
// (or for a new password of CODE alone).
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <string>

#include "common/AppError.h"
#include "storage/MoveToServer.h"
#include "storage/PgEngine.h"
#include "storage/Schema.h"
#include "storage/ServerSetUp.h"

namespace {

int Usage(QTextStream& AErr) {
  AErr << "usage: halvern-setup-postgres [--roles PREFIX] [--user CODE] CONNECTION [FILE]\n"
          "  CONNECTION  a libpq connection string of the camp's database, as a superuser, e.g.\n"
          "              \"host=localhost dbname=camp user=postgres\" (the password from "
          "~/.pgpass)\n"
          "  FILE        a camp's SQLite database (KDB.mdb in its data folder) to move into the\n"
          "              empty database; without it a new camp is made, or the one there updated\n"
          "  --roles     the roles' prefix (default halvern): PREFIX_owner holds the schema,\n"
          "              users are members of PREFIX_admin or PREFIX_desk and log in as\n"
          "              PREFIX_u_<login code>\n"
          "  --user      sets a new password for the user of login CODE only\n"
          "Passwords are read from the terminal without echo, or a line each from standard\n"
          "input when it is not a terminal; never from the command line.\n";
  return 2;
}

// One line of standard input; on a terminal, typed without echo after APrompt.
QString ReadSecretLine(QTextStream& AErr, const QString& APrompt) {
  const bool terminal = isatty(STDIN_FILENO);
  termios saved{};
  if (terminal) {
    AErr << APrompt << Qt::flush;
    tcgetattr(STDIN_FILENO, &saved);
    termios quiet = saved;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  }
  std::string line;
  int c = 0;
  while ((c = std::getchar()) != EOF && c != '\n') line += char(c);
  if (terminal) {
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    AErr << "\n" << Qt::flush;
  }
  if (c == EOF && line.empty())
    throw EAppError(QStringLiteral("no password given (standard input ended)"));
  return QString::fromUtf8(line).remove(u'\r');
}

// A password for ACode: typed twice on a terminal, once from a script.
QString AskPassword(QTextStream& AErr, const QString& ACode) {
  const QString password = ReadSecretLine(AErr, QStringLiteral("Password for %1: ").arg(ACode));
  if (isatty(STDIN_FILENO) &&
      ReadSecretLine(AErr, QStringLiteral("Again, for %1: ").arg(ACode)) != password)
    throw EAppError(QStringLiteral("the two passwords for %1 differ").arg(ACode));
  return password;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  QStringList arguments = QCoreApplication::arguments().mid(1);
  QString prefix = QStringLiteral("halvern");
  QString user;
  while (arguments.size() >= 2 && (arguments.at(0) == u"--roles" || arguments.at(0) == u"--user")) {
    (arguments.at(0) == u"--roles" ? prefix : user) = arguments.at(1);
    arguments = arguments.mid(2);
  }
  if (arguments.isEmpty() || arguments.size() > 2 || arguments.at(0).startsWith(u'-'))
    return Usage(err);
  try {
    const TServerRoles roles(prefix);
    TPgEngine engine;
    engine.Connect(arguments.at(0));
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
      SetUpServerCamp(engine, roles, [&] { CreateSchema(engine); });
      out << "The camp is set up on the server.\n";
    }
    out << Qt::flush;
    // No server camp is left with a user who has no password.
    const QStringList codes = user.isEmpty() ? UsersWithoutPassword(engine) : QStringList{user};
    for (const QString& code : codes) SetUserPassword(engine, roles, code, AskPassword(err, code));
    if (!codes.isEmpty()) out << "Passwords set: " << codes.join(QStringLiteral(", ")) << "\n";
    out << "Each user logs in at a desk with his own login code and password (his role "
        << roles.UserPrefix << "<code>, a member of " << roles.FrontDesk << " or "
        << roles.AdminDesk << ").\n";
    return 0;
  } catch (const EAppError& e) {
    err << "halvern-setup-postgres: " << e.Message() << "\n";
    return 1;
  }
}
