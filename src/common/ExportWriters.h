#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>

class QAbstractItemModel;
class QIODevice;

// What a grid export holds: the captions of the shown columns and every record's values in them,
// in the grid's column and row order.
struct TExportTable {
  QStringList Captions;
  QList<QVariantList> Rows;
};

// A cell that is not a value but a state (a night out of service): a workbook writes Text on a
// grey fill, the HTML page and the text file write "Text: Note" (or Text alone without a note).
struct TShadedText {
  QString Text;
  QString Note;
};
Q_DECLARE_METATYPE(TShadedText)

// A table handed to a writer a part at a time, so that a long one need never be held whole.
class TExportSource {
 public:
  virtual ~TExportSource() = default;
  virtual QStringList Captions() const = 0;
  // The records after those given so far, in order; none once every record was given.
  virtual QList<QVariantList> NextRows() = 0;
};

// A table held whole, given as one part.
class TTableSource : public TExportSource {
 public:
  explicit TTableSource(TExportTable ATable) : FTable(std::move(ATable)) {}
  QStringList Captions() const override { return FTable.Captions; }
  QList<QVariantList> NextRows() override { return std::exchange(FTable.Rows, {}); }

 private:
  TExportTable FTable;
};

// Reads the given model columns (in the order given) of every row. A check-box column, which has
// no display text, gives a bool.
TExportTable ReadExportTable(const QAbstractItemModel& AModel, const QList<int>& AColumns);

// The text a value shows in the HTML and plain-text files.
QString ExportCellText(const QVariant& AValue);

// The writers take the source's parts as they come; each part can go once it is written. They
// raise EFileError when the device cannot be written, and pass on what the source raises.
// An Office Open XML workbook (.xlsx) with one sheet: a bold caption row, then the records.
void WriteExcelTable(TExportSource& ASource, QIODevice& ADevice);
// One UTF-8 HTML page whose table has the captions as header row; every text is escaped.
void WriteHtmlTable(TExportSource& ASource, const QString& ATitle, QIODevice& ADevice);
// UTF-8 text: the caption line, a rule, one line per record; columns padded to a common width.
void WritePlainTextTable(TExportSource& ASource, QIODevice& ADevice);
