#pragma once

#include "shared/widgets/neo_completer.h"
#include "shared/widgets/neo_route.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>

namespace tandrel {

// One modal wait of showNeoLoading: what its dialog shows, when the way out appears, when it gives up.
class NeoLoadingWait : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by showNeoLoading")

    // The dialog's title.
    Q_PROPERTY(QString message READ message CONSTANT)
    // Label of the way out; empty when there is none.
    Q_PROPERTY(QString cancelLabel READ cancelLabel CONSTANT)
    // Whether the way out is on screen (only after the cancel delay of a shown dialog).
    Q_PROPERTY(bool cancelShown READ cancelShown NOTIFY cancelShownChanged)

public:
    struct Times {
        std::chrono::milliseconds cancelDelay{5000};
        std::chrono::milliseconds giveUp{20000};
    };

    NeoLoadingWait(QString message, std::optional<QString> cancelLabel, Times times, QObject* parent = nullptr);

    QString message() const { return m_message; }
    QString cancelLabel() const { return m_cancelLabel.value_or(QString()); }
    bool cancelShown() const { return m_cancelShown; }

    // The dialog is on screen: with a cancel label, the way out appears after the cancel delay.
    Q_INVOKABLE void dialogShown();
    // The dialog has gone: the way out never appears.
    Q_INVOKABLE void dialogHidden();
    // The way out was taken.
    Q_INVOKABLE void cancel();
    // Starts the give-up time.
    void start();
    // The wait is over: no more time-outs.
    void stop();

signals:
    void cancelShownChanged();
    void cancelRequested();
    void timedOut();

private:
    QString m_message;
    std::optional<QString> m_cancelLabel;
    bool m_cancelShown = false;
    QTimer m_reveal;
    QTimer m_giveUp;
};

// Opens the loading dialog for the wait on the host of `context`; null when there is none.
NeoRoute* neoLoadingRoute(QObject* context, NeoLoadingWait* wait);

namespace detail {

template <typename T>
void finishWith(NeoCompleter<T>& result, const std::function<T()>& producer)
{
    if (result.isCompleted())
        return;
    try {
        result.complete(producer());
    } catch (...) {
        result.completeError(std::current_exception());
    }
}

template <typename T>
QCoro::Task<> settleWithWork(QCoro::Task<T> work, NeoCompleter<T> result)
{
    try {
        T value = co_await std::move(work);
        result.complete(std::move(value));
    } catch (...) {
        result.completeError(std::current_exception());
    }
}

} // namespace detail

// The race of a loading wait: the first of the work's answer (or failure), the give-up time and the way out
// settles it; a time-out or the way out yields `fallback()`. The work itself runs on and its late answer is
// dropped.
template <typename T>
QCoro::Task<T> runNeoLoading(NeoLoadingWait* wait, std::function<T()> fallback, QCoro::Task<T> work)
{
    NeoCompleter<T> result;
    const auto giveUp = [result, fallback]() mutable { detail::finishWith<T>(result, fallback); };
    QObject::connect(wait, &NeoLoadingWait::cancelRequested, wait, giveUp);
    QObject::connect(wait, &NeoLoadingWait::timedOut, wait, giveUp);
    wait->start();
    std::ignore = detail::settleWithWork<T>(std::move(work), result);
    QPointer<NeoLoadingWait> guard(wait);
    try {
        T value = co_await result;
        if (guard)
            guard->stop();
        co_return value;
    } catch (...) {
        if (guard)
            guard->stop();
        throw;
    }
}

// Turns a long operation into a modal wait: a dialog titled `message` with a spinner that Escape and the barrier
// cannot close; with `cancelLabel`, a button of that label appears after 5 s and gives up. After 20 s the wait
// gives up by itself. Giving up yields `fallback()`; a failure of the work is raised. The dialog is gone when
// the returned task completes.
template <typename T>
QCoro::Task<T> showNeoLoading(QObject* context, QString message, std::function<T()> fallback, QCoro::Task<T> work,
                              std::optional<QString> cancelLabel = std::nullopt, NeoLoadingWait::Times times = {})
{
    const std::unique_ptr<NeoLoadingWait, void (*)(NeoLoadingWait*)> wait(
        new NeoLoadingWait(std::move(message), std::move(cancelLabel), times),
        [](NeoLoadingWait* done) { done->deleteLater(); });
    const QPointer<NeoRoute> route = neoLoadingRoute(context, wait.get());
    std::exception_ptr error;
    std::optional<T> value;
    try {
        value.emplace(co_await runNeoLoading<T>(wait.get(), std::move(fallback), std::move(work)));
    } catch (...) {
        error = std::current_exception();
    }
    if (route)
        route->remove();
    if (error)
        std::rethrow_exception(error);
    co_return std::move(*value);
}

} // namespace tandrel
