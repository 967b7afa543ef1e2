#include "common/ManifestReader.h"

#include <csv.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include "common/AppError.h"

namespace {

// Rows read between two looks at the cancel flag.
constexpr int CancelStride = 512;
// Records enough to tell the delimiter: the headings and a few rows.
constexpr int DelimiterSample = 8;
// Excel's last column is XFD; a cell said to lie further is not kept.
constexpr int MaxColumns = 16384;
// A workbook part larger than this is a damaged or hostile file, not a crew list.
constexpr zip_uint64_t MaxPartSize = zip_uint64_t(512) << 20;

EFileError NotAManifest() {
  return EFileError(QStringLiteral("The file is not a CSV or an Excel workbook"));
}

EFileError DamagedWorkbook(const QString& APart, const QString& AReason) {
  return EFileError(QStringLiteral("The workbook is damaged (%1: %2)").arg(APart, AReason));
}

QByteArray ReadWholeFile(const QString& AFileName) {
  QFile file(AFileName);
  if (!file.open(QIODevice::ReadOnly))
    throw EFileError(QStringLiteral("Cannot read \"%1\": %2")
                         .arg(QDir::toNativeSeparators(AFileName), file.errorString()));
  return file.readAll();
}

bool IsZip(const QByteArray& ABytes) {
  return ABytes.startsWith("PK\x03\x04") || ABytes.startsWith("PK\x05\x06");
}

// Collects the records of a file: the first with any text names the columns, the later ones with
// any text are the rows.
class TSheetBuilder {
 public:
  void Add(QStringList ACells, int ALine) {
    for (QString& cell : ACells) cell = cell.trimmed();
    while (!ACells.isEmpty() && ACells.constLast().isEmpty()) ACells.removeLast();
    if (ACells.isEmpty()) return;
    if (FSheet.Headings.isEmpty()) {
      FSheet.Headings = std::move(ACells);
      return;
    }
    ACells.resize(FSheet.Headings.size());
    FSheet.Rows << std::move(ACells);
    FSheet.Lines << ALine;
  }
  TManifestSheet Take(const QString& AEmptyMessage) {
    if (FSheet.Headings.isEmpty()) throw EFileError(AEmptyMessage);
    return std::move(FSheet);
  }

 private:
  TManifestSheet FSheet;
};

// --- CSV

// A CSV file's text, whichever encoding it was saved in; a byte order mark is dropped.
QString CsvText(const QByteArray& ABytes) {
  if (ABytes.startsWith("\xFF\xFE"))
    return QStringDecoder(QStringConverter::Utf16LE).decode(ABytes);
  if (ABytes.startsWith("\xFE\xFF"))
    return QStringDecoder(QStringConverter::Utf16BE).decode(ABytes);
  QStringDecoder utf8(QStringConverter::Utf8);
  const QString text = utf8.decode(ABytes);
  if (!utf8.hasError()) return text;
  // Not UTF-8: Excel on Windows saves a CSV in the ANSI code page.
  return QStringDecoder("windows-1252").decode(ABytes);
}

// The records of CSV text, each with the physical line it starts on. The parser is fed one line
// at a time, so a record that ends tells that the next one starts on the following line.
class TCsvRecords {
 public:
  explicit TCsvRecords(unsigned char ADelimiter) {
    if (csv_init(&FParser, 0) != 0) throw std::bad_alloc();
    csv_set_delim(&FParser, ADelimiter);
  }
  ~TCsvRecords() { csv_free(&FParser); }
  TCsvRecords(const TCsvRecords&) = delete;
  TCsvRecords& operator=(const TCsvRecords&) = delete;

  // Calls AOnRecord(cells, line) for each record of AText until it returns false.
  void Read(const QByteArray& AText, const std::function<bool(QStringList&, int)>& AOnRecord) {
    const char* text = AText.constData();
    const qsizetype size = AText.size();
    int line = 0, start = 0;
    bool inRecord = false;
    for (qsizetype from = 0; from < size;) {
      qsizetype end = from;
      while (end < size && text[end] != '\n' && text[end] != '\r') ++end;
      qsizetype next = end;
      if (next < size)
        next += text[next] == '\r' && next + 1 < size && text[next + 1] == '\n' ? 2 : 1;
      ++line;
      const bool blank =
          std::all_of(text + from, text + end, [](char c) { return c == ' ' || c == '\t'; });
      if (!inRecord && blank) {
        from = next;
        continue;
      }
      if (!inRecord) start = line;
      inRecord = true;
      Parse(text + from, next - from);
      from = next;
      if (std::exchange(FEnded, false)) {
        inRecord = false;
        if (!AOnRecord(FCells, start)) return;
        FCells.clear();
      }
    }
    // The last record may lack its line break.
    csv_fini(&FParser, OnField, OnRecordEnd, this);
    if (FEnded) AOnRecord(FCells, start);
  }

 private:
  void Parse(const char* AText, qsizetype ASize) {
    const size_t size = static_cast<size_t>(ASize);
    if (csv_parse(&FParser, AText, size, OnField, OnRecordEnd, this) != size)
      throw EFileError(QString::fromUtf8(csv_strerror(csv_error(&FParser))));
  }
  static void OnField(void* AField, size_t ASize, void* AThis) {
    static_cast<TCsvRecords*>(AThis)->FCells
        << QString::fromUtf8(static_cast<const char*>(AField), static_cast<qsizetype>(ASize));
  }
  static void OnRecordEnd(int, void* AThis) { static_cast<TCsvRecords*>(AThis)->FEnded = true; }

  csv_parser FParser;
  QStringList FCells;
  bool FEnded = false;
};

// The delimiter that splits the headings and the first rows into the same, largest number of
// columns; failing that, the one giving the headings most columns.
unsigned char CsvDelimiter(const QByteArray& AText) {
  unsigned char best = ',';
  std::pair<bool, qsizetype> bestScore{false, 0};
  for (const unsigned char delimiter : {',', ';', '\t'}) {
    QList<qsizetype> widths;
    TCsvRecords(delimiter).Read(AText, [&widths](QStringList& ACells, int) {
      widths << ACells.size();
      return widths.size() < DelimiterSample;
    });
    const qsizetype headings = widths.value(0);
    const std::pair score{headings > 1 && widths.count(headings) == widths.size(), headings};
    if (score > bestScore) {
      best = delimiter;
      bestScore = score;
    }
  }
  return best;
}

TManifestSheet ReadCsv(const QByteArray& ABytes, const TCancelFlag* ACancel) {
  const QByteArray text = CsvText(ABytes).toUtf8();
  // No text file holds a NUL: this is a binary file (an old .xls, a PDF, a picture).
  if (text.contains('\0')) throw NotAManifest();
  TSheetBuilder sheet;
  int records = 0;
  TCsvRecords(CsvDelimiter(text)).Read(text, [&](QStringList& ACells, int ALine) {
    if (++records % CancelStride == 0) CheckCancelled(ACancel);
    sheet.Add(std::move(ACells), ALine);
    return true;
  });
  return sheet.Take(QStringLiteral("The file is empty"));
}

// --- XLSX

// A workbook's zip, read from memory.
class TWorkbookZip {
 public:
  explicit TWorkbookZip(const QByteArray& ABytes) : FBytes(ABytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(FBytes.constData(), FBytes.size(), 0, &error);
    if (source) {
      FZip = zip_open_from_source(source, ZIP_RDONLY, &error);
      if (!FZip) zip_source_free(source);
    }
    const QString reason = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    if (!FZip) throw EFileError(QStringLiteral("The workbook cannot be opened: %1").arg(reason));
  }
  ~TWorkbookZip() { zip_discard(FZip); }
  TWorkbookZip(const TWorkbookZip&) = delete;
  TWorkbookZip& operator=(const TWorkbookZip&) = delete;

  // The part named AName ("xl/workbook.xml"), or nothing when the workbook has none.
  std::optional<QByteArray> Part(const QString& AName) const {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(FZip, AName.toUtf8().constData(), ZIP_FL_NOCASE, &stat) != 0) return std::nullopt;
    if (!(stat.valid & ZIP_STAT_SIZE) || stat.size > MaxPartSize)
      throw DamagedWorkbook(AName, QStringLiteral("no size or too large"));
    zip_file_t* file = zip_fopen_index(FZip, stat.index, 0);
    if (!file) throw DamagedWorkbook(AName, QString::fromUtf8(zip_strerror(FZip)));
    QByteArray data(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_fread(file, data.data(), stat.size);
    const QString reason = QString::fromUtf8(zip_file_strerror(file));
    zip_fclose(file);
    if (read != static_cast<zip_int64_t>(stat.size)) throw DamagedWorkbook(AName, reason);
    return data;
  }
  QByteArray RequiredPart(const QString& AName) const {
    std::optional<QByteArray> data = Part(AName);
    if (!data) throw DamagedWorkbook(AName, QStringLiteral("missing"));
    return *data;
  }

 private:
  QByteArray FBytes;  // the zip reads from these bytes; they live as long as it does
  zip_t* FZip = nullptr;
};

void CheckXml(const QXmlStreamReader& AXml, const QString& APart) {
  if (AXml.hasError()) throw DamagedWorkbook(APart, AXml.errorString());
}

bool IsStart(QXmlStreamReader& AXml, QStringView AName) {
  return AXml.readNext() == QXmlStreamReader::StartElement && AXml.name() == AName;
}

// The text of a string item (<si> or <is>): its <t>, or the <t> of each rich-text run. Phonetic
// hints are not part of it.
QString StringItemText(QXmlStreamReader& AXml) {
  QString text;
  while (AXml.readNextStartElement()) {
    if (AXml.name() == u"t")
      text += AXml.readElementText();
    else if (AXml.name() == u"r")
      text += StringItemText(AXml);
    else
      AXml.skipCurrentElement();
  }
  return text;
}

struct TWorkbookSheet {
  QString Name, Part;
};

struct TWorkbookIndex {
  QList<TWorkbookSheet> Sheets;
  QString SharedStrings;  // its part, "" when the workbook has none
  bool Date1904 = false;
};

// A relationship id (r:id), whatever prefix the workbook gives its namespace.
QString RelationshipId(const QXmlStreamAttributes& AAttributes) {
  for (const QXmlStreamAttribute& attribute : AAttributes)
    if (attribute.name() == u"id" && !attribute.namespaceUri().isEmpty())
      return attribute.value().toString();
  return {};
}

// A target of the workbook's relationships as a part name: beside the workbook unless it starts
// at the root.
QString TargetPart(const QString& ATarget) {
  return QDir::cleanPath(ATarget.startsWith(u'/') ? ATarget.mid(1)
                                                  : QStringLiteral("xl/") + ATarget);
}

TWorkbookIndex ReadWorkbookIndex(const TWorkbookZip& AZip) {
  const QString workbookPart = QStringLiteral("xl/workbook.xml");
  const std::optional<QByteArray> workbook = AZip.Part(workbookPart);
  if (!workbook) throw NotAManifest();
  TWorkbookIndex index;
  QHash<QString, QString> targets;
  const QString relationsPart = QStringLiteral("xl/_rels/workbook.xml.rels");
  QXmlStreamReader relations(AZip.RequiredPart(relationsPart));
  while (!relations.atEnd()) {
    if (!IsStart(relations, u"Relationship")) continue;
    const QXmlStreamAttributes attributes = relations.attributes();
    const QString part = TargetPart(attributes.value(QLatin1String("Target")).toString());
    targets.insert(attributes.value(QLatin1String("Id")).toString(), part);
    if (attributes.value(QLatin1String("Type")).endsWith(u"/sharedStrings"))
      index.SharedStrings = part;
  }
  CheckXml(relations, relationsPart);
  QXmlStreamReader xml(*workbook);
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const QXmlStreamAttributes attributes = xml.attributes();
    if (xml.name() == u"workbookPr") {
      const QStringView date1904 = attributes.value(QLatin1String("date1904"));
      index.Date1904 = date1904 == u"1" || date1904 == u"true";
    } else if (xml.name() == u"sheet") {
      index.Sheets << TWorkbookSheet{attributes.value(QLatin1String("name")).toString(),
                                     targets.value(RelationshipId(attributes))};
    }
  }
  CheckXml(xml, workbookPart);
  return index;
}

QStringList ReadSharedStrings(const TWorkbookZip& AZip, const QString& APart) {
  QStringList strings;
  if (APart.isEmpty()) return strings;
  QXmlStreamReader xml(AZip.RequiredPart(APart));
  while (!xml.atEnd())
    if (IsStart(xml, u"si")) strings << StringItemText(xml);
  CheckXml(xml, APart);
  return strings;
}

// The column of a cell reference ("C12" is 2), or -1 when it names no column of a sheet.
int ReferenceColumn(QStringView AReference) {
  int column = 0;
  for (const QChar c : AReference) {
    const char16_t letter = c.toUpper().unicode();
    if (letter < u'A' || letter > u'Z') break;
    column = column * 26 + (letter - u'A' + 1);
    if (column > MaxColumns) return -1;
  }
  return column - 1;
}

// A cell's text, read to the end of its <c>: a number as written ("46447"), a shared or inline
// string, TRUE or FALSE.
QString CellText(QXmlStreamReader& AXml, const QString& AType, const QStringList& AStrings) {
  QString value;
  while (AXml.readNextStartElement()) {
    if (AXml.name() == u"v")
      value = AXml.readElementText();
    else if (AXml.name() == u"is")
      value = StringItemText(AXml);
    else
      AXml.skipCurrentElement();
  }
  if (AType == u"s") {
    bool isIndex = false;
    const int index = value.toInt(&isIndex);
    return isIndex ? AStrings.value(index) : QString();
  }
  if (AType == u"b") return value == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
  return value;
}

// The rows of a worksheet part, each under its row number; cells placed by their reference.
TSheetBuilder ReadWorksheet(const QByteArray& AData, const QString& APart,
                            const QStringList& AStrings, const TCancelFlag* ACancel) {
  TSheetBuilder sheet;
  QXmlStreamReader xml(AData);
  QStringList cells;
  int row = 0, column = -1, rowsRead = 0;
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::EndElement && xml.name() == u"row") {
      sheet.Add(std::move(cells), row);
      cells.clear();
    }
    if (token != QXmlStreamReader::StartElement) continue;
    const QXmlStreamAttributes attributes = xml.attributes();
    if (xml.name() == u"row") {
      const QStringView number = attributes.value(QLatin1String("r"));
      row = number.isEmpty() ? row + 1 : number.toInt();
      column = -1;
      if (++rowsRead % CancelStride == 0) CheckCancelled(ACancel);
    } else if (xml.name() == u"c") {
      const QStringView reference = attributes.value(QLatin1String("r"));
      column = reference.isEmpty() ? column + 1 : ReferenceColumn(reference);
      const QString text = CellText(xml, attributes.value(QLatin1String("t")).toString(), AStrings);
      if (column < 0 || column >= MaxColumns) continue;
      if (cells.size() <= column) cells.resize(column + 1);
      cells[column] = text;
    }
  }
  CheckXml(xml, APart);
  return sheet;
}

TManifestSheet ReadXlsx(const QByteArray& ABytes, int ASheet, const TCancelFlag* ACancel) {
  const TWorkbookZip zip(ABytes);
  const TWorkbookIndex index = ReadWorkbookIndex(zip);
  if (ASheet < 0 || ASheet >= index.Sheets.size())
    throw EFileError(QStringLiteral("The workbook has no sheet %1").arg(ASheet + 1));
  const TWorkbookSheet& chosen = index.Sheets[ASheet];
  const QStringList strings = ReadSharedStrings(zip, index.SharedStrings);
  TManifestSheet sheet = ReadWorksheet(zip.RequiredPart(chosen.Part), chosen.Part, strings, ACancel)
                             .Take(QStringLiteral("The sheet \"%1\" is empty").arg(chosen.Name));
  sheet.Date1904 = index.Date1904;
  return sheet;
}

}  // namespace

QStringList ManifestSheetNames(const QString& AFileName) {
  const QByteArray bytes = ReadWholeFile(AFileName);
  if (!IsZip(bytes)) return {QString()};
  QStringList names;
  for (const TWorkbookSheet& sheet : ReadWorkbookIndex(TWorkbookZip(bytes)).Sheets)
    names << sheet.Name;
  return names;
}

TManifestSheet ReadManifest(const QString& AFileName, int ASheet, const TCancelFlag* ACancel) {
  const QByteArray bytes = ReadWholeFile(AFileName);
  if (IsZip(bytes)) return ReadXlsx(bytes, ASheet, ACancel);
  if (ASheet != 0) throw EFileError(QStringLiteral("The file has no sheet %1").arg(ASheet + 1));
  return ReadCsv(bytes, ACancel);
}
