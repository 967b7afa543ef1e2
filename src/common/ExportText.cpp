#include <QIODevice>
#include <algorithm>
#include <stdexcept>

#include "common/AppError.h"
#include "common/ExportWriters.h"

namespace {

constexpr int ColumnGap = 2;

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

}  // namespace

void WritePlainTextTable(const TExportTable& ATable, QIODevice& ADevice) {
  const qsizetype columnCount = ATable.Captions.size();
  QList<QStringList> cells;
  cells.reserve(ATable.Rows.size());
  QList<qsizetype> widths(columnCount);
  for (qsizetype c = 0; c < columnCount; ++c) widths[c] = ATable.Captions[c].size();
  for (const QVariantList& row : ATable.Rows) {
    QStringList texts;
    for (qsizetype c = 0; c < columnCount; ++c) {
      texts += OneLine(ExportCellText(row.value(c)));
      widths[c] = std::max(widths[c], texts.back().size());
    }
    cells += texts;
  }

  QString text;
  auto appendLine = [&](const QStringList& ATexts, const QVariantList* AValues) {
    QString line;
    for (qsizetype c = 0; c < columnCount; ++c) {
      if (c > 0) line += QString(ColumnGap, u' ');
      const bool right = AValues && IsNumber(AValues->value(c));
      line += right ? ATexts[c].rightJustified(widths[c]) : ATexts[c].leftJustified(widths[c]);
    }
    // Padding after the last column carries nothing.
    while (line.endsWith(u' ')) line.chop(1);
    text += line + u'\n';
  };
  appendLine(ATable.Captions, nullptr);
  QStringList rules;
  for (qsizetype c = 0; c < columnCount; ++c) rules += QString(widths[c], u'-');
  appendLine(rules, nullptr);
  for (qsizetype r = 0; r < cells.size(); ++r) appendLine(cells[r], &ATable.Rows[r]);

  const QByteArray bytes = text.toUtf8();
  if (ADevice.write(bytes) != bytes.size()) throw EFileError(ADevice.errorString());
}
