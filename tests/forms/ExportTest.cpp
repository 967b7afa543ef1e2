/*
 * Writes grid contents as Excel, HTML and plain text and reads the files back with small parsers,
 * so a writer is checked against the table it was given and not against a stored file. TGrid
 * supplies model and view, Written runs a writer into memory, ReadXlsx, ReadHtml and ReadText turn
 * the bytes into rows of strings, and Expected builds the same shape from the table. Later tests
 * drive ExportGridToFile and TExportForm with files in a temporary folder; the answers to their
 * dialogs are queued beforehand, in the order in which the dialogs open.
 */
#include <QBuffer>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>

#include "FormsTestSupport.h"
#include "ZipReader.h"
#include "common/ExportWriters.h"
#include "forms/common/ExportFrm.h"
#include "forms/common/GridExport.h"

namespace {

using TRows = QList<QStringList>;

// Positions in the model, which must follow the header labels and the order of the items in
// AddRow. The exported table has another order, as one column is hidden and one is moved.
enum TColumn { colName, colCount, colSecret, colPrice, colArrival, colAvailable, colNotes };

// A grid with the awkward values: markup and quotes, non-Latin text, numbers, dates, a check box,
// line breaks, a hidden column and a column the user dragged to the front.
struct TGrid {
  // Declared before View, so it is destroyed after the view that shows it. The 7 matches the
  // entries of TColumn.
  QStandardItemModel Model{0, 7};
  QTableView View;

  explicit TGrid(int AExtraRows = 0) {
    Model.setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Count"),
                                     QStringLiteral("Secret"), QStringLiteral("Price <EUR>"),
                                     QStringLiteral("Arrival"), QStringLiteral("Available"),
                                     QStringLiteral("Notes")});
    AddRow(QStringLiteral("<b>Bold & \"quoted\" 'single'</b>"), 42, 3.5, QDate(2024, 2, 29), true,
           QStringLiteral("line one\nline two"));
    AddRow(QStringLiteral("Ünïcödé € 日本"), -7, 0.25, QDate(1999, 12, 31), false, {});
    // Quarters are exact in binary, so the prices survive the way through text: i = 3 gives 0.75.
    // The tab in the notes checks that the text file keeps its columns.
    for (int i = 0; i < AExtraRows; ++i)
      AddRow(QStringLiteral("Lodger %1").arg(i), i, i / 4.0, QDate(2025, 1, 1).addDays(i), i % 2,
             QStringLiteral("tab\there"));
    View.setModel(&Model);
    View.setColumnHidden(colSecret, true);
    // moveSection takes visual positions. colPrice serves as one because no section has been moved
    // yet, and hiding a column does not change the positions.
    View.horizontalHeader()->moveSection(colPrice, 0);
  }
  void AddRow(const QString& AName, int ACount, double APrice, const QDate& AArrival,
              bool AAvailable, const QString& ANotes) {
    QList<QStandardItem*> items;
    auto add = [&](const QVariant& AValue) {
      auto* item = new QStandardItem;
      // An invalid value leaves the item without display data, as for the check box, which carries
      // a check state alone. An empty note is still a valid QVariant and is stored.
      if (AValue.isValid()) item->setData(AValue, Qt::DisplayRole);
      items += item;
      return item;
    };
    add(AName);
    add(ACount);
    // Goes into the hidden column; if it were exported, every later cell of the row would move by
    // one and the comparisons would fail.
    add(QStringLiteral("never exported"));
    add(APrice);
    add(AArrival);
    add({})->setCheckState(AAvailable ? Qt::Checked : Qt::Unchecked);
    add(ANotes);
    // The model takes ownership of the items, so they are not deleted here.
    Model.appendRow(items);
  }
  TExportTable Table() const { return ReadExportTable(Model, VisibleColumns(View)); }
};

using TWriter = std::function<void(TExportSource&, QIODevice&)>;

// A table given ABatchRows records at a time, as a source reading a long table in parts gives it.
class TBatchSource : public TExportSource {
 public:
  // ABatchRows must be above zero, as a part of zero rows looks the same as the end of the table.
  TBatchSource(const TExportTable& ATable, qsizetype ABatchRows)
      : FTable(ATable), FBatchRows(ABatchRows) {}
  QStringList Captions() const override { return FTable.Captions; }
  QList<QVariantList> NextRows() override {
    // mid shortens the last part and gives an empty list once all rows are handed out. 302 rows in
    // parts of 7 make 43 full parts and one of a single row.
    const QList<QVariantList> part = FTable.Rows.mid(FNext, FBatchRows);
    FNext += part.size();
    return part;
  }

 private:
  // Held by value, so the source does not depend on how long the caller's table lives.
  TExportTable FTable;
  qsizetype FBatchRows;
  qsizetype FNext = 0;
};

QByteArray Written(TExportSource& ASource, const TWriter& AWrite) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  AWrite(ASource, buffer);
  return buffer.data();
}

QByteArray Written(const TExportTable& ATable, const TWriter& AWrite) {
  // The writers take the source by non-const reference, so it needs a name. Each call makes a new
  // one, which lets a test write the same table several times.
  TTableSource whole(ATable);
  return Written(whole, AWrite);
}

// Gives the three writers one signature; HTML also needs a title, which the lambda supplies. The
// switch has no default, so a compiler can warn when a format is added and not handled here.
TWriter Writer(TExportFormat AFormat) {
  switch (AFormat) {
    case TExportFormat::Excel:
      return WriteExcelTable;
    case TExportFormat::HTML:
      return [](TExportSource& ASource, QIODevice& ADevice) {
        WriteHtmlTable(ASource, QStringLiteral("Rooms"), ADevice);
      };
    case TExportFormat::PlainText:
      break;
  }
  return WritePlainTextTable;
}

// What each file should hold, as text, caption row first.
TRows Expected(const TExportTable& ATable, const std::function<QString(const QVariant&)>& AText) {
  // Captions are taken as they stand; the values go through AText, which must produce what the
  // reader of that format gives back.
  TRows rows{ATable.Captions};
  for (const QVariantList& row : ATable.Rows) {
    QStringList cells;
    for (const QVariant& value : row) cells += AText(value);
    rows += cells;
  }
  return rows;
}

// A stored number to the digit, so a time of day left in a date cell shows.
QString Number(double AValue) {
  // Fifteen digits drop binary noise, so 0.1 + 0.2 reads 0.3, yet keep a time of day: 42596.4375
  // stays as it is.
  return QString::number(AValue, 'g', 15);
}

// Excel keeps numbers, dates (as day numbers) and booleans as such.
QString ExcelText(const QVariant& AValue) {
  switch (AValue.typeId()) {
    case QMetaType::Int:
    case QMetaType::Double:
      return Number(AValue.toDouble());
    case QMetaType::QDate:
      // Counting from 30 December 1899 gives Excel's day numbers for dates from March 1900 on: 29
      // February 2024 becomes 45351.
      return QString::number(QDate(1899, 12, 30).daysTo(AValue.toDate()));
    default:
      // Booleans come here too. ReadXlsx turns a stored boolean into Yes or No so that it can
      // equal this text.
      return ExportCellText(AValue);
  }
}

// Reads the letters of a cell reference as a base-26 number whose digits run from 1 to 26, then
// makes it zero-based: A1 gives 0, Z1 gives 25, AA10 gives 1 * 26 + 1 - 1 = 26. Digits end the
// loop.
int ColumnOfCell(const QString& ARef) {
  int column = 0;
  for (const QChar c : ARef) {
    if (!c.isLetter()) break;
    column = column * 26 + (c.unicode() - 'A' + 1);
  }
  return column - 1;
}

QStringList SharedStrings(const QByteArray& AXml) {
  QStringList strings;
  QXmlStreamReader xml(AXml);
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == u"si") strings += QString();
    // An entry may be split into several text runs, so each run is appended to the entry that its
    // si element opened. Cells refer to entries by position, so the order must be kept.
    if (xml.isStartElement() && xml.name() == u"t") strings.back() += xml.readElementText();
  }
  if (xml.hasError()) throw std::runtime_error(xml.errorString().toStdString());
  return strings;
}

// Reads the first sheet into strings that compare directly with Expected(table, ExcelText). A
// missing package part or malformed XML throws, so a damaged workbook is not taken for a short
// table.
TRows ReadXlsx(const QByteArray& AFile) {
  const QMap<QString, QByteArray> zip = ReadZip(AFile);
  for (const char* part : {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml"})
    if (!zip.contains(QLatin1String(part)))
      throw std::runtime_error(std::string("missing ") + part);
  // Texts are shared, or written in their cells (a workbook written row by row).
  const QString shared = QStringLiteral("xl/sharedStrings.xml");
  const QStringList strings =
      zip.contains(shared) ? SharedStrings(zip.value(shared)) : QStringList();
  TRows rows;
  QXmlStreamReader xml(zip.value(QStringLiteral("xl/worksheets/sheet1.xml")));
  QString type;
  int column = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == u"row") rows += QStringList();
    if (xml.name() == u"c") {
      // Type and column are kept outside the loop because the value sits in a child element,
      // reached in a later turn.
      type = xml.attributes().value(QStringLiteral("t")).toString();
      // The position comes from the cell reference, as a sheet may leave out empty cells. After
      // B5, a cell D5 first fills index 2 with an empty string.
      column = ColumnOfCell(xml.attributes().value(QStringLiteral("r")).toString());
      while (rows.back().size() <= column) rows.back() += QString();
    }
    if (xml.name() == u"t" && type == u"inlineStr") rows.back()[column] = xml.readElementText();
    if (xml.name() == u"v") {
      const QString value = xml.readElementText();
      QString& cell = rows.back()[column];
      // A shared text is stored as its index in the string table, a boolean as 0 or 1. The rest is
      // taken as a number and printed by Number, the same way as the expected side.
      if (type == u"s")
        cell = strings.value(value.toInt());
      else if (type == u"b")
        cell = value == u"1" ? QStringLiteral("Yes") : QStringLiteral("No");
      else
        cell = Number(value.toDouble());
    }
  }
  if (xml.hasError()) throw std::runtime_error(xml.errorString().toStdString());
  // Empty cells are not stored.
  for (QStringList& row : rows)
    while (!rows.isEmpty() && row.size() < rows.front().size()) row += QString();
  return rows;
}

// The width of each column of the sheet, to the whole character.
QList<int> ColumnWidths(const QByteArray& AFile) {
  QList<int> widths;
  QXmlStreamReader xml(ReadZip(AFile).value(QStringLiteral("xl/worksheets/sheet1.xml")));
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement() || xml.name() != u"col") continue;
    const QXmlStreamAttributes col = xml.attributes();
    // One col element covers a range of columns counted from 1: min 2 and max 4 fill indexes 1 to
    // 3. The ranges must come in ascending order, since resize would cut off widths already read.
    widths.resize(col.value(QStringLiteral("max")).toInt());
    for (int c = col.value(QStringLiteral("min")).toInt(); c <= widths.size(); ++c)
      widths[c - 1] = int(std::floor(col.value(QStringLiteral("width")).toDouble()));
  }
  if (xml.hasError()) throw std::runtime_error(xml.errorString().toStdString());
  return widths;
}

// What a file holds, to compare two exports: of a workbook, every part but the one that says
// when it was written.
QMap<QString, QByteArray> Content(const QByteArray& AFile, TExportFormat AFormat) {
  // A single-file format becomes a map of one entry, so the callers compare all formats in the
  // same way.
  if (AFormat != TExportFormat::Excel) return {{QString(), AFile}};
  QMap<QString, QByteArray> parts = ReadZip(AFile);
  parts.remove(QStringLiteral("docProps/core.xml"));
  return parts;
}

// Uses an XML parser, so the page has to be well-formed XML as well: an unclosed br or meta tag
// ends in an exception, not in a row read by guesswork.
TRows ReadHtml(const QByteArray& AFile) {
  TRows rows;
  QXmlStreamReader xml(AFile);
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == u"tr") rows += QStringList();
    if (xml.name() == u"th" || xml.name() == u"td") rows.back() += QString();
    if (xml.name() == u"br") rows.back().back() += u'\n';
    if (xml.name() == u"th" || xml.name() == u"td" || xml.name() == u"br") {
      // Text and line breaks of one cell, in order.
      while (!xml.atEnd()) {
        // Reads up to the cell's end tag, so white space between cells and rows is not added to a
        // cell. The parser may deliver one text in several pieces, hence the appending; entities
        // arrive decoded.
        xml.readNext();
        if (xml.isCharacters()) rows.back().back() += xml.text();
        if (xml.isStartElement() && xml.name() == u"br") rows.back().back() += u'\n';
        if (xml.isEndElement() && (xml.name() == u"th" || xml.name() == u"td")) break;
      }
    }
  }
  if (xml.hasError()) throw std::runtime_error(xml.errorString().toStdString());
  return rows;
}

// Columns are found from the rule under the captions: each run of dashes is one column.
TRows ReadText(const QByteArray& AFile) {
  QStringList lines = QString::fromUtf8(AFile).split(u'\n');
  // A file ending in a newline splits into one empty piece more than it has lines. That piece is
  // required here and then dropped.
  if (lines.size() < 2 || !lines.back().isEmpty()) throw std::runtime_error("no final newline");
  lines.removeLast();
  QList<std::pair<qsizetype, qsizetype>> spans;
  const QString& rule = lines[1];
  for (qsizetype i = 0; i < rule.size();) {
    // Collects start and length of each run of dashes: a rule of four dashes, a blank and two
    // dashes gives (0, 4) and (5, 2).
    const qsizetype start = rule.indexOf(u'-', i);
    if (start < 0) break;
    qsizetype end = start;
    while (end < rule.size() && rule[end] == u'-') ++end;
    spans += {start, end - start};
    i = end;
  }
  TRows rows;
  for (qsizetype l = 0; l < lines.size(); ++l) {
    if (l == 1) continue;
    QStringList cells;
    for (const auto& [start, length] : spans) {
      // The character before a column must be blank in every line, captions included, or the text
      // on its left is too long for its column. mid gives an empty string past the end, so a line
      // without trailing blanks passes.
      if (start > 0 && lines[l].mid(start - 1, 1).trimmed().size() != 0)
        throw std::runtime_error("a cell runs into its neighbour");
      // Trimming loses the alignment, which is why textFileHoldsAlignedColumns checks it on the
      // raw lines.
      cells += lines[l].mid(start, length).trimmed();
    }
    rows += cells;
  }
  return rows;
}

// The text a cell should have in a plain text file, where a record takes one line: line breaks and
// tabs each become one blank, and the ends are trimmed as ReadText trims them.
QString OneLineTrimmed(const QVariant& AValue) {
  QString text = ExportCellText(AValue);
  text.replace(u'\n', u' ').replace(u'\t', u' ');
  return text.trimmed();
}

// Exports under the entered name and returns the name found in the folder. The folder must be
// empty beforehand; if the export leaves several files, their names come back joined by commas, so
// a failed comparison shows them.
QString ExportedFileName(const QString& AFolder, const QString& AEntered, TExportFormat AFormat,
                         QTableView& AView, bool* AResult) {
  const QString entered = AFolder + u'/' + AEntered;
  QueueFileAnswer(entered);
  QueueAnswer(QDialog::Rejected);  // do not open the file
  *AResult = ExportGridToFile(AView, QStringLiteral("Rooms"), AFormat);
  const QStringList files = QDir(AFolder).entryList(QDir::Files);
  return files.size() == 1 ? files.front() : files.join(u',');
}

}  // namespace

class TExportTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    // Runs before each test and each data row. Replacing the pointer deletes the previous folder
    // with its files, so no export meets a file left by an earlier one.
    FFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(FFolder->isValid());
  }
  void cleanup() {
    QCOMPARE(QueuedModalAnswers(), 0);
    ClearModalAnswers();
  }

  void readsShownColumnsInShownOrderAndEveryRow() {
    // The view is never shown, and 502 rows are far more than a window holds, so reading just the
    // rows on screen would be noticed.
    const TGrid grid(500);
    const TExportTable table = grid.Table();
    QCOMPARE(table.Captions, (QStringList{QStringLiteral("Price <EUR>"), QStringLiteral("Name"),
                                          QStringLiteral("Count"), QStringLiteral("Arrival"),
                                          QStringLiteral("Available"), QStringLiteral("Notes")}));
    QCOMPARE(table.Rows.size(), grid.Model.rowCount());
    // Index 4 is Available in the shown order, while colAvailable is 5 in the model. The check
    // state has to arrive as a boolean.
    QCOMPARE(table.Rows[0][4], QVariant(true));
    QCOMPARE(table.Rows[1][4], QVariant(false));
    QCOMPARE(table.Rows[1][1], grid.Model.index(1, colName).data());
  }

  void excelFileIsAWorkbookHoldingTheTable() {
    const TExportTable table = TGrid(300).Table();
    QCOMPARE(ReadXlsx(Written(table, WriteExcelTable)), Expected(table, ExcelText));
  }

  // A column is as wide as its longest text (caption or value, as the text files show it) and
  // two more characters, up to 60; the texts of every part count.
  void excelColumnsAreAsWideAsTheirLongestText() {
    TExportTable table = TGrid(30).Table();
    // Row 7 falls in the second part of four rows, so the width cannot come from the first part
    // alone. 75 + 2 = 77 is above the limit and must end as 60.
    table.Rows[7][1] = QString(75, u'w');
    TBatchSource parts(table, 4);
    QList<int> expected;
    for (qsizetype c = 0; c < table.Captions.size(); ++c) {
      qsizetype longest = 0;
      for (const QStringList& row : Expected(table, ExportCellText))
        longest = std::max(longest, row[c].size());
      expected += int(std::min<qsizetype>(60, longest + 2));
    }
    QCOMPARE(ColumnWidths(Written(parts, WriteExcelTable)), expected);
    // Makes sure the limit was really reached and not just computed.
    QVERIFY(expected.contains(60));
  }

  // A source that gives its records a part at a time makes the file the whole table makes.
  void partsMakeTheWholeTablesFile_data() {
    QTest::addColumn<int>("format");
    QTest::newRow("excel") << int(TExportFormat::Excel);
    QTest::newRow("html") << int(TExportFormat::HTML);
    QTest::newRow("text") << int(TExportFormat::PlainText);
  }
  void partsMakeTheWholeTablesFile() {
    QFETCH(int, format);
    const TExportTable table = TGrid(300).Table();
    const TWriter write = Writer(TExportFormat(format));
    const auto whole = Content(Written(table, write), TExportFormat(format));
    // Without this, two empty results would count as equal.
    QVERIFY(whole.size() > 0 && !whole.first().isEmpty());
    // Parts of one row, parts with a shorter last one, and a part larger than the 302 rows of the
    // table.
    for (const qsizetype batchRows : {1, 7, 1000}) {
      TBatchSource parts(table, batchRows);
      QCOMPARE(Content(Written(parts, write), TExportFormat(format)), whole);
    }
  }

  // A date is a whole day in every time zone, also where the clocks jump at midnight
  // (America/Santiago, 14 August 2016) or a day was skipped (Pacific/Apia, 30 December 2011);
  // a date-time is the wall-clock time the grid shows. CTest runs this under those zones.
  void excelDatesAreCalendarDays() {
    const QDate jump(2016, 8, 14);
    const QDate skipped(2011, 12, 30);
    const QDateTime morning(jump, QTime(10, 30));
    TExportTable table;
    table.Captions = {QStringLiteral("Day"), QStringLiteral("Stamp")};
    // The second stamp is on the day after the skipped one, because the skipped day has no local
    // time at all in its zone.
    table.Rows = {{jump, morning}, {skipped, QDateTime(skipped.addDays(1), QTime(6, 0))}};
    const TRows rows = ReadXlsx(Written(table, WriteExcelTable));
    const auto day = [](const QDate& ADate) { return QDate(1899, 12, 30).daysTo(ADate); };
    QCOMPARE(rows[1][0], Number(day(jump)));
    QCOMPARE(rows[2][0], Number(day(skipped)));
    // 10:30 is 10.5 / 24 = 0.4375 of a day, so the cell must hold 42596.4375; a shift by the zone
    // or the clock change would alter the fraction.
    QCOMPARE(rows[1][1], Number(day(jump) + 10.5 / 24));
    QCOMPARE(rows[2][1], Number(day(skipped) + 1 + 6.0 / 24));
  }

  // A state, not a value (a night out of service): its text on a grey fill in a workbook, its
  // note after it in the other files.
  void shadedCellsAreGreyInAWorkbookAndExplainedElsewhere() {
    TExportTable table;
    table.Captions = {QStringLiteral("Bed"), QStringLiteral("Mon")};
    table.Rows = {
        {QStringLiteral("A-1"), QVariant::fromValue(TShadedText{QStringLiteral("Out of service"),
                                                                QStringLiteral("HVAC repair")})}};
    const QByteArray workbook = Written(table, WriteExcelTable);
    QCOMPARE(ReadXlsx(workbook)[1][1], QStringLiteral("Out of service"));
    // Searches the style sheet of the whole workbook, so it shows that the fill is defined, not
    // which cell uses it.
    QVERIFY(ReadZip(workbook).value(QStringLiteral("xl/styles.xml")).contains("FFD9D9D9"));
    QVERIFY(Written(table, WritePlainTextTable).contains("Out of service: HVAC repair"));
  }

  void htmlFileHoldsTheEscapedTable() {
    const TExportTable table = TGrid(300).Table();
    const QByteArray html = Written(table, [](TExportSource& ASource, QIODevice& ADevice) {
      WriteHtmlTable(ASource, QStringLiteral("Rooms & <Beds>"), ADevice);
    });
    QCOMPARE(ReadHtml(html), Expected(table, ExportCellText));
    // ReadHtml sees entities already decoded, so the escaping itself has to be checked on the raw
    // bytes.
    QVERIFY(html.contains("&lt;b&gt;Bold &amp; &quot;quoted&quot; &#39;single&#39;&lt;/b&gt;"));
    QVERIFY(html.contains("<title>Rooms &amp; &lt;Beds&gt;</title>"));
    QVERIFY(!html.contains("<b>Bold"));
    QVERIFY(html.contains("<meta charset=\"utf-8\"/>"));
  }

  void textFileHoldsAlignedColumns() {
    const TExportTable table = TGrid(300).Table();
    const QByteArray text = Written(table, WritePlainTextTable);
    QCOMPARE(ReadText(text), Expected(table, OneLineTrimmed));
    // Numbers stand right-aligned under their caption's column.
    const QStringList lines = QString::fromUtf8(text).split(u'\n');
    // Both prices must end at the same position: in a column 11 wide, 3.5 starts at 8 and 0.25 at
    // 7, and both end at 11.
    QCOMPARE(lines[2].indexOf(QStringLiteral("3.5")) + 3,
             lines[3].indexOf(QStringLiteral("0.25")) + 4);
  }

  void exportWritesTheChosenFormatsExtension_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("written");
    QTest::newRow("excel over txt") << int(TExportFormat::Excel) << "report.txt"
                                    << "report.xlsx";
    QTest::newRow("html, none") << int(TExportFormat::HTML) << "report"
                                << "report.html";
    // The last ending alone is exchanged; the dot inside the name stays.
    QTest::newRow("text, two dots") << int(TExportFormat::PlainText) << "my.report.xls"
                                    << "my.report.txt";
  }
  void exportWritesTheChosenFormatsExtension() {
    QFETCH(int, format);
    QFETCH(QString, entered);
    QFETCH(QString, written);
    TGrid grid;
    bool result = false;
    QCOMPARE(ExportedFileName(FFolder->path(), entered, TExportFormat(format), grid.View, &result),
             written);
    QVERIFY(result);
  }

  void saveDialogProposesTheScreensNameAndFormatFilter() {
    TGrid grid;
    QString proposed;
    QStringList filters;
    QueueAnswer(QDialog::Rejected, [&](QDialog& ADialog) {
      // The cast is to a reference, so any dialog other than a file dialog throws instead of
      // giving a null pointer.
      auto& files = dynamic_cast<QFileDialog&>(ADialog);
      proposed = QFileInfo(files.selectedFiles().value(0)).fileName();
      filters = files.nameFilters();
    });
    QVERIFY(!ExportGridToFile(grid.View, QStringLiteral("Rooms"), TExportFormat::Excel));
    QCOMPARE(proposed, QStringLiteral("Rooms"));
    QCOMPARE(filters, QStringList{QStringLiteral("Excel Files(*.xlsx)")});
  }

  void existingFileIsReplacedOnlyWhenConfirmed() {
    TGrid grid;
    const QString fileName = FFolder->filePath(QStringLiteral("Rooms.xlsx"));
    {
      // The block closes the file, so its content is on disk before the export meets it.
      QFile file(fileName);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("older export");
    }
    QString question;
    QueueFileAnswer(FFolder->filePath(QStringLiteral("Rooms")));
    QueueMessageAnswer(QDialog::Rejected, &question);
    QVERIFY(!ExportGridToFile(grid.View, QStringLiteral("Rooms"), TExportFormat::Excel));
    // The name was entered without an extension, yet the question has one: the extension must be
    // added before the file is looked for, or the old file would be missed.
    QCOMPARE(question, QStringLiteral("File [Rooms.xlsx] exists. Overwrite?"));
    QCOMPARE(FileContent(fileName), QByteArray("older export"));

    // Three answers for three dialogs: the file name, yes to overwriting, no to opening the
    // result.
    QueueFileAnswer(FFolder->filePath(QStringLiteral("Rooms")));
    QueueAnswer(QDialog::Accepted);
    QueueAnswer(QDialog::Rejected);
    QVERIFY(ExportGridToFile(grid.View, QStringLiteral("Rooms"), TExportFormat::Excel));
    QCOMPARE(ReadXlsx(FileContent(fileName)).size(), grid.Model.rowCount() + 1);
  }

  void unwritableFileIsReportedAndNothingElseHappens() {
    TGrid grid;
    const TUrlRecorder opened;
    QString message;
    // A folder that does not exist makes the writing fail without any change to file permissions.
    QueueFileAnswer(FFolder->filePath(QStringLiteral("missing folder/Rooms")));
    QueueMessageAnswer(QDialog::Accepted, &message);
    QVERIFY(!ExportGridToFile(grid.View, QStringLiteral("Rooms"), TExportFormat::HTML));
    QCOMPARE(message, QStringLiteral("Failure exporting to the read-only/opening file"));
    QVERIFY(opened.Urls.isEmpty());
  }

  void offerToOpenTheWrittenFile_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("opened");
    QTest::newRow("open") << int(QDialog::Accepted) << true;
    QTest::newRow("cancel") << int(QDialog::Rejected) << false;
  }
  void offerToOpenTheWrittenFile() {
    QFETCH(int, answer);
    QFETCH(bool, opened);
    TGrid grid;
    const TUrlRecorder urls;
    const QString fileName = FFolder->filePath(QStringLiteral("Rooms.txt"));
    QString title;
    QueueFileAnswer(fileName);
    QueueAnswer(answer, [&](QDialog& ADialog) {
      title = ADialog.findChild<QLabel*>(QStringLiteral("lblTitle"))->text();
    });
    QVERIFY(ExportGridToFile(grid.View, QStringLiteral("Rooms"), TExportFormat::PlainText));
    QCOMPARE(title, QStringLiteral("Export Successfully!"));
    // The export counts as done with either answer; the answer decides just whether the file's URL
    // is opened, which the recorder shows.
    QCOMPARE(urls.Urls, opened ? QList<QUrl>{QUrl::fromLocalFile(fileName)} : QList<QUrl>{});
  }

  void exportDialogClosesOnlyAfterAFileWasWritten() {
    TGrid grid;
    TExportForm dialog;
    // The dialog is given the address of the view, so the grid is declared first and outlives it.
    dialog.InitialInstance(&grid.View, QStringLiteral("Guests"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Export File Formats"));
    QVERIFY(dialog.findChild<QRadioButton*>(QStringLiteral("edtExcel"))->isChecked());
    dialog.findChild<QRadioButton*>(QStringLiteral("edtHTML"))->setChecked(true);
    dialog.show();
    auto* exportButton = dialog.findChild<QPushButton*>(QStringLiteral("btnExport"));

    QueueAnswer(QDialog::Rejected);  // cancels the save dialog
    exportButton->click();
    // A cancelled save must leave the dialog open, so that the user can try again or choose
    // another format.
    QVERIFY(dialog.isVisible());

    QueueFileAnswer(FFolder->filePath(QStringLiteral("Guests")));
    QueueAnswer(QDialog::Rejected);
    exportButton->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The name was entered without an extension; .html shows that the radio button decided the
    // format.
    QVERIFY(QFileInfo::exists(FFolder->filePath(QStringLiteral("Guests.html"))));
  }

  void exportDialogTakesItsCaptionsFromTheCaptionTable() {
    TCampSession session;
    // The window title is looked up with the form's name as both section and caption name.
    // btnCancel gets no row, so its own text has to remain.
    session.Exec(
        QStringLiteral("Insert Into SysCaption(SectionName, CaptionName, Value, LangIndex) Values "
                       "('ExportForm', 'btnExport', 'Ex&portieren...', 1), "
                       "('ExportForm', 'ExportForm', 'Exportformate', 1)"));
    session.Start();
    TGrid grid;
    TExportForm dialog;
    dialog.InitialInstance(&grid.View, QStringLiteral("Guests"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Exportformate"));
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("btnExport"))->text(),
             QStringLiteral("Ex&portieren..."));
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("btnCancel"))->text(),
             QStringLiteral("&Cancel"));
  }

 private:
  std::unique_ptr<QTemporaryDir> FFolder;
};

HALVERN_FORMS_TEST_MAIN(TExportTest)
#include "ExportTest.moc"
