// Reads a generated crew list of WORKERS workers on 14/14 rosters (half on the opposite swing),
// proposes beds for it against a copy of a demo camp and confirms it there, timing each step.
// measure_crew_import [CAMP.mdb | CONNECTION] [WORKERS] [FIRST-DAY yyyy-mm-dd]
// A CONNECTION ("host=... dbname=... user=<a user's role>") works on a camp on a server in place.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "ManifestGenerator.h"
#include "common/DateUtils.h"
#include "common/IniFiles.h"
#include "common/ManifestReader.h"
#include "common/ManifestRows.h"
#include "operations/FrameManagerClasses.h"
#include "storage/MainDM.h"
#include "storage/PgEngine.h"

// Times three steps of a crew import one after the other: reading the CSV into crew rows,
// proposing beds for them, and confirming that proposal. The generated list and, for a file camp,
// the working copy are prepared before the clock starts. The proposal feeds both the confirmation
// and the closing figures on stays and beds.
int main(int argc, char** argv) {
  QTemporaryDir home;
  // Set before the folder is asked for, as Qt's standard data location on Linux follows this
  // variable; the temporary folder goes when home is destroyed.
  qputenv("XDG_DATA_HOME", home.path().toUtf8());
  QCoreApplication application(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  const QString camp = arguments.value(1, QStringLiteral("/tmp/demo/KDB.mdb"));
  QTextStream out(stdout);
  // An equals sign marks a connection string, so a file path containing one would be taken for a
  // server.
  const bool onServer = camp.contains(u'=');
  QDir().mkpath(GetDBFolder());
  if (!onServer && !QFile::copy(camp, GetDBFileName())) {
    out << "cannot copy " << camp << "\n";
    return 1;
  }
  TManifestOptions options;
  options.Workers = arguments.value(2, QStringLiteral("1000")).toInt();
  options.Swings = 3;
  options.FirstDay = arguments.size() > 3 ? QDate::fromString(arguments.at(3), Qt::ISODate)
                                          : QDate::currentDate().addDays(7);
  const QString manifest = home.filePath(QStringLiteral("crew.csv"));
  WriteCrewCsv(manifest, options);

  std::unique_ptr<TMainDataModule> dataModule =
      onServer ? std::make_unique<TMainDataModule>(std::make_unique<TPgEngine>(), camp)
               : std::make_unique<TMainDataModule>();
  if (!onServer && !dataModule->InitialInstance()) return 1;
  TFrameManager manager(*dataModule);
  // The global points at a local, so it is valid only until main returns; the manager, declared
  // after the data module it refers to, is destroyed first.
  FrameManager = &manager;
  manager.InitialInstance();
  manager.Login(QStringLiteral("Admin"), {});

  QElapsedTimer clock;
  clock.start();
  const TManifestSheet sheet = ReadManifest(manifest);
  const QList<TCrewRow> rows = CrewRowsOf(sheet, MatchManifestColumns(sheet.Headings));
  // restart returns the time so far and begins again from zero, so each figure covers its own step
  // alone. This one includes matching the headings to columns.
  const qint64 read = clock.restart();
  const TCrewProposal proposal = manager.ProposeCrewImport(rows, {});
  const qint64 proposed = clock.restart();
  const int saved = manager.ConfirmCrewImport(proposal, rsConfirmed, QStringLiteral("bench"));
  const qint64 confirmed = clock.elapsed();
  int stays = 0;
  int unplaced = 0;
  for (const TCrewProposalRow& row : proposal.Rows) {
    stays += int(row.Stays.size());
    // A stay counts as unplaced when its Unplaced text is not empty.
    for (const TCrewProposedStay& stay : row.Stays) unplaced += stay.Unplaced.isEmpty() ? 0 : 1;
  }
  const TAllocation& a = proposal.Allocation;
  out << rows.size() << " workers, " << stays << " stays from "
      << options.FirstDay.toString(Qt::ISODate) << ": read " << read << " ms, proposed " << proposed
      << " ms, confirmed " << saved << " stays in " << confirmed << " ms\n"
      << "beds used " << a.BedsUsed << " against a lower bound of " << a.LowerBound
      << ", rooms opened " << a.RoomsOpened << ", stays unplaced " << unplaced
      << "\n";
  return 0;
}
