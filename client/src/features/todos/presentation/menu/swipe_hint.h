#pragma once

#include "core/state/container.h"

#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>

namespace tandrel {

// Whether the gesture hint above the list still shows: until the user dismisses it once on this installation.
class SwipeHintController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    // The hint is shown.
    Q_PROPERTY(bool visible READ isVisible NOTIFY visibleChanged)

public:
    // The local flag that hides the hint for good.
    static constexpr char seenKey[] = "swipe_hint_seen";

    explicit SwipeHintController(QObject* parent = nullptr);
    // For tests.
    explicit SwipeHintController(state::Container& container, QObject* parent = nullptr);

    bool isVisible() const { return m_visible; }

    // "知道了": hides the hint at once and remembers it.
    Q_INVOKABLE void dismiss();

    void classBegin() override { }
    void componentComplete() override;

signals:
    void visibleChanged();

private:
    state::Container* m_container = nullptr;
    bool m_visible = false;
};

} // namespace tandrel
