#include "common/ManifestWorkbook.h"

#include <zip.h>

#include <QDir>
#include <QHash>
#include <QIODevice>
#include <QXmlStreamReader>
#include <memory>

#include "common/AppError.h"

namespace {

// Rows read between two looks at the cancel flag.
constexpr int CancelStride = 512;
const QByteArray CompoundSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
// A compound file's directory is made of 128-byte entries; a name is UTF-16, its length in bytes
// (with the closing NUL) at byte 64 of the entry.
constexpr qsizetype DirectoryEntry = 128;
constexpr qsizetype EntryNameLength = 64;

EFileError DamagedWorkbook(const QString& APart, const QString& AReason) {
  return EFileError(QStringLiteral("The workbook is damaged (%1: %2). Open it in Excel and save "
                                   "it again, or save the list as CSV.")
                        .arg(APart, AReason));
}

// A part of the workbook as the XML reader takes it, a chunk at a time: the part is never whole
// in memory, and reading ends early when the part unpacks larger than any crew list or the work
// is cancelled. The reader sees either as the end of its text; Check tells them apart.
class TPartDevice : public QIODevice {
 public:
  TPartDevice(zip_file_t* AFile, const QString& AName, const TCancelFlag* ACancel)
      : FFile(AFile), FName(AName), FCancel(ACancel) {
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  }
  ~TPartDevice() override { zip_fclose(FFile); }
  TPartDevice(const TPartDevice&) = delete;
  TPartDevice& operator=(const TPartDevice&) = delete;
  bool isSequential() const override { return true; }

  // Raises what stopped the reading of AXml, if anything did.
  void Check(const QXmlStreamReader& AXml) const {
    if (FCancelled) throw EWorkCancelled();
    if (FTooLarge) RaiseTooLarge(FName);
    if (!FReason.isEmpty()) throw DamagedWorkbook(FName, FReason);
    if (AXml.hasError()) throw DamagedWorkbook(FName, AXml.errorString());
  }
  [[noreturn]] static void RaiseTooLarge(const QString& AName) {
    throw EFileError(QStringLiteral("The workbook's part %1 unpacks to more than %2 MB; a crew "
                                    "list is far smaller. Copy the list alone into a new "
                                    "workbook, or save it as CSV.")
                         .arg(AName)
                         .arg(MaxManifestPartSize >> 20));
  }

 protected:
  qint64 readData(char* AData, qint64 AMaxSize) override {
    if (IsCancelled(FCancel)) {
      FCancelled = true;
      return -1;
    }
    const zip_int64_t read = zip_fread(FFile, AData, static_cast<zip_uint64_t>(AMaxSize));
    if (read < 0) {
      FReason = QString::fromUtf8(zip_file_strerror(FFile));
      return -1;
    }
    FRead += read;
    if (FRead > MaxManifestPartSize) {
      FTooLarge = true;
      return -1;
    }
    return read;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  zip_file_t* FFile;
  QString FName;
  const TCancelFlag* FCancel;
  qint64 FRead = 0;
  bool FCancelled = false, FTooLarge = false;
  QString FReason;
};

// A workbook's zip, read from memory.
class TWorkbookZip {
 public:
  explicit TWorkbookZip(const QByteArray& ABytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(
        ABytes.constData(), static_cast<zip_uint64_t>(ABytes.size()), 0, &error);
    if (source) {
      FZip = zip_open_from_source(source, ZIP_RDONLY, &error);
      if (!FZip) zip_source_free(source);
    }
    const QString reason = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    if (!FZip)
      throw EFileError(QStringLiteral("The workbook cannot be opened: %1. It may be cut short: "
                                      "copy it again, or open it in Excel and save it again.")
                           .arg(reason));
  }
  ~TWorkbookZip() { zip_discard(FZip); }
  TWorkbookZip(const TWorkbookZip&) = delete;
  TWorkbookZip& operator=(const TWorkbookZip&) = delete;

  bool Has(const QString& AName) const {
    return zip_name_locate(FZip, AName.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
  }
  // Whether any part lies under the folder AFolder ("xl/").
  bool HasUnder(const QString& AFolder) const {
    const zip_int64_t entries = zip_get_num_entries(FZip, 0);
    for (zip_int64_t i = 0; i < entries; ++i)
      if (QString::fromUtf8(zip_get_name(FZip, static_cast<zip_uint64_t>(i), 0))
              .startsWith(AFolder, Qt::CaseInsensitive))
        return true;
    return false;
  }
  // The part AName ("xl/workbook.xml") opened for reading; a part that says it unpacks beyond
  // the limit is refused before any of it is read.
  std::unique_ptr<TPartDevice> Open(const QString& AName, const TCancelFlag* ACancel) const {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(FZip, AName.toUtf8().constData(), ZIP_FL_NOCASE, &stat) != 0)
      throw DamagedWorkbook(AName, QStringLiteral("missing"));
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > zip_uint64_t(MaxManifestPartSize))
      TPartDevice::RaiseTooLarge(AName);
    zip_file_t* file = zip_fopen_index(FZip, stat.index, 0);
    if (!file) throw DamagedWorkbook(AName, QString::fromUtf8(zip_strerror(FZip)));
    return std::make_unique<TPartDevice>(file, AName, ACancel);
  }

 private:
  zip_t* FZip = nullptr;
};

bool IsStart(QXmlStreamReader& AXml, QStringView AName) {
  return AXml.readNext() == QXmlStreamReader::StartElement && AXml.name() == AName;
}

// The text of a string item (<si> or <is>), read to its end: the <t> of the item or of its
// rich-text runs (<r>), nested however deep, without phonetic hints. A loop rather than a
// recursion, so that runs nested a million deep take no stack.
QString StringItemText(QXmlStreamReader& AXml) {
  QString text;
  for (int depth = 1; depth > 0 && !AXml.atEnd();) {
    const QXmlStreamReader::TokenType token = AXml.readNext();
    if (token == QXmlStreamReader::EndElement) {
      --depth;
    } else if (token == QXmlStreamReader::StartElement) {
      if (AXml.name() == u"t") {
        text += AXml.readElementText();
        if (text.size() > MaxManifestCellLength) RaiseCellTooLong(0);
      } else if (AXml.name() == u"r") {
        ++depth;
      } else {
        AXml.skipCurrentElement();
      }
    }
  }
  return text;
}

struct TSheetPart {
  QString Name, Part;
};

struct TWorkbookIndex {
  QList<TSheetPart> Sheets;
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

const QString WorkbookPart = QStringLiteral("xl/workbook.xml");
const QString RelationsPart = QStringLiteral("xl/_rels/workbook.xml.rels");

TWorkbookIndex ReadWorkbookIndex(const TWorkbookZip& AZip, const TCancelFlag* ACancel) {
  if (!AZip.Has(WorkbookPart)) {
    // A zip of other things (a Word file, an archive) is no workbook at all.
    if (!AZip.HasUnder(QStringLiteral("xl/"))) RaiseNotAManifest();
    throw DamagedWorkbook(WorkbookPart, QStringLiteral("missing"));
  }
  TWorkbookIndex index;
  QHash<QString, QString> targets;
  const std::unique_ptr<TPartDevice> relationsPart = AZip.Open(RelationsPart, ACancel);
  QXmlStreamReader relations(relationsPart.get());
  while (!relations.atEnd()) {
    if (!IsStart(relations, u"Relationship")) continue;
    const QXmlStreamAttributes attributes = relations.attributes();
    const QString part = TargetPart(attributes.value(QLatin1String("Target")).toString());
    targets.insert(attributes.value(QLatin1String("Id")).toString(), part);
    if (attributes.value(QLatin1String("Type")).endsWith(u"/sharedStrings"))
      index.SharedStrings = part;
  }
  relationsPart->Check(relations);
  const std::unique_ptr<TPartDevice> workbookPart = AZip.Open(WorkbookPart, ACancel);
  QXmlStreamReader xml(workbookPart.get());
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const QXmlStreamAttributes attributes = xml.attributes();
    if (xml.name() == u"workbookPr") {
      const QStringView date1904 = attributes.value(QLatin1String("date1904"));
      index.Date1904 = date1904 == u"1" || date1904 == u"true";
    } else if (xml.name() == u"sheet") {
      index.Sheets << TSheetPart{attributes.value(QLatin1String("name")).toString(),
                                 targets.value(RelationshipId(attributes))};
    }
  }
  workbookPart->Check(xml);
  return index;
}

QStringList ReadSharedStrings(const TWorkbookZip& AZip, const QString& APart,
                              const TCancelFlag* ACancel) {
  QStringList strings;
  if (APart.isEmpty()) return strings;
  const std::unique_ptr<TPartDevice> part = AZip.Open(APart, ACancel);
  QXmlStreamReader xml(part.get());
  while (!xml.atEnd()) {
    if (!IsStart(xml, u"si")) continue;
    if (strings.size() >= MaxManifestCells) RaiseTooManyCells();
    strings << StringItemText(xml);
  }
  part->Check(xml);
  return strings;
}

// The column of a cell reference ("C12" is 2); MaxManifestColumns for one beyond the columns a
// list may have, -1 when it names no column.
int ReferenceColumn(QStringView AReference) {
  int column = 0;
  for (const QChar c : AReference) {
    const char16_t letter = c.toUpper().unicode();
    if (letter < u'A' || letter > u'Z') break;
    column = column * 26 + (letter - u'A' + 1);
    if (column > MaxManifestColumns) return MaxManifestColumns;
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
TManifestRecords ReadWorksheet(const TWorkbookZip& AZip, const QString& APart,
                               const QStringList& AStrings, const TCancelFlag* ACancel) {
  TManifestRecords records;
  const std::unique_ptr<TPartDevice> part = AZip.Open(APart, ACancel);
  QXmlStreamReader xml(part.get());
  QStringList cells;
  int row = 0, column = -1, rowsRead = 0;
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::EndElement && xml.name() == u"row") {
      records.Add(std::move(cells), row);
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
      column = reference.isEmpty() ? std::min(column + 1, MaxManifestColumns)
                                   : ReferenceColumn(reference);
      const QString text = CellText(xml, attributes.value(QLatin1String("t")).toString(), AStrings);
      // Formatting alone may reach the sheet's last column; text there is no crew list's.
      if (column < 0 || text.isEmpty()) continue;
      if (column >= MaxManifestColumns) RaiseTooManyColumns(row);
      if (cells.size() <= column) cells.resize(column + 1);
      cells[column] = text;
    }
  }
  part->Check(xml);
  return records;
}

}  // namespace

bool IsZip(const QByteArray& ABytes) {
  return ABytes.startsWith("PK\x03\x04") || ABytes.startsWith("PK\x05\x06");
}

bool IsCompoundFile(const QByteArray& ABytes) {
  return ABytes.startsWith(CompoundSignature);
}

void RaiseCompoundFile(const QByteArray& ABytes) {
  // Excel keeps a workbook saved with a password in a stream of this name.
  const QByteArray name = QByteArray("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0\0\0", 34);
  for (qsizetype at = 0; at + DirectoryEntry <= ABytes.size(); at += DirectoryEntry)
    if (ABytes.mid(at, name.size()) == name &&
        static_cast<uchar>(ABytes[at + EntryNameLength]) == name.size() &&
        ABytes[at + EntryNameLength + 1] == 0)
      throw EFileError(QStringLiteral(
          "The workbook is protected by a password. Open it in Excel, remove the password (File, "
          "Info, Protect Workbook, Encrypt with Password), save it, and open it here again; or "
          "save the list as CSV."));
  throw EFileError(QStringLiteral(
      "The file is an Excel 97-2003 workbook (.xls), which cannot be read. Open it in Excel and "
      "save it as an Excel workbook (.xlsx) or as CSV, then open that here."));
}

QStringList WorkbookSheetNames(const QByteArray& ABytes, const TCancelFlag* ACancel) {
  QStringList names;
  for (const TSheetPart& sheet : ReadWorkbookIndex(TWorkbookZip(ABytes), ACancel).Sheets)
    names << sheet.Name;
  return names;
}

TWorkbookSheet ReadWorkbookSheet(const QByteArray& ABytes, int ASheet, const TCancelFlag* ACancel) {
  const TWorkbookZip zip(ABytes);
  const TWorkbookIndex index = ReadWorkbookIndex(zip, ACancel);
  if (ASheet < 0 || ASheet >= index.Sheets.size())
    throw EFileError(QStringLiteral("The workbook has no sheet %1").arg(ASheet + 1));
  const TSheetPart& chosen = index.Sheets[ASheet];
  if (chosen.Part.isEmpty())
    throw DamagedWorkbook(RelationsPart,
                          QStringLiteral("no part for the sheet \"%1\"").arg(chosen.Name));
  const QStringList strings = ReadSharedStrings(zip, index.SharedStrings, ACancel);
  return {chosen.Name, ReadWorksheet(zip, chosen.Part, strings, ACancel), index.Date1904};
}
