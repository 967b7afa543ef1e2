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
#include "common/ManifestHeadings.h"
#include "common/ManifestReader.h"
#include "common/ManifestRows.h"
#include "operations/FrameManagerClasses.h"
#include "storage/MainDM.h"

namespace {

// The command was well formed but the work failed: the camp did not open, the login was refused or
// no worker of the list could be read.
constexpr int Refused = 1;
constexpr int UsageError = 2;

// What the list needs the caller to say: ends with the usage error's code.
class EUsage : public EAppError {
 public:
  using EAppError::EAppError;
};

const char* const Usage =
    "Usage: halvern-import-crew [--data-dir DIR] --user CODE [--confirm] [--accept-likely]\n"
    "                           [--status New|Confirmed] [--date-order dmy|mdy]\n"
    "                           [--heading-line N] [--column HEADING=FIELD]...\n"
    "                           [--blocks LIST] [--room-types LIST] FILE\n"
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
    "  --date-order ORDER  dates written in numbers are day first (dmy) or month first (mdy);\n"
    "                    needed only when no date of the list tells\n"
    "  --heading-line N  take the headings from line N of the file, not the one found\n"
    "  --column HEADING=FIELD  read the column HEADING as FIELD (as the Columns page names\n"
    "                    the fields: Name, ID card, Arrival, Employee no., Roster, ... or\n"
    "                    \"(not used)\"); may be given for several columns\n"
    "  --blocks LIST     place the crew in these blocks only (commas between them)\n"
    "  --room-types LIST place the crew in rooms of these types only\n"
    "  --help            print this help and exit\n";

// The defaults stand for options not given: an empty DataFolder overrides nothing, HeadingLine 0
// keeps the line that was found. User and File have no default; ParseArguments insists on both.
struct TArguments {
  QString DataFolder;
  QString User;
  QString File;
  bool Confirm = false;
  bool AcceptLikely = false;
  int Status = rsConfirmed;
  TDateOrder DateOrder = TDateOrder::Unknown;
  int HeadingLine = 0;
  // Kept in the order of the command line, so a heading given twice ends with the later field when
  // Run applies them.
  QList<std::pair<QString, TCrewField>> Columns;
  TAllocationChoices Choices;
};

// Exits with the usage error on a mistake.
TArguments ParseArguments(const QStringList& AArguments) {
  TArguments result;
  // Does not return, and the code after a call counts on that: *field, for instance, is read right
  // after the check on it.
  const auto mistake = [](const QString& AText) {
    std::cerr << "halvern-import-crew: " << AText.toStdString()
              << "\nTry 'halvern-import-crew --help' for more information.\n";
    std::exit(UsageError);
  };
  for (int i = 1; i < AArguments.size(); ++i) {
    const QString& argument = AArguments[i];
    // Takes the next argument and moves i past it, so the loop does not read the value as an
    // option or as the file. Call it once per option: a second call would consume another
    // argument.
    const auto value = [&]() -> QString {
      if (i + 1 >= AArguments.size()) mistake(QStringLiteral("a value must follow ") + argument);
      return AArguments[++i];
    };
    if (argument == u"--help") {
      std::cout << Usage;
      std::exit(0);
    } else if (argument == u"--data-dir") {
      // A relative folder counts from the current directory. cleanPath drops a trailing slash
      // before one is added, so "camp" and "camp/" give the same path.
      result.DataFolder = QDir::cleanPath(QDir::current().absoluteFilePath(value())) + u'/';
    } else if (argument == u"--user") {
      result.User = value();
    } else if (argument == u"--confirm") {
      result.Confirm = true;
    } else if (argument == u"--accept-likely") {
      result.AcceptLikely = true;
    } else if (argument == u"--date-order") {
      const QString order = value().toLower();
      if (order != u"dmy" && order != u"mdy")
        mistake(QStringLiteral("the date order is dmy or mdy, not ") + order);
      result.DateOrder = order == u"dmy" ? TDateOrder::DayFirst : TDateOrder::MonthFirst;
    } else if (argument == u"--heading-line") {
      bool isNumber = false;
      // "abc" leaves isNumber false; "0" is a number but fails the second test, which keeps 0 free
      // to mean "not given".
      result.HeadingLine = value().toInt(&isNumber);
      if (!isNumber || result.HeadingLine < 1)
        mistake(QStringLiteral("the heading line is a number"));
    } else if (argument == u"--column") {
      const QString column = value();
      // Split at the last "=", so a heading may hold one itself: "A=B=Name" reads the column "A=B"
      // as Name. Without any "=" the position is -1, with an empty heading 0; both end as a
      // mistake.
      const qsizetype equals = column.lastIndexOf(u'=');
      const std::optional<TCrewField> field =
          equals > 0 ? CrewFieldOfCaption(column.mid(equals + 1)) : std::nullopt;
      if (!field) mistake(QStringLiteral("--column takes HEADING=FIELD, not ") + column);
      result.Columns += {column.left(equals), *field};
    } else if (argument == u"--blocks" || argument == u"--room-types") {
      // "A, B,,A" leaves A and B: empty parts are skipped, spaces trimmed, and the set drops the
      // repeat. Giving the option again adds to the same set.
      QSet<QString>& names =
          argument == u"--blocks" ? result.Choices.Blocks : result.Choices.RoomTypes;
      for (const QString& name : value().split(u',', Qt::SkipEmptyParts))
        names.insert(name.trimmed());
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
  // Both calls must succeed, since saved is put back later and has to hold the real settings.
  // Input from a pipe gets no prompt and no change of settings.
  const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
  if (terminal) {
    std::cerr << "Password for " << AUser.toStdString() << ": " << std::flush;
    termios silent = saved;
    silent.c_lflag &= ~tcflag_t(ECHO);
    // TCSAFLUSH also discards input typed before the echo went off, so it does not become part of
    // the password.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
  }
  std::getline(std::cin, line);
  if (terminal) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::cerr << '\n';
  }
  return QString::fromStdString(line);
}

// A spreadsheet runs a cell that starts with one of these as a formula: the proposal's cells come
// from the list, so such a cell is written behind an apostrophe, which shows it as text.
QString AsText(const QString& ACell) {
  return !ACell.isEmpty() && QStringLiteral("=+-@\t\r").contains(ACell.front()) ? u'\'' + ACell
                                                                                : ACell;
}

// csv_fwrite quotes each field and doubles the quotes inside it, so a comma or line break in a
// cell stays in its column. A cell =1+1 comes out as "'=1+1".
void WriteCsvRow(const QStringList& AFields) {
  for (qsizetype i = 0; i < AFields.size(); ++i) {
    if (i > 0) std::fputc(',', stdout);
    const QByteArray field = AsText(AFields[i]).toUtf8();
    csv_fwrite(stdout, field.constData(), size_t(field.size()));
  }
  std::fputc('\n', stdout);
}

// Failures are thrown and main turns them into exit codes. The proposal is printed before anything
// is booked, so it is on standard output even when the booking then fails.
int Run(const TArguments& AArguments) {
  TMainDataModule dataModule;
  // The global points at a local of this function, so it must not outlive the call: it is cleared
  // at the end here, or by main's handlers after a throw.
  MainDataModule = &dataModule;
  if (!dataModule.InitialInstance())
    throw EAppError(QStringLiteral("The camp in %1 cannot be opened: %2")
                        .arg(GetDBFolder(), dataModule.ConnectError()));
  // Declared after dataModule, which it is built on, and so destroyed before it.
  TFrameManager manager(dataModule);
  FrameManager = &manager;
  manager.InitialInstance();
  // The password is asked for only once the camp is open, and the list is not read until the login
  // succeeds.
  if (manager.Login(AArguments.User, ReadPassword(AArguments.User)).isEmpty())
    throw EAppError(QStringLiteral("The user code or the password is wrong."));

  TManifestSheet sheet = ReadManifest(AArguments.File);
  // Has to come before the mapping, which is made from sheet.Headings and indexed by the same
  // column positions.
  if (AArguments.HeadingLine) sheet = WithHeadingLine(sheet, AArguments.HeadingLine);
  QList<TCrewField> mapping = manager.CrewImportMapping(sheet.Headings);
  for (const auto& [heading, field] : AArguments.Columns) {
    const qsizetype column = sheet.Headings.indexOf(heading);
    if (column < 0)
      throw EUsage(QStringLiteral("the list has no column \"%1\"; its headings (line %2) are: %3")
                       .arg(heading)
                       .arg(sheet.HeadingLine)
                       .arg(sheet.Headings.join(QStringLiteral(", "))));
    mapping[column] = field;
  }
  // Checked after the --column choices are applied, because the answer depends on which fields the
  // columns are read as.
  if (AArguments.DateOrder == TDateOrder::Unknown && ManifestDateOrderNeeded(sheet, mapping))
    throw EUsage(QStringLiteral(
        "no date of the list tells whether its dates are day first or month first: say which "
        "with --date-order dmy or --date-order mdy"));
  const QList<TCrewRow> rows = CrewRowsOf(sheet, mapping, AArguments.DateOrder);
  // all_of is also true for an empty list, so both cases end here, and rows.front() is read only
  // when there is a row. One readable worker is enough to go on; rows with a Fault are still
  // handed to the proposal.
  if (std::all_of(rows.begin(), rows.end(),
                  [](const TCrewRow& ARow) { return !ARow.Fault.isEmpty(); }))
    throw EAppError(
        rows.isEmpty()
            ? QStringLiteral("the list has no worker under its headings")
            : QStringLiteral("no worker of the list could be read (%1)").arg(rows.front().Fault));
  // Every line accepted: only a likely match asks for it.
  QSet<int> accepted;
  if (AArguments.AcceptLikely)
    for (const TCrewRow& row : rows) accepted.insert(row.Line);
  const TCrewProposal proposal = manager.ProposeCrewImport(rows, AArguments.Choices, accepted);
  TCrewLineList lines;
  const TCrewCounts counts = CrewLinesOf(proposal, lines);
  // These eight headings and the eight values written for each line below must keep the same
  // order.
  WriteCsvRow({QStringLiteral("line"), QStringLiteral("name"), QStringLiteral("lodger"),
               QStringLiteral("arrival"), QStringLiteral("departure"), QStringLiteral("bed"),
               QStringLiteral("partner"), QStringLiteral("reason")});
  for (const auto& line : lines)
    WriteCsvRow({QString::number(line->Line), line->Name, line->Lodger,
                 line->Arrival.toString(Qt::ISODate), line->Departure.toString(Qt::ISODate),
                 line->Bed, line->Partner, line->Note});
  // Pushes the CSV out before the summary, so the two do not mix when both streams show on one
  // terminal.
  std::fflush(stdout);
  std::cerr << CrewSummary(proposal, counts).toStdString() << '\n';
  if (AArguments.Confirm) {
    // Books the very proposal that was printed, not one worked out anew. The file's name goes
    // along without its folder.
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
  if (!arguments.DataFolder.isEmpty()) SetDBFolderOverride(arguments.DataFolder, true);
  // The manager's warnings go to the camp's log, as the program's do: standard error is the
  // summary's.
  InstallLogFile();
  try {
    return Run(arguments);
  } catch (const EUsage& e) {
    // EUsage stands ahead of std::exception because the first matching handler wins; the other way
    // round this would end with Refused.
    std::cerr << "halvern-import-crew: " << e.what() << '\n';
    FrameManager = nullptr;
    MainDataModule = nullptr;
    return UsageError;
  } catch (const std::exception& e) {
    std::cerr << "halvern-import-crew: " << e.what() << '\n';
    FrameManager = nullptr;
    MainDataModule = nullptr;
    return Refused;
  }
}
