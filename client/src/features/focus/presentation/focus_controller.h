#pragma once

#include "core/state/container.h"
#include "core/state/subscription.h"
#include "data/models/subtask.h"
#include "data/models/todo.h"
#include "features/focus/application/focus_session_model.h"
#include "features/focus/presentation/focus_battle.h"
#include "features/todos/application/award_result.h"
#include "shared/widgets/neo_completer.h"
#include "shared/widgets/neo_snacks.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QSet>
#include <QVariantAnimation>

#include <functional>
#include <memory>
#include <optional>

namespace tandrel {

// The state and decisions of the focus screen: the task as the list holds it, the current step and the
// strike against it, the status panel's figures, skipping the remaining steps, the victory and its claim,
// reading aloud and leaving. The battle animation runs here too, so that the strike can wait for it;
// QML draws its frames. A struck step counts as done before the service confirms it.
class FocusController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    // The task being worked on; set once, when the screen is built.
    Q_PROPERTY(qint64 todoId READ todoId WRITE setTodoId NOTIFY todoIdChanged)
    // The stopwatch.
    Q_PROPERTY(tandrel::FocusSessionModel* session READ session NOTIFY sessionChanged)
    // False once the task has left the task list.
    Q_PROPERTY(bool taskExists READ taskExists NOTIFY viewChanged)
    // The name of the task the screen was opened with, or "未命名".
    Q_PROPERTY(QString title READ title NOTIFY viewChanged)
    // False when every step is done: the victory screen.
    Q_PROPERTY(bool hasCurrentStep READ hasCurrentStep NOTIFY viewChanged)
    // "专注中", or "第 N / M 步" for two steps or more.
    Q_PROPERTY(QString statusTitle READ statusTitle NOTIFY viewChanged)
    // Steps in working order (M) and how many of them are done (D).
    Q_PROPERTY(int stepTotal READ stepTotal NOTIFY viewChanged)
    Q_PROPERTY(int stepsDone READ stepsDone NOTIFY viewChanged)
    // Number of progress segments: M for 2 to 12 steps, else 0 (a progress bar instead).
    Q_PROPERTY(int segmentCount READ segmentCount NOTIFY viewChanged)
    // Value of the progress bar, 0 to 1.
    Q_PROPERTY(double progress READ progress NOTIFY viewChanged)
    // "D/M".
    Q_PROPERTY(QString progressText READ progressText NOTIFY viewChanged)
    // The current step's monster and its name plate.
    Q_PROPERTY(QString monsterFace READ monsterFace NOTIFY viewChanged)
    Q_PROPERTY(QString monsterName READ monsterName NOTIFY viewChanged)
    // No strike, unconfirmed step or task-level operation is under way.
    Q_PROPERTY(bool attackLocked READ attackLocked NOTIFY viewChanged)
    // "完成这一步" shows its loading state.
    Q_PROPERTY(bool strikeLoading READ strikeLoading NOTIFY viewChanged)
    // The current step is not the last unfinished one: skipping the rest is offered.
    Q_PROPERTY(bool canSkipRemaining READ canSkipRemaining NOTIFY viewChanged)
    // The task has a completion time.
    Q_PROPERTY(bool taskCompleted READ taskCompleted NOTIFY viewChanged)
    // The victory button shows its loading state.
    Q_PROPERTY(bool victoryBusy READ victoryBusy NOTIFY viewChanged)
    // The line under the victory heading.
    Q_PROPERTY(QString victoryLine READ victoryLine NOTIFY viewChanged)
    // "返回" once completed, else "领取奖励".
    Q_PROPERTY(QString victoryAction READ victoryAction NOTIFY viewChanged)
    // The stopwatch figures are shown.
    Q_PROPERTY(bool showTimer READ showTimer NOTIFY showTimerChanged)
    // Each new current step is read aloud.
    Q_PROPERTY(bool autoRead READ autoRead NOTIFY autoReadChanged)
    // The battle: the sequence value and the monster's frame at it.
    Q_PROPERTY(double sequence READ sequence NOTIFY sequenceChanged)
    Q_PROPERTY(double shakeX READ shakeX NOTIFY sequenceChanged)
    Q_PROPERTY(double tintOpacity READ tintOpacity NOTIFY sequenceChanged)
    Q_PROPERTY(double faceScaleY READ faceScaleY NOTIFY sequenceChanged)
    Q_PROPERTY(double monsterOpacity READ monsterOpacity NOTIFY sequenceChanged)
    Q_PROPERTY(double riseFraction READ riseFraction NOTIFY sequenceChanged)
    Q_PROPERTY(double slashProgress READ slashProgress NOTIFY sequenceChanged)
    // Length of a full run of the sequence, ms: 850, or 450 under reduced motion.
    Q_PROPERTY(int sequenceDurationMs READ sequenceDurationMs NOTIFY viewChanged)
    // The slash is drawn over the monster.
    Q_PROPERTY(bool slashing READ slashing NOTIFY viewChanged)
    // Counts strikes; each one draws a fresh slash.
    Q_PROPERTY(int slashCount READ slashCount NOTIFY viewChanged)
    // The current slash: centre (fractions of the box), angle (radians) and colour.
    Q_PROPERTY(QPointF slashCentre READ slashCentre NOTIFY viewChanged)
    Q_PROPERTY(double slashAngle READ slashAngle NOTIFY viewChanged)
    Q_PROPERTY(QColor slashColor READ slashColor NOTIFY viewChanged)

public:
    // What the screen borrows from the rest of the application. Empty ones use the interface kit and the
    // services of the container; tests fill them.
    struct Ports {
        // A confirmation with the cancel button emphasized; true when confirmed.
        std::function<QCoro::Task<bool>(QString title, QString message, QString confirm, QString cancel)> confirm;
        std::function<void(const QString& title, const QString& text)> showError;
        std::function<void(const QString& text)> announce;
        // Stops what is being said, then says `text`.
        std::function<void(const QString& text)> speak;
        std::function<void()> stopSpeech;
        // Empty: the shared award presentation (points animation, confetti, sound).
        std::function<void(const AwardResult& award)> presentAward;
        // Where the claim's completion flow shows its messages; null: the snack host of the screen's window.
        QPointer<NeoSnackQueue> messenger;
        std::function<void()> hapticMedium;
        std::function<bool()> reducedMotion;
        // Multiplies every animation's duration; tests run the battle faster.
        double timeScale = 1;
    };

    explicit FocusController(QObject* parent = nullptr);
    // For tests: the container and the borrowed pieces; `todoId` is the task; the screen starts at once.
    FocusController(state::Container& container, qint64 todoId, Ports ports, QObject* parent = nullptr);
    ~FocusController() override;

    qint64 todoId() const { return m_todoId; }
    void setTodoId(qint64 id);
    FocusSessionModel* session() const { return m_session.get(); }
    bool taskExists() const { return m_task.has_value(); }
    QString title() const;
    bool hasCurrentStep() const { return m_current.has_value(); }
    QString statusTitle() const;
    int stepTotal() const { return m_stepTotal; }
    int stepsDone() const { return m_stepsDone; }
    int segmentCount() const;
    double progress() const { return m_progress; }
    QString progressText() const;
    QString monsterFace() const;
    QString monsterName() const;
    bool attackLocked() const { return _attackLocked(); }
    bool strikeLoading() const { return m_attacking || !m_pendingDone.isEmpty(); }
    bool canSkipRemaining() const { return m_canSkip; }
    bool taskCompleted() const;
    bool victoryBusy() const { return m_busy || !m_pendingDone.isEmpty(); }
    QString victoryLine() const;
    QString victoryAction() const;
    bool showTimer() const { return m_showTimer; }
    bool autoRead() const { return m_autoRead; }
    double sequence() const { return m_sequenceValue; }
    double shakeX() const { return m_frame.shakeX; }
    double tintOpacity() const { return m_frame.tintOpacity; }
    double faceScaleY() const { return m_frame.faceScaleY; }
    double monsterOpacity() const { return m_frame.opacity; }
    double riseFraction() const { return m_frame.riseFraction; }
    double slashProgress() const { return m_frame.slashProgress; }
    int sequenceDurationMs() const { return m_sequenceDurationMs; }
    bool slashing() const { return m_slashing; }
    int slashCount() const { return m_slashCount; }
    QPointF slashCentre() const { return m_slash.centre; }
    double slashAngle() const { return m_slash.angle; }
    QColor slashColor() const { return m_slash.color; }
    // The step being struck, or else the first open one; none on the victory screen.
    const std::optional<Subtask>& currentStep() const { return m_current; }
    bool sessionReady() const { return m_sessionReady; }

    // "完成这一步" and Ctrl+Enter: strikes the current step; nothing while a strike is under way.
    Q_INVOKABLE void strike();
    Q_INVOKABLE void togglePause();
    Q_INVOKABLE void toggleTimer();
    Q_INVOKABLE void toggleTts();
    Q_INVOKABLE void skipRemaining();
    // The victory button: claims the reward, or closes the screen once the task is completed.
    Q_INVOKABLE void victoryPressed();
    // Back button, Escape and the system's back action: asks, then closes the screen.
    Q_INVOKABLE void requestLeave();
    // "卡住了".
    Q_INVOKABLE void stuck();
    // Slow motion: the battle's runs from now on last `scale` times as long (1 is the normal pace), so that
    // its frames can be looked at one by one.
    Q_INVOKABLE void setBattleTimeScale(double scale);
    // Space pauses only when it would neither type nor press the control that has the keyboard focus.
    Q_INVOKABLE static bool spaceMayPause(QQuickItem* focusItem);

    // The awaitable forms of the operations above.
    QCoro::Task<void> _handleAttackAndComplete(Todo task, Subtask step);
    QCoro::Task<void> _handleSkipRemaining(Todo task);
    QCoro::Task<void> _claim();
    QCoro::Task<bool> _requestLeave();
    void _initSession();

    void classBegin() override { }
    void componentComplete() override;

signals:
    void todoIdChanged();
    void sessionChanged();
    void viewChanged();
    void showTimerChanged();
    void autoReadChanged();
    void sequenceChanged();
    // The screen is to close.
    void closeRequested();
    // "卡住了" on the step: the help for a stuck step takes over.
    void stuckRequested(qint64 stepId);

private:
    struct StrikeOutcome {
        std::optional<CompleteTodoResult> result;
        QString failure; // set when there is no result
    };

    void start();
    void _sync();
    void _publish();
    void _maybeSpeak();
    bool _attackLocked() const { return m_attacking || !m_pendingDone.isEmpty() || m_busy; }
    bool _reduced() const;
    Todo _withPending(const Todo& task) const;
    std::optional<Subtask> _currentStep(const Todo& task) const;
    void _setSequence(double value);
    void _onSequenceTick();
    // Runs the sequence from `from` to `to` over `durationMs`; true when it got there, false when it was
    // stopped or the screen closed.
    NeoCompleter<bool> _animateSequence(double from, double to, int durationMs);
    QCoro::Task<StrikeOutcome> _completeStep(Todo task, qint64 stepId);
    QCoro::Task<bool> _confirmLeave();
    QCoro::Task<bool> _confirm(QString title, QString message, QString confirm, QString cancel);
    void _showError(const QString& title, const QString& text);
    void _announce(const QString& text);
    void _presentAward(const AwardResult& award);
    static QString failureText(const std::exception_ptr& error);

    state::Container* m_container = nullptr;
    Ports m_ports;
    qint64 m_todoId = -1;
    std::unique_ptr<FocusSessionModel> m_session;
    state::Subscription m_todosSubscription;
    std::optional<Todo> m_opened; // as the screen found it: the title
    std::optional<Todo> m_task; // as the list holds it now
    std::optional<Subtask> m_current;
    int m_stepTotal = 0;
    int m_stepsDone = 0;
    double m_progress = 0;
    bool m_canSkip = false;

    bool m_autoRead = true;
    bool m_showTimer = false;
    std::optional<QString> m_lastSpoken;
    bool m_sessionReady = false;
    bool m_leaving = false;

    QVariantAnimation m_sequence;
    NeoCompleter<bool> m_sequenceDone;
    double m_sequenceValue = battle::collapseEnd;
    int m_sequenceDurationMs = battle::strikeMs;
    BattleFrame m_frame;
    Slash m_slash;
    std::optional<Subtask> m_attackingStep;
    QSet<qint64> m_pendingDone;
    bool m_slashing = false;
    int m_slashCount = 0;
    bool m_busy = false;
    bool m_attacking = false;
};

} // namespace tandrel
