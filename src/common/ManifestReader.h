#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "common/WorkProgress.h"

// A contractor's crew list as its file holds it: one table of text cells, not yet understood.
struct TManifestSheet {
  QStringList Headings;     // the first non-empty row, as written
  QList<QStringList> Rows;  // the data rows after it, each padded/truncated to Headings.size()
  QList<int> Lines;  // for each row, its line in the file (CSV: the 1-based line where the record
                     // starts; XLSX: the 1-based row number)
  bool Date1904 = false;  // XLSX workbook uses the 1904 date system
};

// The sheets of an XLSX workbook by name, in order; one empty name for a CSV file.
QStringList ManifestSheetNames(const QString& AFileName);
// Reads a CSV or XLSX (by content: a zip signature means XLSX) manifest; ASheet counts from 0.
// Raises EFileError with a reason a user understands when the file cannot be read at all (missing,
// neither a CSV nor a workbook, no such sheet, nothing in it). ACancel is checked now and then
// (EWorkCancelled).
TManifestSheet ReadManifest(const QString& AFileName, int ASheet = 0,
                            const TCancelFlag* ACancel = nullptr);
