/*
 * Backs the gallery's loading scene by opening a loading wait on work that only answers after a
 * full minute, so the wait stays up until it is cancelled.
 */
#include "gallery_bridge.h"

#include "shared/widgets/neo_loading.h"

#include <QCoro/QCoroTimer>

#include <chrono>

namespace tandrel {

namespace {

QCoro::Task<std::optional<int>> workThatNeverAnswers()
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(std::chrono::minutes(1));
    co_await timer;
    co_return 1;
}

} // namespace

void GalleryBridge::showLoading(QObject* context, const QString& message, const QString& cancelLabel,
                                int cancelDelayMs)
{
    NeoLoadingWait::Times times;
    times.cancelDelay = std::chrono::milliseconds(cancelDelayMs);
    // An empty label becomes nullopt, so no cancel choice is offered; the returned value is
    // discarded on purpose.
    std::ignore = showNeoLoading<std::optional<int>>(
        context, message, [] { return std::optional<int>(); }, workThatNeverAnswers(),
        cancelLabel.isEmpty() ? std::nullopt : std::optional<QString>(cancelLabel), times);
}

} // namespace tandrel
