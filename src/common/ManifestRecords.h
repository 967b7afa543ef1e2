#pragma once

#include <QList>
#include <QStringList>

// How large a crew list may be. A real one has a few thousand workers and a few dozen columns;
// the figures are far beyond that and keep a hostile file from taking the desk's memory.
constexpr qint64 MaxManifestFileSize = qint64(32) << 20;
constexpr qint64 MaxManifestPartSize = qint64(64) << 20;  // a workbook's part, unpacked
constexpr int MaxManifestColumns = 256;
constexpr int MaxManifestRows = 50000;
constexpr qint64 MaxManifestCells = 1000000;
constexpr int MaxManifestCellLength = 32767;  // Excel's own limit

// The reasons a list is refused, for the readers that find them.
[[noreturn]] void RaiseNotAManifest();
[[noreturn]] void RaiseTooManyColumns(int ALine);
[[noreturn]] void RaiseCellTooLong(int ALine);  // ALine 0 when the reader cannot tell it
[[noreturn]] void RaiseTooManyCells();

// The rows of a sheet with any text, each with its line, refused (EFileError) past the limits
// before they are kept.
class TManifestRecords {
 public:
  // ACells trimmed, without the empty ones at their end; an empty row is not kept.
  void Add(QStringList ACells, int ALine);
  bool IsEmpty() const { return FCells.isEmpty(); }
  QList<QStringList> TakeCells() { return std::move(FCells); }
  QList<int> TakeLines() { return std::move(FLines); }

 private:
  QList<QStringList> FCells;
  QList<int> FLines;
  qint64 FCellCount = 0;
};
