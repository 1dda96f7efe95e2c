#pragma once

#include "core/state/container.h"
#include "data/models/subtask.h"
#include "data/models/todo.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace tandrel {

// What the screen that starts focus lends to startFocus: whether it is still shown, its loading dialog and
// its error snack messages. Tests give a fake.
class StartFocusHost {
public:
    virtual ~StartFocusHost() = default;

    // False once the calling screen has closed: nothing more is shown for it.
    virtual bool isShown() const = 0;
    // A modal wait titled `message` over `work`, with a way out labelled `cancelLabel` that appears after
    // 5 s. Gives the work's steps, or `fallback` when the user took the way out or the wait gave up after
    // 20 s; the work then runs on unseen.
    virtual QCoro::Task<QList<Subtask>> showLoading(QString message, QString cancelLabel, QList<Subtask> fallback,
        QCoro::Task<QList<Subtask>> work) = 0;
    virtual void showError(const QString& title, const QString& text) = 0;
};

// The host of a screen in the interface kit: its loading dialog and snack messages, shown while `context` lives.
std::shared_ptr<StartFocusHost> neoStartFocusHost(QObject* context);

// How the navigation opens the focus screen, if at all.
enum class FocusRoute {
    none, // not opened: a message was shown, or the calling screen is gone
    push, // on top of the calling screen
    replace, // in place of the calling screen, so that leaving focus returns below it
};

struct StartFocusOutcome {
    FocusRoute route = FocusRoute::none;
    std::optional<Todo> task; // the task to focus on, with service ids on its steps; set unless `none`

    bool opensFocus() const { return route != FocusRoute::none; }
};

// The way into focus: makes sure the task exists on the service and has numbered steps (asking the AI for
// them, with the single step of the task's name as the fallback), marks it as the focus task and tells the
// navigation to open the focus screen. Failures are shown on `host` as error snack messages. `container` is the
// application's, which outlives the call.
QCoro::Task<StartFocusOutcome> startFocus(state::Container& container, std::shared_ptr<StartFocusHost> host,
    Todo todo, bool replace = false);

// The one step a task starts with when the AI gives none: its name, or "开始行动".
QList<Subtask> fallbackSteps(const Todo& todo);

} // namespace tandrel
