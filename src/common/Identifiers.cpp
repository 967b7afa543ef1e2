/*
 * Makes random identifiers and turns passwords into the texts they are stored and checked as. Two
 * stored forms coexist: an MD5 digest over folded ASCII, and an Argon2id string that carries its
 * own costs and salt. To check a password, PasswordSettings takes the hash off the stored form,
 * PasswordProof rebuilds the whole form from the password and those settings, and
 * ProofMatchesStored compares the two.
 */
#include "common/Identifiers.h"

#include <sodium.h>

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUuid>

#include "common/AppError.h"
#include "common/IniFiles.h"

QString NewID() {
  quint32 words[4];
  QRandomGenerator::system()->fillRange(words);
  QByteArray bytes(reinterpret_cast<const char*>(words), sizeof words);
  // Only the top four bits here and the top two of byte 8 are fixed, which leaves 122 random bits:
  // 0xAB becomes 0x4B.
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
    // Only a canonical decomposition that starts with an ASCII letter folds: ã gives a, but ß,
    // which has no decomposition, gives "?".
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
  // sodium_init returns 1 when the library was already set up, so only a negative result is a
  // failure. The static keeps the outcome for later calls.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

// Each call draws a new salt, so two results for one password differ; a check has to go through
// PasswordProof with the stored settings.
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

QString PasswordSettings(const QString& AStored) {
  if (IsLegacyPasswordDigest(AStored)) return {};
  // The last "$" is kept, so PasswordProof can append the hash directly.
  return AStored.left(AStored.lastIndexOf(u'$') + 1);
}

QString PasswordProof(const QString& APassword, const QString& ASettings) {
  if (ASettings.isEmpty()) return PasswordDigest(APassword);
  // "$argon2id$v=19$m=<KiB>,t=<passes>,p=1$<salt>$": the form PasswordHash writes.
  static const QRegularExpression form(
      QStringLiteral("^\\$argon2id\\$v=19\\$m=(\\d+),t=(\\d+),p=1\\$([A-Za-z0-9+/]+)\\$$"));
  const QRegularExpressionMatch parts = form.match(ASettings);
  const QByteArray saltText = parts.captured(3).toLatin1();
  unsigned char salt[crypto_pwhash_SALTBYTES];
  size_t saltLength = 0;
  // crypto_pwhash reads the full salt buffer, so a salt that decodes to fewer bytes is refused, as
  // is one that does not fit.
  if (!parts.hasMatch() || !SodiumReady() ||
      sodium_base642bin(salt, sizeof salt, saltText.constData(), saltText.size(), nullptr,
                        &saltLength, nullptr, sodium_base64_VARIANT_ORIGINAL_NO_PADDING) != 0 ||
      saltLength != sizeof salt)
    throw EAppError(QStringLiteral("The stored password has a form this program cannot check."));
  const QByteArray password = APassword.toUtf8();
  unsigned char hash[32];  // the length PasswordHash stores
  // The text gives memory in KiB and the library takes bytes: the 19 MiB of PasswordHash stands as
  // m=19456 and becomes 19922944 here.
  if (crypto_pwhash(hash, sizeof hash, password.constData(),
                    static_cast<unsigned long long>(password.size()), salt,
                    parts.captured(2).toULongLong(), parts.captured(1).toULongLong() * 1024,
                    crypto_pwhash_ALG_ARGON2ID13) != 0)
    throw EAppError(QStringLiteral("The password could not be checked: out of memory."));
  char encoded[sodium_base64_ENCODED_LEN(sizeof hash, sodium_base64_VARIANT_ORIGINAL_NO_PADDING)];
  sodium_bin2base64(encoded, sizeof encoded, hash, sizeof hash,
                    sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
  return ASettings + QString::fromLatin1(encoded);
}

bool ProofMatchesStored(const QString& AProof, const QString& AStored) {
  // An empty stored text counts as legacy and would equal an empty proof, so that proof is refused
  // first.
  if (AProof.isEmpty()) return false;
  // Hexadecimal digits mean the same in either case, but Base64 does not, so an Argon2id form must
  // match exactly.
  return IsLegacyPasswordDigest(AStored) ? AStored.compare(AProof, Qt::CaseInsensitive) == 0
                                         : AStored == AProof;
}
