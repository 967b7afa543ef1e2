/*
 * Defines the forms' logging category; its debug messages are off by default.
 */
#include "FormsLogging.h"

Q_LOGGING_CATEGORY(lcForms, "halvern.forms", QtInfoMsg)
