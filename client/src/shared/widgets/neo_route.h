#pragma once

#include "shared/widgets/neo_completer.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QVariant>

namespace tandrel {

// One modal route on the overlay host: a dialog, a sheet or a loading wait. It closes once, with a value
// (an undefined value when dismissed); its frame then animates out and is destroyed on its own.
class NeoRoute : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Routes are opened through NeoUi or the C++ dialog functions")

    // A tap on the barrier closes the route.
    Q_PROPERTY(bool barrierDismissible READ barrierDismissible CONSTANT)
    // Escape, back and close buttons do nothing (only the owner of the route can remove it).
    Q_PROPERTY(bool refusesPop READ refusesPop CONSTANT)
    // Whether motion was reduced when the route was created (its transitions keep that choice).
    Q_PROPERTY(bool reduced READ reduced CONSTANT)
    // True once the route has its result: the frame is to animate out.
    Q_PROPERTY(bool closing READ closing NOTIFY closingChanged)
    // What the frame holds (the content built for this route).
    Q_PROPERTY(QQuickItem* content READ content CONSTANT)

public:
    struct Options {
        bool barrierDismissible = true;
        bool refusesPop = false;
        bool reduced = false;
    };

    NeoRoute(QQuickItem* content, Options options, QObject* parent = nullptr);
    ~NeoRoute() override;

    bool barrierDismissible() const { return m_options.barrierDismissible; }
    bool refusesPop() const { return m_options.refusesPop; }
    bool reduced() const { return m_options.reduced; }
    bool closing() const { return m_closing; }
    QQuickItem* content() const { return m_content; }

    // Closes with a value; ignored once closing.
    Q_INVOKABLE void close(const QVariant& result = QVariant());
    // A pop request (Escape, back, a close button): closes without a value unless the route refuses pops.
    Q_INVOKABLE bool maybeDismiss();
    // Closes even a route that refuses pops (its owner is done with it, or the screens are being unwound).
    void remove();
    // Called by the frame when its exit animation has ended.
    Q_INVOKABLE void frameClosed();

    // What the route was closed with; awaited by the C++ callers.
    NeoCompleter<QVariant> result() const { return m_result; }

    // The route whose content holds the item, or null.
    static NeoRoute* enclosing(QObject* item);

signals:
    void closingChanged();
    // The route has its result (emitted once).
    void finished(const QVariant& result);

private:
    QPointer<QQuickItem> m_content;
    Options m_options;
    bool m_closing = false;
    NeoCompleter<QVariant> m_result;
};

} // namespace tandrel
