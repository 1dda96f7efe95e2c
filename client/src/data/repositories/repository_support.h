#pragma once

#include "core/http_client.h"

#include <QString>

namespace tandrel {

// Every request of the task-service repositories takes every status as an answer and judges it itself.
inline RequestOptions anyStatus()
{
    return RequestOptions{.anyStatus = true};
}

// Writes the one diagnostic line of a call that failed in transport: the call's prefix and the error.
void logTransportFailure(const char* prefix, const std::exception& error);

} // namespace tandrel
