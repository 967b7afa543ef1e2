/*
 * Checks that SQL written in the Jet dialect means the same on SQLite and on PostgreSQL. The first
 * two tests compare the translated text alone and need no database. The others create one, connect
 * an engine to it and send Jet statements through that engine, looking at the rows, the Null rules
 * and the errors that come back. The same expectations hold for whichever engine the fixture
 * connects to, so a change for one engine has to keep the other's results.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include "TestSupport.h"
#include "storage/JetDialect.h"

// Dates, Now(), Top and brackets are translated as code but must stay as they are inside quotes,
// where they are somebody's data. Forms that only resemble a feature, such as Top without a number
// or Switch with a single argument, pass through unchanged.
TEST(JetDialect, TranslatesOnlyOutsideQuotedText) {
  // Top n moves to the end of its own Select as Limit n. In a subquery that is before the closing
  // bracket, and in the outer query it takes the place of the trailing space. Switch is split at
  // commas outside quotes and brackets, so 'a,(b' and f(1, 2) each stay whole.
  const struct {
    const char* Jet;
    const char* Sqlite;
  } cases[] = {
      {"Select * From T Where D = #2016-03-01# ", "Select * From T Where D = '2016-03-01' "},
      {"Where D Between #2016-03-01# And #2016-03-31 23.59.59# ",
       "Where D Between '2016-03-01' And '2016-03-31 23:59:59' "},
      // Midnight is the day itself, as stored.
      {"Where D = #2016-02-29 00.00.00# ", "Where D = '2016-02-29' "},
      {"Where D >= #2016-03-01 0:00:00# ", "Where D >= '2016-03-01' "},
      {"Where D < #2016-03-01 00.00.01# ", "Where D < '2016-03-01 00:00:01' "},
      {"Select Top 1 * From T Order By A ", "Select * From T Order By A Limit 1"},
      {"Select Distinct Top 5 A From T ", "Select Distinct A From T Limit 5"},
      {"Select A From (Select Top 2 B From T) As X ",
       "Select A From (Select B From T Limit 2) As X "},
      {"Insert Into G(Name) Values('#2016-03-01#') ",
       "Insert Into G(Name) Values('#2016-03-01#') "},
      {"Insert Into G(Name) Values('it''s Now() Top 1 [x]') ",
       "Insert Into G(Name) Values('it''s Now() Top 1 [x]') "},
      {"Select [Count] From NameCount ", "Select [Count] From NameCount "},
      {"Select Top From T ", "Select Top From T "},
      {"Select \"a'b\" ", "Select 'a''b' "},
      {"Sum(Switch(D = #2016-02-28#, 1, True, 0)) As S28 ",
       "Sum((Case When D = '2016-02-28' Then 1 When True Then 0 End)) As S28 "},
      {"Switch(N = 'a,(b', f(1, 2), True, 'x''') ",
       "(Case When N = 'a,(b' Then f(1, 2) When True Then 'x''' End) "},
      {"Switch(1) ", "Switch(1) "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(JetToSqlite(QString::fromUtf8(c.Jet)), QString::fromUtf8(c.Sqlite)) << c.Jet;
  // Text between hash signs that is no date raises an error and is not passed on to the engine.
  EXPECT_THROW(JetToSqlite(QStringLiteral("Select #not a date# ")), EDatabaseError);
  // A date literal that is never closed is refused too, though the date itself is readable.
  EXPECT_THROW(JetToSqlite(QStringLiteral("Select #2016-03-01 ")), EDatabaseError);
}

// Unlike SQLite, where dates are plain text, PostgreSQL gets typed literals: DATE for a whole day
// or midnight, TIMESTAMP once there is a time. Bracketed names become quoted lower-case names,
// since unquoted names are folded to lower case there. The empty Escape turns off the backslash,
// which PostgreSQL otherwise treats as the escape character in a Like pattern.
TEST(JetDialect, PostgresFormOfEachFeature) {
  // Folded(x) is shorthand of this table only and is expanded before the comparison, which keeps
  // the rows readable.
  const struct {
    const char* Jet;
    const char* Postgres;
  } cases[] = {
      {"Where D Between #2016-03-01# And #2016-03-31 23.59.59# ",
       "Where D Between DATE '2016-03-01' And TIMESTAMP '2016-03-31 23:59:59' "},
      {"Where D = #2016-02-29 00.00.00# ", "Where D = DATE '2016-02-29' "},
      {"Select Top 1 * From T Order By A ", "Select * From T Order By A Limit 1"},
      {"Select [Count], [Position] From G ", "Select \"count\", \"position\" From G "},
      {"Set UpdateTime = Now(), T = Now (), X = 'Now()' ",
       "Set UpdateTime = LocalTimestamp(0), T = LocalTimestamp(0), X = 'Now()' "},
      {"Where Name Like '%a_b%' And G.Company Like \"x\" ",
       "Where Folded(Name) Like Folded('%a_b%') Escape '' And Folded(G.Company) Like Folded('x') "
       "Escape '' "},
      {"Where [Position] Like '1' ", "Where Folded(\"position\") Like Folded('1') Escape '' "},
      {"Sum(Switch(D = #2016-02-28#, 1, True, 0)) ",
       "Sum((Case When D = DATE '2016-02-28' Then 1 When True Then 0 End)) "},
      {"Insert Into G(N) Values('[x] Like #1#') ", "Insert Into G(N) Values('[x] Like #1#') "},
  };
  // Both sides of a Like are lowered, decomposed, stripped of their accents, composed again and
  // the letters that do not decompose replaced.
  static const QRegularExpression folded(QStringLiteral("Folded\\(([^()]*)\\)"));
  // \1 receives the text between the brackets of Folded. Decomposing splits ö into o and a
  // combining mark, and the ranges remove the mark. A letter such as ø has no such parts, so
  // translate maps it to o by position in the two lists.
  const QString fold = QStringLiteral(
      "translate(normalize(regexp_replace(normalize(lower(\\1 Collate \"und-x-icu\"), NFD), "
      "'[\\u0300-\\u036f\\u1ab0-\\u1aff\\u1dc0-\\u1dff\\u20d0-\\u20ff\\ufe20-\\ufe2f]', '', "
      "'g'), NFC), 'łøđħıŧŀ', 'lodhitl')");
  // Only the expected text is expanded, and at every place where Folded stands: twice for one
  // Like, four times for the case with two.
  for (const auto& c : cases)
    EXPECT_EQ(JetToPostgres(QString::fromUtf8(c.Jet)),
              QString::fromUtf8(c.Postgres).replace(folded, fold))
        << c.Jet;
}

// The engine's own behaviour, on a file or (HALVERN_TEST_PG) on the server.
class DialectOnFile : public TCampFixture {
 protected:
  // The database must exist before the engine connects to it. The tests then use this engine
  // directly, without the manager in between.
  void SetUp() override {
    CreateDb();
    FEngine = Connect();
  }
  // Returns one column as text in the order of the rows. An empty result gives an empty list, and
  // a name that is not in the result throws.
  QStringList Column(const QString& ASQL, const QString& AName) {
    TDataSet result;
    FEngine->Open(ASQL, result);
    QStringList values;
    for (result.First(); !result.Eof(); result.Next())
      values += result.FieldByName(AName).AsString();
    return values;
  }
  // The values are joined in by hand because chained arg() calls would also replace a marker such
  // as %1 that came in with an earlier value.
  void Guest(const QString& AID, const QString& AName) {
    FEngine->Execute(QStringLiteral("Insert Into Guest(ID, Name, Gender, IsDelete) Values(") +
                     QuotedStr(AID) + QStringLiteral(", ") + QuotedStr(AName) +
                     QStringLiteral(", 0, 0) "));
  }
  std::unique_ptr<TDbEngine> FEngine;
};

TEST_F(DialectOnFile, HostileTextIsStoredAndReadBackExactly) {
  // Each entry would change if some layer treated it as SQL, as a pattern or as an escape, or
  // altered its line ends or encoding.
  const QStringList names = {
      QStringLiteral("#2016-03-01#"),
      QStringLiteral("it's Now()"),
      QStringLiteral("a\\b\"c"),
      QStringLiteral("100%_x"),
      QStringLiteral("[x]; Drop Table Guest; --"),
      QStringLiteral("line1\nline2\r\n"),
      QStringLiteral("Öhman – 東京 😀"),
      QString(),
      QStringLiteral("Select Top 1 * From Guest"),
      QStringLiteral("''"),
  };
  // IDs are text and sort as text. Ten names give the IDs 0 to 9, so Order By ID returns them in
  // list order; with an eleventh, 10 would come right after 1.
  for (int i = 0; i < names.size(); ++i) Guest(QString::number(i), names.at(i));
  const QStringList back =
      Column(QStringLiteral("Select ID, Name From Guest Order By ID "), QStringLiteral("Name"));
  EXPECT_EQ(back, names);
  // Each name must also be found by equality, and only once. For QString() this means it was
  // stored as an empty text, since a Null never equals anything.
  for (const QString& name : names)
    EXPECT_EQ(Column(QStringLiteral("Select ID From Guest Where Name = ") + QuotedStr(name),
                     QStringLiteral("ID"))
                  .size(),
              1)
        << name.toStdString();
  // The table and all its rows are still there, so the Drop Table in one of the names was only
  // stored.
  EXPECT_EQ(Column(QStringLiteral("Select Name From Guest "), QStringLiteral("Name")).size(),
            names.size());
}

// Sorting puts accented letters with their base letter; equality still tells them apart.
TEST_F(DialectOnFile, TextComparisonIgnoresCaseForAllLetters) {
  Guest(QStringLiteral("1"), QStringLiteral("Äsa Ölund"));
  Guest(QStringLiteral("2"), QStringLiteral("bob"));
  Guest(QStringLiteral("3"), QStringLiteral("ÅKE"));
  Guest(QStringLiteral("4"), QStringLiteral("Carl"));
  // Gives the matching IDs as one text such as 1,3,4, so a failure shows exactly which rows were
  // found.
  const auto ids = [this](const char* AWhere) {
    return Column(QStringLiteral("Select ID From Guest Where ") + QString::fromUtf8(AWhere) +
                      QStringLiteral(" Order By ID "),
                  QStringLiteral("ID"))
        .join(u',');
  };
  // The case of Ä and Ö has to be ignored as well, which SQLite's built-in NOCASE does for the 26
  // ASCII letters only.
  EXPECT_EQ(ids("Name = 'äSA öLUND'"), QStringLiteral("1"));
  EXPECT_EQ(ids("Name <> 'BOB'"), QStringLiteral("1,3,4"));
  EXPECT_EQ(ids("Name Like '%ölu%'"), QStringLiteral("1"));
  // The underscore stands for exactly one character, here the K of ÅKE.
  EXPECT_EQ(ids("Name Like 'å_e'"), QStringLiteral("3"));
  EXPECT_EQ(ids("Name Like 'C%'"), QStringLiteral("4"));
  EXPECT_EQ(ids("Name Like '%'"), QStringLiteral("1,2,3,4"));
  EXPECT_EQ(ids("Name In ('BOB', 'carl')"), QStringLiteral("2,4"));
  // Without its accents the name is a different one, so nothing is found.
  EXPECT_EQ(ids("Name = 'Asa Olund'"), QString());
  // Ordered as ake, asa, bob, carl. By code point Carl would come first and the two accented names
  // last.
  EXPECT_EQ(Column(QStringLiteral("Select Name From Guest Order By Name "), QStringLiteral("Name")),
            (QStringList{QStringLiteral("ÅKE"), QStringLiteral("Äsa Ölund"), QStringLiteral("bob"),
                         QStringLiteral("Carl")}));
}

TEST_F(DialectOnFile, JetFeaturesReturnTheRowsTheyMean) {
  // Count is also the name of a function, so the column is bracketed here and left bare in the
  // query below; both must reach the column.
  FEngine->Execute(QStringLiteral("Insert Into NameCount(Name, [Count]) Values('Invoice', 7) "));
  EXPECT_EQ(Column(QStringLiteral("Select Count From NameCount Where Name = 'invoice' "),
                   QStringLiteral("Count")),
            QStringList{QStringLiteral("7")});
  // The marker %1 fills both the ID and the last digit of the day: 7, 8 and 9 give o7 to o9 on 27,
  // 28 and 29 February 2016.
  for (int day = 1; day <= 3; ++day)
    FEngine->Execute(QStringLiteral("Insert Into RoomOccupation(ID, BedID, RoomID, ReservationID, "
                                    "ReservationStatus, GuestID, GuestName, OccupationDate, "
                                    "IsDelete) Values('o%1', 'b', 'r', 'res', 1, 'g', 'n', "
                                    "'2016-02-2%1', 0) ")
                         .arg(day + 6));
  EXPECT_EQ(Column(QStringLiteral("Select ID From RoomOccupation Where OccupationDate Between "
                                  "#2016-02-28# And #2016-02-29 23.59.59# Order By ID "),
                   QStringLiteral("ID")),
            (QStringList{QStringLiteral("o8"), QStringLiteral("o9")}));
  // A literal at midnight finds the stored day: equality and the lower bound of a range.
  EXPECT_EQ(Column(QStringLiteral("Select ID From RoomOccupation Where OccupationDate = "
                                  "#2016-02-29 00.00.00# "),
                   QStringLiteral("ID")),
            QStringList{QStringLiteral("o9")});
  // As text, 2016-02-29 sorts before 2016-02-29 00:00:00. If the literal kept its midnight, this
  // lower bound would lose the very day it names.
  EXPECT_EQ(Column(QStringLiteral("Select ID From RoomOccupation Where OccupationDate >= "
                                  "#2016-02-29 00.00.00# "),
                   QStringLiteral("ID")),
            QStringList{QStringLiteral("o9")});
  // The limit has to apply after the sorting, which gives o9 and not just some first row.
  EXPECT_EQ(Column(QStringLiteral("Select Top 1 ID From RoomOccupation Order By ID Desc "),
                   QStringLiteral("ID")),
            QStringList{QStringLiteral("o9")});
  // Of the three nights only the 28th counts as 1, so the sum is 1 + 0 + 0. The Switch sits inside
  // a subquery with its own grouping.
  EXPECT_EQ(Column(QStringLiteral("Select RG.S28 From (Select RoomID, "
                                  "Sum(Switch(OccupationDate = #2016-02-28#, 1, True, 0)) As S28 "
                                  "From RoomOccupation Group By RoomID) As RG "),
                   QStringLiteral("S28")),
            QStringList{QStringLiteral("1")});
  EXPECT_EQ(
      Column(QStringLiteral("Select Distinct BedID From RoomOccupation "), QStringLiteral("BedID")),
      QStringList{QStringLiteral("b")});
  // Now() must give the local date, as it is compared with the machine's own calendar day. The
  // first ten characters are the date part.
  const QString now = Column(QStringLiteral("Select Now() As T "), QStringLiteral("T")).value(0);
  EXPECT_EQ(now.left(10), QDate::currentDate().toString(u"yyyy-MM-dd"));
}

TEST_F(DialectOnFile, ResultIsBufferedWithNullRulesAndStrictNames) {
  // Deleted stays: a server refuses a live stay without its nights.
  FEngine->Execute(
      QStringLiteral("Insert Into Reservation(ID, CheckInDate, IsDelete) Values('r1', "
                     "'2016-03-01', 1) "));
  // r2 sets neither a date nor a name nor a status, so its row shows how missing values are read.
  FEngine->Execute(QStringLiteral("Insert Into Reservation(ID, IsDelete) Values('r2', 1) "));
  TDataSet result;
  FEngine->Open(QStringLiteral("Select * From Reservation Order By ID "), result);
  ASSERT_EQ(result.RecordCount(), 2);
  // Dates count in days from 30 December 1899, which makes 1 March 2016 day 42430. The name is
  // written in lower case to show that letter case does not matter in FieldByName.
  EXPECT_EQ(result.FieldByName(QStringLiteral("checkindate")).AsDateTime(), 42430.0);
  result.Next();
  // Missing values read as 0 or as empty text and do not throw, so a caller cannot tell a Null
  // from a real zero this way.
  EXPECT_EQ(result.FieldByName(QStringLiteral("CheckInDate")).AsDateTime(), 0.0);
  EXPECT_EQ(result.FieldByName(QStringLiteral("GuestName")).AsString(), QString());
  EXPECT_EQ(result.FieldByName(QStringLiteral("Status")).AsInteger(), 0);
  // A column that does not exist is an error, unlike a Null, so a misspelt name cannot pass for an
  // empty value.
  EXPECT_THROW(result.FieldByName(QStringLiteral("NoSuchColumn")), EDatabaseError);
  result.Next();
  EXPECT_TRUE(result.Eof());
  // After the last row there is no current record, and reading a field must fail and not repeat
  // the last values.
  EXPECT_THROW(result.FieldByName(QStringLiteral("ID")).AsString(), EDatabaseError);
}

TEST_F(DialectOnFile, FailuresCarryTheEngineMessage) {
  // The exception is caught by hand because its message is checked, which EXPECT_THROW cannot do.
  // FAIL ends the test if nothing was thrown.
  try {
    FEngine->Execute(QStringLiteral("Select * From NoSuchTable "));
    FAIL() << "no error";
  } catch (const EDatabaseError& e) {
    // Letter case is ignored because PostgreSQL folds the unquoted name to lower case and reports
    // it that way.
    EXPECT_TRUE(e.Message().contains(QStringLiteral("NoSuchTable"), Qt::CaseInsensitive))
        << e.what();
  }
  // A second statement is refused, never run.
  EXPECT_THROW(
      FEngine->Execute(QStringLiteral("Update SysUser Set Name = 'x'; Delete From SysUser")),
      EDatabaseError);
  // The first statement must not have run either: the whole text is refused, not just the part
  // after the semicolon.
  EXPECT_EQ(Count(QStringLiteral("Select Count(*) From SysUser Where Name = 'x' ")), 0);
}
