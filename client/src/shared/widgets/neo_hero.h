#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRectF>
#include <QSet>
#include <QVariantAnimation>

namespace tandrel {

class NeoHeroFlight;

// Marks an item as the same element across screens: when the page on top of a StackView changes from one
// page that shows a tagged item to another that shows one with the same tag, the item flies from its old place
// to its new one (hidden in both places meanwhile; the host draws it in flight).
class NeoHeroTag : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // Items with the same tag are the same element.
    Q_PROPERTY(QString tag READ tag WRITE setTag NOTIFY tagChanged)
    // The tagged item.
    Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY targetChanged)
    // What the flying copy shows (for the points badge: the number).
    Q_PROPERTY(QVariant payload READ payload WRITE setPayload NOTIFY payloadChanged)
    // True while the item is in flight: its own copy is to stay invisible.
    Q_PROPERTY(bool hidden READ hidden NOTIFY hiddenChanged)

public:
    explicit NeoHeroTag(QObject* parent = nullptr);
    ~NeoHeroTag() override;

    QString tag() const { return m_tag; }
    void setTag(const QString& tag);
    QQuickItem* target() const { return m_target; }
    void setTarget(QQuickItem* target);
    QVariant payload() const { return m_payload; }
    void setPayload(const QVariant& payload);
    bool hidden() const { return m_hidden; }
    void setHidden(bool hidden);

    // Whether the item is visible and on the top page of every StackView it is in.
    bool onTopPage() const;

signals:
    void tagChanged();
    void targetChanged();
    void payloadChanged();
    void hiddenChanged();

private:
    void attach();

    QString m_tag;
    QPointer<QQuickItem> m_target;
    QVariant m_payload;
    bool m_hidden = false;
    QPointer<NeoHeroFlight> m_flight;
    QMetaObject::Connection m_windowConnection;
};

// The flights of one window's tagged items; the host draws the flying copy from these properties.
class NeoHeroFlight : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each overlay host has its flight")

    // True while an item is in flight.
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)
    // Where the flying copy is now, in the host's coordinates.
    Q_PROPERTY(QRectF rect READ rect NOTIFY rectChanged)
    // What the flying copy shows (the payload of the item it flies to).
    Q_PROPERTY(QVariant payload READ payload NOTIFY payloadChanged)
    // Length of a flight, in ms (a page transition's). Nothing flies while motion is reduced.
    Q_PROPERTY(int durationMs READ durationMs WRITE setDurationMs NOTIFY durationMsChanged)

public:
    explicit NeoHeroFlight(QQuickItem* host);

    bool active() const { return m_active; }
    QRectF rect() const { return m_rect; }
    QVariant payload() const;
    int durationMs() const { return m_animation.duration(); }
    void setDurationMs(int ms);

    void add(NeoHeroTag* tag);
    void remove(NeoHeroTag* tag);

signals:
    void activeChanged();
    void rectChanged();
    void payloadChanged();
    void durationMsChanged();

private slots:
    void stackMoved();

private:
    void scheduleRefresh(bool stackMoved);
    void refresh();
    void watchStacks(const NeoHeroTag* tag);
    void fly(NeoHeroTag* from, NeoHeroTag* to);
    void step(double progress);
    void land();
    QRectF rectOf(const QPointer<NeoHeroTag>& tag, const QRectF& fallback) const;

    QQuickItem* m_host;
    QList<QPointer<NeoHeroTag>> m_tags;
    QHash<QString, QPointer<NeoHeroTag>> m_onTop;
    QSet<QObject*> m_watchedStacks;
    bool m_refreshPending = false;
    bool m_stackMoved = false;
    bool m_active = false;
    QRectF m_rect;
    QRectF m_fromRect;
    QRectF m_toRect;
    QPointer<NeoHeroTag> m_from;
    QPointer<NeoHeroTag> m_to;
    QVariantAnimation m_animation;
};

} // namespace tandrel
