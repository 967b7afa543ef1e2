// halvern-import-crew: a crew list read, matched and given beds as the Crew import page does it,
// without a window; with --confirm, booked as one import.
#include <csv.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <iostream>
#include <string>

#include "common/AppError.h"
#include "common/DateUtils.h"
#include "common/IniFiles.h"
#include "common/LogFile.h"
#include "common/ManifestReader.h"
#include "operations/FrameManagerClasses.h"
#include "storage/MainDM.h"

namespace {

constexpr int Refused = 1;
constexpr int UsageError = 2;

const char* const Usage =
    "Usage: halvern-import-crew [--data-dir DIR] --user CODE [--confirm] [--accept-likely]\n"
    "                           [--status New|Confirmed] FILE\n"
    "\n"
    "Reads the crew list FILE (CSV or XLSX), matches its lodgers and proposes a bed for each\n"
    "stay. The proposal goes to standard output as CSV, its summary to standard error.\n"
    "The password of CODE is read from the terminal, or from standard input.\n"
    "\n"
    "Options:\n"
    "  --data-dir DIR    the camp's data folder, as the program's own option\n"
    "  --user CODE       the login code of the user who imports\n"
    "  --confirm         book the proposal as one import\n"
    "  --accept-likely   take a worker who has the name and company of a lodger, and nothing\n"
    "                    that tells them apart, as that lodger (else he is a new lodger)\n"
    "  --status STATUS   the status of the stays booked: New or Confirmed (the default)\n"
    "  --help            print this help and exit\n";

struct TArguments {
  QString DataFolder;
  QString User;
  QString File;
  bool Confirm = false;
  bool AcceptLikely = false;
  int Status = rsConfirmed;
};

// Exits with the usage error on a mistake.
TArguments ParseArguments(const QStringList& AArguments) {
  TArguments result;
  const auto mistake = [](const QString& AText) {
    std::cerr << "halvern-import-crew: " << AText.toStdString()
              << "\nTry 'halvern-import-crew --help' for more information.\n";
    std::exit(UsageError);
  };
  for (int i = 1; i < AArguments.size(); ++i) {
    const QString& argument = AArguments[i];
    const auto value = [&]() -> QString {
      if (i + 1 >= AArguments.size()) mistake(QStringLiteral("a value must follow ") + argument);
      return AArguments[++i];
    };
    if (argument == u"--help") {
      std::cout << Usage;
      std::exit(0);
    } else if (argument == u"--data-dir") {
      result.DataFolder = QDir::cleanPath(QDir::current().absoluteFilePath(value())) + u'/';
    } else if (argument == u"--user") {
      result.User = value();
    } else if (argument == u"--confirm") {
      result.Confirm = true;
    } else if (argument == u"--accept-likely") {
      result.AcceptLikely = true;
    } else if (argument == u"--status") {
      const QString status = value();
      if (status.compare(u"New", Qt::CaseInsensitive) == 0)
        result.Status = rsNew;
      else if (status.compare(u"Confirmed", Qt::CaseInsensitive) != 0)
        mistake(QStringLiteral("the status is New or Confirmed, not ") + status);
    } else if (argument.startsWith(u'-')) {
      mistake(QStringLiteral("unknown option ") + argument);
    } else if (result.File.isEmpty()) {
      result.File = argument;
    } else {
      mistake(QStringLiteral("one file at a time: ") + argument);
    }
  }
  if (result.User.isEmpty()) mistake(QStringLiteral("--user CODE is needed"));
  if (result.File.isEmpty()) mistake(QStringLiteral("the crew list's file is needed"));
  return result;
}

// From the terminal without echo, or the first line of standard input.
QString ReadPassword(const QString& AUser) {
  std::string line;
  termios saved{};
  const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
  if (terminal) {
    std::cerr << "Password for " << AUser.toStdString() << ": " << std::flush;
    termios silent = saved;
    silent.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
  }
  std::getline(std::cin, line);
  if (terminal) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::cerr << '\n';
  }
  return QString::fromStdString(line);
}

void WriteCsvRow(const QStringList& AFields) {
  for (qsizetype i = 0; i < AFields.size(); ++i) {
    if (i > 0) std::fputc(',', stdout);
    const QByteArray field = AFields[i].toUtf8();
    csv_fwrite(stdout, field.constData(), size_t(field.size()));
  }
  std::fputc('\n', stdout);
}

int Run(const TArguments& AArguments) {
  TMainDataModule dataModule;
  MainDataModule = &dataModule;
  if (!dataModule.InitialInstance())
    throw EAppError(QStringLiteral("The camp in %1 cannot be opened: %2")
                        .arg(GetDBFolder(), dataModule.ConnectError()));
  TFrameManager manager(dataModule);
  FrameManager = &manager;
  manager.InitialInstance();
  if (manager.Login(AArguments.User, ReadPassword(AArguments.User)).isEmpty())
    throw EAppError(QStringLiteral("The user code or the password is wrong."));

  const TManifestSheet sheet = ReadManifest(AArguments.File);
  const QList<TCrewRow> rows =
      CrewRowsOf(sheet, manager.CrewImportMapping(sheet.Headings), DisplayDateFormat());
  TCrewProposal proposal = manager.ProposeCrewImport(rows, {});
  if (AArguments.AcceptLikely) {
    QSet<int> likely;
    for (const TCrewProposalRow& row : proposal.Rows)
      if (row.Lodger == TCrewLodger::Likely) likely.insert(row.Row.Line);
    if (!likely.isEmpty()) proposal = manager.ProposeCrewImport(rows, {}, likely);
  }
  TCrewLineList lines;
  const TCrewCounts counts = CrewLinesOf(proposal, lines);
  WriteCsvRow({QStringLiteral("line"), QStringLiteral("name"), QStringLiteral("lodger"),
               QStringLiteral("arrival"), QStringLiteral("departure"), QStringLiteral("bed"),
               QStringLiteral("partner"), QStringLiteral("reason")});
  for (const auto& line : lines)
    WriteCsvRow({QString::number(line->Line), line->Name, line->Lodger,
                 line->Arrival.toString(Qt::ISODate), line->Departure.toString(Qt::ISODate),
                 line->Bed, line->Partner, line->Note});
  std::fflush(stdout);
  std::cerr << CrewSummary(proposal, counts).toStdString() << '\n';
  if (AArguments.Confirm) {
    const int saved = manager.ConfirmCrewImport(proposal, AArguments.Status,
                                                QFileInfo(AArguments.File).fileName());
    std::cerr << "Booked: " << saved << '\n';
  }
  FrameManager = nullptr;
  MainDataModule = nullptr;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const TArguments arguments = ParseArguments(QCoreApplication::arguments());
  if (!arguments.DataFolder.isEmpty()) SetDBFolderOverride(arguments.DataFolder);
  // The manager's warnings go to the camp's log, as the program's do: standard error is the
  // summary's.
  InstallLogFile();
  try {
    return Run(arguments);
  } catch (const std::exception& e) {
    std::cerr << "halvern-import-crew: " << e.what() << '\n';
    FrameManager = nullptr;
    MainDataModule = nullptr;
    return Refused;
  }
}
