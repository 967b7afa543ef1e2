/*
 * Holds a query result in memory and reads it at the current record. Cells lie row after row in
 * one flat vector, while their text sits in a single shared buffer that they refer to by offset
 * and length. Reset comes first, then values are appended in column order, a full row at a time.
 * TField keeps no value of its own and asks the data set on each call.
 */
#include "DataSet.h"

void TDataSet::Reset(QStringList AColumnNames) {
  FColumns = std::move(AColumnNames);
  FCells.clear();
  FText.clear();
  FRecNo = 0;
  FActive = true;
}

void TDataSet::Close() {
  FColumns.clear();
  // Swapping with an empty container releases the memory, whereas the clear in Reset leaves the
  // vector's capacity for the next result.
  std::vector<TCell>().swap(FCells);
  std::string().swap(FText);
  FRecNo = 0;
  FActive = false;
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

void TDataSet::AppendText(const char* AUtf8, int ALength) {
  TCell cell;
  cell.Kind = TKind::Text;
  cell.Text.Offset = static_cast<uint32_t>(FText.size());
  cell.Text.Length = static_cast<uint32_t>(ALength);
  // Offsets are 32-bit, so the total is checked before either container changes; a refused text
  // leaves both as they were.
  if (FText.size() + static_cast<size_t>(ALength) > UINT32_MAX)
    throw EDatabaseError(QStringLiteral("The result is too large to hold in memory"));
  FText.append(AUtf8, static_cast<size_t>(ALength));
  FCells.push_back(cell);
}

// Ignores case and returns the first match when names repeat.
int TDataSet::FieldIndex(const QString& AName) const {
  for (int i = 0; i < FColumns.size(); ++i)
    if (FColumns.at(i).compare(AName, Qt::CaseInsensitive) == 0) return i;
  throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(AName));
}

const TDataSet::TCell& TDataSet::Cell(int AColumn) const {
  if (Eof() || FRecNo < 0 || AColumn < 0 || AColumn >= FieldCount())
    throw EDatabaseError(QStringLiteral("Either BOF or EOF is True, or the current record has "
                                        "been deleted."));
  // With five columns, record 2 and column 3 give index 2 * 5 + 3 = 13.
  return FCells[static_cast<size_t>(FRecNo) * static_cast<size_t>(FieldCount()) +
                static_cast<size_t>(AColumn)];
}

QString TDataSet::StringAt(int AColumn) const {
  const TCell& cell = Cell(AColumn);
  switch (cell.Kind) {
    case TKind::Null:
      return {};
    case TKind::Integer:
      return QString::number(cell.Integer);
    case TKind::Real:
      // Fifteen significant digits hide binary rounding: 0.1 + 0.2 reads as "0.3".
      return QString::number(cell.Real, 'g', 15);
    case TKind::Text:
      return QString::fromUtf8(FText.data() + cell.Text.Offset, cell.Text.Length);
  }
  return {};
}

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
      // Text that is not a whole number gives 0, so "12.5" reads as 0 while a real 12.5 reads as
      // 12.
      return StringAt(AColumn).toInt();
  }
  return 0;
}

// Numeric cells are taken as TDateTime values already; only text is parsed. Null gives 0.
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

QString TField::AsString() const { return FDataSet->StringAt(FColumn); }
int TField::AsInteger() const { return FDataSet->IntegerAt(FColumn); }
TDateTime TField::AsDateTime() const { return FDataSet->DateTimeAt(FColumn); }
bool TField::IsNull() const { return FDataSet->KindAt(FColumn) == TDataSet::TKind::Null; }

// Returns a view into the shared buffer without copying, so it must not be used after a further
// AppendText, Reset or Close. Numbers give an empty view here, unlike in StringAt.
std::string_view TDataSet::TextAt(int AColumn) const {
  const TCell& cell = Cell(AColumn);
  if (cell.Kind != TKind::Text) return {};
  return std::string_view(FText.data() + cell.Text.Offset, cell.Text.Length);
}
