#include <gtest/gtest.h>

#include <QSet>

#include "common/DateUtils.h"
#include "common/Identifiers.h"
#include "common/SqlLiteral.h"

TEST(SqlLiteral, QuotingAndPatterns) {
  const struct {
    QString Actual, Expected;
  } cases[] = {
      {QuotedStr(QStringLiteral("it's")), QStringLiteral("'it''s'")},
      {QuotedStr({}), QStringLiteral("''")},
      {QuotedStr(QStringLiteral("a\\b\"c%_;--\nÄ")), QStringLiteral("'a\\b\"c%_;--\nÄ'")},
      {QuotedStr(QStringLiteral("''")), QStringLiteral("''''''")},
      {QuotedList({QStringLiteral("a"), QStringLiteral("it's")}), QStringLiteral("'a', 'it''s'")},
      {LikeSubstring(QStringLiteral("50%")), QStringLiteral("'%50%%'")},
      {LikePrefix(QStringLiteral("O'B_")), QStringLiteral("'O''B_%'")},
      {DateToSQLValue(QStringLiteral("2016-02-29")), QStringLiteral("'2016-02-29'")},
      {DateToSQLValue({}), QStringLiteral("NULL")},
      {DateToSQLValue(QStringLiteral("0000-00-00")), QStringLiteral("NULL")},
      {DateToSQLLiteral(QStringLiteral("2016-12-31 23:59:59")),
       QStringLiteral("#2016-12-31 23.59.59#")},
      {DateToSQLLiteral(QStringLiteral("2016-03-01")), QStringLiteral("#2016-03-01#")},
      {DateToSQLLiteral({}), QStringLiteral("NULL")},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Actual, c.Expected);
}

// The whole text has to be a number: 12x gives 0, not 12, and a leading space is enough to fail.
// 2147483648 is one above the largest int and gives 0 instead of being cut to the limit.
TEST(SqlLiteral, StrToIntOrZero) {
  const struct {
    const char* Text;
    int Value;
  } cases[] = {{"42", 42},       {"-7", -7}, {"", 0},    {"abc", 0},
               {"12x", 0},       {" 5", 0},  {"1.5", 0}, {"2147483647", 2147483647},
               {"2147483648", 0}};
  for (const auto& c : cases)
    EXPECT_EQ(StrToIntOrZero(QString::fromUtf8(c.Text)), c.Value) << c.Text;
}

// Text already filled in is not searched again: the %d inside the first literal stays as it is,
// and -12 goes to the %d of the statement.
TEST(SqlLiteral, FormatFillsPlaceholdersInOrderOnly) {
  const QString sql = TSqlFormat(QStringLiteral("Select %s Where A = %d And B = %s "))
                          .Literal(QuotedStr(QStringLiteral("%d 100%")))
                          .Int(-12)
                          .Literal(QStringLiteral("NULL"));
  EXPECT_EQ(sql, QStringLiteral("Select '%d 100%' Where A = -12 And B = NULL "));
  // The kind of value must match its placeholder. The conversion to QString is part of the
  // expression, so the error may come from either step.
  EXPECT_THROW(QString(TSqlFormat(QStringLiteral("A = %d")).Literal(QStringLiteral("x"))),
               std::logic_error);
}

TEST(Identifiers, NewIDIsUniqueUpperRegistryForm) {
  QSet<QString> seen;
  for (int i = 0; i < 2000; ++i) {
    const QString id = NewID();
    // 38 characters are 32 hex digits, 4 hyphens and 2 braces. With the brace at 0 and eight
    // digits after it, the first hyphen falls on 9 and the last on 24.
    ASSERT_EQ(id.size(), 38);
    ASSERT_TRUE(id.startsWith(u'{') && id.endsWith(u'}'));
    ASSERT_EQ(id, id.toUpper());
    ASSERT_EQ(id.at(9), u'-');
    ASSERT_EQ(id.at(24), u'-');
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 2000);
}

TEST(Identifiers, DigestIsStableCaseSensitiveAndSevenBit) {
  EXPECT_EQ(MD5Hex({}), QStringLiteral("D41D8CD98F00B204E9800998ECF8427E"));
  EXPECT_EQ(MD5Hex(QStringLiteral("abc")), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
  // An empty password is digested as a fixed text, so its digest differs from that of empty input
  // above.
  EXPECT_EQ(PasswordDigest({}), MD5Hex(QStringLiteral("QuTrV")));
  EXPECT_NE(PasswordDigest(QStringLiteral("Secret")), PasswordDigest(QStringLiteral("secret")));
  EXPECT_EQ(ToSevenBitAscii(QStringLiteral("Crème Brûlée Å")), QByteArray("Creme Brulee A"));
  // Each character without a plain form gives one question mark, even the emoji, which takes two
  // UTF-16 units in a QString.
  EXPECT_EQ(ToSevenBitAscii(QStringLiteral("中€ß😀")), QByteArray("????"));
  // The digest is taken from the seven-bit form, so texts that differ only in accents share one.
  EXPECT_EQ(MD5Hex(QStringLiteral("café")), MD5Hex(QStringLiteral("cafe")));
}

TEST(DateUtils, DayCountAndStoredForms) {
  // Dates are counted in days from 1899-12-30, with the time of day as the fraction: .75 is 18:00.
  EXPECT_EQ(FormatDate(0), QStringLiteral("1899-12-30"));
  EXPECT_EQ(DateToDateTime(QDate(2016, 3, 1)), 42430.0);
  EXPECT_EQ(FormatDate(42430.75), QStringLiteral("2016-03-01"));
  EXPECT_EQ(FormatDayEnd(42430), QStringLiteral("2016-03-01 23:59:59"));
  EXPECT_EQ(ParseStoredDateTime(QStringLiteral("2016-03-01")), 42430.0);
  EXPECT_DOUBLE_EQ(ParseStoredDateTime(QStringLiteral("2016-03-01 18:00:00")), 42430.75);
  EXPECT_EQ(ParseStoredDateTime(QStringLiteral("garbage")), 0.0);
  EXPECT_EQ(ParseStoredDateTime(QStringLiteral("abcd-03-01")), 0.0);
  EXPECT_EQ(ParseStoredDateTime(QStringLiteral("2016-02-30")), 0.0);
  // A wrong time costs only the time, while a wrong date, as in the lines above, gives 0 for the
  // whole value.
  EXPECT_EQ(ParseStoredDateTime(QStringLiteral("2016-03-01 25:00:00")), 42430.0);
  // The fraction is cut towards zero, so -1.5 gives -1 and not -2.
  EXPECT_EQ(DateTimeDays(-1.5), -1);
}

// A whole date typed into a date box, read in the order of the screens' format.
TEST(DateUtils, TypedWholeDates) {
  struct TCase {
    const char* Format;
    const char* Typed;
    QDate Expected;
  };
  const QLocale english(QLocale::English, QLocale::UnitedKingdom);
  const QDate aug15(2024, 8, 15), may8(2024, 5, 8), aug5(2024, 8, 5);
  // The format decides only where the typed text leaves the order open: 5/8/2024 is 5 August under
  // dd/MM/yyyy and 8 May under M/d/yyyy. A month name or a leading year settles it under any of
  // the formats tried. An impossible day or a missing year gives a null date.
  const TCase cases[] = {
      {"d MMM yyyy", "15 Aug 2024", aug15}, {"d MMM yyyy", "15 august 2024", aug15},
      {"d MMM yyyy", "15/08/2024", aug15},  {"d MMM yyyy", "  5.8.2024 ", aug5},
      {"dd/MM/yyyy", "15 Aug 2024", aug15}, {"dd/MM/yyyy", "5/8/2024", aug5},
      {"M/d/yyyy", "5/8/2024", may8},       {"M/d/yyyy", "15 Aug 2024", aug15},
      {"M/d/yyyy", "Aug 15, 2024", aug15},  {"yyyy-MM-dd", "2024-08-15", aug15},
      {"dd/MM/yyyy", "2024-08-15", aug15},  {"dd/MM/yyyy", "31/02/2024", {}},
      {"d MMM yyyy", "soon", {}},           {"d MMM yyyy", "", {}},
      {"d MMM yyyy", "15 Aug", {}},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ParseTypedDate(QString::fromUtf8(c.Typed), QLatin1String(c.Format), english),
              c.Expected)
        << c.Format << " " << c.Typed;
}
