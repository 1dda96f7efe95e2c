#pragma once

#include "shared/widgets/neo_completer.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QTimer>

#include <functional>
#include <optional>

namespace tandrel {

// Why a snack message closed. Only `Action` says that the user pressed its action.
namespace NeoSnackClose {
Q_NAMESPACE
QML_ELEMENT
enum Reason { Action, Dismiss, Swipe, Hide, Remove, Timeout };
Q_ENUM_NS(Reason)
} // namespace NeoSnackClose

// The tone of a snack message: its icon and icon colour.
namespace NeoSnackTone {
Q_NAMESPACE
QML_ELEMENT
enum Tone { Info, Success, Error };
Q_ENUM_NS(Tone)
} // namespace NeoSnackTone

struct NeoSnackOptions {
    // Present: the snack carries the undo action and lasts longer.
    std::optional<QString> actionLabel;
    bool isError = false;
    bool isSuccess = false;
};

// How long a snack stays: 3 s for a plain information or success message, 5 s with an action or as an error.
int neoSnackDurationMs(bool hasAction, bool isError);
// The error tone wins over the success tone.
NeoSnackTone::Tone neoSnackTone(bool isError, bool isSuccess);

// One snack message, from the moment it is asked for until it closes. Deleted soon after it closes: keep it
// in a QPointer.
class NeoSnackController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Snack messages are shown through NeoUi or showNeoSnack")

    // Bold first line; empty to leave it out.
    Q_PROPERTY(QString title READ title CONSTANT)
    // Second line in the secondary colour; empty to leave it out.
    Q_PROPERTY(QString message READ message CONSTANT)
    // Whether the snack carries the undo action.
    Q_PROPERTY(bool hasAction READ hasAction CONSTANT)
    // Text of the action button.
    Q_PROPERTY(QString actionText READ actionText CONSTANT)
    // Icon and colour of the message (NeoSnackTone).
    Q_PROPERTY(int tone READ tone CONSTANT)
    // How long the snack stays once on screen, in ms.
    Q_PROPERTY(int durationMs READ durationMs CONSTANT)
    // True once the snack has closed.
    Q_PROPERTY(bool closed READ isClosed NOTIFY closedChanged)

public:
    NeoSnackController(QString title, QString message, const NeoSnackOptions& options, QObject* parent = nullptr);

    QString title() const { return m_title; }
    QString message() const { return m_message; }
    bool hasAction() const { return m_hasAction; }
    static QString actionText() { return QStringLiteral("撤销"); }
    int tone() const { return m_tone; }
    int durationMs() const { return m_durationMs; }
    bool isClosed() const { return m_reason.isCompleted(); }

    // Closes the snack for the reason (NeoSnackClose); ignored once closed.
    Q_INVOKABLE void close(int reason);
    // The reason it closed, once it has.
    NeoCompleter<NeoSnackClose::Reason> closedReason() const { return m_reason; }

    // The host has put it on screen: its time starts.
    void startShowing();

signals:
    void closedChanged();

private:
    QString m_title;
    QString m_message;
    bool m_hasAction;
    int m_tone;
    int m_durationMs;
    QTimer m_timer;
    NeoCompleter<NeoSnackClose::Reason> m_reason;
};

// The snack host of one window: shows one snack at a time; a snack asked for while another is on screen waits
// until that one has closed and its exit has played (`gapMs`).
class NeoSnackQueue : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each overlay host has its snack queue")

    // The snack on screen, or null.
    Q_PROPERTY(tandrel::NeoSnackController* current READ current NOTIFY currentChanged)
    // Pause between a snack's close and the next one's entrance, in ms.
    Q_PROPERTY(int gapMs READ gapMs WRITE setGapMs NOTIFY gapMsChanged)
    // Snacks waiting for their turn.
    Q_PROPERTY(int waiting READ waiting NOTIFY waitingChanged)

public:
    explicit NeoSnackQueue(QObject* parent = nullptr);
    // Every snack still open closes with `Remove`: the host is going away.
    ~NeoSnackQueue() override;

    NeoSnackController* current() const { return m_current; }
    int gapMs() const { return m_gapMs; }
    void setGapMs(int ms);
    int waiting() const { return static_cast<int>(m_waiting.size()); }

    NeoSnackController* show(const QString& title, const QString& message, const NeoSnackOptions& options = {});
    // Hides the snack on screen (reason `Hide`); the next one follows.
    Q_INVOKABLE void hideCurrent();
    // Closes every snack, shown or waiting (reason `Remove`).
    Q_INVOKABLE void removeAll();

signals:
    void currentChanged();
    void gapMsChanged();
    void waitingChanged();

private:
    void onClosed(NeoSnackController* snack);
    void showNext();

    QPointer<NeoSnackController> m_current;
    QList<QPointer<NeoSnackController>> m_waiting;
    int m_gapMs = 0;
    QTimer m_gap;
};

// Shows a snack on the messenger (a window's snack queue) and returns its controller, or null without one.
NeoSnackController* showNeoSnack(NeoSnackQueue* messenger, const QString& title, const QString& message,
                                 const NeoSnackOptions& options = {});
// The form used after a wait: shows a snack without action on the host of `context` when that context is
// still on screen; null (and nothing shown) otherwise.
NeoSnackController* showNeoSnackOn(QObject* context, const QString& title, const QString& message,
                                   bool isError = false, bool isSuccess = false);
// The snack queue of the window that shows `context`, or null.
NeoSnackQueue* neoSnackHostOf(QObject* context);

// The undo protocol of every deletion. The caller has already taken the item off the screen; this shows
// `message` with the undo action for 5 s, then calls `restore` when the user pressed it, and otherwise (time-out,
// swipe, hidden by a following snack, host gone) awaits `commit`, which sends the change.
QCoro::Task<> runWithUndo(std::function<QCoro::Task<>()> commit, QString message, QPointer<NeoSnackQueue> messenger,
                          std::function<void()> restore);

} // namespace tandrel
