// Crew lists as files the desk is handed: hostile, odd kinds of file, changing under the read,
// workbooks it cannot read, and lists whose table sits between titles and footers.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "ManifestGenerator.h"
#include "TestSupport.h"
#include "common/ManifestHeadings.h"
#include "common/ManifestReader.h"

namespace {

// A workbook of one sheet "Crew" with ASheet as its worksheet and AStrings (if any) as its shared
// strings.
QList<std::pair<QString, QByteArray>> WorkbookParts(const QByteArray& ASheet,
                                                    const QByteArray& AStrings = {}) {
  // Tests address these parts by index: 1 is the workbook, 2 its relationships, 3 the worksheet. A
  // part inserted before them shifts what they remove.
  QList<std::pair<QString, QByteArray>> parts = {
      {"[Content_Types].xml", "<Types/>"},
      {"xl/workbook.xml",
       R"(<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="Crew" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
      {"xl/_rels/workbook.xml.rels",
       R"(<Relationships>
<Relationship Id="rId1" Type="http://x/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Type="http://x/sharedStrings" Target="sharedStrings.xml"/>
</Relationships>)"},
      {"xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + ASheet + "</sheetData></worksheet>"}};
  // Null, not empty, means no shared strings; "" would still add a part. The replacement hits only
  // the Type, as the Target has no slash before its name, so no relationship of the sharedStrings
  // type remains.
  if (AStrings.isNull())
    parts[2].second.replace("/sharedStrings", "/none");
  else
    parts.append({"xl/sharedStrings.xml", "<sst>" + AStrings + "</sst>"});
  return parts;
}

QByteArray Repeated(const QByteArray& AText, int ACount) {
  return AText.repeated(ACount);
}

// What reading a file in a child process came to, and what it took.
struct TChildRead {
  QString Outcome;  // "rows N", or the message of the EFileError, or what went wrong
  // The child's peak resident size less its resident size just before the read; stays 0 when the
  // child dies.
  qint64 PeakGrowthKB = 0;
  qint64 Ms = 0;
};

qint64 ResidentKB() {
  // The second number in statm is the resident size in pages: 2,500 pages of 4,096 bytes give
  // 2,500 * 4 = 10,000 KB. With no statm the baseline is 0, and the growth then counts the child's
  // whole peak.
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  return statm.readAll().split(' ').value(1).toLongLong() * (sysconf(_SC_PAGESIZE) / 1024);
}

// Reads AFileName in a child, so that its peak memory is its own and a crash or a runaway
// allocation ends only the child.
TChildRead ReadInChild(const QString& AFileName) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {QStringLiteral("no pipe")};
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
#ifndef HALVERN_SANITIZE
    // A reader that takes gigabytes fails here rather than the machine.
    const rlimit limit{rlim_t(3) << 30, rlim_t(3) << 30};
    // An allocation past the 3 GB then fails inside the child, and a std::bad_alloc from it is
    // reported through the second catch below.
    setrlimit(RLIMIT_AS, &limit);
#endif
    // Taken before the read, so that the memory the child has from its parent is not counted
    // against the reader.
    const qint64 baseline = ResidentKB();
    QElapsedTimer timer;
    timer.start();
    QString outcome;
    try {
      outcome = QStringLiteral("rows %1").arg(ReadManifest(AFileName).Rows.size());
    } catch (const EFileError& e) {
      outcome = e.Message();
    } catch (const std::exception& e) {
      outcome = QStringLiteral("failed: ") + QString::fromUtf8(e.what());
    }
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    // Two numbers on a line each, then the outcome. The outcome goes last because a message may
    // hold line breaks of its own.
    const QByteArray report = QByteArray::number(usage.ru_maxrss - baseline) + '\n' +
                              QByteArray::number(timer.elapsed()) + '\n' + outcome.toUtf8();
    [[maybe_unused]] const ssize_t written = write(pipeFds[1], report.constData(), report.size());
    // Ends the child without exit handlers, without flushing stdio buffers copied from the parent,
    // and without returning into the test, which would then run twice.
    _exit(0);
  }
  // The parent has to drop its own writing end, or the loop below would never see the end of the
  // pipe.
  close(pipeFds[1]);
  QByteArray report;
  char buffer[4096];
  // Drains the pipe before waiting for the child: a child blocked on a full pipe would never exit.
  // The :: is needed because the variable hides the function.
  for (ssize_t read; (read = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
    report.append(buffer, read);
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A crash gives an outcome that matches no expected text, so the test fails even though growth
  // and time are 0 here.
  if (!WIFEXITED(status)) return {QStringLiteral("died (signal %1)").arg(WTERMSIG(status))};
  const QList<QByteArray> lines = report.split('\n');
  // The outcome starts after both numbers and their two line breaks: for "5120", "37" and "rows
  // 10000" that is 4 + 2 + 2 = 8.
  return {QString::fromUtf8(report.mid(lines.value(0).size() + lines.value(1).size() + 2)),
          lines.value(0).toLongLong(), lines.value(1).toLongLong()};
}

// Each test gets a new fixture and so an empty folder of its own, removed with it. The aliases
// below share this class and only give the tests separate suite names.
class ManifestFiles : public ::testing::Test {
 protected:
  QString Path(const QString& AName) const { return FFolder.filePath(AName); }
  QTemporaryDir FFolder;
};

using ManifestHostile = ManifestFiles;
using ManifestFileKinds = ManifestFiles;
using ManifestChangingFile = ManifestFiles;
using ManifestWorkbookFaults = ManifestFiles;
using ManifestHeadings = ManifestFiles;

}  // namespace

TEST_F(ManifestHostile, RichTextNestedDeepIsRead) {
  // Deep enough that a reader calling itself once per nested element would need 100,000 stack
  // frames.
  constexpr int Depth = 100000;
  const QByteArray name = Repeated("<r>", Depth) + "<t>Name</t>" + Repeated("</r>", Depth);
  // A1 points at shared string 0, the nested one, while the other texts are inline, so both ways
  // of storing a string meet in one heading row.
  WriteFile(Path("deep.xlsx"), ZipBytes(WorkbookParts(R"(<row r="1"><c r="A1" t="s"><v>0</v></c>
<c r="B1" t="inlineStr"><is><t>ID card</t></is></c></row>
<row r="2"><c r="A2" t="inlineStr"><is><t>Ana</t></is></c><c r="B2"><v>7</v></c></row>)",
                                                      "<si>" + name + "</si>")));
  const TManifestSheet sheet = ReadManifest(Path("deep.xlsx"));
  EXPECT_EQ(sheet.Headings, QStringList({"Name", "ID card"}));
  EXPECT_EQ(sheet.Rows, QList<QStringList>({{"Ana", "7"}}));
}

// Every case writes one file, has a child read it, and checks three things: the outcome, the
// growth in memory and the time. A refusal that comes only after the whole list was loaded would
// fail on the last two.
TEST_F(ManifestHostile, LargeListsAreRefusedEarlyWithTheirReason) {
  const auto csv = [this](const QString& AName, const QByteArray& AText) {
    WriteFile(Path(AName), AText);
  };
  // The sizes aim at one limit each. 5,000 rows of 240 cells pass the million cells while staying
  // under 256 columns and 50,000 rows; the open quote swallows 20,000 lines of 6 characters, about
  // 120,000, against the 32,767 allowed.
  const struct {
    const char* Name;
    std::function<void()> Write;
    QString Reason;  // "" for a list that is read
    qint64 MaxGrowthMB;
  } cases[] = {
      {"a workbook reaching column XFD",
       [&] {
         // XFD is column 16,384, the last a worksheet can have. Padding the 2,000 short rows to
         // that width would make over 32 million cells.
         WriteFile(Path("wide.xlsx"),
                   ZipBytes(WorkbookParts(
                       R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Name</t></is></c>
<c r="XFD1" t="inlineStr"><is><t>Notes</t></is></c></row>)" +
                       Repeated(R"(<row><c t="inlineStr"><is><t>Ana</t></is></c></row>)", 2000))));
       },
       "more than 256 columns", 100},
      {"a heading line of a megabyte",
       [&] { csv("wide.csv", Repeated("Name,", 200000) + "\r\nAna\r\n"); }, "more than 256 columns",
       100},
      {"a part unpacking to 80 MB",
       [&] {
         // Spaces between the sheetData tags are valid XML, so only the unpacked size, 80 MB, can
         // get this part refused.
         WriteFile(Path("inflating.xlsx"), ZipBytes(WorkbookParts(QByteArray(80 << 20, ' '))));
       },
       "unpacks to more than 64 MB", 100},
      {"a one-line CSV of a gigabyte",
       [&] {
         csv("huge.csv", "Name,ID card,");
         // Growing the file by resize writes no data, so the case costs little time; 1 << 30 bytes
         // are the 1024 MB in the expected message.
         QFile(Path("huge.csv")).resize(qint64(1) << 30);
       },
       "is 1024 MB", 100},
      {"60,000 rows", [&] { csv("long.csv", "Name,ID\r\n" + Repeated("Ana,1\r\n", 60000)); },
       "more than 50,000 rows", 100},
      {"a quote never closed",
       [&] { csv("quote.csv", "Name,ID\r\n\"Ana,1\r\n" + Repeated("Bo,2\r\n", 20000)); },
       "A cell on line 2 holds more than 32,767 characters", 100},
      {"1,200,000 cells", [&] { csv("cells.csv", Repeated(Repeated("1,", 240) + "\r\n", 5000)); },
       "more than 1,000,000 cells", 100},
      {"10,000 workers in a CSV",
       [&] { WriteCrewCsv(Path("crew.csv"), {.Workers = 10000, .QuotedLineBreaks = true}); }, "",
       200},
      {"10,000 workers in a workbook",
       [&] { WriteCrewXlsx(Path("crew.xlsx"), {.Workers = 10000}); }, "", 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The writers do not return their file's name, so it is found as the one name that was not
    // there before. Each case must therefore write exactly one new file.
    const QStringList before = QDir(FFolder.path()).entryList(QDir::Files);
    c.Write();
    const QStringList after = QDir(FFolder.path()).entryList(QDir::Files);
    QString file;
    for (const QString& name : after)
      if (!before.contains(name)) file = Path(name);
    const TChildRead read = ReadInChild(file);
    if (c.Reason.isEmpty())
      EXPECT_TRUE(read.Outcome.startsWith(u"rows 10000")) << read.Outcome.toStdString();
    else
      EXPECT_TRUE(read.Outcome.contains(c.Reason)) << read.Outcome.toStdString();
    // The limit is in MB and the growth in KB: 100 becomes 102,400, times the allowance for
    // sanitizer builds.
    EXPECT_LT(read.PeakGrowthKB, c.MaxGrowthMB * 1024 * SanitizerSlowDown);
    EXPECT_LT(read.Ms, 2000 * SanitizerSlowDown);
    QFile::remove(file);
  }
}

// Opening a pipe for reading normally waits until someone opens it for writing, so a reader that
// opens before it checks the kind of file would hang here.
TEST_F(ManifestFileKinds, OnlyPlainFilesAreReadAndAtOnce) {
  ASSERT_EQ(mkfifo(QFile::encodeName(Path("pipe.csv")).constData(), 0600), 0);
  ASSERT_TRUE(QDir(FFolder.path()).mkdir("folder.csv"));
  const struct {
    QString File, Reason;
  } cases[] = {
      {Path("pipe.csv"), "is not a file but a device or a pipe"},
      {Path("folder.csv"), "is a folder, not a crew list"},
      {"/dev/null", "is not a file but a device or a pipe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File.toStdString());
    std::atomic<bool> done = false;
    QString message;
    // The read runs in a thread of its own so that a blocked one can be noticed and released
    // instead of hanging the whole test run.
    std::thread reader([&] {
      try {
        ReadManifest(c.File);
      } catch (const EFileError& e) {
        message = e.Message();
      }
      done = true;
    });
    const auto start = std::chrono::steady_clock::now();
    while (!done && std::chrono::steady_clock::now() - start < std::chrono::seconds(2))
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!done) {
      ADD_FAILURE() << "the read blocks";
      // A writer that comes and goes lets a read blocked on the pipe end.
      const int writer = open(QFile::encodeName(c.File).constData(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) close(writer);
    }
    // The message is a plain string written by the thread, so it may be looked at only after the
    // join.
    reader.join();
    EXPECT_TRUE(message.contains(c.Reason)) << message.toStdString();
  }
}

TEST_F(ManifestFileKinds, SheetNamesAndSheetsComeFromOneRead) {
  WriteCrewXlsx(Path("crew.xlsx"), {.Workers = 20});
  const TManifestFile file = ReadManifestFile(Path("crew.xlsx"));
  // With the file gone, names and rows can only come from what ReadManifestFile kept in memory.
  ASSERT_TRUE(QFile::remove(Path("crew.xlsx")));
  EXPECT_EQ(ManifestSheetNames(file), QStringList({"Crew"}));
  EXPECT_EQ(ReadManifest(file).Rows.size(), 20);
  WriteCrewCsv(Path("crew.csv"), {.Workers = 20});
  // Set before the call, so the read has to look at the flag at least once, even for a small list.
  TCancelFlag cancel = true;
  EXPECT_THROW(ReadManifestFile(Path("crew.csv"), &cancel), EWorkCancelled);
}

TEST_F(ManifestChangingFile, AListBeingSavedIsNeverTakenShort) {
  const TManifestOptions options{.Workers = 2000};
  WriteCrewCsv(Path("crew.csv"), options);
  QFile original(Path("crew.csv"));
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  const QByteArray content = original.readAll();
  original.close();
  // The save truncates the file, then writes it from its end: every moment of it but the
  // truncation leaves NULs at the start, which no list passes, so a short list can only come of a
  // read that the truncation cut. Between saves the file is whole for a moment, as an editor
  // saving every few seconds leaves it.
  std::atomic<bool> stop = false;
  std::thread saver([&] {
    const QByteArray path = QFile::encodeName(Path("crew.csv"));
    constexpr qsizetype Chunk = 4096;
    while (!stop) {
      const int fd = open(path.constData(), O_WRONLY | O_TRUNC);
      // Starts at the last multiple of the chunk size: 10,000 bytes are written at 8192, 4096 and
      // 0. The first write past the truncated end restores the full length, with NULs before it.
      for (qsizetype at = (content.size() - 1) / Chunk * Chunk; fd >= 0 && at >= 0; at -= Chunk)
        if (pwrite(fd, content.constData() + at, size_t(std::min(Chunk, content.size() - at)), at) <
            0)
          break;
      if (fd >= 0) close(fd);
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  });
  // Both a whole list and a refusal are right answers. How the 400 reads split between them
  // depends on timing, so the counts are only printed; a short list is what fails the test.
  int whole = 0, refused = 0, shorter = 0;
  for (int i = 0; i < 400; ++i) {
    try {
      const qsizetype rows = ReadManifest(Path("crew.csv")).Rows.size();
      (rows == options.Workers ? whole : shorter) += 1;
    } catch (const EFileError&) {
      ++refused;
    }
  }
  // Has to come before the join, as the saver loops until it sees the flag.
  stop = true;
  saver.join();
  EXPECT_EQ(shorter, 0) << whole << " whole, " << refused << " refused";
}

TEST_F(ManifestWorkbookFaults, EachSaysWhatIsWrongAndWhatToDo) {
  // A compound file: its header, then a directory sector whose second entry names the stream.
  const auto compound = [](const char16_t* AStream) {
    // The signature, then zeros up to 1,024 bytes: a header of 512 and one directory sector of
    // 512.
    QByteArray bytes("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    bytes.resize(512 + 512, '\0');
    const QString name = QString::fromUtf16(AStream);
    // Directory entries take 128 bytes, so the second starts at 512 + 128. Names are UTF-16
    // little-endian; for these ASCII names the high bytes stay 0.
    for (qsizetype i = 0; i < name.size(); ++i) bytes[512 + 128 + 2 * i] = char(name[i].unicode());
    // Offset 64 of an entry holds the name's length in bytes with its terminator: (8 + 1) * 2 = 18
    // for "Workbook".
    bytes[512 + 128 + 64] = char((name.size() + 1) * 2);
    return bytes;
  };
  const QByteArray row = R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)";
  QList<std::pair<QString, QByteArray>> noWorkbook = WorkbookParts(row, "<si><t>Name</t></si>");
  // Index 1 is xl/workbook.xml in the order WorkbookParts gives; index 3, removed below, is the
  // worksheet.
  noWorkbook.removeAt(1);
  QList<std::pair<QString, QByteArray>> noSheet = WorkbookParts(row, "<si><t>Name</t></si>");
  noSheet.removeAt(3);
  const struct {
    const char* Name;
    QByteArray Bytes;
    // Every one of these has to occur in the message: the fault or the part, and in some cases the
    // remedy.
    QStringList Reasons;
  } cases[] = {
      {"saved with a password",
       compound(u"EncryptedPackage"),
       {"protected by a password", "remove the password"}},
      {"an Excel 97-2003 workbook",
       compound(u"Workbook"),
       {"(.xls)", "save it as an Excel workbook (.xlsx) or as CSV"}},
      {"no workbook part", ZipBytes(noWorkbook), {"xl/workbook.xml: missing", "save it again"}},
      {"no part for the sheet", ZipBytes(noSheet), {"xl/worksheets/sheet1.xml: missing"}},
      {"shared strings cut short",
       ZipBytes(WorkbookParts(row, "<si><t>Na")),
       {"xl/sharedStrings.xml"}},
      {"a sheet of broken XML",
       ZipBytes(WorkbookParts("<row><c><v>1</c></row>")),
       {"xl/worksheets/sheet1.xml"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteFile(Path("book.xlsx"), c.Bytes);
    try {
      ReadManifest(Path("book.xlsx"));
      ADD_FAILURE() << "read";
    } catch (const EFileError& e) {
      for (const QString& reason : c.Reasons)
        EXPECT_TRUE(e.Message().contains(reason)) << e.Message().toStdString();
    }
  }
}

TEST_F(ManifestHeadings, TitleRowsAndFootersAroundTheTableAreLeftOut) {
  const QStringList titles = {"Halvern Camp", "Crew list Rev 1", "2027-01-15", "",
                              "Rev 2: two welders added"};
  // Footers of differing shapes: a total that fills many columns like a crew row, an empty row,
  // and signature lines with gaps.
  const QList<QStringList> footers = {{"Total", "", "", "", "", "", "280", "280", "", "40"},
                                      {},
                                      {"Prepared by: J. Smith", "", "", "Date: 2027-01-15"},
                                      {"Approved by", "", "Signature"},
                                      {"Total: 42"}};
  const struct {
    const char* Name;
    TManifestOptions Options;
    bool Workbook;
    int HeadingLine;
  } cases[] = {
      {"CSV", {.Workers = 20, .TitleRows = titles, .FooterRows = footers}, false, 6},
      {"CSV with semicolons",
       {.Workers = 20, .Semicolon = true, .TitleRows = titles, .FooterRows = footers},
       false,
       6},
      {"workbook", {.Workers = 20, .TitleRows = titles, .FooterRows = footers}, true, 6},
      {"workbook without footers", {.Workers = 20, .TitleRows = {"Crew list"}}, true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString file = Path(c.Workbook ? "crew.xlsx" : "crew.csv");
    if (c.Workbook)
      WriteCrewXlsx(file, c.Options);
    else
      WriteCrewCsv(file, c.Options);
    const TManifestSheet sheet = ReadManifest(file);
    EXPECT_EQ(sheet.Headings, GeneratedManifestHeadings());
    EXPECT_EQ(sheet.HeadingLine, c.HeadingLine);
    // Exactly the workers: one title or footer taken as crew would change the count. It also
    // guards the first and last elements read below.
    ASSERT_EQ(sheet.Rows.size(), c.Options.Workers);
    EXPECT_EQ(sheet.Lines.constFirst(), c.HeadingLine + 1);
    EXPECT_EQ(sheet.Rows.constLast().constFirst(), GeneratedCrew(c.Options).constLast().Name);
  }
}

TEST_F(ManifestHeadings, AnotherLineIsTakenWithoutReadingAgain) {
  WriteCrewCsv(Path("crew.csv"), {.Workers = 5, .TitleRows = {"Halvern Camp", "", "Crew list"}});
  const TManifestSheet sheet = ReadManifest(Path("crew.csv"));
  ASSERT_TRUE(QFile::remove(Path("crew.csv")));
  EXPECT_EQ(ManifestHeadingLines(sheet), QList<int>({1, 3, 4, 5, 6, 7, 8, 9}));
  // The title has one cell, so the sheet becomes one column wide and the real headings turn into
  // its first row, cut to "Name".
  const TManifestSheet title = WithHeadingLine(sheet, 3);
  EXPECT_EQ(title.HeadingLine, 3);
  EXPECT_EQ(title.Headings, QStringList({"Crew list"}));
  EXPECT_EQ(title.Lines, QList<int>({4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(title.Rows.constFirst(), QStringList({"Name"}));
  // Starts from the narrowed sheet, not the first one: it must still hold the full lines, or the
  // other columns could not come back.
  const TManifestSheet back = WithHeadingLine(title, 4);
  EXPECT_EQ(back.Headings, sheet.Headings);
  EXPECT_EQ(back.Rows, sheet.Rows);
  EXPECT_EQ(back.Lines, sheet.Lines);
  EXPECT_THROW(WithHeadingLine(sheet, 2), EFileError);
}
