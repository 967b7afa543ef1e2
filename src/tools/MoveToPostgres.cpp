// halvern-move-to-postgres FILE CONNECTION: moves a camp from its SQLite file into an empty
// PostgreSQL database, for a site that grows from one desk to several.
#include <QCoreApplication>
#include <QTextStream>

#include "common/AppError.h"
#include "storage/MoveToServer.h"

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  const QStringList arguments = QCoreApplication::arguments().mid(1);
  // Just two arguments are accepted, and an option such as --help in first place brings up the
  // usage text with status 2.
  if (arguments.size() != 2 || arguments.at(0).startsWith(u'-')) {
    err << "usage: halvern-move-to-postgres FILE CONNECTION\n"
           "  FILE        the camp's SQLite database (KDB.mdb in the data folder)\n"
           "  CONNECTION  a libpq connection string of an empty database, e.g.\n"
           "              \"host=localhost dbname=camp user=camp\" (the password from ~/.pgpass)\n";
    return 2;
  }
  try {
    int lastPercent = -1;
    const auto counts =
        MoveCampToServer(arguments.at(0), arguments.at(1), [&](qint64 ADone, qint64 ATotal) {
          // Multiplies before dividing, so 1 of 3 gives 33 and not 0. A total of zero counts as
          // 100 and avoids a division by zero.
          const int percent = ATotal ? int(ADone * 100 / ATotal) : 100;
          // Prints only when the tens change: 9 to 12 prints 12%, 12 to 19 nothing. The starting
          // -1 divides to 0, so nothing is printed below 10%.
          if (percent / 10 != lastPercent / 10) err << "  " << percent << "%\n" << Qt::flush;
          lastPercent = percent;
        });
    for (const TTableCount& count : counts)
      out << qSetFieldWidth(16) << Qt::left << count.Table << qSetFieldWidth(0) << count.Target
          << " rows (file: " << count.Source << ")\n";
    // Reached only when MoveCampToServer returned without raising; an EAppError goes to the
    // handler below and ends with status 1.
    out << "The camp is on the server; every table holds the rows of the file.\n";
    return 0;
  } catch (const EAppError& e) {
    err << "halvern-move-to-postgres: " << e.Message() << "\n";
    return 1;
  }
}
