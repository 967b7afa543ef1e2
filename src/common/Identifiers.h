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
// The legacy stored form of a password: MD5Hex of the password followed by the salt setting.
// Every character outside Latin letters folds, so different passwords can share it; it is only
// read, to let an old account log in once and be moved to PasswordHash.
QString PasswordDigest(const QString& APassword);
// The stored form of a new or changed password: Argon2id of its UTF-8 text with a random salt of
// its own, marked by its scheme ("$argon2id$...").
QString PasswordHash(const QString& APassword);
// Whether APassword is the one AStored was made from, in either form.
bool PasswordMatches(const QString& APassword, const QString& AStored);
// AStored is a legacy digest, to be replaced at the next successful login.
bool IsLegacyPasswordDigest(const QString& AStored);
