/*
 * Lets tagged items fly between pages of a StackView. Each tag registers with the flight of its
 * window's overlay host. The flight keeps, for each tag string, the tag whose item is on the top
 * page. Tag changes and page changes of watched stacks are merged into one refresh on the next
 * event-loop turn. After a page change, if a different tag now holds a string, both items are
 * hidden while a 0-to-1 animation blends a rect from the old place to the new one in host
 * coordinates; landing shows both again.
 */
#include "shared/widgets/neo_hero.h"

#include "shared/widgets/neo_host.h"
#include "shared/widgets/neo_motion.h"

#include <QQuickWindow>

namespace tandrel {

namespace {

// Blends each coordinate linearly: t = 0 gives a and t = 1 gives b. Halfway from x 0 to x 100, x
// is 50.
QRectF lerp(const QRectF& a, const QRectF& b, double t)
{
    const auto mix = [t](qreal x, qreal y) { return x + (y - x) * t; };
    return {mix(a.x(), b.x()), mix(a.y(), b.y()), mix(a.width(), b.width()), mix(a.height(), b.height())};
}

// The StackView that holds `page` as one of its pages, or null.
QQuickItem* stackOf(const QQuickItem* page)
{
    QQuickItem* parent = page->parentItem();
    return parent && parent->inherits("QQuickStackView") ? parent : nullptr;
}

} // namespace

NeoHeroTag::NeoHeroTag(QObject* parent) : QObject(parent) {}

NeoHeroTag::~NeoHeroTag()
{
    // Leaving the flight also schedules a refresh, so a destroyed tag stops holding its string.
    if (m_flight)
        m_flight->remove(this);
}

void NeoHeroTag::setTag(const QString& tag)
{
    if (m_tag == tag)
        return;
    m_tag = tag;
    emit tagChanged();
    attach();
}

void NeoHeroTag::setTarget(QQuickItem* target)
{
    if (m_target == target)
        return;
    if (m_target)
        disconnect(m_target, nullptr, this, nullptr);
    m_target = target;
    if (m_target) {
        // Moving to another window or changing visibility may change the host and whether the item
        // is on top, so both reattach.
        connect(m_target, &QQuickItem::windowChanged, this, &NeoHeroTag::attach);
        connect(m_target, &QQuickItem::visibleChanged, this, &NeoHeroTag::attach);
    }
    emit targetChanged();
    attach();
}

void NeoHeroTag::setPayload(const QVariant& payload)
{
    if (m_payload == payload)
        return;
    m_payload = payload;
    emit payloadChanged();
}

void NeoHeroTag::setHidden(bool hidden)
{
    if (m_hidden == hidden)
        return;
    m_hidden = hidden;
    emit hiddenChanged();
}

bool NeoHeroTag::onTopPage() const
{
    if (!m_target || !m_target->window() || !m_target->isVisible())
        return false;
    // Every ancestor that is a page of a StackView must be that stack's current item. An inner
    // page that is current inside an outer page that is not still fails.
    for (const QQuickItem* item = m_target; item; item = item->parentItem()) {
        const QQuickItem* stack = stackOf(item);
        if (stack && stack->property("currentItem").value<QQuickItem*>() != item)
            return false;
    }
    return true;
}

void NeoHeroTag::attach()
{
    // An empty tag or no target detaches. Otherwise the tag joins the flight of the host of the
    // target's current window.
    NeoHost* host = m_target && !m_tag.isEmpty() ? NeoHost::of(m_target) : nullptr;
    NeoHeroFlight* flight = host ? host->flight() : nullptr;
    // The tag leaves the old flight only when the flight differs. add ignores a tag it already
    // holds but still schedules a refresh, so reattaching to the same flight rechecks the top
    // page.
    if (m_flight && m_flight != flight)
        m_flight->remove(this);
    m_flight = flight;
    if (m_flight)
        m_flight->add(this);
}

NeoHeroFlight::NeoHeroFlight(QQuickItem* host) : QObject(host), m_host(host)
{
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setDuration(300);
    m_animation.setEasingCurve(NeoMotion::standardCurve());
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { step(value.toDouble()); });
    connect(&m_animation, &QVariantAnimation::finished, this, &NeoHeroFlight::land);
}

QVariant NeoHeroFlight::payload() const
{
    return m_to ? m_to->payload() : QVariant();
}

void NeoHeroFlight::setDurationMs(int ms)
{
    if (m_animation.duration() == ms)
        return;
    m_animation.setDuration(ms);
    emit durationMsChanged();
}

void NeoHeroFlight::add(NeoHeroTag* tag)
{
    if (!m_tags.contains(tag))
        m_tags.append(tag);
    scheduleRefresh(false);
}

void NeoHeroFlight::remove(NeoHeroTag* tag)
{
    m_tags.removeAll(tag);
    scheduleRefresh(false);
}

void NeoHeroFlight::stackMoved()
{
    scheduleRefresh(true);
}

void NeoHeroFlight::scheduleRefresh(bool stackMoved)
{
    // A page change reported by any of the merged calls is kept until the refresh; only a refresh
    // that sees it may start a flight.
    m_stackMoved = m_stackMoved || stackMoved;
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    // The page being pushed is laid out and its tags attached by the time the event loop comes back.
    QMetaObject::invokeMethod(this, &NeoHeroFlight::refresh, Qt::QueuedConnection);
}

void NeoHeroFlight::refresh()
{
    m_refreshPending = false;
    const bool moved = std::exchange(m_stackMoved, false);
    QHash<QString, QPointer<NeoHeroTag>> onTop;
    for (const QPointer<NeoHeroTag>& entry : std::as_const(m_tags)) {
        NeoHeroTag* tag = entry.data();
        if (tag == nullptr)
            continue;
        watchStacks(tag);
        // When two tags with the same string are both on top, the later one in the list wins,
        // since insert replaces.
        if (tag->onTopPage())
            onTop.insert(tag->tag(), tag);
    }
    for (auto it = onTop.cbegin(); it != onTop.cend(); ++it) {
        NeoHeroTag* previous = m_onTop.value(it.key());
        // A flight needs a page change, motion that is not reduced, and a tag for the string other
        // than the one at the last refresh. A tag newly on top with no predecessor simply appears.
        if (moved && !NeoMotion::instance()->reduced() && previous && previous != it.value())
            fly(previous, it.value());
    }
    // The map is replaced whole, so a string no longer on top is forgotten and has no predecessor
    // when it returns.
    m_onTop = onTop;
}

void NeoHeroFlight::watchStacks(const NeoHeroTag* tag)
{
    for (const QQuickItem* item = tag->target(); item; item = item->parentItem()) {
        QQuickItem* stack = stackOf(item);
        if (!stack || m_watchedStacks.contains(stack))
            continue;
        m_watchedStacks.insert(stack);
        // The connection is made by signature because the stack is known here only as a
        // QQuickItem. m_watchedStacks keeps each stack from being connected twice.
        connect(stack, SIGNAL(currentItemChanged()), this, SLOT(stackMoved()));
        // Dropping a destroyed stack lets a later stack at the same address be watched again.
        connect(stack, &QObject::destroyed, this, [this, stack] { m_watchedStacks.remove(stack); });
    }
}

void NeoHeroFlight::fly(NeoHeroTag* from, NeoHeroTag* to)
{
    // A flight still going lands first, showing its two items before the new pair is hidden.
    land();
    m_from = from;
    m_to = to;
    // The flying copy follows payload changes of the destination while in flight; land disconnects
    // this.
    connect(to, &NeoHeroTag::payloadChanged, this, &NeoHeroFlight::payloadChanged);
    from->setHidden(true);
    to->setHidden(true);
    m_fromRect = rectOf(m_from, QRectF());
    // A destination not in a window falls back to the start rect, so the copy holds there until
    // step finds the destination's place.
    m_toRect = rectOf(m_to, m_fromRect);
    m_rect = m_fromRect;
    m_active = true;
    emit payloadChanged();
    emit rectChanged();
    emit activeChanged();
    m_animation.start();
}

void NeoHeroFlight::step(double progress)
{
    // Both ends are followed while they move with their pages; a page that is gone leaves its last place.
    m_fromRect = rectOf(m_from, m_fromRect);
    m_toRect = rectOf(m_to, m_toRect);
    m_rect = lerp(m_fromRect, m_toRect, progress);
    emit rectChanged();
}

void NeoHeroFlight::land()
{
    if (!m_active)
        return;
    m_animation.stop();
    if (m_from)
        m_from->setHidden(false);
    if (m_to) {
        disconnect(m_to, &NeoHeroTag::payloadChanged, this, &NeoHeroFlight::payloadChanged);
        m_to->setHidden(false);
    }
    m_active = false;
    emit activeChanged();
}

QRectF NeoHeroFlight::rectOf(const QPointer<NeoHeroTag>& tag, const QRectF& fallback) const
{
    const NeoHeroTag* hero = tag.data();
    const QQuickItem* target = hero != nullptr ? hero->target() : nullptr;
    if (!target || !target->window())
        return fallback;
    // The whole item is mapped into host coordinates, so the copy lines up even while the pages
    // are moved or scaled by their transition.
    return target->mapRectToItem(m_host, QRectF(0, 0, target->width(), target->height()));
}

} // namespace tandrel
