#pragma once

#include <QByteArray>
#include <QString>

// Registry form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case, from the system's random
// source.
QString NewID();
// One byte per character; letters outside 7-bit ASCII fold to their base letter
// (é -> e, Å -> A), everything else becomes "?".
QByteArray ToSevenBitAscii(const QString& AText);
// MD5 of the 7-bit ASCII bytes as 32 upper-case hexadecimal characters.
QString MD5Hex(const QString& AText);
// The stored form of a password: MD5Hex of the password followed by the salt setting.
QString PasswordDigest(const QString& APassword);
