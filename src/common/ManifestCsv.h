#pragma once

#include <QByteArray>

#include "common/ManifestRecords.h"
#include "common/WorkProgress.h"

// The rows of a CSV file (UTF-8, UTF-16 with its mark, or Windows-1252; comma, semicolon or tab),
// each under the line it starts on. Raises EFileError for a file that is no text or no CSV.
TManifestRecords ReadCsvRecords(const QByteArray& ABytes, const TCancelFlag* ACancel);
