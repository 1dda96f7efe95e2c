/*
 * Writes the shared transport-failure debug line for the repositories, under the data logging
 * category.
 */
#include "data/repositories/repository_support.h"

#include "data/data_logging.h"

namespace tandrel {

void logTransportFailure(const char* prefix, const std::exception& error)
{
    qCDebug(lcData).noquote() << QString::fromLatin1(prefix) + QString::fromUtf8(error.what());
}

} // namespace tandrel
