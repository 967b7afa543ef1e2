/*
 * Defines the forms' log category; by default debug messages are dropped.
 */
#include "forms/common/FormsLogging.h"

Q_LOGGING_CATEGORY(lcForms, "halvern.forms", QtInfoMsg)
