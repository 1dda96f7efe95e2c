#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariant>

#include <optional>

namespace tandrel {

// Opens what QML cannot open by itself (the loading wait) and reports how it ended.
class TestBridge : public QObject {
    Q_OBJECT

    // The last loading wait's answer: -1 for the fallback, the work's value otherwise; undefined while waiting.
    Q_PROPERTY(QVariant loadingResult READ loadingResult NOTIFY loadingResultChanged)
    // Works still running, also those whose wait has already given up on them.
    Q_PROPERTY(int pendingWork READ pendingWork NOTIFY pendingWorkChanged)

public:
    using QObject::QObject;

    QVariant loadingResult() const { return m_loadingResult; }
    int pendingWork() const { return m_pendingWork; }

    // A wait whose work answers `value` after `workMs`; the way out (when labelled) after `cancelDelayMs`, the
    // give-up after `giveUpMs`.
    Q_INVOKABLE void showLoading(QObject* context, const QString& cancelLabel, int value, int workMs,
                                 int cancelDelayMs, int giveUpMs);

signals:
    void loadingResultChanged();
    void pendingWorkChanged();

private:
    QCoro::Task<std::optional<int>> answerLater(int value, int delayMs);

    QVariant m_loadingResult;
    int m_pendingWork = 0;
};

} // namespace tandrel
