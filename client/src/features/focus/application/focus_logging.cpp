/*
 * Defines the focus-mode logging category under the name tandrel.focus.
 */
#include "features/focus/application/focus_logging.h"

Q_LOGGING_CATEGORY(lcFocus, "tandrel.focus")
