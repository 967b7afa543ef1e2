/*
 * Follows a crew list through three steps: a CSV or workbook is read into headings, rows and line
 * numbers, the headings are matched to crew fields, and the rows become stays or a fault that
 * names the line. The plain tests enter midway with headings or sheets built in memory, while
 * those on the fixture first write a file into a temporary folder and read it back. Generated
 * files are checked against the crew the generator gives for the same options, so both sides must
 * get equal options. Days are compared as whole day numbers throughout, which lets parsed dates,
 * workbook serials and computed rosters meet in one unit.
 */
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <QElapsedTimer>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <algorithm>
#include <iostream>
#include <optional>

#include "ManifestGenerator.h"
#include "TestSupport.h"
#include "common/DateUtils.h"
#include "common/ManifestColumns.h"
#include "common/ManifestReader.h"
#include "common/ManifestRows.h"

// Lets googletest name the fields when two lists differ. It is found by argument-dependent lookup,
// so it has to stand beside TCrewField, outside the unnamed namespace below.
void PrintTo(TCrewField AField, std::ostream* AStream) {
  *AStream << CrewFieldCaption(AField).toStdString();
}

namespace {

constexpr qint64 ReadBudgetMs = 1000 * SanitizerSlowDown;

using F = TCrewField;

// The unit of stays and of ParseManifestDate. The workbook test below relies on it being equal to
// the serial of the 1900 system, 45658 for 1 January 2025.
int DayOf(const QDate& ADate) {
  return DateTimeDays(DateToDateTime(ADate));
}

// Takes a sheet through matching and conversion in one go. Dates that read two ways are taken day
// first, so tests that use this write theirs as dd/MM/yyyy.
QList<TCrewRow> RowsOf(const TManifestSheet& ASheet) {
  return CrewRowsOf(ASheet, MatchManifestColumns(ASheet.Headings), TDateOrder::DayFirst);
}

// A sheet as a reader would give it, its rows on lines 2, 3, ...
TManifestSheet SheetOf(const QStringList& AHeadings, const QList<QStringList>& ARows) {
  TManifestSheet sheet;
  sheet.Headings = AHeadings;
  for (const QStringList& row : ARows) {
    sheet.Rows << row;
    sheet.Lines << static_cast<int>(sheet.Lines.size()) + 2;
  }
  return sheet;
}

// The stays a roster gives, as (arrival, departure) pairs.
QList<std::pair<int, int>> StaysOf(const TCrewRow& ARow) {
  // Plain pairs can be compared as lists and are printed in full when they differ.
  QList<std::pair<int, int>> stays;
  for (const TCrewStay& stay : ARow.Stays) stays << std::pair(stay.Arrival, stay.Departure);
  return stays;
}

// Works out the expected stays apart from the code under test. Swing n arrives n * (on + off) days
// after the first day and leaves after the days on: 14 on and 14 off from day 100 give (100, 114)
// and (128, 142).
QList<std::pair<int, int>> RosterOf(const TGeneratedWorker& AWorker) {
  QList<std::pair<int, int>> stays;
  const int first = DayOf(AWorker.FirstDay);
  for (int swing = 0; swing < AWorker.Swings; ++swing) {
    const int arrival = first + swing * (AWorker.DaysOn + AWorker.DaysOff);
    stays << std::pair(arrival, arrival + AWorker.DaysOn);
  }
  return stays;
}

// Reading AFileName fails with a message that contains AMessage.
void ExpectFileError(const QString& AFileName, int ASheet, const QString& AMessage) {
  // ASheet counts from 0, while the messages count sheets from 1. A read that returns is a failure
  // too, as nothing else would report it.
  try {
    ReadManifest(AFileName, ASheet);
    ADD_FAILURE() << "read " << AFileName.toStdString();
  } catch (const EFileError& e) {
    EXPECT_TRUE(e.Message().contains(AMessage)) << e.Message().toStdString();
  }
}

// Holds the temporary folder, new for each test, and the comparison with the generator that the
// CSV and workbook tests share.
class ManifestFile : public ::testing::Test {
 protected:
  QString Path(const QString& AName) const { return FFolder.filePath(AName); }
  // The crew as read back from a generated file, against the generator's own crew.
  void ExpectGeneratedCrew(const QString& AFileName, const TManifestOptions& AOptions) {
    const TManifestSheet sheet = ReadManifest(AFileName);
    EXPECT_EQ(sheet.Headings, GeneratedManifestHeadings());
    // The crew is generated again rather than kept from the writing, which works only because
    // equal options give an equal crew.
    const QList<TGeneratedWorker> crew = GeneratedCrew(AOptions);
    const QList<TCrewRow> rows = RowsOf(sheet);
    // Stops before rows are paired by index. An ASSERT leaves only this helper; the calling test
    // goes on.
    ASSERT_EQ(rows.size(), crew.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(i);
      // Compared with an empty string instead of tested for emptiness, so that a failure shows the
      // fault itself.
      EXPECT_EQ(rows[i].Fault, QString());
      EXPECT_EQ(rows[i].Name, crew[i].Name);
      EXPECT_EQ(rows[i].IDCard, crew[i].IDCard);
      EXPECT_EQ(rows[i].Company, crew[i].Company);
      EXPECT_EQ(rows[i].Position, crew[i].Position);
      // Crew rows hold 1 for female and 0 for male; an empty cell would give -1, which the
      // generated crew never expects.
      EXPECT_EQ(rows[i].Gender, crew[i].Gender == u'F' ? 1 : 0);
      EXPECT_EQ(StaysOf(rows[i]), RosterOf(crew[i]));
    }
  }

  QTemporaryDir FFolder;
};

using ManifestCsv = ManifestFile;
using ManifestXlsx = ManifestFile;
using ManifestFiles = ManifestFile;

}  // namespace

// The result has one entry for each heading, in the same order. Case, accents, padding and
// punctuation do not matter, and a field is given out once: after "Emp #" has become the employee
// number, "Staff ID" and "Personnel No" are ignored.
TEST(ManifestColumns, HeadingsToFields) {
  const struct {
    QStringList Headings;
    QList<TCrewField> Fields;
  } cases[] = {
      {{"Name", "ID card", "Passport", "Company", "Gender", "Position", "Nationality", "Phone",
        "Arrival", "Departure"},
       {F::Name, F::IDCard, F::Passport, F::Company, F::Gender, F::Position, F::Nationality,
        F::Phone, F::Arrival, F::Departure}},
      {{"  FULL-NAME ", "id_no", "Pássport Nº", "EMPLOYER", "Sex", "Job title", "Country",
        "Téléphone", "Check-in", "CheckOut"},
       {F::Name, F::IDCard, F::Passport, F::Company, F::Gender, F::Position, F::Nationality,
        F::Phone, F::Arrival, F::Departure}},
      {{"Given name", "Family Name", "Employee ID", "Contractor", "Trade", "Mobile", "Start date",
        "End date"},
       {F::FirstName, F::Surname, F::EmployeeNo, F::Company, F::Position, F::Phone, F::Arrival,
        F::Departure}},
      // A contractor's own words: an employee number, mobilisation dates, a roster in one cell.
      {{"Emp #", "Mob Date", "Demob", "Roster", "Remarks", "Staff ID", "Personnel No", "D.O.B."},
       {F::EmployeeNo, F::Arrival, F::Departure, F::Roster, F::Remarks, F::Ignore, F::Ignore,
        F::BirthDate}},
      {{"First name", "Last name", "Days On", "Days off", "First day on site", "Swings",
        "Roster end"},
       {F::FirstName, F::Surname, F::DaysOn, F::DaysOff, F::FirstDay, F::Swings, F::LastDay}},
      {{"Worker", "National ID", "Passport number", "Role", "From", "To", "Roster start", "Until"},
       {F::Name, F::IDCard, F::Passport, F::Position, F::Arrival, F::Departure, F::FirstDay,
        F::LastDay}},
      // A hint in brackets is no part of the heading's words.
      {{"Employee name", "Arrival date (dd/mm/yyyy)", "Departure Date [d/m/y]"},
       {F::Name, F::Arrival, F::Departure}},
      // The first column that matches takes the field; headings of nothing are not used.
      {{"Notes", "Name", "Worker", "ID", "ID No", "Start", "Arrival", ""},
       {F::Remarks, F::Name, F::Ignore, F::IDCard, F::Ignore, F::Arrival, F::Ignore, F::Ignore}},
  };
  // The headings are joined into the message, since the cases have no names of their own.
  for (const auto& c : cases)
    EXPECT_EQ(MatchManifestColumns(c.Headings), c.Fields) << c.Headings.join(u'|').toStdString();
}

TEST(ManifestColumns, CaptionsAndLayoutKeys) {
  EXPECT_EQ(CrewFieldCaption(F::IDCard), QStringLiteral("ID card"));
  EXPECT_EQ(CrewFieldCaption(F::DaysOn), QStringLiteral("Days on"));
  const QStringList headings = {"Name", "ID card", "Arrival"};
  // Case, padding and punctuation leave the key alone, while the order of the columns and an added
  // column change it, as the next two checks show.
  EXPECT_EQ(ManifestLayoutKey(headings), ManifestLayoutKey({" NAME", "Id-Card", "arrival "}));
  EXPECT_NE(ManifestLayoutKey(headings), ManifestLayoutKey({"ID card", "Name", "Arrival"}));
  EXPECT_NE(ManifestLayoutKey(headings), ManifestLayoutKey({"Name", "ID card", "Arrival", "To"}));
}

TEST(ManifestDates, Forms) {
  constexpr TDateOrder dmy = TDateOrder::DayFirst, mdy = TDateOrder::MonthFirst,
                       any = TDateOrder::Unknown;
  // The order matters only for dates of bare numbers, and the 1904 flag only for serials. In the
  // 1904 system 1 is 2 January 1904, because its count starts at 0, and 44196 is the day the 1900
  // system calls 44196 + 1462 = 45658.
  const struct {
    const char* Text;
    bool Date1904;
    // A given order is binding: 13/2/2027 read month first is refused, not turned round. With
    // Unknown, 3/3/2027 still passes because both readings are the same day.
    TDateOrder Order;
    // Empty when the text must be refused. That covers days that do not exist, serials outside 1
    // to 2958465, and dates that could be read two ways.
    std::optional<QDate> Date;
  } cases[] = {
      {"2027-02-05", false, mdy, QDate(2027, 2, 5)},
      {" 2027-2-5 08:30:00", false, any, QDate(2027, 2, 5)},
      {"2027-02-05T23:59", false, dmy, QDate(2027, 2, 5)},
      {"2027-02-29", false, any, std::nullopt},
      // Numbers with any separator, in the order given; a time after them or not.
      {"05.02.2027", false, dmy, QDate(2027, 2, 5)},
      {"2/5/2027", false, mdy, QDate(2027, 2, 5)},
      {"2/5/27", false, mdy, QDate(2027, 2, 5)},
      {"5.2.27", false, dmy, QDate(2027, 2, 5)},
      {"05-02-2027 17:45", false, dmy, QDate(2027, 2, 5)},
      {"02/05/2027 5:45 PM", false, mdy, QDate(2027, 2, 5)},
      // Unknown: only a date that reads one way.
      {"13/2/2027", false, any, QDate(2027, 2, 13)},
      {"2/13/2027", false, any, QDate(2027, 2, 13)},
      {"3/3/2027", false, any, QDate(2027, 3, 3)},
      {"3/2/2027", false, any, std::nullopt},
      {"31/02/2027", false, dmy, std::nullopt},
      {"13/2/2027", false, mdy, std::nullopt},
      // Month names in English, whatever the desk's language.
      {"5 Feb 2027", false, any, QDate(2027, 2, 5)},
      {"05-Feb-27", false, mdy, QDate(2027, 2, 5)},
      {"Feb 5, 2027", false, dmy, QDate(2027, 2, 5)},
      {"February 5th 2027", false, any, QDate(2027, 2, 5)},
      {"5 Sept. 2027", false, any, QDate(2027, 9, 5)},
      {"5 Fe 2027", false, any, std::nullopt},
      // Serial numbers of the 1900 system, around the leap day it invented.
      {"45658", false, any, QDate(2025, 1, 1)},
      {"45658.75", false, any, QDate(2025, 1, 1)},
      {"1", false, any, QDate(1900, 1, 1)},
      {"59", false, any, QDate(1900, 2, 28)},
      {"60", false, any, std::nullopt},
      {"61", false, any, QDate(1900, 3, 1)},
      {"2958465", false, any, QDate(9999, 12, 31)},
      {"2958466", false, any, std::nullopt},
      {"0", false, any, std::nullopt},
      // The 1904 system.
      {"1", true, any, QDate(1904, 1, 2)},
      {"44196", true, any, QDate(2025, 1, 1)},
      {"60", true, any, QDate(1904, 3, 1)},
      {"", false, any, std::nullopt},
      {"soon", false, any, std::nullopt},
      {"-3", false, any, std::nullopt},
      {"12/2027", false, any, std::nullopt},
  };
  for (const auto& c : cases) {
    // Turned into a day number only if there is a date, so a refusal compares equal to nothing but
    // a refusal.
    const std::optional<int> expected =
        c.Date ? std::optional(DayOf(*c.Date)) : std::optional<int>();
    EXPECT_EQ(ParseManifestDate(QString::fromUtf8(c.Text), c.Date1904, c.Order), expected)
        << c.Text << (c.Date1904 ? " (1904)" : "");
  }
}

// A column is read one way: a value above 12 settles it for every value, the others' columns
// settle one that does not tell, and a list where nothing tells asks.
TEST(ManifestDates, OneOrderAColumn) {
  // Builds a sheet from arrival and departure texts alone. Names carry the line number, W2 for the
  // first row, and the line moves on only after both uses.
  const auto sheet = [](const QList<QStringList>& ADates) {
    TManifestSheet result;
    result.Headings = {"Name", "Arrival", "Departure"};
    int line = 2;
    for (const QStringList& dates : ADates) {
      result.Rows << QStringList{QStringLiteral("W%1").arg(line)} + dates;
      result.Lines << line++;
    }
    return result;
  };
  // Given by hand, so the outcome does not hang on how headings are matched.
  const QList<TCrewField> mapping = {TCrewField::Name, TCrewField::Arrival, TCrewField::Departure};
  const struct {
    const char* Case;
    QList<QStringList> Dates;
    TDateOrder Order;
    // Whether the sheet itself leaves the order open. It takes no account of an order the user
    // gave, so it is true in both cases where nothing tells.
    bool Asks;
    // Tells which order was used: 03/02 to 10/02 is 7 nights day first, but month first it runs
    // from 2 March to 2 October, 214 nights.
    int Nights;  // of the first row; -1 when it is a fault
  } cases[] = {
      {"day first, told by the 13th",
       {{"03/02/2027", "10/02/2027"}, {"13/02/2027", "20/02/2027"}},
       TDateOrder::Unknown,
       false,
       7},
      {"month first, told by the 13th",
       {{"02/03/2027", "02/10/2027"}, {"02/13/2027", "02/20/2027"}},
       TDateOrder::Unknown,
       false,
       7},
      {"the arrivals tell the departures",
       {{"03/02/2027", "10/02/2027"}, {"14/02/2027", "02/03/2027"}},
       TDateOrder::Unknown,
       false,
       7},
      {"nothing tells", {{"03/02/2027", "10/02/2027"}}, TDateOrder::Unknown, true, -1},
      {"nothing tells, the user says",
       {{"03/02/2027", "10/02/2027"}},
       TDateOrder::MonthFirst,
       true,
       214},
      {"nothing to tell", {{"03/03/2027", "2027-03-10"}}, TDateOrder::Unknown, false, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    const TManifestSheet listed = sheet(c.Dates);
    EXPECT_EQ(ManifestDateOrderNeeded(listed, mapping), c.Asks);
    // Only the first row is looked at. In the first three cases its own dates read both ways, so
    // the right nights show that the order came from another row, or from the other column.
    const TCrewRow row = CrewRowsOf(listed, mapping, c.Order).front();
    // A row whose dates read two ways gets a fault asking for the order, not a guess, and so has
    // no stay to measure.
    if (c.Nights < 0) {
      EXPECT_TRUE(row.Fault.contains(QStringLiteral("choose the order of the dates")))
          << row.Fault.toStdString();
      continue;
    }
    // The stay is read by index below, so the test must stop here if the row gave none.
    ASSERT_EQ(row.Stays.size(), 1) << row.Fault.toStdString();
    EXPECT_EQ(row.Stays[0].Departure - row.Stays[0].Arrival, c.Nights);
  }
}

// English, German, Spanish and French words in any case, with "ae" accepted for "ä". An empty cell
// is no fault and gives -1, but a word outside the lists is one.
TEST(ManifestGender, Words) {
  const struct {
    const char* Text;
    int Gender;
  } known[] = {{"M", 0},         {"f", 1},        {"Male", 0},  {"FEMALE", 1}, {"männlich", 0},
               {"Maennlich", 0}, {"weiblich", 1}, {"Mann", 0},  {"Frau", 1},   {"masculino", 0},
               {"Femenino", 1},  {"hombre", 0},   {"Mujer", 1}, {"H", 0},      {"masculin", 0},
               {"Féminin", 1},   {"homme", 0},    {"FEMME", 1}, {"", -1}};
  QList<QStringList> rows;
  for (const auto& c : known)
    rows << QStringList{"Worker", QString::fromUtf8(c.Text), "2027-02-05", "2027-02-19"};
  rows << QStringList{"Worker", "X", "2027-02-05", "2027-02-19"};
  const QList<TCrewRow> crew = RowsOf(SheetOf({"Name", "Gender", "Arrival", "Departure"}, rows));
  ASSERT_EQ(crew.size(), rows.size());
  // Counts over known and not over crew, which has one row more.
  for (size_t i = 0; i < std::size(known); ++i) {
    EXPECT_EQ(crew[i].Gender, known[i].Gender) << known[i].Text;
    EXPECT_EQ(crew[i].Fault, QString()) << known[i].Text;
  }
  EXPECT_EQ(crew.constLast().Fault,
            QStringLiteral("line %1: gender 'X' is not known").arg(crew.constLast().Line));
}

TEST_F(ManifestCsv, Delimiters) {
  for (const char delimiter : {',', ';', '\t'}) {
    // The other delimiters stay in the cells, unquoted.
    const QStringList headings = {"Name", "ID card", "Arrival"};
    // The name holds a comma, a semicolon and a tab, less the one in use. Each of the others thus
    // occurs once in the row against two of the real delimiter, and must not split the name.
    const QStringList row = {QStringLiteral("Núñez, José; Jr\tII").remove(QChar(delimiter)), "ID 7",
                             "2027-02-05"};
    WriteFile(
        Path("crew.csv"),
        (headings.join(QChar(delimiter)) + "\r\n" + row.join(QChar(delimiter)) + "\r\n").toUtf8());
    const TManifestSheet sheet = ReadManifest(Path("crew.csv"));
    EXPECT_EQ(sheet.Headings, headings) << delimiter;
    EXPECT_EQ(sheet.Rows, QList<QStringList>({row})) << delimiter;
  }
}

TEST_F(ManifestCsv, Encodings) {
  // Accents in both cells show a wrong decoding at once, and the semicolon has to be recognised in
  // each encoding too.
  const QString text = QStringLiteral("Name;Company\r\nJosé Núñez;Zoë & Co\r\n");
  // The Windows-1252 bytes have no mark, but \xE9 followed by a space is not valid UTF-8, which
  // sets them apart. The literal is split after \xF1 because the "e" that follows would be read as
  // another hex digit.
  const struct {
    const char* Name;
    QByteArray Bytes;
  } cases[] = {
      {"UTF-8", text.toUtf8()},
      {"UTF-8 with BOM", "\xEF\xBB\xBF" + text.toUtf8()},
      {"UTF-16 LE",
       QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom).encode(text)},
      {"UTF-16 BE",
       QStringEncoder(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom).encode(text)},
      {"Windows-1252",
       "Name;Company\r\nJos\xE9 N\xFA\xF1"
       "ez;Zo\xEB & Co\r\n"},
  };
  for (const auto& c : cases) {
    WriteFile(Path("crew.csv"), c.Bytes);
    const TManifestSheet sheet = ReadManifest(Path("crew.csv"));
    EXPECT_EQ(sheet.Headings, QStringList({"Name", "Company"})) << c.Name;
    EXPECT_EQ(sheet.Rows, QList<QStringList>({{"José Núñez", "Zoë & Co"}})) << c.Name;
  }
}

TEST_F(ManifestCsv, QuotedFieldsAndLineNumbers) {
  WriteFile(Path("crew.csv"),
            "\r\nName,Position,Arrival\r\n"
            "\"Ortiz, \"\"Tito\"\"\",\"Welder\r\n\r\nnight shift\",2027-02-05\r\n"
            "\r\n"
            "  \r\n"
            ",,\r\n"
            "Smith,Cook\r\n"
            "Lee,Medic,2027-02-07,extra");
  const TManifestSheet sheet = ReadManifest(Path("crew.csv"));
  EXPECT_EQ(sheet.Headings, QStringList({"Name", "Position", "Arrival"}));
  // Breaks and doubled quotes inside a quoted cell survive as text. A row shorter than the
  // headings is filled up with empty cells, and what goes beyond them is dropped.
  EXPECT_EQ(sheet.Rows,
            QList<QStringList>({{"Ortiz, \"Tito\"", "Welder\r\n\r\nnight shift", "2027-02-05"},
                                {"Smith", "Cook", ""},
                                {"Lee", "Medic", "2027-02-07"}}));
  EXPECT_EQ(sheet.Lines, QList<int>({3, 9, 10}));
}

TEST_F(ManifestCsv, GeneratedFilesReadBack) {
  const struct {
    const char* Name;
    TManifestOptions Options;
  } cases[] = {
      {"comma", {.Workers = 40}},
      {"semicolon with BOM", {.Workers = 40, .Semicolon = true, .Bom = true, .Seed = 2}},
      {"Windows-1252", {.Workers = 40, .Windows1252 = true, .Seed = 3}},
      {"line breaks",
       {.Workers = 40,
        .Rosters = {{14, 14}, {21, 7}},
        .Swings = 3,
        .QuotedLineBreaks = true,
        .Seed = 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteCrewCsv(Path("crew.csv"), c.Options);
    ExpectGeneratedCrew(Path("crew.csv"), c.Options);
    // A position over two lines moves every later row a line down.
    int line = 2;
    QList<int> lines;
    for (const TGeneratedWorker& worker : GeneratedCrew(c.Options)) {
      lines << line;
      line += 1 + static_cast<int>(worker.Position.count(u'\n'));
    }
    EXPECT_EQ(ReadManifest(Path("crew.csv")).Lines, lines);
  }
}

TEST_F(ManifestXlsx, GeneratedWorkbooksInBothDateSystems) {
  const TManifestOptions options{.Workers = 40, .Rosters = {{14, 14}, {28, 28}}};
  // The same options are written twice and the second file replaces the first, so only the date
  // system differs between the rounds.
  for (const bool date1904 : {false, true}) {
    SCOPED_TRACE(date1904 ? "1904" : "1900");
    WriteCrewXlsx(Path("crew.xlsx"), options, date1904);
    EXPECT_EQ(ManifestSheetNames(Path("crew.xlsx")), QStringList({"Crew"}));
    const TManifestSheet sheet = ReadManifest(Path("crew.xlsx"));
    EXPECT_EQ(sheet.Date1904, date1904);
    // Numbers come as they are written, dates as their serials.
    const TGeneratedWorker first = GeneratedCrew(options).constFirst();
    EXPECT_EQ(sheet.Rows[0][6], QString::number(first.DaysOn));
    // The same day is 1462 lower in the 1904 system, so adding that back has to give the day
    // number whichever system the workbook uses.
    EXPECT_EQ(sheet.Rows[0][8].toInt() + (date1904 ? 1462 : 0), DayOf(first.FirstDay));
    EXPECT_EQ(sheet.Lines.constFirst(), 2);
    // Goes on from the raw serials to the stays, which come out right only if the sheet's date
    // system is used when its dates are converted.
    ExpectGeneratedCrew(Path("crew.xlsx"), options);
  }
}

TEST_F(ManifestXlsx, SheetsByIndexWithStringsNumbersAndGaps) {
  lxw_workbook* workbook = workbook_new(QFile::encodeName(Path("book.xlsx")).constData());
  lxw_worksheet* summary = workbook_add_worksheet(workbook, "Summary");
  lxw_worksheet* crew = workbook_add_worksheet(workbook, "Crew list");
  worksheet_write_string(summary, 0, 0, "Totals", nullptr);
  worksheet_write_string(crew, 2, 1, "Name", nullptr);
  worksheet_write_string(crew, 2, 3, "Days on", nullptr);
  worksheet_write_string(crew, 2, 4, "Escort", nullptr);
  worksheet_write_string(crew, 4, 1, "Zoë Núñez", nullptr);
  worksheet_write_number(crew, 4, 3, 21, nullptr);
  worksheet_write_boolean(crew, 4, 4, 1, nullptr);
  worksheet_write_string(crew, 5, 0, "left of the table", nullptr);
  worksheet_write_number(crew, 5, 4, 0.5, nullptr);
  // H6 lies to the right of the last heading, E3, so this 8 must not show up in the row.
  worksheet_write_number(crew, 5, 7, 8, nullptr);
  // Closing is what writes the file, so nothing can be read before it, and a failed write ends the
  // test here.
  ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);

  EXPECT_EQ(ManifestSheetNames(Path("book.xlsx")), QStringList({"Summary", "Crew list"}));
  // Without an index the first sheet is read.
  EXPECT_EQ(ReadManifest(Path("book.xlsx")).Headings, QStringList({"Totals"}));
  const TManifestSheet sheet = ReadManifest(Path("book.xlsx"), 1);
  // Columns count from A even when A has no heading. The empty headings for A and C keep each cell
  // under its own column, and keep the text in A6 from being lost.
  EXPECT_EQ(sheet.Headings, QStringList({"", "Name", "", "Days on", "Escort"}));
  EXPECT_EQ(sheet.Rows, QList<QStringList>({{"", "Zoë Núñez", "", "21", "TRUE"},
                                            {"left of the table", "", "", "", "0.5"}}));
  EXPECT_EQ(sheet.Lines, QList<int>({5, 6}));
  EXPECT_FALSE(sheet.Date1904);
  // The index counts from 0 and the message from 1, so index 2 is reported as sheet 3.
  ExpectFileError(Path("book.xlsx"), 2, QStringLiteral("The workbook has no sheet 3"));
}

TEST_F(ManifestXlsx, PartsFoundThroughTheRelationships) {
  // Written by hand: inline and rich-text strings, parts not named sheetN, cells without
  // references, the 1904 flag as "true".
  const QString book = Path("book.xlsx");
  // The order of the sheets here is what counts: "Notes" is index 0 although its sheetId is 7 and
  // its relationship rId3. The prefix for the id is "rel", so the attribute has to be found by its
  // namespace and not as "r:id".
  PutZipPart(book, "xl/workbook.xml",
             R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
 xmlns:rel="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<workbookPr date1904="true"/>
<sheets><sheet name="Notes" sheetId="7" rel:id="rId3"/><sheet name="Crew" sheetId="2" rel:id="rId1"/></sheets>
</workbook>)");
  // Targets come in both forms: relative to the xl folder for the worksheets, and from the root of
  // the archive for the strings. The file names alone would mislead, since sheet1.xml belongs to
  // "Notes".
  PutZipPart(book, "xl/_rels/workbook.xml.rels",
             R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/crew.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="/xl/strings.xml"/>
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
</Relationships>)");
  // The runs of a rich string are joined with their spaces kept, giving "Núñez, José". The
  // phonetic text in rPh is a reading aid and must stay out of the name.
  PutZipPart(book, "xl/strings.xml",
             R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<si><t>Name</t></si>
<si><r><rPr><b/></rPr><t xml:space="preserve">Núñez, </t></r><r><t>José</t></r><rPh sb="0" eb="1"><t>ヌ</t></rPh></si>
<si><t>Arrival</t></si>
</sst>)");
  PutZipPart(
      book, "xl/worksheets/crew.xml",
      R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="2"><c r="A2" t="s"><v>0</v></c><c r="C2" t="s"><v>2</v></c><c r="D2" t="inlineStr"><is><t>Active</t></is></c></row>
<row r="5"><c r="A5" t="s"><v>1</v></c><c r="C5"><f>TODAY()</f><v>44196</v></c><c r="D5" t="b"><v>0</v></c></row>
<row><c t="inlineStr"><is><r><t>Zoë</t></r><r><t xml:space="preserve"> Smith</t></r></is></c><c/><c><v>44196.5</v></c></row>
<row r="9"><c r="B9" s="1"/></row>
</sheetData></worksheet>)");
  PutZipPart(
      book, "xl/worksheets/sheet1.xml",
      R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="1"><c r="A1" t="inlineStr"><is><t>Only notes</t></is></c></row>
</sheetData></worksheet>)");

  EXPECT_EQ(ManifestSheetNames(book), QStringList({"Notes", "Crew"}));
  EXPECT_EQ(ReadManifest(book).Headings, QStringList({"Only notes"}));
  const TManifestSheet sheet = ReadManifest(book, 1);
  EXPECT_EQ(sheet.Headings, QStringList({"Name", "", "Arrival", "Active"}));
  // The cell missing at D6 comes back empty, so each row is as wide as the headings.
  EXPECT_EQ(sheet.Rows, QList<QStringList>({{"Núñez, José", "", "44196", "FALSE"},
                                            {"Zoë Smith", "", "44196.5", ""}}));
  EXPECT_EQ(sheet.Lines, QList<int>({5, 6}));
  EXPECT_TRUE(sheet.Date1904);
  // The serial is 1 January 2025 only with the flag: 44196 + 1462 = 45658 in the 1900 system.
  EXPECT_EQ(ParseManifestDate(sheet.Rows[0][2], sheet.Date1904, TDateOrder::DayFirst),
            DayOf(QDate(2025, 1, 1)));
}

// Each case is one row of a single sheet, with the expected stays as offsets from the first day. A
// departure is the arrival plus the days on, so back-to-back swings share a day.
TEST(ManifestRows, RostersToSwings) {
  const QDate d(2027, 2, 1);
  const int day = DayOf(d);
  const QString first = d.toString(Qt::ISODate);
  // Slashed dates, day first as RowsOf reads them, while the first day is written in ISO form.
  const auto date = [&](int ADays) { return d.addDays(ADays).toString(u"dd/MM/yyyy"); };
  // Swings begin every on + off days until the count or the last day ends them. With 14/14 to day
  // 35, the swing due from 28 to 42 is cut at 35; with the last day at 28 it would have no nights
  // and is left out. For 14/14 from day 3 to 59 the third swing would arrive on day 59, so two
  // remain.
  const struct {
    const char* Name;
    QStringList Cells;  // days on, days off, first day, swings, last day, arrival, departure,
                        // roster
    QList<std::pair<int, int>> Stays;
  } cases[] = {
      {"two swings",
       {"14", "14", first, "2", "", "", "", ""},
       {{day, day + 14}, {day + 28, day + 42}}},
      {"three unequal swings",
       {"21", "7", first, "3", "", "", "", ""},
       {{day, day + 21}, {day + 28, day + 49}, {day + 56, day + 77}}},
      {"back to back",
       {"7", "0", first, "2", "", "", "", ""},
       {{day, day + 7}, {day + 7, day + 14}}},
      {"until a last day that cuts a swing",
       {"14", "14", first, "", date(35), "", "", ""},
       {{day, day + 14}, {day + 28, day + 35}}},
      {"a last day on a swing's arrival",
       {"14", "14", first, "", date(28), "", "", ""},
       {{day, day + 14}}},
      {"the earlier of count and last day",
       {"14", "7", first, "5", date(50), "", "", ""},
       {{day, day + 14}, {day + 21, day + 35}, {day + 42, day + 50}}},
      {"a roster wins over dates",
       {"10", "10", first, "1", "", date(3), date(40), ""},
       {{day, day + 10}}},
      {"dates alone", {"", "", "", "", "", date(3), date(30), ""}, {{day + 3, day + 30}}},
      // A roster in one cell, its swings from the mobilisation to the demobilisation.
      {"one cell between the dates",
       {"", "", "", "", "", date(3), date(59), "14/14"},
       {{day + 3, day + 17}, {day + 31, day + 45}}},
      {"one cell in weeks",
       {"", "", first, "2", "", "", "", "2/1 weeks"},
       {{day, day + 14}, {day + 21, day + 35}}},
      {"one cell with a colon",
       {"", "", first, "", date(30), "", "", "21:7"},
       {{day, day + 21}, {day + 28, day + 30}}},
  };
  QList<QStringList> rows;
  // The cells lack a name, which every row needs, so the same one is put in front to match the
  // first heading.
  for (const auto& c : cases) rows << QStringList{"Worker"} + c.Cells;
  const QList<TCrewRow> crew = RowsOf(SheetOf({"Name", "Days on", "Days off", "First day", "Swings",
                                               "Last day", "Arrival", "Departure", "Roster"},
                                              rows));
  // Each row gives one crew row, good or bad, so results and cases can be paired by index.
  ASSERT_EQ(crew.size(), std::size(cases));
  for (qsizetype i = 0; i < crew.size(); ++i) {
    EXPECT_EQ(crew[i].Fault, QString()) << cases[i].Name;
    EXPECT_EQ(StaysOf(crew[i]), cases[i].Stays) << cases[i].Name;
  }
}

// A bad row is kept, with its line and one reason, and does not stop the rows after it. Half a
// name is enough, and the limits are tried from both sides: 100 swings pass and 101 do not.
TEST(ManifestRows, BadRowsKeepTheirLineAndReason) {
  const QDate d(2027, 2, 5);
  const auto date = [&](int ADays) { return d.addDays(ADays).toString(u"dd/MM/yyyy"); };
  // Messages show dates in the display form, not as typed. The expected text goes through the same
  // function, so the test holds whatever that form is.
  const auto shown = [&](int ADays) { return DisplayDate(DateToDateTime(d.addDays(ADays))); };
  // With 1 day on and 0 off, a swing starts every day: a last day 100 days after the first gives
  // exactly 100 swings, and one day more is refused rather than cut to 100.
  const struct {
    QStringList Cells;  // first name, surname, gender, arrival, departure, days on, days off,
                        // first day, swings, last day
    QString Reason;     // "" for a good row
  } cases[] = {
      {{"", "", "M", date(0), date(9), "", "", "", "", ""}, "no name"},
      {{"", "Ortiz", "", date(0), date(9), "", "", "", "", ""}, ""},
      {{"Ana", "", "?", date(0), date(9), "", "", "", "", ""}, "gender '?' is not known"},
      {{"Ana", "Ortiz", "", "", date(9), "", "", "", "", ""}, "no arrival"},
      {{"Ana", "Ortiz", "", "31/02/2027", date(9), "", "", "", "", ""},
       "arrival '31/02/2027' is not a date"},
      {{"Ana", "Ortiz", "", date(0), "", "", "", "", "", ""}, "no departure"},
      {{"Ana", "Ortiz", "", date(2), date(0), "", "", "", "", ""},
       QStringLiteral("departure %1 is before arrival %2").arg(shown(0), shown(2))},
      {{"Ana", "Ortiz", "", date(2), date(2), "", "", "", "", ""},
       QStringLiteral("departure %1 is on the day of arrival %1").arg(shown(2))},
      {{"Ana", "Ortiz", "", "", "", "0", "14", date(0), "2", ""},
       "days on '0' is not a number from 1 to 365"},
      {{"Ana", "Ortiz", "", "", "", "two", "14", date(0), "2", ""},
       "days on 'two' is not a number from 1 to 365"},
      {{"Ana", "Ortiz", "", "", "", "14", "-1", date(0), "2", ""},
       "days off '-1' is not a number from 0 to 365"},
      {{"Ana", "Ortiz", "", "", "", "14", "14", "", "2", ""}, "no first day"},
      {{"Ana", "Ortiz", "", "", "", "14", "14", date(0), "", ""}, "no swing count or last day"},
      {{"Ana", "Ortiz", "", "", "", "1", "0", date(0), "100", ""}, ""},
      {{"Ana", "Ortiz", "", "", "", "1", "0", date(0), "101", ""},
       "swings '101' is not a number from 1 to 100"},
      {{"Ana", "Ortiz", "", "", "", "1", "0", date(0), "", date(100)}, ""},
      {{"Ana", "Ortiz", "", "", "", "1", "0", date(0), "", date(101)},
       QStringLiteral("more than 100 swings before the last day %1").arg(shown(101))},
      {{"Ana", "Ortiz", "", "", "", "7", "7", date(0), "", date(0)},
       QStringLiteral("last day %1 is not after first day %1").arg(shown(0))},
      {{"Ana", "Ortiz", "", "", "", "7", "7", date(0), "", "31/04/2027"},
       "last day '31/04/2027' is not a date"},
  };
  TManifestSheet sheet;
  sheet.Headings = {"First name", "Surname",  "Gender",    "Arrival", "Departure",
                    "Days on",    "Days off", "First day", "Swings",  "Last day"};
  for (const auto& c : cases) {
    sheet.Rows << c.Cells;
    // Lines with gaps, as blank lines and line breaks in cells leave them.
    sheet.Lines << 7 + 3 * static_cast<int>(sheet.Lines.size());
  }
  const QList<TCrewRow> crew = RowsOf(sheet);
  ASSERT_EQ(crew.size(), std::size(cases));
  for (qsizetype i = 0; i < crew.size(); ++i) {
    // The line goes in front of the reason here, so the cases need not know where they stand in
    // the sheet.
    const QString expected =
        cases[i].Reason.isEmpty()
            ? QString()
            : QStringLiteral("line %1: %2").arg(sheet.Lines[i]).arg(cases[i].Reason);
    EXPECT_EQ(crew[i].Line, sheet.Lines[i]);
    EXPECT_EQ(crew[i].Fault, expected);
    // A faulty row has no stays at all, not even those worked out before the fault, and a good one
    // has at least one.
    EXPECT_EQ(crew[i].Stays.isEmpty(), !expected.isEmpty()) << expected.toStdString();
  }
  // These indexes are positions in the cases above: 1 has only a surname, 13 reaches 100 swings by
  // count and 15 by last day. A case added before them shifts them.
  EXPECT_EQ(crew[1].Name, QStringLiteral("Ortiz"));
  EXPECT_EQ(crew[13].Stays.size(), 100);
  EXPECT_EQ(crew[15].Stays.size(), 100);
}

TEST_F(ManifestFiles, FilesThatAreNoManifest) {
  const QString notManifest = QStringLiteral("The file is not a CSV or an Excel workbook");
  // The length is given because the bytes include NULs, at which a plain literal would end. The
  // name says .csv, so it has to be the content that gets the file refused.
  WriteFile(Path("picture.csv"), QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
  ExpectFileError(Path("picture.csv"), 0, notManifest);
  // A sound zip archive, but with nothing of a workbook in it, so it is refused as the wrong kind
  // of file.
  PutZipPart(Path("archive.xlsx"), "readme.txt", "not a workbook");
  ExpectFileError(Path("archive.xlsx"), 0, notManifest);
  // Begins like a zip archive and then stops, so it is taken for a workbook that cannot be opened
  // and gets another message than the two before.
  WriteFile(Path("truncated.xlsx"), QByteArray("PK\x03\x04\x14\0\0\0", 8));
  ExpectFileError(Path("truncated.xlsx"), 0, QStringLiteral("The workbook cannot be opened"));
  // Lines of only spaces or commas hold no cell with text, so the file counts as empty although it
  // has bytes.
  WriteFile(Path("empty.csv"), "\r\n  \r\n,,\r\n");
  ExpectFileError(Path("empty.csv"), 0, QStringLiteral("The file is empty"));
  WriteFile(Path("one.csv"), "Name\r\nAna\r\n");
  ExpectFileError(Path("one.csv"), 1, QStringLiteral("The file has no sheet 2"));
  // A CSV has one sheet, index 0, whose name is empty; this is why index 1 above is refused.
  EXPECT_EQ(ManifestSheetNames(Path("one.csv")), QStringList({QString()}));
  // The message has to name the file that could not be found.
  ExpectFileError(Path("missing.csv"), 0, QStringLiteral("missing.csv"));
  EXPECT_THROW(ManifestSheetNames(Path("missing.csv")), EFileError);
}

// A readable table about something else is no error for the reader. None of its headings matches a
// field, and the fault appears only when the rows are converted.
TEST_F(ManifestFiles, OtherTablesGiveRowsWithoutNames) {
  WriteFile(Path("bank.csv"), "Date,Amount,Reference\r\n2027-02-05,120.50,Rent\r\n");
  const TManifestSheet sheet = ReadManifest(Path("bank.csv"));
  EXPECT_EQ(MatchManifestColumns(sheet.Headings), QList<TCrewField>(3, F::Ignore));
  const QList<TCrewRow> rows = RowsOf(sheet);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].Fault, QStringLiteral("line 2: no name"));
}

TEST_F(ManifestFiles, ReadingStopsWhenCancelled) {
  const TManifestOptions options{.Workers = 2000};
  WriteCrewCsv(Path("crew.csv"), options);
  WriteCrewXlsx(Path("crew.xlsx"), options);
  // Already set when the reads start, so both the CSV and the workbook path have to notice it by
  // themselves.
  TCancelFlag cancel = true;
  EXPECT_THROW(ReadManifest(Path("crew.csv"), 0, &cancel), EWorkCancelled);
  EXPECT_THROW(ReadManifest(Path("crew.xlsx"), 0, &cancel), EWorkCancelled);
  // The same flag, once cleared, lets a full read through, so a cancelled read leaves nothing
  // behind that stops the next.
  cancel = false;
  EXPECT_EQ(ReadManifest(Path("crew.xlsx"), 0, &cancel).Rows.size(), options.Workers);
}

TEST_F(ManifestFiles, TenThousandRowsInUnderASecond) {
  const TManifestOptions options{.Workers = 10000, .QuotedLineBreaks = true};
  WriteCrewCsv(Path("crew.csv"), options);
  WriteCrewXlsx(Path("crew.xlsx"), options);
  for (const QString name : {"crew.csv", "crew.xlsx"}) {
    QElapsedTimer timer;
    timer.start();
    const TManifestSheet sheet = ReadManifest(Path(name));
    // Taken between the two steps so that the printed line shows which of them is slow; the budget
    // applies to their sum.
    const qint64 read = timer.elapsed();
    const QList<TCrewRow> rows = RowsOf(sheet);
    const qint64 total = timer.elapsed();
    std::cout << name.toStdString() << ": read " << read << " ms, rows " << total - read << " ms\n";
    EXPECT_EQ(rows.size(), options.Workers);
    // Rows given up early with a fault would make the time look better than it is, so every row
    // has to be good.
    EXPECT_TRUE(std::all_of(rows.begin(), rows.end(),
                            [](const TCrewRow& ARow) { return ARow.Fault.isEmpty(); }));
    EXPECT_LT(total, ReadBudgetMs) << name.toStdString();
  }
}
