#include "common/Identifiers.h"

#include <sodium.h>

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QUuid>

#include "common/AppError.h"
#include "common/IniFiles.h"

QString NewID() {
  quint32 words[4];
  QRandomGenerator::system()->fillRange(words);
  QByteArray bytes(reinterpret_cast<const char*>(words), sizeof words);
  bytes[6] = static_cast<char>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<char>((bytes[8] & 0x3F) | 0x80);  // DCE variant
  return QUuid::fromRfc4122(bytes).toString(QUuid::WithBraces).toUpper();
}

QByteArray ToSevenBitAscii(const QString& AText) {
  QByteArray result;
  result.reserve(AText.size());
  for (qsizetype i = 0; i < AText.size(); ++i) {
    const QChar c = AText.at(i);
    if (c.unicode() < 0x80) {
      result += static_cast<char>(c.unicode());
      continue;
    }
    // A surrogate pair is one character and becomes one "?".
    if (c.isHighSurrogate() && i + 1 < AText.size() && AText.at(i + 1).isLowSurrogate()) ++i;
    const QString base = c.decomposition();
    const bool foldable = c.decompositionTag() == QChar::Canonical && !base.isEmpty() &&
                          base.at(0).unicode() < 0x80 && base.at(0).isLetter();
    result += foldable ? static_cast<char>(base.at(0).unicode()) : '?';
  }
  return result;
}

QString MD5Hex(const QString& AText) {
  const QByteArray digest =
      QCryptographicHash::hash(ToSevenBitAscii(AText), QCryptographicHash::Md5);
  return QString::fromLatin1(digest.toHex()).toUpper();
}

QString PasswordDigest(const QString& APassword) {
  return MD5Hex(APassword + GetDigestSalt());
}

namespace {

// A login takes a few tens of milliseconds; guessing costs as much per try (19 MiB, two passes).
constexpr unsigned long long PasswordHashPasses = 2;
constexpr size_t PasswordHashMemory = 19 * 1024 * 1024;

bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

QString PasswordHash(const QString& APassword) {
  const QByteArray password = APassword.toUtf8();
  char stored[crypto_pwhash_STRBYTES];
  if (!SodiumReady() ||
      crypto_pwhash_str(stored, password.constData(), static_cast<size_t>(password.size()),
                        PasswordHashPasses, PasswordHashMemory) != 0)
    throw EAppError(QStringLiteral("The password could not be stored: out of memory."));
  return QString::fromLatin1(stored);
}

bool IsLegacyPasswordDigest(const QString& AStored) {
  return !AStored.startsWith(QLatin1String("$argon2id$"));
}

bool PasswordMatches(const QString& APassword, const QString& AStored) {
  if (IsLegacyPasswordDigest(AStored))
    return AStored.compare(PasswordDigest(APassword), Qt::CaseInsensitive) == 0;
  const QByteArray password = APassword.toUtf8();
  const QByteArray stored = AStored.toLatin1();
  return SodiumReady() && crypto_pwhash_str_verify(stored.constData(), password.constData(),
                                                   static_cast<size_t>(password.size())) == 0;
}
