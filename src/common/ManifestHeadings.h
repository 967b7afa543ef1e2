#pragma once

#include <QList>
#include <QStringList>

#include "common/ManifestReader.h"

// The sheet of ARecords (rows with any text) and their lines: the headings are the row among the
// first ones whose cells name the most known columns (two at least), else the first row; the
// rows after it are the data, footers below the last worker left out. ARecords is not empty.
TManifestSheet ManifestSheetOf(QList<QStringList> ARecords, QList<int> ALines);
// ASheet with the headings taken from the record on ALine instead. Raises EFileError when no
// record lies on ALine.
TManifestSheet WithHeadingLine(const TManifestSheet& ASheet, int ALine);
// The lines the headings may be chosen on: those of the first records, where they are looked for.
QList<int> ManifestHeadingLines(const TManifestSheet& ASheet);
