/*
 * Collects the non-empty rows of a list, whichever reader found them, and words the refusals for
 * lists past the limits. Add trims and measures each row before keeping it, so the rows kept never
 * pass a limit.
 */
#include "common/ManifestRecords.h"

#include <QLocale>

#include "common/AppError.h"

namespace {

// Digits are grouped the English way whatever the desk's locale, to suit the messages: 50000 is
// "50,000".
QString Figure(qint64 AValue) {
  return QLocale(QLocale::English).toString(AValue);
}

}  // namespace

void RaiseNotAManifest() {
  throw EFileError(QStringLiteral("The file is not a CSV or an Excel workbook"));
}

void RaiseTooManyColumns(int ALine) {
  throw EFileError(QStringLiteral("The list has more than %1 columns (line %2). A crew list has "
                                  "far fewer: check that this is the list, or delete what lies "
                                  "to the right of it and save it again.")
                       .arg(Figure(MaxManifestColumns))
                       .arg(ALine));
}

void RaiseCellTooLong(int ALine) {
  const QString where = ALine > 0 ? QStringLiteral(" on line %1").arg(ALine) : QString();
  throw EFileError(QStringLiteral("A cell%1 holds more than %2 characters. If a quote (\") opens "
                                  "it and is never closed, close it; else shorten the cell.")
                       .arg(where, Figure(MaxManifestCellLength)));
}

void RaiseTooManyCells() {
  throw EFileError(QStringLiteral("The list has more than %1 cells. A crew list has far fewer: "
                                  "check that this is the list, or split it into smaller ones.")
                       .arg(Figure(MaxManifestCells)));
}

// Empty cells within a row stay, since a cell's place is its column: "A", "", "B", "" is kept as
// three cells. Empty rows return before the row limit and do not count towards it.
void TManifestRecords::Add(QStringList ACells, int ALine) {
  for (QString& cell : ACells) {
    cell = cell.trimmed();
    if (cell.size() > MaxManifestCellLength) RaiseCellTooLong(ALine);
  }
  while (!ACells.isEmpty() && ACells.constLast().isEmpty()) ACells.removeLast();
  if (ACells.isEmpty()) return;
  if (ACells.size() > MaxManifestColumns) RaiseTooManyColumns(ALine);
  if (FCells.size() >= MaxManifestRows)
    throw EFileError(QStringLiteral("The list has more than %1 rows. Split it into smaller lists.")
                         .arg(Figure(MaxManifestRows)));
  FCellCount += ACells.size();
  if (FCellCount > MaxManifestCells) RaiseTooManyCells();
  FCells << std::move(ACells);
  // Grows in step with FCells: one index serves both.
  FLines << ALine;
}
