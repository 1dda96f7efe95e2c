/*
 * Drives the home screen from a state container. The tab index is mirrored into a holder, and
 * points and update availability follow container subscriptions. After the first frame, a
 * coroutine queue runs the add-task launch, a full-screen tip, an unread announcement and the
 * update prompt in turn. Outside effects go through Ports, filled either by the second constructor
 * or by screenPorts once QML finishes building the object. Each await is followed by a QPointer
 * check, and the destructor completes pending completers with false so those waits resume and
 * stop.
 */
#include "features/home/application/home_controller.h"

#include "core/core_providers.h"
#include "core/services/home_widget_service.h"
#include "data/repositories/announcement_repository.h"
#include "features/home/application/app_update.h"
#include "features/home/application/home_rules.h"
#include "features/home/application/home_tab_index.h"
#include "core/state/screen_container.h"
#include "features/settings/application/settings_notifier.h"
#include "features/tips/application/tips_state_notifier.h"
#include "features/todos/application/points_notifier.h"
#include "features/todos/application/todos_notifier.h"
#include "shared/widgets/neo_dialogs.h"
#include "shared/widgets/neo_haptics.h"

#include <QGuiApplication>

namespace tandrel {

namespace {

constexpr int kStartupDataWaitMs = 5000;
// Preference key for the last version the update dialog was opened for.
const QString kLastPromptedVersion = QStringLiteral("last_prompted_version");

// The ports run after the screen may be gone, so they take what they need by value and never the screen.
QCoro::Task<void> openSheet(QPointer<QObject> context, QPointer<QQmlComponent> sheet)
{
    // A component not yet set by QML, or a context already destroyed, turns the step into a no-op
    // that completes at once.
    if (context && sheet)
        co_await showNeoSheet(context, sheet);
}

QCoro::Task<void> openDialog(QPointer<QObject> context, QPointer<QQmlComponent> dialog, QVariantMap properties)
{
    if (context && dialog)
        co_await showNeoDialog(context, dialog, std::move(properties));
}

QCoro::Task<void> markAnnouncementRead(std::shared_ptr<AnnouncementRepository> repository, Announcement announcement)
{
    co_await repository->markRead(std::move(announcement));
}

} // namespace

// Both timers fire once: m_tabSettle marks the end of a tab slide, and m_dwell ends the tip's time
// on screen by dismissing it.
HomeController::HomeController(QObject* parent) : QObject(parent)
{
    m_tabSettle.setSingleShot(true);
    m_dwell.setSingleShot(true);
    connect(&m_tabSettle, &QTimer::timeout, this, &HomeController::_handleTabChanged);
    connect(&m_dwell, &QTimer::timeout, this, &HomeController::dismissStartupTip);
}

// The container and ports come from the caller here, so start runs at once rather than waiting for
// componentComplete.
HomeController::HomeController(state::Container& container, Ports ports, QObject* parent) : HomeController(parent)
{
    m_container = &container;
    m_ports = std::move(ports);
    start();
}

HomeController::~HomeController()
{
    // Waiters resume from the event loop, find the screen gone and stop.
    if (m_tipHidden)
        m_tipHidden->complete(false);
    if (m_startupData)
        m_startupData->complete(false);
}

void HomeController::componentComplete()
{
    // An object built with a container already has its ports; only the QML-created case is wired
    // here.
    if (m_container != nullptr)
        return;
    m_container = requireScreenContainer(this);
    // Without a container in reach the controller stays inert; most entry points check m_container
    // for null before using it.
    if (m_container == nullptr)
        return;
    m_ports = screenPorts();
    // Only the QML path follows application state; with the other constructor handleLifecycle must
    // be called directly.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &HomeController::handleLifecycle);
    start();
}

void HomeController::start()
{
    // A second start would subscribe again and re-read the saved tab.
    if (m_started)
        return;
    m_started = true;
    // The tab last shown, read once, so a re-created home screen opens where the user left it.
    m_index = clampHomeTab(m_container->read(homeTabIndexProvider));
    // Seeded before listening so the badge has a value before the first change arrives.
    m_points = m_container->read(pointsProvider);
    m_pointsSubscription = m_container->listen(pointsProvider, [this](qint64, qint64 next) {
        m_points = next;
        emit pointsChanged();
    });
    // Every change of the update holder re-derives hasUpdate; the direct call covers a value
    // already present.
    m_updateSubscription
        = m_container->listen(appUpdateProvider, [this](const state::AsyncValue<AppUpdateInfo>&) { readUpdate(); });
    readUpdate();
}

HomeController::Ports HomeController::screenPorts()
{
    // The lambdas keep a reference to the container itself, so each call reads the repositories
    // present at that moment.
    state::Container& holders = *m_container;
    return Ports{
        .initialLaunch = [&holders] { return holders.read(homeWidgetServiceProvider)->initialLaunch(); },
        .openAddTask = [this] { return openSheet(this, m_addTaskSheet); },
        .fetchUnread = [&holders] { return holders.read(announcementRepositoryProvider)->fetchUnread(); },
        .showAnnouncement =
            [this](Announcement announcement) {
                return openDialog(this, m_announcementDialog,
                                  {{QStringLiteral("announcementTitle"), announcement.title()},
                                   {QStringLiteral("announcementContent"), announcement.content()}});
            },
        .markRead =
            [&holders](Announcement announcement) {
                // The repository is read at call time and passed by value into the coroutine,
                // which can outlive this lambda's call.
                return markAnnouncementRead(holders.read(announcementRepositoryProvider), std::move(announcement));
            },
        .appUpdate = [&holders] { return appUpdateValue(holders); },
        .showUpdate =
            [this](AppUpdateInfo info) {
                return openDialog(this, m_updateDialog,
                                  {{QStringLiteral("currentVersion"), info.currentVersion},
                                   {QStringLiteral("latestVersion"), info.latestVersion}});
            },
        .syncDrawCost = [&holders] { return holders.notifier(settingsProvider)->syncDrawCostFromServer(); },
    };
}

QString HomeController::title() const
{
    return homeTabLabel(m_index);
}

void HomeController::setReducedMotion(bool reduced)
{
    if (reduced == m_reducedMotion)
        return;
    m_reducedMotion = reduced;
    // A slide under way ends at once; the tab stays where it is.
    m_tabSettle.stop();
    emit reducedMotionChanged();
    // With the slide stopped, the current index goes to the holder straight away instead of
    // waiting for the timer.
    _syncTabIndex();
}

int HomeController::animationMs() const
{
    return homeTabAnimationMs(m_reducedMotion);
}

QString HomeController::tipContent() const
{
    return m_tip ? m_tip->content().value_or(QString()) : QString();
}

QString HomeController::tipConfirmation() const
{
    return m_tip ? m_tip->confirmation().value_or(QString()).trimmed() : QString();
}

int HomeController::dwellMs() const
{
    return m_tip ? tipDwellMs(*m_tip) : 0;
}

void HomeController::goToTab(int index)
{
    _goToTab(index);
}

void HomeController::_goToTab(int index)
{
    // Out-of-range and repeated indices are dropped, so a second tap on the current tab neither
    // emits nor restarts the slide.
    if (!isHomeTab(index) || index == m_index)
        return;
    m_index = index;
    emit currentIndexChanged();
    // QML gets the new index at once, the holder only when the slide ends: 250 ms later with full
    // motion, or synchronously when reduced motion gives 0 ms.
    if (animationMs() > 0)
        m_tabSettle.start(animationMs());
    else
        _handleTabChanged();
}

void HomeController::_handleTabChanged()
{
    // A running timer means a slide is still under way; its timeout publishes the index instead.
    if (m_tabSettle.isActive() || m_container == nullptr)
        return;
    _syncTabIndex();
}

void HomeController::_syncTabIndex()
{
    // Writes only on a real difference, so the holder's listeners do not fire for the same index.
    if (m_container != nullptr && m_container->read(homeTabIndexProvider) != m_index)
        m_container->notifier(homeTabIndexProvider)->setState(m_index);
}

void HomeController::firstFrameShown()
{
    if (m_container == nullptr)
        return;
    // Publishes the tab first, then starts the queue without awaiting it; the draw-cost sync is
    // started alongside.
    _syncTabIndex();
    _runStartupQueue();
    m_ports.syncDrawCost();
}

void HomeController::refresh()
{
    if (m_container != nullptr)
        m_container->notifier(todosProvider)->fetchAllTodos();
}

void HomeController::openAddTask()
{
    if (m_container != nullptr)
        m_ports.openAddTask();
}

void HomeController::centerButtonPressed()
{
    if (m_container != nullptr)
        m_container->read(neoHapticsProvider)->medium();
}

QCoro::Task<void> HomeController::_runStartupQueue()
{
    const QPointer<HomeController> self(this);
    const std::optional<QUrl> launch = co_await m_ports.initialLaunch();
    if (!self)
        co_return;
    // A launch from the widget's add-task action opens the sheet first and marks the interstitial
    // as shown, so no full-screen tip follows it.
    if (isAddTaskLaunch(launch)) {
        m_startupInterstitialShown = true;
        co_await m_ports.openAddTask();
        if (!self)
            co_return;
    }

    co_await _waitForStartupData();
    if (!self)
        co_return;

    const QList<Tip> tips = m_container->read(tipsStateProvider).tips;
    if (m_container->read(settingsProvider).tipDisplayMode == TipDisplayMode::startupFullscreen && !tips.isEmpty()
        && !m_startupInterstitialShown) {
        // Keeps a valid stored index, else picks one at random and stores it; e.g. index -1 with 4
        // tips yields a random 0..3.
        const int index = _resolveCurrentTipIndexOrRandom();
        m_startupInterstitialShown = true;
        co_await _showFullscreenTip(tips.at(index));
        if (!self)
            co_return;
    }

    // The announcement and update steps run whether or not a tip was shown.
    co_await _showUnreadAnnouncement();
    if (!self)
        co_return;
    co_await _promptForUpdate();
}

QCoro::Task<void> HomeController::_waitForStartupData()
{
    if (m_container->read(settingsProvider).tipDisplayMode != TipDisplayMode::startupFullscreen
        || !m_container->read(tipsStateProvider).tips.isEmpty() || !m_container->read(todosProvider).loading)
        co_return;

    const QPointer<HomeController> self(this);
    NeoCompleter<bool> arrived;
    // Kept as a member so the destructor can complete it with false if the screen goes while
    // waiting.
    m_startupData = arrived;
    state::Subscription todos = m_container->listen(todosProvider, [arrived](const TodosState&,
                                                                             const TodosState& next) {
        if (!next.loading)
            NeoCompleter(arrived).complete(true);
    });
    state::Subscription tips = m_container->listen(tipsStateProvider, [arrived](const TipsState&,
                                                                                const TipsState& next) {
        if (!next.tips.isEmpty())
            NeoCompleter(arrived).complete(true);
    });
    // The timer has this as its context, so it does not fire after the controller is destroyed.
    QTimer::singleShot(kStartupDataWaitMs, this, [arrived]() mutable { arrived.complete(false); });
    co_await arrived;
    // Released before returning so the listeners stop reaching a completer that was already
    // awaited.
    todos.release();
    tips.release();
    // m_startupData is a member, so it is reset only while the controller still exists.
    if (self)
        m_startupData.reset();
}

int HomeController::_resolveCurrentTipIndexOrRandom()
{
    const TipsState& tips = m_container->read(tipsStateProvider);
    const int index = resolveTipIndex(static_cast<int>(tips.tips.size()), tips.currentTipIndex,
                                      *m_container->read(randomProvider));
    if (index != tips.currentTipIndex)
        setCurrentTipIndex(index);
    return index;
}

int HomeController::_pickRandomTipIndexAvoidRepeat()
{
    const TipsState& tips = m_container->read(tipsStateProvider);
    return pickRandomTipIndexAvoidRepeat(static_cast<int>(tips.tips.size()), tips.currentTipIndex,
                                         *m_container->read(randomProvider));
}

void HomeController::setCurrentTipIndex(int index)
{
    const auto notifier = m_container->notifier(tipsStateProvider);
    notifier->setState(notifier->state().copyWith({.currentTipIndex = index}));
}

QCoro::Task<void> HomeController::_showFullscreenTip(Tip tip)
{
    // The previous dwell is stopped so it cannot dismiss the new tip early.
    m_dwell.stop();
    // A tip replaced by another one releases whoever waited for it.
    if (m_tipHidden)
        m_tipHidden->complete(false);
    NeoCompleter<bool> hidden;
    m_tipHidden = hidden;
    m_tip = std::move(tip);
    m_tipVisible = true;
    emit tipChanged();
    // The dwell scales with the content's character count; when it fires, dismissStartupTip begins
    // the fade.
    m_dwell.start(tipDwellMs(*m_tip));
    // Completes with true from tipHidden, or with false when replaced or on destruction.
    co_await hidden;
}

void HomeController::dismissStartupTip()
{
    m_dwell.stop();
    // The dwell is stopped even when the tip is already fading or gone, so a second tap does
    // nothing more.
    if (!m_tip || !m_tipVisible)
        return;
    m_tipVisible = false;
    emit tipChanged();
}

void HomeController::tipHidden()
{
    // Acts only after dismissStartupTip has hidden the tip; a call while the tip is still visible
    // is ignored.
    if (m_tipVisible || !m_tip)
        return;
    m_tip.reset();
    emit tipChanged();
    if (m_tipHidden) {
        m_tipHidden->complete(true);
        m_tipHidden.reset();
    }
}

void HomeController::handleLifecycle(Qt::ApplicationState state)
{
    if (m_container == nullptr)
        return;
    switch (state) {
    case Qt::ApplicationInactive:
    case Qt::ApplicationHidden:
    case Qt::ApplicationSuspended:
        // Only the first of several background states records the time, e.g. Inactive then
        // Suspended keeps the Inactive moment.
        if (!m_leftAt)
            m_leftAt = m_container->read(clockProvider)();
        break;
    case Qt::ApplicationActive: {
        const ResumeDecision decision
            = resumeDecision(std::exchange(m_leftAt, std::nullopt), m_container->read(clockProvider)());
        if (decision.refresh)
            m_container->notifier(todosProvider)->fetchAllTodos();
        if (decision.showTip)
            _tryShowResumeTip();
        break;
    }
    }
}

void HomeController::_tryShowResumeTip()
{
    const QList<Tip> tips = m_container->read(tipsStateProvider).tips;
    if (m_container->read(settingsProvider).tipDisplayMode != TipDisplayMode::startupFullscreen || tips.isEmpty())
        return;
    // With at least two tips, the pick differs from the last one shown.
    const int index = _pickRandomTipIndexAvoidRepeat();
    setCurrentTipIndex(index);
    // Not awaited: the tip shows now and nothing waits for it to be hidden.
    _showFullscreenTip(tips.at(index));
}

QCoro::Task<void> HomeController::_showUnreadAnnouncement()
{
    const QPointer<HomeController> self(this);
    try {
        const std::optional<Announcement> announcement = co_await m_ports.fetchUnread();
        // With no unread announcement the step ends without marking anything.
        if (!announcement || !self)
            co_return;
        co_await m_ports.showAnnouncement(*announcement);
        if (!self)
            co_return;
        // Marked read only after the dialog step finishes, so a failure while showing leaves the
        // announcement unread.
        co_await m_ports.markRead(*announcement);
    } catch (const std::exception&) {
        // A failed announcement step is followed by the update prompt as usual.
    }
}

QCoro::Task<void> HomeController::_promptForUpdate()
{
    const QPointer<HomeController> self(this);
    try {
        const AppUpdateInfo info = co_await m_ports.appUpdate();
        if (!self || !info.hasUpdate())
            co_return;
        const std::shared_ptr<PreferenceStore> preferences = m_container->read(sharedPreferencesProvider);
        // A version prompted for before is skipped, even if that dialog was dismissed unread.
        if (preferences->getString(kLastPromptedVersion) == info.latestVersion)
            co_return;
        // Each newer version is offered once.
        preferences->setString(kLastPromptedVersion, info.latestVersion);
        // The version is stored before the dialog opens, so it counts as offered even if showing
        // fails.
        co_await m_ports.showUpdate(info);
    } catch (const std::exception&) {
        // The version check failing costs only the prompt.
    }
}

void HomeController::readUpdate()
{
    const state::AsyncValue<AppUpdateInfo>& value = m_container->read(appUpdateProvider);
    // A loading or failed check reads as no update.
    const bool hasUpdate = value.hasValue() && value.value().hasUpdate();
    if (hasUpdate != m_hasUpdate) {
        m_hasUpdate = hasUpdate;
        emit hasUpdateChanged();
    }
}

} // namespace tandrel
