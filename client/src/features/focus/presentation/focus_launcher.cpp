#include "features/focus/presentation/focus_launcher.h"

#include "core/state/screen_container.h"
#include "features/focus/application/focus_logging.h"
#include "features/focus/application/start_focus.h"
#include "features/todos/application/todos_notifier.h"
#include "shared/widgets/neo_ui.h"

#include <QJSValue>
#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tandrel {

namespace {

const QString kFocusPage = u"qrc:/qt/qml/Tandrel/Focus/FocusPage.qml"_s;

void openFocusPage(QQuickItem* from, qint64 todoId, FocusRoute route)
{
    QQuickItem* stack = NeoUi::stackOf(from);
    QQmlEngine* engine = qmlEngine(from);
    if (stack == nullptr || engine == nullptr) {
        qCWarning(lcFocus, "focus: the calling screen is on no page stack");
        return;
    }
    // StackView's push and replace take script arguments; they are reached through the engine.
    QJSValue view = engine->toScriptValue<QObject*>(stack);
    QJSValue properties = engine->newObject();
    // Script objects hold numbers as doubles, hence the cast.
    properties.setProperty(u"todoId"_s, static_cast<double>(todoId));
    const QString operation = route == FocusRoute::replace ? u"replace"_s : u"push"_s;
    // callWithInstance makes the StackView the script `this`, so push and replace run as its
    // methods; a failure comes back as an error value rather than being thrown.
    const QJSValue result = view.property(operation).callWithInstance(view, {QJSValue(kFocusPage), properties});
    if (result.isError())
        qCWarning(lcFocus).noquote() << "focus: opening the page failed:" << result.toString();
}

// `from` is a QPointer so that, after the await, a destroyed item reads as null; a missing
// container or unknown id ends quietly.
QCoro::Task<void> launch(QPointer<QQuickItem> from, qint64 todoId, bool replace)
{
    state::Container* container = screenContainer(from.data());
    if (container == nullptr)
        co_return;
    const QList<Todo>& todos = container->read(todosProvider).todos;
    const auto found = std::find_if(todos.begin(), todos.end(), [todoId](const Todo& t) { return t.id() == todoId; });
    if (found == todos.end())
        co_return;
    auto starting = startFocus(*container, neoStartFocusHost(from.data()), *found, replace);
    const StartFocusOutcome outcome = co_await std::move(starting);
    // The outcome's route, not the `replace` argument, decides whether the page is pushed or
    // replaces the caller.
    if (outcome.opensFocus() && from)
        openFocusPage(from.data(), todoId, outcome.route);
}

} // namespace

void FocusLauncher::start(QQuickItem* from, qint64 todoId, bool replace)
{
    // The empty callback lets the task run to its end on its own, tied to this object.
    QCoro::connect(launch(from, todoId, replace), this, [] { });
}

} // namespace tandrel
