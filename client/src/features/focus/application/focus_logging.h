#pragma once

#include <QLoggingCategory>

// Diagnostic lines of focus mode (debug level: they never reach the user).
Q_DECLARE_LOGGING_CATEGORY(lcFocus)
