#include "common/Identifiers.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QUuid>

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
