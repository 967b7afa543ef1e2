#pragma once

#include <QLoggingCategory>

// Why a screen operation failed, beyond the short message the user sees.
Q_DECLARE_LOGGING_CATEGORY(lcForms)
