#pragma once

#include "core/state/container.h"
#include "data/models/todo.h"
#include "features/todos/application/award_result.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace tandrel {

// The top-level steps of a task as the steps field shows them, one per line (a step without text is an
// empty line).
QString stepsAsText(const Todo& todo);

// The values of the edit sheet applied to the task. The steps come from `stepsText`: a line equal to an
// existing step keeps that step's id and completion.
Todo editedTodo(const Todo& todo, const QString& name, const QString& notes, const QString& stepsText, int level,
    const QString& color);

// Opens the add-task sheet on the window of `context`.
QCoro::Task<void> showAddTodoDialog(QObject* context);
// Opens the edit sheet for the task on the window of `context`.
QCoro::Task<void> showEditTodoSheet(QObject* context, Todo todo);
// Opens the steps-as-text sheet; yields the text exactly as typed when saved, none when closed otherwise.
QCoro::Task<std::optional<QString>> showEditSubtasksSheet(QObject* context, QString text);
// Lets the user rewrite the task's top-level steps as text and saves them; false when nothing was saved.
QCoro::Task<bool> editStepsAsText(QObject* context, Todo todo);

// The add-task sheet: the colour, the text (one task per line) and its error; submit() creates the tasks.
class AddTodoForm : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    // What is typed; an edit clears the error.
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // The picked colour as a task stores it: the decimal text of its ARGB value.
    Q_PROPERTY(QString color READ color WRITE setColor NOTIFY colorChanged)
    // The error line under the field, or empty.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    // The tasks are being created.
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    // The text holds more than blanks.
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY textChanged)

public:
    explicit AddTodoForm(QObject* parent = nullptr);
    // For tests: `presentAward` stands in for the points animation, confetti and sound.
    explicit AddTodoForm(state::Container& container,
        std::function<void(const AwardResult&)> presentAward = {}, QObject* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    QString color() const { return m_color; }
    void setColor(const QString& color);
    QString error() const { return m_error; }
    bool saving() const { return m_saving; }
    bool canSubmit() const { return !m_text.trimmed().isEmpty(); }

    // The button or Ctrl+Enter.
    Q_INVOKABLE void submit();
    // The awaitable form of submit(); true when the tasks were created.
    QCoro::Task<bool> _submit();

    void classBegin() override { }
    void componentComplete() override;

signals:
    void textChanged();
    void colorChanged();
    void errorChanged();
    void savingChanged();
    // The tasks were created (and their award presented): the sheet closes.
    void done();

private:
    void _setError(const QString& error);
    void _setSaving(bool saving);
    void _presentAward(const AwardResult& award);

    state::Container* m_container = nullptr;
    std::function<void(const AwardResult&)> m_presentAward;
    QString m_text;
    QString m_color;
    QString m_error;
    bool m_saving = false;
};

// The edit sheet of one task: name, notes, steps as text, colour and level; submit() saves them.
class EditTodoForm : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    // The task being edited (a Todo); setting it fills the fields.
    Q_PROPERTY(QVariant todo READ todo WRITE setTodo NOTIFY todoChanged)
    // The name field; a non-blank name clears the error.
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    // The notes field.
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY notesChanged)
    // The steps field, one top-level step per line.
    Q_PROPERTY(QString stepsText READ stepsText WRITE setStepsText NOTIFY stepsTextChanged)
    // The picked colour as decimal ARGB text.
    Q_PROPERTY(QString color READ color WRITE setColor NOTIFY colorChanged)
    // The difficulty, 0 to 5.
    Q_PROPERTY(int level READ level WRITE setLevel NOTIFY levelChanged)
    // The error line under the name, or empty.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    // The task is being saved.
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    // The name holds more than blanks.
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY nameChanged)

public:
    explicit EditTodoForm(QObject* parent = nullptr);
    // For tests.
    EditTodoForm(state::Container& container, const Todo& todo, QObject* parent = nullptr);

    QVariant todo() const { return QVariant::fromValue(m_todo); }
    void setTodo(const QVariant& todo);
    QString name() const { return m_name; }
    void setName(const QString& name);
    QString notes() const { return m_notes; }
    void setNotes(const QString& notes);
    QString stepsText() const { return m_stepsText; }
    void setStepsText(const QString& text);
    QString color() const { return m_color; }
    void setColor(const QString& color);
    int level() const { return m_level; }
    void setLevel(int level);
    QString error() const { return m_error; }
    bool saving() const { return m_saving; }
    bool canSubmit() const { return !m_name.trimmed().isEmpty(); }

    Q_INVOKABLE void submit();
    // The awaitable form of submit(); false when nothing was sent.
    QCoro::Task<bool> _submit();

    void classBegin() override { }
    void componentComplete() override;

signals:
    void todoChanged();
    void nameChanged();
    void notesChanged();
    void stepsTextChanged();
    void colorChanged();
    void levelChanged();
    void errorChanged();
    void savingChanged();
    // The save has been answered, whatever the answer: the sheet closes.
    void done();

private:
    void _fill();

    state::Container* m_container = nullptr;
    Todo m_todo;
    QString m_name;
    QString m_notes;
    QString m_stepsText;
    QString m_color;
    int m_level = 1;
    QString m_error;
    bool m_saving = false;
};

// The sheets and actions of the task screens, for QML.
class TodoSheets : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit TodoSheets(QObject* parent = nullptr) : QObject(parent) { }

    Q_INVOKABLE static void openAddTodo(QObject* context);
    // The edit sheet for the task with that id in the task list.
    Q_INVOKABLE static void openEditTodo(QObject* context, qint64 todoId);
    // The steps of the task with that id, rewritten as text.
    Q_INVOKABLE static void editSteps(QObject* context, qint64 todoId);
};

} // namespace tandrel
