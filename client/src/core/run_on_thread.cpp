/*
 * Runs a piece of work on another object's thread and lets a coroutine await it with a time limit.
 * The queued work and a one-shot timer share one Outcome, and whichever settles it first decides
 * what the awaited future holds.
 */
#include "core/run_on_thread.h"

#include <QCoroFuture>
#include <QFuture>
#include <QMetaObject>
#include <QPromise>
#include <QTimer>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>

namespace tandrel {

namespace {

// Settled once, by whichever comes first: the work or the time-out.
struct Outcome {
    QPromise<bool> promise; // true when the work finished in time
    std::atomic<bool> settled{false};
    std::string error;

    void settle(bool finished, std::string why = {})
    {
        // The exchange lets only the first settle through, so work that ends after the time-out
        // changes neither the result nor the error.
        if (settled.exchange(true))
            return;
        error = std::move(why);
        promise.addResult(finished);
        promise.finish();
    }
};

} // namespace

QCoro::Task<> runOnThread(QObject* context, std::function<void()> work, std::chrono::milliseconds timeout)
{
    const auto outcome = std::make_shared<Outcome>();
    outcome->promise.start();
    QFuture<bool> future = outcome->promise.future();
    QMetaObject::invokeMethod(
        context,
        [outcome, work = std::move(work)] {
            try {
                work();
                outcome->settle(true);
            } catch (const std::exception& error) {
                // Work that throws still counts as finished in time; the message stored here is
                // what turns it into an error after the await.
                outcome->settle(true, error.what());
            }
        },
        Qt::QueuedConnection);
    // The timer also holds the Outcome, so it stays alive for whichever side settles last.
    QTimer::singleShot(timeout, [outcome] { outcome->settle(false); });
    const bool finished = co_await future;
    if (!finished)
        throw std::runtime_error("no answer within " + std::to_string(timeout.count()) + " ms");
    if (!outcome->error.empty())
        throw std::runtime_error(outcome->error);
}

} // namespace tandrel
