#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/AppError.h"
#include "common/DateUtils.h"

class TDataSet;

// The text of stored UTF-8, a leading U+FEFF included (QString::fromUtf8 would drop it).
QString StoredText(std::string_view AUtf8);

// One column of the current row; NULL reads as empty text, 0 or the zero date-time.
class TField {
 public:
  TField(const TDataSet& ADataSet, int AColumn) : FDataSet(&ADataSet), FColumn(AColumn) {}
  QString AsString() const;
  int AsInteger() const;
  TDateTime AsDateTime() const;

 private:
  const TDataSet* FDataSet;
  int FColumn;
};

// A fully buffered result: the record count is exact as soon as it is open, fields are read by
// column name (letter case ignored) and a name the result lacks raises an error.
class TDataSet {
 public:
  enum class TKind : uint8_t { Null, Integer, Real, Text };

  // Filled by the engine.
  void Reset(QStringList AColumnNames);
  void AppendNull() { FCells.push_back(TCell{}); }
  void AppendInteger(int64_t AValue);
  void AppendReal(double AValue);
  void AppendText(const char* AUtf8, int ALength);

  void Close();
  int RecordCount() const { return FColumnCount == 0 ? 0 : int(FCells.size() / FColumnCount); }
  int FieldCount() const { return FColumnCount; }
  const QStringList& FieldNames() const { return FColumns; }
  bool Eof() const { return FRecNo >= RecordCount(); }
  void First() { FRecNo = 0; }
  void Next() { ++FRecNo; }

  int FieldIndex(const QString& AName) const;  // raises when the result lacks the column
  TField FieldByName(const QString& AName) const { return TField(*this, FieldIndex(AName)); }
  TField Fields(int AColumn) const { return TField(*this, AColumn); }

  // Direct reads of the current row, for loops that look a column up once.
  QString StringAt(int AColumn) const;
  bool IsNullAt(int AColumn) const { return Cell(AColumn).Kind == TKind::Null; }
  int IntegerAt(int AColumn) const;
  TDateTime DateTimeAt(int AColumn) const;
  // The stored UTF-8 bytes of a text cell (empty for other kinds); valid while the result is open.
  std::string_view TextAt(int AColumn) const;

 private:
  struct TTextLocation {
    uint32_t Block;
    uint32_t Offset;
  };
  struct TCell {
    union {
      int64_t Integer;
      double Real;
      TTextLocation Text;
    };
    uint32_t Length = 0;
    TKind Kind = TKind::Null;
    TCell() : Integer(0) {}
  };
  const TCell& Cell(int AColumn) const;
  std::string_view TextOf(const TCell& ACell) const {
    return {FBlocks[ACell.Text.Block].get() + ACell.Text.Offset, ACell.Length};
  }

  QStringList FColumns;
  int FColumnCount = 0;
  // Exact-case names to positions; callers nearly always use the stored spelling.
  QHash<QString, int> FColumnIndex;
  // Records read their columns in order: the column after the last one found is tried first.
  mutable int FNextColumn = 0;
  // Cells and texts live in fixed blocks, so a large result never reallocates or copies itself.
  std::deque<TCell> FCells;
  std::vector<std::unique_ptr<char[]>> FBlocks;
  size_t FBlockUsed = 0;
  int FRecNo = 0;
};
