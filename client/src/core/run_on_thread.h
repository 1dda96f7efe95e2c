#pragma once

#include <QCoroTask>
#include <QObject>

#include <chrono>
#include <functional>

namespace tandrel {

// Runs `work` in the thread `context` lives in and waits for it without holding up the caller's thread.
// Throws std::runtime_error with the work's own message when it throws, and when it has not finished within
// `timeout`; work that overruns still runs to its end over there, so it must own what it touches.
QCoro::Task<> runOnThread(QObject* context, std::function<void()> work, std::chrono::milliseconds timeout);

} // namespace tandrel
