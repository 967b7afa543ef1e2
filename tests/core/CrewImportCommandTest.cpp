// halvern-import-crew, run as a child process on a camp's data folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "ManifestGenerator.h"
#include "TestSupport.h"

namespace {

// What one run of the tool left behind; the tests compare these three and then look at the camp's
// database for effects.
struct TRun {
  // -1 marks a run that did not exit normally. The tests expect only 0, 1 or 2, so a crash cannot
  // pass for an expected refusal.
  int ExitCode = -1;
  QStringList Out;  // lines
  QString Err;
};

}  // namespace

// Gives each test a camp with eight beds in block A and a generated list of six workers. Run
// starts the real program and Stays counts what reached the database, so a test can tell a printed
// proposal from a booking.
class CrewImportCommand : public TCampFixture {
 protected:
  void SetUp() override {
    StartCamp();
    SaveRoom(QStringLiteral("A"), QStringLiteral("101"), 4);
    SaveRoom(QStringLiteral("A"), QStringLiteral("102"), 4);
    FList = FHome.filePath(QStringLiteral("crew.csv"));
    TManifestOptions options;
    options.Workers = 6;
    options.FirstDay = QDate(2027, 3, 1);
    WriteCrewCsv(FList, options);
  }
  // The password goes in on standard input as a line, so APassword carries its own newline. The
  // arguments are passed as a list without a shell and need no quoting.
  TRun Run(const QStringList& AArguments, const QByteArray& APassword = "\n") {
    QProcess process;
    process.start(QStringLiteral(IMPORT_CREW_PATH), AArguments);
    process.write(APassword);
    // End of input: a child that reads past the password gets end of file instead of waiting until
    // the timeout.
    process.closeWriteChannel();
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function returning
    // void.
    EXPECT_TRUE(process.waitForFinished(30000));
    // Dropping the empty parts removes the one after the final newline, so Out.size() is the
    // number of printed lines.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
            QString::fromUtf8(process.readAllStandardError())};
  }
  QStringList Camp() { return {QStringLiteral("--data-dir"), DataFolder()}; }
  // Counts every row whatever its status or deletion mark, so 0 means that no reservation was
  // written.
  int Stays() { return Count(QStringLiteral("Select Count(*) From Reservation")); }
  QString FList;
};

// Exit code 2 answers a command line that must be changed; 1 answers a run that failed on its
// data, here a missing file or a wrong password. The cases expecting 2 need no camp folder, since
// their arguments alone are refused.
TEST_F(CrewImportCommand, RefusesWhatItCannotDoWithTheRightExitCode) {
  const QString user = QStringLiteral("--user");
  const QString admin = QStringLiteral("Admin");
  const struct {
    QStringList Arguments;
    QByteArray Password;
    int ExitCode;
    QString Err;
  } cases[] = {
      {{FList}, "\n", 2, QStringLiteral("--user CODE is needed")},
      {{user, admin}, "\n", 2, QStringLiteral("the crew list's file is needed")},
      {{user, admin, QStringLiteral("--status"), QStringLiteral("Done"), FList},
       "\n",
       2,
       QStringLiteral("New or Confirmed")},
      {{user, admin, QStringLiteral("--bogus"), FList}, "\n", 2, QStringLiteral("unknown option")},
      {Camp() + QStringList{user, admin, FHome.filePath(QStringLiteral("none.csv"))}, "\n", 1,
       QStringLiteral("none.csv")},
      {Camp() + QStringList{user, admin, QStringLiteral("--confirm"), FList}, "wrong\n", 1,
       QStringLiteral("password is wrong")},
  };
  for (const auto& c : cases) {
    const TRun run = Run(c.Arguments, c.Password);
    EXPECT_EQ(run.ExitCode, c.ExitCode) << c.Arguments.join(u' ').toStdString();
    EXPECT_TRUE(run.Err.contains(c.Err)) << run.Err.toStdString();
  }
  // Checked once after all the cases, which include a --confirm with a wrong password.
  EXPECT_EQ(Stays(), 0);
}

// What a list needs said is said on the command line, and a list it cannot read fails.
TEST_F(CrewImportCommand, TakesTheListsChoicesAsOptionsAndFailsOnAListWithNoWorker) {
  const auto list = [&](const char* AName, const QByteArray& AText) {
    const QString file = FHome.filePath(QString::fromLatin1(AName));
    WriteFile(file, AText);
    return file;
  };
  const QString undated = list("undated.csv", "Name,Arrival,Departure\nAnn,,\nBo,soon,\n");
  // Day and month are both 12 or less in each date, so the list cannot settle the order itself.
  // Read as dmy the stay is 3 to 10 February; read as mdy it is 2 March to 2 October.
  const QString ambiguous =
      list("ambiguous.csv", "Name,Arrival,Departure\nAnn,03/02/2027,10/02/2027\n");
  // Arrives and Leaves are not recognised by themselves, so the list fails until --column maps
  // them. Field names match in any letter case, as "departure" shows. A worker who gets no bed, as
  // with block Z, is still a successful run with the reason in his row.
  const QString own = list("own.csv", "Worker,Arrives,Leaves\nAnn,2027-02-03,2027-02-10\n");
  const QStringList admin = Camp() + QStringList{QStringLiteral("--user"), QStringLiteral("Admin")};
  const struct {
    QStringList Arguments;
    int ExitCode;
    const char* Said;  // on standard error, or the proposal's last line
  } cases[] = {
      {admin + QStringList{undated}, 1, "no worker of the list could be read (line 2: no arrival"},
      {admin + QStringList{ambiguous}, 2, "--date-order dmy"},
      {admin + QStringList{QStringLiteral("--date-order"), QStringLiteral("ymd"), ambiguous}, 2,
       "dmy or mdy"},
      {admin + QStringList{QStringLiteral("--date-order"), QStringLiteral("dmy"), ambiguous}, 0,
       "\"2027-02-03\",\"2027-02-10\""},
      {admin + QStringList{QStringLiteral("--date-order"), QStringLiteral("mdy"), ambiguous}, 0,
       "\"2027-03-02\",\"2027-10-02\""},
      {admin + QStringList{own}, 1, "no worker of the list could be read"},
      {admin + QStringList{QStringLiteral("--column"), QStringLiteral("Arrives=Arrival"),
                           QStringLiteral("--column"), QStringLiteral("Leaves=departure"), own},
       0, "\"2027-02-03\",\"2027-02-10\""},
      {admin + QStringList{QStringLiteral("--column"), QStringLiteral("Gone=Arrival"), own}, 2,
       "no column \"Gone\""},
      {admin + QStringList{QStringLiteral("--column"), QStringLiteral("Arrives=Soon"), own}, 2,
       "HEADING=FIELD"},
      {admin + QStringList{QStringLiteral("--blocks"), QStringLiteral("Z"),
                           QStringLiteral("--date-order"), QStringLiteral("dmy"), ambiguous},
       0, "no bed"},
  };
  for (const auto& c : cases) {
    const TRun run = Run(c.Arguments);
    // Skips --data-dir and its folder, which are the same for each case.
    SCOPED_TRACE(c.Arguments.mid(2).join(u' ').toStdString());
    EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Err.toStdString();
    // These lists have one worker with one stay, so the last line of a successful run is his row;
    // a failed run is judged by its error text.
    const QString said = c.ExitCode == 0 && !run.Out.isEmpty() ? run.Out.last() : run.Err;
    EXPECT_TRUE(said.contains(QLatin1String(c.Said))) << said.toStdString();
  }
  EXPECT_EQ(Stays(), 0);
}

// A cell of the proposal that a spreadsheet would run as a formula is written as text.
TEST_F(CrewImportCommand, NoCellOfTheProposalIsAFormula) {
  const QString file = FHome.filePath(QStringLiteral("formula.csv"));
  WriteFile(file,
            "Name,Arrival,Departure\n\"=HYPERLINK(\"\"http://x\"\")\",2027-02-03,2027-02-10\n"
            "+Bo,2027-02-03,2027-02-10\n-Cy,2027-02-03,2027-02-10\n@Di,2027-02-03,2027-02-10\n");
  const TRun run =
      Run(Camp() + QStringList{QStringLiteral("--user"), QStringLiteral("Admin"), file});
  ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
  // The headings and four workers. Being fatal, it also guards the indexing of Out[1] below.
  ASSERT_EQ(run.Out.size(), 5);
  // The name is the second column, so its cell opens with a comma and a quote; the apostrophe must
  // come straight after them.
  for (const QString& line : run.Out.mid(1))
    EXPECT_TRUE(line.contains(QStringLiteral(",\"'"))) << line.toStdString();
  EXPECT_TRUE(run.Out[1].contains(QStringLiteral("\"'=HYPERLINK(")));
}

// Pointed at a camp's folder, the tool reads that folder's settings only: the user's may name a
// server it must not reach.
TEST_F(CrewImportCommand, ADataFolderWithoutSettingsIsNotTheUsersServer) {
  QTemporaryDir config;
  QDir().mkpath(config.path() + QStringLiteral("/halvern"));
  WriteFile(config.path() + QStringLiteral("/halvern/Install.ini"),
            "[Database]\nEngine=PostgreSQL\nConnection=host=192.0.2.1 connect_timeout=1\n");
  // The child inherits this process's environment, so the variable has to be set before Run and
  // removed after it.
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  const TRun run =
      Run(Camp() + QStringList{QStringLiteral("--user"), QStringLiteral("Admin"), FList});
  qunsetenv("XDG_CONFIG_HOME");
  // This process may have read those settings meanwhile; the next test's camp must not.
  ReloadSettings();
  EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
  EXPECT_TRUE(run.Err.contains(QStringLiteral("Placed: 12 of 12 stays"))) << run.Err.toStdString();
}

// Runs the same arguments three times: a proposal that books nothing, a confirmation that books 12
// stays, and a repeat that finds them booked and still exits with 0.
TEST_F(CrewImportCommand, PrintsTheProposalAndBooksItOnlyWhenToldTo) {
  const QStringList arguments =
      Camp() + QStringList{QStringLiteral("--user"), QStringLiteral("Admin"), FList};
  const TRun proposal = Run(arguments);
  ASSERT_EQ(proposal.ExitCode, 0) << proposal.Err.toStdString();
  ASSERT_FALSE(proposal.Out.isEmpty());
  EXPECT_EQ(proposal.Out.first(),
            QStringLiteral("\"line\",\"name\",\"lodger\",\"arrival\",\"departure\",\"bed\","
                           "\"partner\",\"reason\""));
  // Six workers, two swings each, every stay on a bed of block A.
  EXPECT_EQ(proposal.Out.size(), 1 + 12);
  // "A-10" begins the bed names of both rooms, A-101 and A-102.
  for (const QString& line : proposal.Out.mid(1))
    EXPECT_TRUE(line.contains(QStringLiteral(",\"A-10"))) << line.toStdString();
  EXPECT_TRUE(proposal.Err.contains(QStringLiteral("Placed: 12 of 12 stays")))
      << proposal.Err.toStdString();
  EXPECT_EQ(Stays(), 0) << "nothing is booked without --confirm";

  const TRun booked =
      Run(arguments + QStringList{QStringLiteral("--confirm"), QStringLiteral("--status"),
                                  QStringLiteral("New")});
  ASSERT_EQ(booked.ExitCode, 0) << booked.Err.toStdString();
  EXPECT_TRUE(booked.Err.contains(QStringLiteral("Booked: 12")));
  // The status New is stored as 0, so this also shows that --status reached the bookings.
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Reservation Where Status = 0")), 12);
  // The import keeps the bare file name, although the tool was given the full path.
  EXPECT_EQ(Scalar(QStringLiteral("Select FileName From CrewImport")), QStringLiteral("crew.csv"));
  // Again: every stay already booked.
  const TRun again = Run(arguments + QStringList{QStringLiteral("--confirm")});
  EXPECT_EQ(again.ExitCode, 0);
  EXPECT_TRUE(again.Err.contains(QStringLiteral("Booked: 0")));
  EXPECT_EQ(Stays(), 12);
}
