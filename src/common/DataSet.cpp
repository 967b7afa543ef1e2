/*
 * Holds a result as one flat run of cells, row after row, with the text bytes in separate blocks
 * that the cells point into. Reset sets the columns, the Append calls then add cells from left to
 * right, and reads compute a cell's place from the current record and the column. A row counts
 * only when its last cell has arrived, since the record count is cells divided by columns. A
 * TField holds no value: it reads whichever record is current when it is asked.
 */
#include "common/DataSet.h"

#include <QStringDecoder>

QString StoredText(std::string_view AUtf8) {
  const QByteArrayView bytes(AUtf8.data(), static_cast<qsizetype>(AUtf8.size()));
  if (AUtf8.starts_with("\xEF\xBB\xBF")) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder(bytes);
  }
  return QString::fromUtf8(bytes);
}

void TDataSet::Reset(QStringList AColumnNames) {
  FColumns = std::move(AColumnNames);
  FColumnCount = static_cast<int>(FColumns.size());
  FNextColumn = 0;
  FColumnIndex.clear();
  // Runs backwards so that, of two columns with the same name, the first one overwrites the later
  // one in the index.
  for (int i = FColumns.size() - 1; i >= 0; --i) FColumnIndex.insert(FColumns.at(i), i);
  FCells.clear();
  FBlocks.clear();
  FBlockUsed = 0;
  FRecNo = 0;
}

void TDataSet::Close() {
  FColumns.clear();
  FColumnCount = 0;
  FColumnIndex.clear();
  // Swapping with an empty deque gives the memory back, which clear() need not do.
  std::deque<TCell>().swap(FCells);
  FBlocks.clear();
  FBlockUsed = 0;
  FRecNo = 0;
}

void TDataSet::AppendInteger(int64_t AValue) {
  TCell cell;
  cell.Kind = TKind::Integer;
  cell.Integer = AValue;
  FCells.push_back(cell);
}

void TDataSet::AppendReal(double AValue) {
  TCell cell;
  cell.Kind = TKind::Real;
  cell.Real = AValue;
  FCells.push_back(cell);
}

namespace {

constexpr size_t BlockSize = 256 * 1024;

}  // namespace

void TDataSet::AppendText(const char* AUtf8, int ALength) {
  TCell cell;
  cell.Kind = TKind::Text;
  cell.Length = static_cast<uint32_t>(ALength);
  const std::string_view text(AUtf8, static_cast<size_t>(ALength));
  // A text is never split over two blocks. With 262,000 of the 262,144 bytes used, a text of 200
  // bytes starts a new block at offset 0 and the old tail stays unused; a text longer than a block
  // gets one of its own size.
  if (FBlocks.empty() || FBlockUsed + text.size() > BlockSize) {
    FBlocks.push_back(std::unique_ptr<char[]>(new char[std::max(BlockSize, text.size())]));
    FBlockUsed = 0;
  }
  // A cell keeps its block number in 32 bits, so the count is checked before the cast below could
  // wrap.
  if (FBlocks.size() > UINT32_MAX)
    throw EDatabaseError(QStringLiteral("The result is too large to hold in memory"));
  cell.Text = {static_cast<uint32_t>(FBlocks.size() - 1), static_cast<uint32_t>(FBlockUsed)};
  std::copy(text.begin(), text.end(), FBlocks.back().get() + FBlockUsed);
  FBlockUsed += text.size();
  FCells.push_back(cell);
}

// Tries the column after the last one found, then the exact name, then the names from the left
// without regard to case. Reading ID and Name of a two-column result in a loop hits the first
// guess each time, because the position wraps from the last column to the first.
int TDataSet::FieldIndex(const QString& AName) const {
  int index = FNextColumn < FColumnCount && FColumns.at(FNextColumn) == AName ? FNextColumn : -1;
  if (index < 0) {
    if (const auto exact = FColumnIndex.constFind(AName); exact != FColumnIndex.cend())
      index = exact.value();
    for (int i = 0; index < 0 && i < FColumnCount; ++i)
      if (FColumns.at(i).compare(AName, Qt::CaseInsensitive) == 0) index = i;
    if (index < 0) throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(AName));
  }
  // The column count is above 0 here, as a result without columns has already raised.
  FNextColumn = (index + 1) % FColumnCount;
  return index;
}

const TDataSet::TCell& TDataSet::Cell(int AColumn) const {
  // With 3 columns, record 2 and column 1 give cell 7. The column needs its own check below:
  // column 3 of record 0 would otherwise read the first cell of record 1.
  const size_t index = static_cast<size_t>(FRecNo) * static_cast<size_t>(FColumnCount) +
                       static_cast<size_t>(AColumn);
  if (FRecNo < 0 || AColumn < 0 || AColumn >= FColumnCount || index >= FCells.size())
    throw EDatabaseError(
        QStringLiteral("Either BOF or EOF is True, or the current record has "
                       "been deleted."));
  return FCells[index];
}

QString TDataSet::StringAt(int AColumn) const {
  const TCell& cell = Cell(AColumn);
  switch (cell.Kind) {
    case TKind::Null:
      return {};
    case TKind::Integer:
      return QString::number(cell.Integer);
    case TKind::Real:
      // Fifteen significant digits hide the rounding noise of binary fractions: the sum of 0.1 and
      // 0.2 reads as 0.3.
      return QString::number(cell.Real, 'g', 15);
    case TKind::Text:
      return StoredText(TextOf(cell));
  }
  return {};
}

// A real loses its fraction, so 12.7 gives 12, but the text "12.7" gives 0 because it is not a
// whole number.
int TDataSet::IntegerAt(int AColumn) const {
  const TCell& cell = Cell(AColumn);
  switch (cell.Kind) {
    case TKind::Null:
      return 0;
    case TKind::Integer:
      return static_cast<int>(cell.Integer);
    case TKind::Real:
      return static_cast<int>(cell.Real);
    case TKind::Text:
      return StringAt(AColumn).toInt();
  }
  return 0;
}

// Numbers are taken as day counts as they stand; only text is parsed.
TDateTime TDataSet::DateTimeAt(int AColumn) const {
  const TCell& cell = Cell(AColumn);
  switch (cell.Kind) {
    case TKind::Null:
      return 0;
    case TKind::Integer:
      return static_cast<TDateTime>(cell.Integer);
    case TKind::Real:
      return cell.Real;
    case TKind::Text:
      return ParseStoredDateTime(StringAt(AColumn));
  }
  return 0;
}

QString TField::AsString() const {
  return FDataSet->StringAt(FColumn);
}
int TField::AsInteger() const {
  return FDataSet->IntegerAt(FColumn);
}
TDateTime TField::AsDateTime() const {
  return FDataSet->DateTimeAt(FColumn);
}

std::string_view TDataSet::TextAt(int AColumn) const {
  const TCell& cell = Cell(AColumn);
  if (cell.Kind != TKind::Text) return {};
  return TextOf(cell);
}
