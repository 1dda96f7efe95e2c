#include "core/services/services_logging.h"

// Names such as tandrel.ai let logging rules switch each category separately.
Q_LOGGING_CATEGORY(lcAi, "tandrel.ai")
Q_LOGGING_CATEGORY(lcFeedback, "tandrel.feedback")
