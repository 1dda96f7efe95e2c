/*
 * Keeps one host per window in a process-wide table that follows the host into and out of scenes.
 * Any object can find its window's host by walking its parents. Routes pair a content, built in
 * its own component's context, with a dialog or sheet frame. Each route is counted while open,
 * then opened by calling the frame's open method. The points badge is built on demand and replaced
 * by the next one. Announcements pass through a property read by a live region.
 */
#include "shared/widgets/neo_host.h"

#include "shared/widgets/neo_hero.h"
#include "shared/widgets/neo_motion.h"
#include "shared/widgets/neo_points.h"
#include "shared/widgets/neo_snacks.h"

#include <QHash>
#include <QLoggingCategory>
#include <QQmlContext>
#include <QQuickWindow>

Q_LOGGING_CATEGORY(lcWidgets, "tandrel.widgets")

namespace tandrel {

namespace {

// Maps a window to the host registered last for it.
QHash<QQuickWindow*, NeoHost*>& hostsByWindow()
{
    static QHash<QQuickWindow*, NeoHost*> hosts;
    return hosts;
}

} // namespace

NeoHost::NeoHost(QQuickItem* parent)
    : QQuickItem(parent), m_snacks(new NeoSnackQueue(this)), m_flight(new NeoHeroFlight(this))
{
    // Made inside a window already: the base class announced the scene before this override existed.
    registerWith(window());
}

NeoHost::~NeoHost()
{
    registerWith(nullptr);
}

QQuickWindow* NeoHost::windowOf(QObject* context)
{
    // The first item met decides: its window is returned, or null when it has none, without
    // looking further up. A window met before any item is returned itself.
    for (QObject* node = context; node; node = node->parent()) {
        if (auto* item = qobject_cast<QQuickItem*>(node))
            return item->window();
        if (auto* window = qobject_cast<QQuickWindow*>(node))
            return window;
    }
    return nullptr;
}

NeoHost* NeoHost::of(QObject* context)
{
    QQuickWindow* window = windowOf(context);
    return window ? hostsByWindow().value(window) : nullptr;
}

void NeoHost::setSnackLift(QObject* owner, qreal lift)
{
    // Only the latest owner's destruction resets the lift. A lift of 0, or no owner, sets no
    // watch.
    disconnect(m_liftOwnerGone);
    if (owner && lift > 0)
        m_liftOwnerGone = connect(owner, &QObject::destroyed, this, [this] { setSnackLift(nullptr, 0); });
    // Adding 1 to both sides lets qFuzzyCompare work near zero, where comparing 0 with a tiny
    // value would always fail.
    if (qFuzzyCompare(m_snackLift + 1, lift + 1))
        return;
    m_snackLift = lift;
    emit snackLiftChanged();
}

void NeoHost::itemChange(ItemChange change, const ItemChangeData& value)
{
    if (change == ItemSceneChange)
        registerWith(value.window);
    QQuickItem::itemChange(change, value);
}

void NeoHost::registerWith(QQuickWindow* window)
{
    auto& hosts = hostsByWindow();
    // The entry is removed only while it is still this host's, so a host displaced by a newer one
    // does not unregister the newer one.
    if (m_window && hosts.value(m_window) == this)
        hosts.remove(m_window);
    m_window = window;
    if (!window)
        return;
    if (hosts.contains(window))
        qCWarning(lcWidgets) << "A window has two overlay hosts; the newer one takes over";
    hosts.insert(window, this);
}

QObject* NeoHost::build(QQmlComponent* component, QQmlContext* context, const QVariantMap& properties)
{
    if (!component || component->status() != QQmlComponent::Ready) {
        qCWarning(lcWidgets) << "Cannot build an overlay part:"
                             << (component ? component->errorString() : QStringLiteral("no component"));
        return nullptr;
    }
    // Creation runs in two steps so the properties are set before completion, when bindings and
    // onCompleted first run.
    QObject* object = component->beginCreate(context);
    if (!object) {
        qCWarning(lcWidgets) << "Cannot build an overlay part:" << component->errorString();
        return nullptr;
    }
    component->setInitialProperties(object, properties);
    component->completeCreate();
    return object;
}

NeoRoute* NeoHost::openRoute(Frame frame, QQmlComponent* builder, const QVariantMap& properties,
                             NeoRoute::Options options)
{
    // The content is built where its component was written, so that it sees that file's ids and imports.
    QQmlContext* builderContext = builder && builder->creationContext() ? builder->creationContext() : qmlContext(this);
    QObject* built = build(builder, builderContext, properties);
    auto* content = qobject_cast<QQuickItem*>(built);
    if (!content) {
        // An object that is not an item cannot be shown. Deleting null is a no-op when nothing was
        // built.
        delete built;
        return nullptr;
    }
    auto* route = new NeoRoute(content, options, this);
    // The route owns the content, and later the frame, so deleting the route after a failed frame
    // build takes the content with it.
    content->setParent(route);
    QQmlComponent* frameComponent = frame == Frame::Dialog ? m_dialogFrame : m_sheetFrame;
    QObject* frameObject = build(frameComponent, qmlContext(this),
                                 {{QStringLiteral("route"), QVariant::fromValue(route)},
                                  {QStringLiteral("parent"), QVariant::fromValue<QQuickItem*>(this)}});
    if (!frameObject) {
        delete route;
        return nullptr;
    }
    frameObject->setParent(route);
    m_routes.append(route);
    // Both signals forget the route. forgetRoute also drops entries whose routes are already gone,
    // and it emits only when the count changed, so the second call is silent.
    connect(route, &NeoRoute::finished, this, [this, route] { forgetRoute(route); });
    connect(route, &QObject::destroyed, this, [this, route] { forgetRoute(route); });
    emit openRoutesChanged();
    // The frame is opened only after the route is counted and its forget connections are in place.
    QMetaObject::invokeMethod(frameObject, "open");
    return route;
}

void NeoHost::forgetRoute(NeoRoute* route)
{
    const auto before = m_routes.size();
    m_routes.removeIf([route](const QPointer<NeoRoute>& open) { return !open || open == route; });
    if (m_routes.size() != before)
        emit openRoutesChanged();
}

void NeoHost::dismissAll()
{
    // The loop runs over a copy because removing a route can forget it, shrinking m_routes
    // mid-loop.
    const QList<QPointer<NeoRoute>> routes = m_routes;
    for (const QPointer<NeoRoute>& route : routes) {
        if (route)
            route->remove();
    }
}

void NeoHost::showPoints(int points)
{
    clearPoints();
    auto* animation = new NeoPointAnimation(points, this);
    auto* item = qobject_cast<QQuickItem*>(
        build(m_pointsContent, qmlContext(this), {{QStringLiteral("animation"), QVariant::fromValue(animation)}}));
    // When the badge cannot be built, the old badge stays cleared and nothing is announced.
    if (!item) {
        delete animation;
        return;
    }
    item->setParent(this);
    item->setParentItem(m_pointsLayer ? m_pointsLayer : this);
    animation->setParent(item);
    m_pointsItem = item;
    // The item is the receiver, so the connection ends with it. The check stops a late finish from
    // a replaced badge clearing the badge that replaced it.
    connect(animation, &NeoPointAnimation::finished, item, [this, item] {
        if (m_pointsItem == item)
            clearPoints();
    });
    emit pointsItemChanged();
    announce(QStringLiteral("获得 %1 积分").arg(points));
    animation->start(NeoMotion::instance()->reduced());
}

void NeoHost::clearPoints()
{
    if (!m_pointsItem)
        return;
    m_pointsItem->setVisible(false);
    // The item is hidden at once but deleted later, because clearing can run inside the finished
    // signal of an animation the item owns.
    m_pointsItem->deleteLater();
    m_pointsItem = nullptr;
    emit pointsItemChanged();
}

void NeoHost::announce(const QString& text)
{
    // Clearing first makes a repeated text a change that assistive technology reads again.
    m_announcement.clear();
    emit announcementChanged();
    m_announcement = text;
    emit announcementChanged();
}

} // namespace tandrel
