#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// The entries of a zip archive by name, inflated and checked against their CRC-32. Raises
// std::runtime_error on anything that is not a well-formed archive.
QMap<QString, QByteArray> ReadZip(const QByteArray& AArchive);
