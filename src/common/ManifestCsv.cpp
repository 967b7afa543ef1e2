#include "common/ManifestCsv.h"

#include <csv.h>

#include <QStringDecoder>
#include <algorithm>
#include <functional>
#include <utility>

#include "common/AppError.h"

namespace {

// Records enough to tell the delimiter: title rows, the headings and a few rows.
constexpr int DelimiterSample = 40;
// The parser is given a line this much at a time: a line of a gigabyte is refused at its start.
constexpr qsizetype ParseChunk = qsizetype(64) << 10;
// A cell of MaxManifestCellLength characters takes at most this many bytes of UTF-8.
constexpr size_t MaxCellBytes = size_t(MaxManifestCellLength) * 3;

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

// The records of CSV text, each with the physical line it starts on, its cells trimmed and
// without the empty ones at its end. The parser is fed one line at a time, so a record that ends
// tells that the next one starts on the following line.
class TCsvRecords {
 public:
  TCsvRecords(unsigned char ADelimiter, const TCancelFlag* ACancel) : FCancel(ACancel) {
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
      Parse(text + from, next - from, start);
      from = next;
      if (std::exchange(FEnded, false)) {
        inRecord = false;
        if (!AOnRecord(FCells, start)) return;
        FCells.clear();
      }
    }
    // The last record may lack its line break.
    csv_fini(&FParser, OnField, OnRecordEnd, this);
    Check(start);
    if (FEnded) AOnRecord(FCells, start);
  }

 private:
  void Parse(const char* AText, qsizetype ASize, int ALine) {
    for (qsizetype at = 0; at < ASize; at += ParseChunk) {
      CheckCancelled(FCancel);
      const size_t size = static_cast<size_t>(std::min(ParseChunk, ASize - at));
      if (csv_parse(&FParser, AText + at, size, OnField, OnRecordEnd, this) != size)
        throw EFileError(QString::fromUtf8(csv_strerror(csv_error(&FParser))));
      Check(ALine);
    }
  }
  // The callbacks cannot raise through the parser: they leave what they found for this.
  void Check(int ALine) const {
    if (FTooWide) RaiseTooManyColumns(ALine);
    if (FParser.entry_pos > MaxCellBytes) RaiseCellTooLong(ALine);
  }
  static void OnField(void* AField, size_t ASize, void* AThis) {
    auto* self = static_cast<TCsvRecords*>(AThis);
    const QString cell =
        QString::fromUtf8(static_cast<const char*>(AField), static_cast<qsizetype>(ASize))
            .trimmed();
    // Empty cells are kept only once a later one has text: a line of commas stays small.
    if (cell.isEmpty()) {
      ++self->FEmptyCells;
      return;
    }
    if (self->FCells.size() + self->FEmptyCells >= MaxManifestColumns) {
      self->FTooWide = true;
      return;
    }
    self->FCells.resize(self->FCells.size() + std::exchange(self->FEmptyCells, 0));
    self->FCells << cell;
  }
  static void OnRecordEnd(int, void* AThis) {
    auto* self = static_cast<TCsvRecords*>(AThis);
    self->FEnded = true;
    self->FEmptyCells = 0;
  }

  const TCancelFlag* FCancel;
  csv_parser FParser;
  QStringList FCells;
  qsizetype FEmptyCells = 0;
  bool FEnded = false, FTooWide = false;
};

// The delimiter whose most common width (of more than one column) is shared by the most of the
// first records, the widest on a tie: title rows and notes above the headings do not sway it.
unsigned char CsvDelimiter(const QByteArray& AText, const TCancelFlag* ACancel) {
  unsigned char best = ',';
  std::pair<qsizetype, qsizetype> bestScore{0, 0};
  for (const unsigned char delimiter : {',', ';', '\t'}) {
    QList<qsizetype> widths;
    try {
      TCsvRecords(delimiter, ACancel).Read(AText, [&widths](QStringList& ACells, int) {
        widths << ACells.size();
        return widths.size() < DelimiterSample;
      });
    } catch (const EFileError&) {
      continue;  // it splits the first records beyond any crew list: not the delimiter
    }
    std::pair<qsizetype, qsizetype> score{0, 0};
    for (const qsizetype width : widths)
      if (width > 1) score = std::max(score, std::pair(widths.count(width), width));
    if (score > bestScore) {
      best = delimiter;
      bestScore = score;
    }
  }
  return best;
}

}  // namespace

TManifestRecords ReadCsvRecords(const QByteArray& ABytes, const TCancelFlag* ACancel) {
  const QByteArray text = CsvText(ABytes).toUtf8();
  // No text file holds a NUL: this is a binary file (a PDF, a picture).
  if (text.contains('\0')) RaiseNotAManifest();
  TManifestRecords records;
  TCsvRecords(CsvDelimiter(text, ACancel), ACancel).Read(text, [&](QStringList& ACells, int ALine) {
    records.Add(std::move(ACells), ALine);
    return true;
  });
  return records;
}
