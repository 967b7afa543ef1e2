#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QAbstractItemModel;
class QIODevice;

// What a grid export holds: the captions of the shown columns and every record's values in them,
// in the grid's column and row order.
struct TExportTable {
  QStringList Captions;
  QList<QVariantList> Rows;
};

// Reads the given model columns (in the order given) of every row. A check-box column, which has
// no display text, gives a bool.
TExportTable ReadExportTable(const QAbstractItemModel& AModel, const QList<int>& AColumns);

// The text a value shows in the HTML and plain-text files.
QString ExportCellText(const QVariant& AValue);

// The writers raise EFileError when the device cannot be written.
// An Office Open XML workbook (.xlsx) with one sheet: a bold caption row, then the records.
void WriteExcelTable(const TExportTable& ATable, QIODevice& ADevice);
// One UTF-8 HTML page whose table has the captions as header row; every text is escaped.
void WriteHtmlTable(const TExportTable& ATable, const QString& ATitle, QIODevice& ADevice);
// UTF-8 text: the caption line, a rule, one line per record; columns padded to a common width.
void WritePlainTextTable(const TExportTable& ATable, QIODevice& ADevice);
