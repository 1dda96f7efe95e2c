#include "features/todos/presentation/sheets/todo_sheets.h"

#include "core/detach.h"
#include "core/services/sound_service.h"
#include "core/state/screen_container.h"
#include "features/todos/application/subtask_tree.h"
#include "features/todos/application/todos_notifier.h"
#include "features/todos/presentation/detail/todo_award.h"
#include "shared/utils/color_utils.h"
#include "shared/widgets/neo_dialogs.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QQmlComponent>
#include <QStringList>

#include <algorithm>

namespace tandrel {

namespace {

Q_LOGGING_CATEGORY(lcTodoSheets, "tandrel.todos.sheets")

// The colour the add sheet starts with, the same as the quick-add field's.
const QString kInitialAddColor = QString::number(0xFFFF7A6Bu);

// The sheet's component, built once per engine and kept by it.
QQmlComponent* sheetComponent(QObject* context, const QString& file)
{
    // Without a QML engine no sheet can be built, and callers skip the sheet.
    QQmlEngine* engine = qmlEngine(context);
    if (engine == nullptr)
        return nullptr;
    const QString key = QStringLiteral("todoSheet_") + file;
    // The cache is a direct child of the engine, found by object name, so each file is loaded at
    // most once per engine. A component with errors is cached as well.
    if (auto* cached = engine->findChild<QQmlComponent*>(key, Qt::FindDirectChildrenOnly))
        return cached;
    auto* component = new QQmlComponent(engine, QUrl(QStringLiteral("qrc:/qt/qml/Tandrel/Todos/sheets/") + file),
        QQmlComponent::PreferSynchronous, engine);
    component->setObjectName(key);
    if (component->isError())
        qCWarning(lcTodoSheets) << file << component->errors();
    return component;
}

std::optional<Todo> todoInList(QObject* context, qint64 todoId)
{
    // Gives none without a screen container or when no task has that id; otherwise a copy of the
    // task.
    state::Container* container = screenContainer(context);
    if (container == nullptr)
        return std::nullopt;
    const QList<Todo>& todos = container->read(todosProvider).todos;
    const auto found = std::find_if(todos.begin(), todos.end(), [&](const Todo& t) { return t.id() == todoId; });
    if (found == todos.end())
        return std::nullopt;
    return *found;
}

} // namespace

QString stepsAsText(const Todo& todo)
{
    QStringList lines;
    // Only top-level steps, in order. A step without content gives an empty line, so line n is
    // step n. For example, steps "a", none, "b" give "a\n\nb".
    for (const Subtask& step : todo.subtasks().value_or(QList<Subtask>()))
        lines.append(step.content().value_or(QString()));
    return lines.join(QLatin1Char('\n'));
}

Todo editedTodo(const Todo& todo, const QString& name, const QString& notes, const QString& stepsText, int level,
    const QString& color)
{
    // Only the name is trimmed. Notes and colour are stored as given, and the steps text is
    // matched against the current steps by subtasksFromText.
    return todo.copyWith({.name = name.trimmed(),
        .content = notes,
        .level = qint64(level),
        .subtasks = subtasksFromText(stepsText, todo.subtasks()),
        .color = color});
}

QCoro::Task<void> showAddTodoDialog(QObject* context)
{
    QQmlComponent* sheet = sheetComponent(context, QStringLiteral("AddTodoSheet.qml"));
    if (sheet != nullptr)
        co_await showNeoSheet(context, sheet);
}

QCoro::Task<void> showEditTodoSheet(QObject* context, Todo todo)
{
    QQmlComponent* sheet = sheetComponent(context, QStringLiteral("EditTodoSheet.qml"));
    const QVariantMap properties {{QStringLiteral("todo"), QVariant::fromValue(todo)}};
    if (sheet != nullptr)
        co_await showNeoSheet(context, sheet, properties);
}

QCoro::Task<std::optional<QString>> showEditSubtasksSheet(QObject* context, QString text)
{
    QQmlComponent* sheet = sheetComponent(context, QStringLiteral("EditSubtasksSheet.qml"));
    if (sheet == nullptr)
        co_return std::nullopt;
    const QVariantMap properties {{QStringLiteral("text"), text}};
    const QVariant result = co_await showNeoSheet(context, sheet, properties);
    // Any result that is not a string, such as a sheet closed without saving, counts as none.
    if (!result.isValid() || result.typeId() != QMetaType::QString)
        co_return std::nullopt;
    co_return result.toString();
}

QCoro::Task<bool> editStepsAsText(QObject* context, Todo todo)
{
    state::Container* container = screenContainer(context);
    // False without a container, when the sheet closes without text, or when the update is
    // refused. The steps are rebuilt against the task as it was when the sheet opened.
    if (container == nullptr)
        co_return false;
    auto notifier = container->notifier(todosProvider);
    const std::optional<QString> text = co_await showEditSubtasksSheet(context, stepsAsText(todo));
    if (!text)
        co_return false;
    const Todo edited = todo.copyWith({.subtasks = subtasksFromText(*text, todo.subtasks())});
    co_return co_await notifier->update(edited);
}

AddTodoForm::AddTodoForm(QObject* parent) : QObject(parent), m_color(kInitialAddColor) { }

AddTodoForm::AddTodoForm(state::Container& container, std::function<void(const AwardResult&)> presentAward,
    QObject* parent)
    : QObject(parent), m_container(&container), m_presentAward(std::move(presentAward)), m_color(kInitialAddColor)
{
}

void AddTodoForm::componentComplete()
{
    if (m_container == nullptr)
        m_container = screenContainer(this);
}

void AddTodoForm::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    _setError(QString());
    emit textChanged();
}

void AddTodoForm::setColor(const QString& color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
}

void AddTodoForm::submit()
{
    // The result is dropped: failure shows through error, success through done().
    QCoro::connect(_submit(), this, [](bool) { });
}

QCoro::Task<bool> AddTodoForm::_submit()
{
    // A second submit while saving, or before a container is known, does nothing.
    if (m_saving || m_container == nullptr)
        co_return false;
    if (!canSubmit()) {
        _setError(QStringLiteral("请输入任务名称"));
        co_return false;
    }
    _setSaving(true);
    _setError(QString());
    QPointer<AddTodoForm> self(this);
    auto notifier = m_container->notifier(todosProvider);
    const bool ok = co_await notifier->addTodo(m_color, m_text);
    // The form may be destroyed while the request runs, so no member is touched unless the guard
    // survives.
    if (!self)
        co_return ok;
    // saving stays true on success, so no second submit can start before the sheet closes.
    if (ok) {
        // An award is presented only when the notifier holds one after the creation, and before
        // done() is emitted.
        if (const std::optional<AwardResult> award = notifier->lastCreateAward())
            _presentAward(*award);
        emit done();
    } else {
        _setSaving(false);
        _setError(QStringLiteral("保存失败，请检查网络后重试"));
    }
    co_return ok;
}

void AddTodoForm::_presentAward(const AwardResult& award)
{
    // Tests inject a presenter; otherwise the app's presentation runs with the sound service read
    // from the container.
    if (m_presentAward)
        m_presentAward(award);
    else
        presentAward(this, m_container->read(soundServiceProvider), award);
}

void AddTodoForm::_setError(const QString& error)
{
    if (error == m_error)
        return;
    m_error = error;
    emit errorChanged();
}

void AddTodoForm::_setSaving(bool saving)
{
    if (saving == m_saving)
        return;
    m_saving = saving;
    emit savingChanged();
}

EditTodoForm::EditTodoForm(QObject* parent) : QObject(parent) { }

EditTodoForm::EditTodoForm(state::Container& container, const Todo& todo, QObject* parent)
    : QObject(parent), m_container(&container), m_todo(todo)
{
    _fill();
}

void EditTodoForm::componentComplete()
{
    if (m_container == nullptr)
        m_container = screenContainer(this);
}

void EditTodoForm::setTodo(const QVariant& todo)
{
    if (!todo.canConvert<Todo>())
        return;
    m_todo = todo.value<Todo>();
    _fill();
    emit todoChanged();
}

void EditTodoForm::_fill()
{
    m_name = m_todo.name().value_or(QString());
    m_notes = m_todo.content().value_or(QString());
    m_stepsText = stepsAsText(m_todo);
    // Read back through the palette rules, so an unreadable colour shows as the default.
    m_color = QString::number(colorFromString(m_todo.color()).rgba());
    // A missing level counts as 1, and stored values are clamped to 0 to 5, so 9 shows as 5 and -2
    // as 0.
    m_level = static_cast<int>(std::clamp<qint64>(m_todo.level().value_or(1), 0, 5));
    m_error.clear();
    emit nameChanged();
    emit notesChanged();
    emit stepsTextChanged();
    emit colorChanged();
    emit levelChanged();
    emit errorChanged();
}

void EditTodoForm::setName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    // The error clears only once the name is non-blank; typing only blanks keeps it.
    if (canSubmit() && !m_error.isEmpty()) {
        m_error.clear();
        emit errorChanged();
    }
    emit nameChanged();
}

void EditTodoForm::setNotes(const QString& notes)
{
    if (notes == m_notes)
        return;
    m_notes = notes;
    emit notesChanged();
}

void EditTodoForm::setStepsText(const QString& text)
{
    if (text == m_stepsText)
        return;
    m_stepsText = text;
    emit stepsTextChanged();
}

void EditTodoForm::setColor(const QString& color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
}

void EditTodoForm::setLevel(int level)
{
    // Clamped before the comparison, so setting 7 when the level is already 5 emits nothing.
    level = std::clamp(level, 0, 5);
    if (level == m_level)
        return;
    m_level = level;
    emit levelChanged();
}

void EditTodoForm::submit()
{
    QCoro::connect(_submit(), this, [](bool) { });
}

QCoro::Task<bool> EditTodoForm::_submit()
{
    if (m_saving || m_container == nullptr)
        co_return false;
    if (!canSubmit()) {
        m_error = QStringLiteral("请输入任务名称");
        emit errorChanged();
        co_return false;
    }
    // Built from the task as it was set, so steps keep their ids wherever their lines still match.
    const Todo edited = editedTodo(m_todo, m_name, m_notes, m_stepsText, m_level, m_color);
    m_saving = true;
    emit savingChanged();
    QPointer<EditTodoForm> self(this);
    // A refusal is reported by the notifier; the sheet closes either way.
    co_await m_container->notifier(todosProvider)->update(edited);
    if (self)
        emit done();
    // true means only that the update was sent, whatever its answer.
    co_return true;
}

void TodoSheets::openAddTodo(QObject* context)
{
    detach(showAddTodoDialog(context));
}

void TodoSheets::openEditTodo(QObject* context, qint64 todoId)
{
    // A task that is not in the screen's task list opens nothing.
    if (const std::optional<Todo> todo = todoInList(context, todoId))
        detach(showEditTodoSheet(context, *todo));
}

void TodoSheets::editSteps(QObject* context, qint64 todoId)
{
    if (const std::optional<Todo> todo = todoInList(context, todoId))
        detach(editStepsAsText(context, *todo));
}

} // namespace tandrel
