#pragma once

#include "shared/widgets/neo_hero.h"
#include "shared/widgets/neo_route.h"
#include "shared/widgets/neo_snacks.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

namespace tandrel {

// The overlay host: one item over the whole window (NeoOverlayHost.qml places it) under which dialogs,
// sheets, snack messages, the points animation, announcements and the badge flight are drawn. Screens never
// reach it directly: they call the C++ functions (showNeoConfirm, showNeoSnackOn, ...) or the NeoUi singleton
// with any item or object of theirs as the context, and the host of that context's window is found here.
class NeoHost : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

    // The snack messages of this window, shown one at a time.
    Q_PROPERTY(tandrel::NeoSnackQueue* snacks READ snacks CONSTANT)
    // The badge flight between two screens.
    Q_PROPERTY(tandrel::NeoHeroFlight* flight READ flight CONSTANT)
    // Frame of a dialog route (a popup that takes a `route`).
    Q_PROPERTY(QQmlComponent* dialogFrame MEMBER m_dialogFrame NOTIFY partsChanged)
    // Frame of a bottom-sheet route.
    Q_PROPERTY(QQmlComponent* sheetFrame MEMBER m_sheetFrame NOTIFY partsChanged)
    // Content of a confirmation dialog.
    Q_PROPERTY(QQmlComponent* confirmContent MEMBER m_confirmContent NOTIFY partsChanged)
    // Content of a loading wait.
    Q_PROPERTY(QQmlComponent* loadingContent MEMBER m_loadingContent NOTIFY partsChanged)
    // The points animation (takes an `animation`).
    Q_PROPERTY(QQmlComponent* pointsContent MEMBER m_pointsContent NOTIFY partsChanged)
    // Where the points animation is placed.
    Q_PROPERTY(QQuickItem* pointsLayer MEMBER m_pointsLayer NOTIFY partsChanged)
    // Number of routes open (closing ones included until their result is given).
    Q_PROPERTY(int openRoutes READ openRoutes NOTIFY openRoutesChanged)
    // The last accessibility announcement, read out by the host's live region.
    Q_PROPERTY(QString announcement READ announcement NOTIFY announcementChanged)
    // The points animation on screen, or null.
    Q_PROPERTY(QQuickItem* pointsItem READ pointsItem NOTIFY pointsItemChanged)
    // Height of bottom chrome that stays on screen (a navigation bar): snack messages float above it.
    Q_PROPERTY(qreal snackLift READ snackLift NOTIFY snackLiftChanged)

public:
    enum class Frame { Dialog, Sheet };

    explicit NeoHost(QQuickItem* parent = nullptr);
    ~NeoHost() override;

    // The host of the window that shows `context` (an item, or an object owned by one), or null when the
    // context is not on screen or its window has no host.
    static NeoHost* of(QObject* context);
    // The window that shows `context`, or null.
    static QQuickWindow* windowOf(QObject* context);

    NeoSnackQueue* snacks() const { return m_snacks; }
    NeoHeroFlight* flight() const { return m_flight; }
    QQmlComponent* confirmContent() const { return m_confirmContent; }
    QQmlComponent* loadingContent() const { return m_loadingContent; }
    int openRoutes() const { return static_cast<int>(m_routes.size()); }
    QString announcement() const { return m_announcement; }
    QQuickItem* pointsItem() const { return m_pointsItem; }
    qreal snackLift() const { return m_snackLift; }
    // Lifts snack messages by `lift` for as long as `owner` lives (its chrome goes with it).
    void setSnackLift(QObject* owner, qreal lift);

    // Builds `builder` with the properties and shows it in a frame; null when it cannot be built.
    NeoRoute* openRoute(Frame frame, QQmlComponent* builder, const QVariantMap& properties,
                        NeoRoute::Options options);
    // Removes every route, even those that refuse pops (the screens are being unwound, e.g. on sign-out).
    Q_INVOKABLE void dismissAll();
    // Shows the points animation for `points` (at least 1), replacing one on screen.
    void showPoints(int points);
    // Sends the text to assistive technology through the live region.
    void announce(const QString& text);

signals:
    void partsChanged();
    void openRoutesChanged();
    void announcementChanged();
    void pointsItemChanged();
    void snackLiftChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    QObject* build(QQmlComponent* component, QQmlContext* context, const QVariantMap& properties);
    void registerWith(QQuickWindow* window);
    void forgetRoute(NeoRoute* route);
    void clearPoints();

    NeoSnackQueue* m_snacks;
    NeoHeroFlight* m_flight;
    QQmlComponent* m_dialogFrame = nullptr;
    QQmlComponent* m_sheetFrame = nullptr;
    QQmlComponent* m_confirmContent = nullptr;
    QQmlComponent* m_loadingContent = nullptr;
    QQmlComponent* m_pointsContent = nullptr;
    QQuickItem* m_pointsLayer = nullptr;
    QList<QPointer<NeoRoute>> m_routes;
    QPointer<QQuickItem> m_pointsItem;
    QString m_announcement;
    qreal m_snackLift = 0;
    QMetaObject::Connection m_liftOwnerGone;
    QPointer<QQuickWindow> m_window;
};

} // namespace tandrel
