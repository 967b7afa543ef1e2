#pragma once

#include <QDateTime>
#include <QString>

// "yyyymmddhhnnss": fourteen digits that name backups and restored databases.
inline QString FileTimeStamp(const QDateTime& ATime) {
  return ATime.toString(QStringLiteral("yyyyMMddhhmmss"));
}
