/*
 * Backs QML tests of the loading wait. showLoading clears loadingResult, then runs showNeoLoading
 * over answerLater. answerLater holds pendingWork raised for the length of a single-shot timer and
 * then answers the given value. loadingResult ends as the wait's answer, or -1 when there is none.
 */
#include "test_bridge.h"

#include "shared/widgets/neo_loading.h"

#include <QCoro/QCoroTimer>

namespace tandrel {

QCoro::Task<std::optional<int>> TestBridge::answerLater(int value, int delayMs)
{
    ++m_pendingWork;
    emit pendingWorkChanged();
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(delayMs);
    co_await timer;
    // Runs even after the wait has given up, so pendingWork keeps counting work that still runs.
    --m_pendingWork;
    emit pendingWorkChanged();
    co_return value;
}

void TestBridge::showLoading(QObject* context, const QString& cancelLabel, int value, int workMs,
                             int cancelDelayMs, int giveUpMs)
{
    m_loadingResult = QVariant();
    emit loadingResultChanged();
    NeoLoadingWait::Times times;
    times.cancelDelay = std::chrono::milliseconds(cancelDelayMs);
    times.giveUp = std::chrono::milliseconds(giveUpMs);
    // An empty cancelLabel passes std::nullopt, so that wait offers no way out.
    QCoro::Task<std::optional<int>> wait = showNeoLoading<std::optional<int>>(
        context, QStringLiteral("正在创建任务…"), [] { return std::optional<int>(); }, answerLater(value, workMs),
        cancelLabel.isEmpty() ? std::nullopt : std::optional<QString>(cancelLabel), times);
    wait.then([this](std::optional<int> answer) {
        m_loadingResult = answer.value_or(-1);
        emit loadingResultChanged();
    });
}

} // namespace tandrel
