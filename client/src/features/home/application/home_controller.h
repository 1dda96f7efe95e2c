#pragma once

#include "core/state/container.h"
#include "data/models/announcement.h"
#include "data/models/tip.h"
#include "data/repositories/app_version_repository.h"
#include "shared/widgets/neo_completer.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <optional>

namespace tandrel {

// The state and decisions of the home screen: the selected tab, the start-up queue (full-screen tip,
// announcement, update prompt), the full-screen tip with its dwell, the refresh and tip after an absence, and
// what the header shows. The screen owns it: once the screen is gone, every wait of the queue stops.
class HomeController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    // Index of the tab shown (0 the task list, 1 the rewards).
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    // Title of the header: the label of the current tab.
    Q_PROPERTY(QString title READ title NOTIFY currentIndexChanged)
    // Whether animations are reduced; set by the screen from the kit's motion flag.
    Q_PROPERTY(bool reducedMotion READ reducedMotion WRITE setReducedMotion NOTIFY reducedMotionChanged)
    // Milliseconds the pages take to slide to another tab.
    Q_PROPERTY(int animationMs READ animationMs NOTIFY reducedMotionChanged)
    // The points balance in hundredths, for the header's badge.
    Q_PROPERTY(double points READ points NOTIFY pointsChanged)
    // True when the version file names a newer version than the running one.
    Q_PROPERTY(bool hasUpdate READ hasUpdate NOTIFY hasUpdateChanged)
    // A full-screen tip is in the tree (visible or fading out).
    Q_PROPERTY(bool tipPresent READ tipPresent NOTIFY tipChanged)
    // The full-screen tip is to show; false while it fades out.
    Q_PROPERTY(bool tipVisible READ tipVisible NOTIFY tipChanged)
    // Text of the tip on screen.
    Q_PROPERTY(QString tipContent READ tipContent NOTIFY tipChanged)
    // Its confirmation, trimmed; empty for none.
    Q_PROPERTY(QString tipConfirmation READ tipConfirmation NOTIFY tipChanged)
    // How long the tip on screen stays, in ms.
    Q_PROPERTY(int dwellMs READ dwellMs NOTIFY tipChanged)
    // The add-task sheet, opened by N and by a widget's add-task launch.
    Q_PROPERTY(QQmlComponent* addTaskSheet MEMBER m_addTaskSheet NOTIFY componentsChanged)
    // The announcement dialog (takes `announcementTitle` and `announcementContent`).
    Q_PROPERTY(QQmlComponent* announcementDialog MEMBER m_announcementDialog NOTIFY componentsChanged)
    // The update dialog (takes `currentVersion` and `latestVersion`).
    Q_PROPERTY(QQmlComponent* updateDialog MEMBER m_updateDialog NOTIFY componentsChanged)

public:
    // The outside steps the start-up queue waits for. The screen fills them with the real services and
    // dialogs; tests give fakes.
    struct Ports {
        std::function<QCoro::Task<std::optional<QUrl>>()> initialLaunch;
        std::function<QCoro::Task<void>()> openAddTask;
        std::function<QCoro::Task<std::optional<Announcement>>()> fetchUnread;
        std::function<QCoro::Task<void>(Announcement)> showAnnouncement;
        std::function<QCoro::Task<void>(Announcement)> markRead;
        // Raises when the version check failed.
        std::function<QCoro::Task<AppUpdateInfo>()> appUpdate;
        std::function<QCoro::Task<void>(AppUpdateInfo)> showUpdate;
        std::function<QCoro::Task<void>()> syncDrawCost;
    };

    explicit HomeController(QObject* parent = nullptr);
    HomeController(state::Container& container, Ports ports, QObject* parent = nullptr);
    ~HomeController() override;

    int currentIndex() const { return m_index; }
    QString title() const;
    bool reducedMotion() const { return m_reducedMotion; }
    void setReducedMotion(bool reduced);
    int animationMs() const;
    double points() const { return static_cast<double>(m_points); }
    bool hasUpdate() const { return m_hasUpdate; }
    bool tipPresent() const { return m_tip.has_value(); }
    bool tipVisible() const { return m_tipVisible; }
    QString tipContent() const;
    QString tipConfirmation() const;
    int dwellMs() const;

    // Moves to a tab; an index other than 0 or 1 is ignored. The index is published once the slide ends.
    Q_INVOKABLE void goToTab(int index);
    // After the first frame: publishes the tab, starts the start-up queue and the draw-cost sync.
    Q_INVOKABLE void firstFrameShown();
    // The task list from the service again (F5, Ctrl+R).
    Q_INVOKABLE void refresh();
    // A tap on the full-screen tip, or its dwell ending: the tip starts to fade out.
    Q_INVOKABLE void dismissStartupTip();
    // The overlay has faded out: the tip leaves and whoever waits for it goes on.
    Q_INVOKABLE void tipHidden();
    // The add-task sheet (the N key).
    Q_INVOKABLE void openAddTask();
    // The centre button was pressed: a medium haptic tap before the one-tap start screen opens.
    Q_INVOKABLE void centerButtonPressed();

    // The application went to the background or came back.
    void handleLifecycle(Qt::ApplicationState state);
    // The start-up queue, one step after the other; it stops as soon as the screen is gone after a wait.
    QCoro::Task<void> _runStartupQueue();
    // Shows the tip and completes when its overlay has gone.
    QCoro::Task<void> _showFullscreenTip(Tip tip);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void currentIndexChanged();
    void reducedMotionChanged();
    void pointsChanged();
    void hasUpdateChanged();
    void tipChanged();
    void componentsChanged();

private:
    void start();
    Ports screenPorts();
    void _goToTab(int index);
    void _handleTabChanged();
    void _syncTabIndex();
    QCoro::Task<void> _waitForStartupData();
    int _resolveCurrentTipIndexOrRandom();
    int _pickRandomTipIndexAvoidRepeat();
    void _tryShowResumeTip();
    QCoro::Task<void> _showUnreadAnnouncement();
    QCoro::Task<void> _promptForUpdate();
    void setCurrentTipIndex(int index);
    void readUpdate();

    state::Container* m_container = nullptr;
    Ports m_ports;
    bool m_started = false;
    int m_index = 0;
    bool m_reducedMotion = false;
    QTimer m_tabSettle;
    qint64 m_points = 0;
    bool m_hasUpdate = false;
    bool m_startupInterstitialShown = false;
    std::optional<Tip> m_tip;
    bool m_tipVisible = false;
    QTimer m_dwell;
    std::optional<NeoCompleter<bool>> m_tipHidden;
    std::optional<NeoCompleter<bool>> m_startupData;
    std::optional<QDateTime> m_leftAt;
    state::Subscription m_pointsSubscription;
    state::Subscription m_updateSubscription;
    QQmlComponent* m_addTaskSheet = nullptr;
    QQmlComponent* m_announcementDialog = nullptr;
    QQmlComponent* m_updateDialog = nullptr;
};

} // namespace tandrel
