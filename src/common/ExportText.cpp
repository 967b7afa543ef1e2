#include <QDataStream>
#include <QIODevice>
#include <QTemporaryFile>
#include <algorithm>
#include <stdexcept>

#include "common/ExportDevice.h"
#include "common/ExportWriters.h"

namespace {

constexpr int ColumnGap = 2;
// Lines are written out in pieces of about this many characters.
constexpr qsizetype FlushChars = 1 << 20;

bool IsNumber(const QVariant& AValue) {
  switch (AValue.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
      return true;
    default:
      return false;
  }
}

// One line per record: a cell that spans lines would break the columns.
QString OneLine(const QString& AText) {
  QString text = AText;
  text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  text.replace(u'\n', u' ');
  text.replace(u'\r', u' ');
  text.replace(u'\t', u' ');
  return text;
}

// A column's width is known only after its last record, so the records' texts wait in a scratch
// file (in order, each with whether it is a number) until the widths are.
class TSpool {
 public:
  TSpool() {
    if (!FFile.open()) throw EFileError(FFile.errorString());
    FStream.setDevice(&FFile);
  }
  void Write(const QStringList& ATexts, const QList<bool>& ARight) { FStream << ATexts << ARight; }
  // After the last Write: the records from the first again.
  void Rewind() {
    if (FStream.status() != QDataStream::Ok || !FFile.flush() || !FFile.seek(0))
      throw EFileError(FFile.errorString());
  }
  bool Read(QStringList& ATexts, QList<bool>& ARight) {
    if (FFile.atEnd()) return false;
    FStream >> ATexts >> ARight;
    if (FStream.status() != QDataStream::Ok) throw EFileError(FFile.errorString());
    return true;
  }

 private:
  QTemporaryFile FFile;
  QDataStream FStream;
};

}  // namespace

void WritePlainTextTable(TExportSource& ASource, QIODevice& ADevice) {
  const QStringList captions = ASource.Captions();
  const qsizetype columnCount = captions.size();
  QList<qsizetype> widths(columnCount);
  for (qsizetype c = 0; c < columnCount; ++c) widths[c] = captions[c].size();
  TSpool spool;
  QStringList texts;
  QList<bool> right;
  for (QList<QVariantList> part = ASource.NextRows(); !part.isEmpty(); part = ASource.NextRows())
    for (const QVariantList& row : part) {
      texts.clear();
      right.clear();
      for (qsizetype c = 0; c < columnCount; ++c) {
        texts += OneLine(ExportCellText(row.value(c)));
        right += IsNumber(row.value(c));
        widths[c] = std::max(widths[c], texts.back().size());
      }
      spool.Write(texts, right);
    }
  spool.Rewind();

  QString text;
  auto appendLine = [&](const QStringList& ATexts, const QList<bool>& ARight) {
    QString line;
    for (qsizetype c = 0; c < columnCount; ++c) {
      if (c > 0) line += QString(ColumnGap, u' ');
      line += ARight.value(c) ? ATexts[c].rightJustified(widths[c])
                              : ATexts[c].leftJustified(widths[c]);
    }
    // Padding after the last column carries nothing.
    while (line.endsWith(u' ')) line.chop(1);
    text += line + u'\n';
    if (text.size() >= FlushChars) {
      WriteExportBytes(ADevice, text.toUtf8());
      text.clear();
    }
  };
  appendLine(captions, {});
  QStringList rules;
  for (qsizetype c = 0; c < columnCount; ++c) rules += QString(widths[c], u'-');
  appendLine(rules, {});
  while (spool.Read(texts, right)) appendLine(texts, right);
  WriteExportBytes(ADevice, text.toUtf8());
}
