#pragma once

#include <QByteArray>
#include <QStringList>

// Hostile crew lists against the readers: any input gives a sheet that holds together or the
// reader's EFileError, within a bound of time and memory; a crash or a hang is the fuzzer's to see.

// The input as a CSV file's bytes.
QStringList CsvReaderTarget(const QByteArray& AInput);
// The input split at 0x1F into a workbook's worksheet and shared strings (the XML inside
// <sheetData> and <sst>), in a workbook that is otherwise sound.
QStringList XlsxReaderTarget(const QByteArray& AInput);
// The input as a workbook file's bytes: the zip and what it holds.
QStringList ZipReaderTarget(const QByteArray& AInput);
