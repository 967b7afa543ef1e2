// halvern-import-crew, run as a child process on a camp's data folder.
#include <gtest/gtest.h>

#include <QProcess>

#include "ManifestGenerator.h"
#include "TestSupport.h"

namespace {

// ExitCode stays at -1 unless the child ended by itself, so a crash or a failed start cannot pass
// for one of the codes 0, 1 or 2 that the tests expect.
struct TRun {
  int ExitCode = -1;
  QStringList Out;  // lines
  QString Err;
};

}  // namespace

class CrewImportCommand : public TCampFixture {
 protected:
  // Two rooms of four beds give eight beds for six workers, so there is a bed for everyone even if
  // all six are in camp at once.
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
  // The password goes to the child's standard input; the default is an empty line. Closing the
  // write channel then gives the child an end of input, so a read beyond that line ends instead of
  // waiting until the 30 seconds run out.
  TRun Run(const QStringList& AArguments, const QByteArray& APassword = "\n") {
    QProcess process;
    process.start(QStringLiteral(IMPORT_CREW_PATH), AArguments);
    process.write(APassword);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(30000));
    // QProcess gives a meaningful exit code only after a normal exit, hence the check before it is
    // read.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
            QString::fromUtf8(process.readAllStandardError())};
  }
  QStringList Camp() { return {QStringLiteral("--data-dir"), DataFolder()}; }
  int Stays() { return Count(QStringLiteral("Select Count(*) From Reservation")); }
  QString FList;
};

TEST_F(CrewImportCommand, RefusesWhatItCannotDoWithTheRightExitCode) {
  const QString user = QStringLiteral("--user");
  const QString admin = QStringLiteral("Admin");
  // Code 2 stands for arguments that are refused as such, and those cases pass no data folder.
  // Code 1 stands for a run that had its folder and then failed, on a file that is not there or on
  // a wrong password.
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
  // The count comes after all the cases, so it also covers the wrong password, the one case that
  // asked for --confirm.
  EXPECT_EQ(Stays(), 0);
}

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
  // mid(1) skips the heading. The opening quote in the pattern ties the match to the start of a
  // field, so A-10 elsewhere in a line does not count.
  for (const QString& line : proposal.Out.mid(1))
    EXPECT_TRUE(line.contains(QStringLiteral(",\"A-10"))) << line.toStdString();
  EXPECT_TRUE(proposal.Err.contains(QStringLiteral("Placed: 12 of 12 stays")))
      << proposal.Err.toStdString();
  EXPECT_EQ(Stays(), 0) << "nothing is booked without --confirm";

  // This is a new process that is handed nothing from the first run, so it has to work out the
  // proposal again before it books.
  const TRun booked =
      Run(arguments + QStringList{QStringLiteral("--confirm"), QStringLiteral("--status"),
                                  QStringLiteral("New")});
  ASSERT_EQ(booked.ExitCode, 0) << booked.Err.toStdString();
  EXPECT_TRUE(booked.Err.contains(QStringLiteral("Booked: 12")));
  // Status 0 is what --status New stores.
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Reservation Where Status = 0")), 12);
  // The command was given the full path in FList, but only the file's own name is kept.
  EXPECT_EQ(Scalar(QStringLiteral("Select FileName From CrewImport")), QStringLiteral("crew.csv"));
  // Again: every stay already booked.
  const TRun again = Run(arguments + QStringList{QStringLiteral("--confirm")});
  EXPECT_EQ(again.ExitCode, 0);
  EXPECT_TRUE(again.Err.contains(QStringLiteral("Booked: 0")));
  EXPECT_EQ(Stays(), 12);
}
