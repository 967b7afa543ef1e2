#pragma once

#include <QLoggingCategory>

// Debug output, off unless switched on with QT_LOGGING_RULES="halvern.*.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcSql)
Q_DECLARE_LOGGING_CATEGORY(lcCaption)
Q_DECLARE_LOGGING_CATEGORY(lcStartup)

// The statement as it may be logged: password digests are masked.
QString MaskSecrets(const QString& ASQL);
