#pragma once

#include "core/state/container.h"
#include "core/state/subscription.h"
#include "data/models/todo.h"
#include "features/todos/application/award_result.h"
#include "features/todos/presentation/detail/todo_step_model.h"
#include "shared/widgets/neo_snacks.h"

#include <QColor>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QSet>

#include <functional>
#include <optional>

namespace tandrel {

// The state and decisions of one task's detail: the task as the list holds it now, its steps, ticking,
// step organise mode with deletion and undo, the AI breakdown with its streamed text, and completing the
// task. Every change goes through TodosNotifier.
class TodoDetailController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    // The task shown, or -1.
    Q_PROPERTY(qint64 todoId READ todoId WRITE setTodoId NOTIFY todoIdChanged)
    // Completing the task closes the page that shows it.
    Q_PROPERTY(bool closeOnComplete READ closeOnComplete WRITE setCloseOnComplete NOTIFY closeOnCompleteChanged)
    // The task is in the list.
    Q_PROPERTY(bool exists READ exists NOTIFY todoChanged)
    // Its name, empty when it has none.
    Q_PROPERTY(QString name READ name NOTIFY todoChanged)
    // Its notes, trimmed.
    Q_PROPERTY(QString notes READ notes NOTIFY todoChanged)
    // Its colour.
    Q_PROPERTY(QColor color READ color NOTIFY todoChanged)
    // The top-level steps.
    Q_PROPERTY(tandrel::TodoStepModel* steps READ steps CONSTANT)
    // Number of top-level steps, and of those done.
    Q_PROPERTY(int totalSteps READ totalSteps NOTIFY todoChanged)
    Q_PROPERTY(int doneSteps READ doneSteps NOTIFY todoChanged)
    // done ÷ total, 0 without steps.
    Q_PROPERTY(double progress READ progress NOTIFY todoChanged)
    // The task has steps and all of them are done.
    Q_PROPERTY(bool allDone READ allDone NOTIFY todoChanged)
    // At least two steps: the organise actions are offered.
    Q_PROPERTY(bool canOrganise READ canOrganise NOTIFY todoChanged)
    // Step organise mode is on.
    Q_PROPERTY(bool organising READ organising NOTIFY organisingChanged)
    // Organise mode with something to organise: rows show selection and drag handles.
    Q_PROPERTY(bool selecting READ selecting NOTIFY organisingChanged)
    // Number of selected steps.
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
    // An AI breakdown runs somewhere in the application.
    Q_PROPERTY(bool aiProcessing READ aiProcessing NOTIFY aiProcessingChanged)
    // The AI answer as it arrives.
    Q_PROPERTY(QString streamText READ streamText NOTIFY streamTextChanged)
    // The last breakdown gave no steps or they were not saved.
    Q_PROPERTY(bool aiFailed READ aiFailed NOTIFY aiFailedChanged)
    // A completion of the task runs.
    Q_PROPERTY(bool completing READ completing NOTIFY completingChanged)
    // The points balance in hundredths, for the page's badge.
    Q_PROPERTY(double points READ points NOTIFY pointsChanged)

public:
    // The outside steps; empty ones use the real dialogs and award presentation.
    struct Ports {
        // Asks whether to complete a task with open steps; true to go on.
        std::function<QCoro::Task<bool>(QString title, QString message)> confirm;
        std::function<void(const AwardResult&)> presentAward;
    };

    explicit TodoDetailController(QObject* parent = nullptr);
    // For tests: a container and the snack host messages go to.
    TodoDetailController(state::Container& container, NeoSnackQueue* messenger, Ports ports = {},
        QObject* parent = nullptr);

    qint64 todoId() const { return m_todoId; }
    void setTodoId(qint64 id);
    bool closeOnComplete() const { return m_closeOnComplete; }
    void setCloseOnComplete(bool close);
    bool exists() const { return m_todo.has_value(); }
    QString name() const;
    QString notes() const;
    QColor color() const;
    TodoStepModel* steps() { return &m_steps; }
    int totalSteps() const { return m_steps.count(); }
    int doneSteps() const;
    double progress() const;
    bool allDone() const { return totalSteps() > 0 && doneSteps() == totalSteps(); }
    bool canOrganise() const { return totalSteps() >= 2; }
    bool organising() const { return m_organising; }
    bool selecting() const { return m_organising && canOrganise(); }
    int selectedCount() const { return static_cast<int>(m_selected.size()); }
    bool aiProcessing() const { return m_aiProcessing; }
    QString streamText() const { return m_streamText; }
    bool aiFailed() const { return m_aiFailed; }
    bool completing() const { return m_completing; }
    double points() const { return static_cast<double>(m_points); }

    // "整理" / "完成": toggles step organise mode and clears the selection.
    Q_INVOKABLE void toggleOrganising();
    // A tap on a row's selection control while selecting.
    Q_INVOKABLE void toggleSelected(int position);
    // The tick of a row: reopens a done step, completes an open one on the service.
    Q_INVOKABLE void toggleStep(int position);
    // "删除 N": removes the selected steps and offers undo.
    Q_INVOKABLE void deleteSelected();
    // A row was dropped at a new position.
    Q_INVOKABLE void moveStep(int from, int to);
    // "只拆步骤" / "重试": the AI breakdown.
    Q_INVOKABLE void decompose();
    // "完成任务".
    Q_INVOKABLE void completeTask();
    // The page was left by its back button: the focus task is cleared a moment later.
    Q_INVOKABLE void clearFocusSoon();

    // The awaitable forms of the operations above.
    QCoro::Task<void> _toggle(int position);
    QCoro::Task<void> _deleteCheckedSteps();
    QCoro::Task<void> _decompose();
    QCoro::Task<bool> _completeTask();

    void classBegin() override { }
    void componentComplete() override;

signals:
    void todoIdChanged();
    void closeOnCompleteChanged();
    void todoChanged();
    void organisingChanged();
    void selectionChanged();
    void aiProcessingChanged();
    void streamTextChanged();
    void aiFailedChanged();
    void completingChanged();
    void pointsChanged();
    // The task was completed inside a page that closes on completion.
    void closeRequested();

private:
    void start();
    void _sync();
    void _setSelected(QSet<int> positions);
    void _setAiFailed(bool failed);
    void _setCompleting(bool completing);
    void _presentAward(const AwardResult& award);
    NeoSnackQueue* messenger();

    state::Container* m_container = nullptr;
    QPointer<NeoSnackQueue> m_messenger;
    Ports m_ports;
    state::Subscription m_todosSubscription;
    state::Subscription m_aiSubscription;
    state::Subscription m_pointsSubscription;
    qint64 m_todoId = -1;
    bool m_closeOnComplete = false;
    std::optional<Todo> m_todo;
    TodoStepModel m_steps;
    bool m_organising = false;
    QSet<int> m_selected;
    bool m_aiProcessing = false;
    QString m_streamText;
    bool m_aiFailed = false;
    bool m_completing = false;
    qint64 m_points = 0;
};

} // namespace tandrel
