#pragma once

#include <QByteArray>
#include <QIODevice>

#include "common/AppError.h"

// Writes ABytes whole to an export's file, or raises EFileError.
inline void WriteExportBytes(QIODevice& ADevice, const QByteArray& ABytes) {
  if (ADevice.write(ABytes) != ABytes.size()) throw EFileError(ADevice.errorString());
}
