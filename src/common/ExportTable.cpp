/*
 * Copies the chosen columns of a model, in the order given, into captions and rows of typed
 * values, and separately turns one such value into text. The values keep their types in the table,
 * so the formatting waits until ExportCellText.
 */
#include <QAbstractItemModel>
#include <QDate>
#include <QDateTime>

#include "common/ExportWriters.h"

TExportTable ReadExportTable(const QAbstractItemModel& AModel, const QList<int>& AColumns) {
  TExportTable table;
  for (int column : AColumns)
    table.Captions += AModel.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
  const int rowCount = AModel.rowCount();
  table.Rows.reserve(rowCount);
  for (int row = 0; row < rowCount; ++row) {
    QVariantList values;
    values.reserve(AColumns.size());
    for (int column : AColumns) {
      const QModelIndex index = AModel.index(row, column);
      QVariant value = AModel.data(index, Qt::DisplayRole);
      // A cell with no display value may be a check box: its state becomes a bool, and a partly
      // checked box counts as false. A cell with neither is still added, so that later values stay
      // under their captions.
      if (!value.isValid()) {
        const QVariant check = AModel.data(index, Qt::CheckStateRole);
        if (check.isValid()) value = check.toInt() == Qt::Checked;
      }
      values += value;
    }
    table.Rows += values;
  }
  return table;
}

QString ExportCellText(const QVariant& AValue) {
  // The id of a custom type is not a compile-time constant, so it cannot be a case of the switch
  // below.
  if (AValue.metaType() == QMetaType::fromType<TShadedText>()) {
    const auto shaded = AValue.value<TShadedText>();
    return shaded.Note.isEmpty() ? shaded.Text : shaded.Text + QStringLiteral(": ") + shaded.Note;
  }
  switch (AValue.typeId()) {
    case QMetaType::Bool:
      return AValue.toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
    case QMetaType::QDate:
      return AValue.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
      return AValue.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    default:
      return AValue.toString();
  }
}
