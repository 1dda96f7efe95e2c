#pragma once

#include <QLoggingCategory>

// Diagnostic lines of the records and repositories (debug level: they never reach the user).
Q_DECLARE_LOGGING_CATEGORY(lcData)
