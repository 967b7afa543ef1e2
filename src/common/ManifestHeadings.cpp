#include "common/ManifestHeadings.h"

#include <algorithm>

#include "common/AppError.h"
#include "common/ManifestColumns.h"
#include "common/ManifestRecords.h"

namespace {

// Title rows above the headings are a few; the headings are looked for among this many rows.
constexpr qsizetype HeadingSearchRecords = 30;
// A row opening with one of these words, as FoldedManifestText sees it, below the last worker is
// a footer.
const char16_t* const FooterWords[] = {
    u"total",  u"totals",   u"subtotal", u"grandtotal", u"prepared",   u"approved",  u"checked",
    u"issued", u"reviewed", u"verified", u"authorised", u"authorized", u"signature", u"signed"};
// A worker's row has many cells; a footer with this many or fewer is a note or a signature.
constexpr qsizetype FooterCells = 2;

qsizetype KnownHeadings(const QStringList& ACells) {
  const QList<TCrewField> fields = MatchManifestColumns(ACells);
  return std::count_if(fields.begin(), fields.end(),
                       [](TCrewField AField) { return AField != TCrewField::Ignore; });
}

qsizetype HeadingIndex(const QList<QStringList>& ARecords) {
  qsizetype best = 0, bestKnown = 1;
  for (qsizetype i = 0; i < std::min(ARecords.size(), HeadingSearchRecords); ++i) {
    const qsizetype known = KnownHeadings(ARecords[i]);
    if (known > bestKnown) {
      best = i;
      bestKnown = known;
    }
  }
  return best;
}

qsizetype FilledCells(const QStringList& ACells) {
  return std::count_if(ACells.begin(), ACells.end(),
                       [](const QString& ACell) { return !ACell.isEmpty(); });
}

bool OpensWithFooterWord(const QStringList& ACells) {
  const auto first = std::find_if(ACells.begin(), ACells.end(),
                                  [](const QString& ACell) { return !ACell.isEmpty(); });
  if (first == ACells.end()) return false;
  // "Total: 42" and "Prepared by J. Smith" open with their word.
  const QString word = FoldedManifestText(first->section(u' ', 0, 0).section(u':', 0, 0));
  return std::any_of(std::begin(FooterWords), std::end(FooterWords),
                     [&](const char16_t* AWord) { return word == QStringView(AWord); });
}

// How many of ARows are workers: the rows after the last one that are footers are not.
qsizetype WorkerRows(const QList<QStringList>& ARows) {
  QList<qsizetype> filled;
  for (const QStringList& row : ARows)
    if (!OpensWithFooterWord(row)) filled << FilledCells(row);
  std::sort(filled.begin(), filled.end());
  const qsizetype typical = filled.isEmpty() ? 0 : filled[filled.size() / 2];
  qsizetype end = ARows.size();
  for (; end > 0; --end) {
    const QStringList& row = ARows[end - 1];
    const qsizetype cells = FilledCells(row);
    const bool sparse = cells <= FooterCells && typical >= 2 * FooterCells;
    if (!sparse && !(OpensWithFooterWord(row) && cells < typical)) break;
  }
  return end;
}

TManifestSheet WithHeadingIndex(const TManifestSheet& ASheet, qsizetype AIndex) {
  TManifestSheet sheet = ASheet;
  sheet.Headings = sheet.Records[AIndex];
  sheet.HeadingLine = sheet.RecordLines[AIndex];
  const qsizetype width = sheet.Headings.size();
  QList<QStringList> rows = sheet.Records.mid(AIndex + 1);
  for (QStringList& row : rows)
    if (row.size() > width) row.resize(width);
  const qsizetype workers = WorkerRows(rows);
  if (workers * width > MaxManifestCells) RaiseTooManyCells();
  rows.resize(workers);
  for (QStringList& row : rows) row.resize(width);
  sheet.Rows = std::move(rows);
  sheet.Lines = sheet.RecordLines.mid(AIndex + 1, workers);
  return sheet;
}

}  // namespace

TManifestSheet ManifestSheetOf(QList<QStringList> ARecords, QList<int> ALines) {
  TManifestSheet sheet;
  sheet.Records = std::move(ARecords);
  sheet.RecordLines = std::move(ALines);
  return WithHeadingIndex(sheet, HeadingIndex(sheet.Records));
}

TManifestSheet WithHeadingLine(const TManifestSheet& ASheet, int ALine) {
  const qsizetype index = ASheet.RecordLines.indexOf(ALine);
  if (index < 0)
    throw EFileError(
        QStringLiteral("Line %1 of the list is empty. Choose the line with the headings.")
            .arg(ALine));
  return WithHeadingIndex(ASheet, index);
}

QList<int> ManifestHeadingLines(const TManifestSheet& ASheet) {
  return ASheet.RecordLines.first(std::min(ASheet.RecordLines.size(), HeadingSearchRecords));
}
