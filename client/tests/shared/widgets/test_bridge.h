#pragma once

#include <QObject>
#include <QVariant>

namespace tandrel {

// Opens what QML cannot open by itself (the loading wait) and reports how it ended.
class TestBridge : public QObject {
    Q_OBJECT

    // The last loading wait's answer: -1 for the fallback, the work's value otherwise; undefined while waiting.
    Q_PROPERTY(QVariant loadingResult READ loadingResult NOTIFY loadingResultChanged)

public:
    using QObject::QObject;

    QVariant loadingResult() const { return m_loadingResult; }

    // A wait whose work answers `value` after `workMs`; the way out (when labelled) after `cancelDelayMs`, the
    // give-up after `giveUpMs`.
    Q_INVOKABLE void showLoading(QObject* context, const QString& cancelLabel, int value, int workMs,
                                 int cancelDelayMs, int giveUpMs);

signals:
    void loadingResultChanged();

private:
    QVariant m_loadingResult;
};

} // namespace tandrel
