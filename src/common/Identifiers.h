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
// AStored is a legacy digest, to be replaced at the next successful login.
bool IsLegacyPasswordDigest(const QString& AStored);
// What a stored form reveals without its hash: for PasswordHash forms the scheme, costs and salt
// ("$argon2id$v=19$m=...,t=...,p=1$salt$"); "" for a legacy digest.
QString PasswordSettings(const QString& AStored);
// The stored form APassword gives under ASettings: equal to the stored form exactly when the
// password is right (a legacy digest compares ignoring case). Lets a server that keeps the stored
// forms to itself check a password it cannot hash.
QString PasswordProof(const QString& APassword, const QString& ASettings);
bool ProofMatchesStored(const QString& AProof, const QString& AStored);
