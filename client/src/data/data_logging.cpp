/*
 * Defines the lcData category, logging under the name tandrel.data.
 */
#include "data/data_logging.h"

Q_LOGGING_CATEGORY(lcData, "tandrel.data")
