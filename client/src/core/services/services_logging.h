#pragma once

#include <QLoggingCategory>

// Diagnostic lines of the AI client (debug level: failures the user sees arrive as app-wide messages).
Q_DECLARE_LOGGING_CATEGORY(lcAi)
// Diagnostic lines of sound, vibration, haptics, speech and the browser; these never reach the user.
Q_DECLARE_LOGGING_CATEGORY(lcFeedback)
