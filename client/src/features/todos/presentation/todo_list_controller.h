#pragma once

#include "core/state/container.h"
#include "core/state/subscription.h"
#include "data/models/todo.h"
#include "features/todos/application/award_result.h"
#include "features/todos/presentation/todo_list_model.h"
#include "features/todos/presentation/todo_section_model.h"
#include "shared/widgets/neo_snacks.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QSet>

#include <functional>
#include <optional>

namespace tandrel {

// The state and decisions of the task list tab: the three section models, organise mode with its checked
// tasks, the expanded sections, reordering, swipes, batch deletion with undo, the quick add and the
// split layout. Every change of the tasks goes through TodosNotifier; the sections follow todosProvider.
class TodoListController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    // Open tasks to do now.
    Q_PROPERTY(tandrel::TodoSectionModel* nowModel READ nowModel CONSTANT)
    // Postponed open tasks.
    Q_PROPERTY(tandrel::TodoSectionModel* laterModel READ laterModel CONSTANT)
    // Completed tasks, newest first.
    Q_PROPERTY(tandrel::TodoSectionModel* doneModel READ doneModel CONSTANT)
    // The three sections with their headers, as the list view draws them.
    Q_PROPERTY(tandrel::TodoListModel* listModel READ listModel CONSTANT)
    // A fetch from the service is running.
    Q_PROPERTY(bool loading READ loading NOTIFY listChanged)
    // The last fetch failed: the list shows the cached tasks.
    Q_PROPERTY(bool offline READ offline NOTIFY listChanged)
    // Loading an account that holds no tasks at all: placeholder rows instead of the list.
    Q_PROPERTY(bool showSkeleton READ showSkeleton NOTIFY listChanged)
    // Nothing to do now (and no skeleton): the empty state.
    Q_PROPERTY(bool showEmpty READ showEmpty NOTIFY listChanged)
    // At least two open tasks: the organise actions are offered.
    Q_PROPERTY(bool canOrganise READ canOrganise NOTIFY listChanged)
    // Organise mode: rows show check marks and drag handles instead of swiping.
    Q_PROPERTY(bool organising READ organising NOTIFY organisingChanged)
    // Number of tasks checked in organise mode.
    Q_PROPERTY(int checkedCount READ checkedCount NOTIFY checkedChanged)
    // The "later" section as the user left it.
    Q_PROPERTY(bool laterExpanded READ laterExpanded NOTIFY expandedChanged)
    // The "later" rows are shown: expanded, or always while organising.
    Q_PROPERTY(bool laterOpen READ laterOpen NOTIFY expandedChanged)
    // The "later" header responds to taps (not while organising).
    Q_PROPERTY(bool laterToggleable READ laterToggleable NOTIFY organisingChanged)
    // The completed rows are shown.
    Q_PROPERTY(bool doneExpanded READ doneExpanded NOTIFY expandedChanged)
    // A quick add is being saved.
    Q_PROPERTY(bool adding READ adding NOTIFY addingChanged)
    // The tab is wide enough for the list and a detail pane.
    Q_PROPERTY(bool splitMode READ splitMode NOTIFY splitModeChanged)
    // The task shown in the detail pane in split mode, or -1.
    Q_PROPERTY(qint64 selectedId READ selectedId NOTIFY selectedIdChanged)

public:
    // The outside steps a swipe to the right and a quick add use. Empty ones fall back to the notifier.
    struct Ports {
        // Completes the task and presents its award; true when it was completed.
        std::function<QCoro::Task<bool>(Todo)> completeTodoFlow;
        // Points animation, confetti and sound for an award.
        std::function<void(const AwardResult&)> presentAward;
    };

    explicit TodoListController(QObject* parent = nullptr);
    // For tests: a container and the snack host messages go to.
    TodoListController(state::Container& container, NeoSnackQueue* messenger, Ports ports = {},
        QObject* parent = nullptr);

    TodoSectionModel* nowModel() { return &m_now; }
    TodoSectionModel* laterModel() { return &m_later; }
    TodoSectionModel* doneModel() { return &m_done; }
    TodoListModel* listModel() { return &m_list; }
    bool loading() const { return m_loading; }
    bool offline() const { return m_offline; }
    bool showSkeleton() const { return m_loading && m_empty; }
    bool showEmpty() const { return !showSkeleton() && m_now.count() == 0; }
    bool canOrganise() const;
    bool organising() const { return m_organising; }
    int checkedCount() const { return static_cast<int>(m_checked.size()); }
    bool laterExpanded() const { return m_laterExpanded; }
    bool laterOpen() const { return m_organising || m_laterExpanded; }
    bool laterToggleable() const { return !m_organising; }
    bool doneExpanded() const { return m_doneExpanded; }
    bool adding() const { return m_adding; }
    bool splitMode() const { return m_splitMode; }
    qint64 selectedId() const { return m_selectedId.value_or(-1); }

    // "整理" / "完成": enters or leaves organise mode; the checked tasks are cleared either way.
    Q_INVOKABLE void toggleOrganising();
    // A tap on a row in organise mode.
    Q_INVOKABLE void toggleChecked(qint64 id);
    Q_INVOKABLE void toggleLaterExpanded();
    Q_INVOKABLE void toggleDoneExpanded();
    // A row of the "now" (0) or "later" (1) section was dropped at a new position.
    Q_INVOKABLE void moveRow(int section, int from, int to);
    // The row at `listRow` of the list model was dragged `rows` rows down (up when negative); it stays in
    // its section, at the section's first or last place at most.
    Q_INVOKABLE void dropRow(int listRow, int rows);
    // A row crossed the swipe threshold: to the end (complete) or to the start (postpone or bring back).
    // Answers with swipeDecided(id, accepted).
    Q_INVOKABLE void swipe(qint64 id, bool towardsEnd);
    // Stages the deletion of the checked tasks and offers undo.
    Q_INVOKABLE void deleteChecked();
    // "重试" on the offline banner.
    Q_INVOKABLE void retry();
    // Pull-down refresh; answers with refreshed().
    Q_INVOKABLE void refresh();
    // Enter in the quick-add field; answers with quickAddFinished(ok) when something was sent.
    Q_INVOKABLE void submitQuickAdd(const QString& text);
    // The tab's width changed.
    Q_INVOKABLE void setWidth(double width);
    // A row was tapped in split mode.
    Q_INVOKABLE void select(qint64 id);

    // The awaitable forms of the operations above.
    QCoro::Task<bool> _swipe(qint64 id, bool towardsEnd);
    QCoro::Task<void> _deleteChecked();
    QCoro::Task<bool> _submitQuickAdd(QString text);

    void classBegin() override { }
    void componentComplete() override;

signals:
    void listChanged();
    void organisingChanged();
    void checkedChanged();
    void expandedChanged();
    void addingChanged();
    void splitModeChanged();
    void selectedIdChanged();
    void swipeDecided(qint64 id, bool accepted);
    void refreshed();
    void quickAddFinished(bool ok);

private:
    void start();
    void _sync();
    void _setChecked(QSet<qint64> ids);
    void _expandedChanged();
    void _snack(const QString& title, const QString& message, bool isError, bool isSuccess = false);
    QCoro::Task<bool> _completeTodoFlow(Todo todo);
    void _presentAward(const AwardResult& award);
    NeoSnackQueue* messenger();

    state::Container* m_container = nullptr;
    QPointer<NeoSnackQueue> m_messenger;
    Ports m_ports;
    state::Subscription m_todosSubscription;
    state::Subscription m_pendingSubscription;
    TodoSectionModel m_now;
    TodoSectionModel m_later;
    TodoSectionModel m_done;
    TodoListModel m_list {&m_now, &m_later, &m_done};
    bool m_loading = false;
    bool m_offline = false;
    bool m_empty = true;
    bool m_organising = false;
    QSet<qint64> m_checked;
    bool m_laterExpanded = false;
    bool m_doneExpanded = false;
    bool m_adding = false;
    bool m_splitMode = false;
    std::optional<qint64> m_selectedId;
};

} // namespace tandrel
