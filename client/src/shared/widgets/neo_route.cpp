#include "shared/widgets/neo_route.h"

namespace tandrel {

namespace {

// Name of the property through which a route's content knows its route.
constexpr auto kRouteProperty = "neoRoute";

} // namespace

NeoRoute::NeoRoute(QQuickItem* content, Options options, QObject* parent)
    : QObject(parent), m_content(content), m_options(options)
{
    if (content)
        content->setProperty(kRouteProperty, QVariant::fromValue(this));
}

NeoRoute::~NeoRoute()
{
    // A route that goes away unanswered (its host is being destroyed) counts as dismissed.
    m_result.complete(QVariant());
    // The frame and the content bind to this route: they go first, while it still answers them.
    QList<QPointer<QObject>> parts;
    for (QObject* child : children())
        parts.append(child);
    for (const QPointer<QObject>& part : parts)
        delete part.data();
}

void NeoRoute::close(const QVariant& result)
{
    if (m_closing)
        return;
    m_closing = true;
    m_result.complete(result);
    emit closingChanged();
    emit finished(result);
}

bool NeoRoute::maybeDismiss()
{
    if (m_options.refusesPop || m_closing)
        return false;
    close();
    return true;
}

void NeoRoute::remove()
{
    close();
}

void NeoRoute::frameClosed()
{
    if (!m_closing)
        close();
    deleteLater();
}

NeoRoute* NeoRoute::enclosing(QObject* item)
{
    for (QObject* node = item; node;) {
        const QVariant route = node->property(kRouteProperty);
        if (auto* found = route.value<NeoRoute*>())
            return found;
        auto* quickItem = qobject_cast<QQuickItem*>(node);
        node = quickItem && quickItem->parentItem() ? quickItem->parentItem() : node->parent();
    }
    return nullptr;
}

} // namespace tandrel
