#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "common/WorkProgress.h"

// A contractor's crew list as its file holds it: one table of text cells, not yet understood.
struct TManifestSheet {
  QStringList Headings;     // the heading row, as written
  QList<QStringList> Rows;  // the data rows after it, each padded/truncated to Headings.size();
                            // footers below the last worker (totals, signatures) left out
  QList<int> Lines;  // for each row, its line in the file (CSV: the 1-based line where the record
                     // starts; XLSX: the 1-based row number)
  bool Date1904 = false;  // XLSX workbook uses the 1904 date system
  int HeadingLine = 0;    // the line Headings were taken from, counted as Lines are
  // Every row of the sheet with any text and its line, as read: another heading line is chosen
  // among them without reading the file again (WithHeadingLine).
  QList<QStringList> Records;
  QList<int> RecordLines;
};

// A crew list's file as read in one go, checked to be a plain file that did not change while it
// was read: its sheet names and its sheets are all read from these bytes.
struct TManifestFile {
  QString FileName;
  QByteArray Bytes;
};

// Raises EFileError with a reason a user understands when the file cannot be taken as it is:
// missing, a folder, a device or a pipe, far larger than a crew list, changed while it was read.
// ACancel is checked between chunks (EWorkCancelled).
TManifestFile ReadManifestFile(const QString& AFileName, const TCancelFlag* ACancel = nullptr);
// The sheets of an XLSX workbook by name, in order; one empty name for a CSV file.
QStringList ManifestSheetNames(const TManifestFile& AFile);
// Reads a CSV or XLSX (by content: a zip signature means XLSX) manifest; ASheet counts from 0.
// The headings are the row among the first ones that names the most known columns, else the
// first row with any text. Raises EFileError with a reason a user understands when the file
// cannot be read at all (neither a CSV nor a workbook, damaged, protected by a password, larger
// than any crew list, no such sheet, nothing in it). ACancel is checked now and then
// (EWorkCancelled).
TManifestSheet ReadManifest(const TManifestFile& AFile, int ASheet = 0,
                            const TCancelFlag* ACancel = nullptr);

// The same for a reader that needs one sheet of a file once.
QStringList ManifestSheetNames(const QString& AFileName);
TManifestSheet ReadManifest(const QString& AFileName, int ASheet = 0,
                            const TCancelFlag* ACancel = nullptr);
