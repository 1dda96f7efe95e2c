#pragma once

#include "core/state/container.h"
#include "data/models/todo.h"
#include "features/todos/application/group_todos.h"
#include "features/todos/presentation/todo_section_model.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>

namespace tandrel {

// The page title for a day: "3月5日 星期四".
QString calendarTitle(const QDate& day);

// The selected day moved by `delta` days through its day number, so that 1 March minus one is the last day of
// February and 1 January minus one is 31 December of the year before.
QDate movedDay(const QDate& day, int delta);

// The days the calendar can show.
inline const QDate kCalendarFirstDay {2016, 10, 1};
inline const QDate kCalendarLastDay {2099, 9, 9};

// The days of the grid around `focused`, Monday first: its week, or the whole weeks covering its month.
QList<QDate> calendarDays(const QDate& focused, bool monthFormat);

// The tasks of the group of that local day; empty when there is none.
QList<Todo> todosOn(const QList<TodoDayGroup>& groups, const QDate& day);

// Row and weekday-label heights for the user's text scale (rows grow up to 1.6 times, labels up to twice).
double calendarRowHeight(double textScale);
double calendarWeekdayLabelHeight(double textScale);

// The cells of the calendar grid.
class CalendarDayModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The calendar controller owns its days")

public:
    enum Role {
        DateRole = Qt::UserRole + 1, // the day as a QDate
        DayNumberRole,
        BlankRole, // outside the month in view or the calendar's range: drawn empty
        HasRecordsRole, // a task was completed that day: the dot
        TodayRole,
        SelectedRole,
        WeekendRole,
    };
    Q_ENUM(Role)

    struct Cell {
        QDate date;
        bool blank = false;
        bool hasRecords = false;
        bool today = false;
        bool selected = false;

        bool operator==(const Cell&) const = default;
    };

    explicit CalendarDayModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<Cell>& cells() const { return m_cells; }
    // Keeps the rows when only their content changed, so the grid does not rebuild on a selection.
    void setCells(QList<Cell> cells);

private:
    QList<Cell> m_cells;
};

// The state and decisions of the completion calendar: the completed tasks loaded once, the selected and
// focused days, the week or month format, the grid and the selected day's tasks.
class TodoCalendarController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    // The completed tasks are being loaded.
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    // The last load failed: the retry state instead of the calendar.
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
    // The page title: the selected day.
    Q_PROPERTY(QString title READ title NOTIFY daysChanged)
    // The day whose tasks are listed.
    Q_PROPERTY(QDate selectedDay READ selectedDay NOTIFY daysChanged)
    // The day the calendar keeps in view.
    Q_PROPERTY(QDate focusedDay READ focusedDay NOTIFY daysChanged)
    // Month grid instead of one week.
    Q_PROPERTY(bool monthFormat READ monthFormat WRITE setMonthFormat NOTIFY monthFormatChanged)
    // The grid's cells, seven a row.
    Q_PROPERTY(tandrel::CalendarDayModel* days READ days CONSTANT)
    // The tasks completed on the selected day.
    Q_PROPERTY(tandrel::TodoSectionModel* dayTodos READ dayTodos CONSTANT)

public:
    // What a swipe over the grid asks for.
    enum SwipeAction {
        NoSwipe,
        NextPage, // swiped to the left
        PreviousPage, // swiped to the right
        ShowMonth, // swiped down
        ShowWeek, // swiped up
    };
    Q_ENUM(SwipeAction)

    explicit TodoCalendarController(QObject* parent = nullptr);
    // For tests: loads at once.
    explicit TodoCalendarController(state::Container& container, QObject* parent = nullptr);

    bool loading() const { return m_loading; }
    bool failed() const { return m_failed; }
    QString title() const { return calendarTitle(m_selected); }
    QDate selectedDay() const { return m_selected; }
    QDate focusedDay() const { return m_focused; }
    bool monthFormat() const { return m_monthFormat; }
    void setMonthFormat(bool month);
    CalendarDayModel* days() { return &m_days; }
    TodoSectionModel* dayTodos() { return &m_dayTodos; }
    const QList<TodoDayGroup>& groups() const { return m_groups; }

    // "重试".
    Q_INVOKABLE void reload();
    // "前一天" (-1) and "后一天" (+1).
    Q_INVOKABLE void _moveDay(int delta);
    // A tap on a day.
    Q_INVOKABLE void selectDay(const QDate& day);
    // The calendar's own paging: one week or one month back (-1) or on (+1); the selection stays.
    Q_INVOKABLE void page(int delta);
    // A line's menu reopened the task or staged its deletion: it leaves the page for good.
    Q_INVOKABLE void removeTodo(qint64 todoId);
    // A swipe that moved by (dx, dy): mostly sideways and over 48 pages, otherwise over 32 up or down
    // switches between week and month.
    Q_INVOKABLE static SwipeAction swipeAction(double dx, double dy);
    Q_INVOKABLE static double rowHeight(double textScale) { return calendarRowHeight(textScale); }
    Q_INVOKABLE static double weekdayLabelHeight(double textScale) { return calendarWeekdayLabelHeight(textScale); }

    QCoro::Task<void> _loadCompleted();

    void classBegin() override { }
    void componentComplete() override;

signals:
    void stateChanged();
    void daysChanged();
    void monthFormatChanged();

private:
    void _setRecords(QList<Todo> records);
    void _refresh();
    QDate _today() const;

    state::Container* m_container = nullptr;
    QList<Todo> m_records;
    QList<TodoDayGroup> m_groups;
    QDate m_selected;
    QDate m_focused;
    bool m_monthFormat = false;
    bool m_loading = true;
    bool m_failed = false;
    CalendarDayModel m_days;
    TodoSectionModel m_dayTodos;
};

} // namespace tandrel
