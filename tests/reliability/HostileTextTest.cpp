#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "TextFuzz.h"
#include "common/SqlLiteral.h"

namespace {

// Quoting that forgets to double the inner quote.
QString NaiveQuote(const QString& AText) {
  return u'\'' + AText + u'\'';
}

}  // namespace

// The properties catch the fault they exist for: a text that ends its literal early.
TEST(HostileText, QuotingThatLetsTextOutIsCaught) {
  for (const QString& text : {QStringLiteral("O'Brien"), QStringLiteral("x' Or '1'='1"),
                              QStringLiteral("'; Delete From Guest; --")}) {
    EXPECT_FALSE(LiteralFaults(text, NaiveQuote).isEmpty()) << text.toStdString();
    EXPECT_TRUE(LiteralFaults(text, QuotedStr).isEmpty()) << text.toStdString();
  }
}

// Every input of the committed corpus holds every property, saves through the manager included.
TEST(HostileText, CorpusInputsRoundTrip) {
  const QFileInfoList inputs = QDir(QStringLiteral(CORPUS_DIR)).entryInfoList(QDir::Files);
  ASSERT_GE(inputs.size(), 10);
  for (const QFileInfo& input : inputs) {
    QFile file(input.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList faults = TextFaults(file.readAll());
    EXPECT_TRUE(faults.isEmpty()) << input.fileName().toStdString() << ":\n"
                                  << faults.join(u'\n').toStdString();
  }
}
