#pragma once

#include <QLoggingCategory>

// Diagnostic lines of the task logic (debug level: they never reach the user).
Q_DECLARE_LOGGING_CATEGORY(lcTodos)
