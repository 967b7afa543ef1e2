#pragma once

#include <QByteArray>
#include <QStringList>

#include "common/ManifestRecords.h"
#include "common/WorkProgress.h"

bool IsZip(const QByteArray& ABytes);
// An OLE compound file: an Excel 97-2003 workbook, or a workbook saved with a password.
bool IsCompoundFile(const QByteArray& ABytes);
// Raises the EFileError that tells what to do with a compound file, which is never read.
[[noreturn]] void RaiseCompoundFile(const QByteArray& ABytes);

// The sheets of an XLSX workbook by name, in order.
QStringList WorkbookSheetNames(const QByteArray& ABytes, const TCancelFlag* ACancel);

struct TWorkbookSheet {
  QString Name;
  TManifestRecords Records;  // each under its row number; cells placed by their reference
  bool Date1904 = false;
};
// The sheet ASheet (from 0) of an XLSX workbook. Raises EFileError naming the part that is
// missing or damaged, or when there is no such sheet.
TWorkbookSheet ReadWorkbookSheet(const QByteArray& ABytes, int ASheet, const TCancelFlag* ACancel);
