#include "common/Logging.h"

#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcSql, "halvern.sql", QtInfoMsg)
Q_LOGGING_CATEGORY(lcCaption, "halvern.caption", QtInfoMsg)
Q_LOGGING_CATEGORY(lcStartup, "halvern.startup", QtInfoMsg)

QString MaskSecrets(const QString& ASQL) {
  // A legacy digest is the only quoted text of exactly 32 upper-case hexadecimal digits we write;
  // a password hash or a server's password verifier carries its scheme.
  static const QRegularExpression digest(
      QStringLiteral("'[0-9A-F]{32}'|'\\$argon2id\\$[^']*'|'SCRAM-SHA-256\\$[^']*'"));
  QString masked = ASQL;
  masked.replace(digest, QStringLiteral("'********'"));
  return masked;
}
