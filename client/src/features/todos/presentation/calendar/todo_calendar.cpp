#include "features/todos/presentation/calendar/todo_calendar.h"

#include "core/core_providers.h"
#include "core/state/screen_container.h"
#include "features/todos/application/todos_notifier.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace tandrel {

namespace {

// Indexed by dayOfWeek() - 1, so Monday (1) takes the first entry and Sunday (7) the last.
const QStringList kWeekdays {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"), QStringLiteral("四"),
    QStringLiteral("五"), QStringLiteral("六"), QStringLiteral("日")};

QDate clampToRange(const QDate& day)
{
    // Uses QDate ordering, so a day before the range such as 2016-09-20 becomes kCalendarFirstDay.
    return std::clamp(day, kCalendarFirstDay, kCalendarLastDay);
}

} // namespace

QString calendarTitle(const QDate& day)
{
    // An invalid date has dayOfWeek() 0, which would index kWeekdays at -1, so it gets an empty
    // title instead.
    if (!day.isValid())
        return QString();
    return QStringLiteral("%1月%2日 星期%3").arg(day.month()).arg(day.day()).arg(kWeekdays[day.dayOfWeek() - 1]);
}

QDate movedDay(const QDate& day, int delta)
{
    // QDate counts whole days, which is the day number plus delta carried across months and years.
    return day.addDays(delta);
}

QList<QDate> calendarDays(const QDate& focused, bool monthFormat)
{
    // Example in month format: focused 2024-05-15 gives from 2024-05-01, a Wednesday, so monday is
    // 2024-04-29; to is 2024-05-31, a Friday, so sunday is 2024-06-02, and the grid holds 35 days.
    // In week format from and to are both the focused day, giving exactly its seven days.
    const QDate from = monthFormat ? QDate(focused.year(), focused.month(), 1) : focused;
    const QDate to = monthFormat ? QDate(focused.year(), focused.month(), focused.daysInMonth()) : focused;
    const QDate monday = from.addDays(1 - from.dayOfWeek());
    const QDate sunday = to.addDays(7 - to.dayOfWeek());
    QList<QDate> days;
    for (QDate day = monday; day <= sunday; day = day.addDays(1))
        days.append(day);
    return days;
}

QList<Todo> todosOn(const QList<TodoDayGroup>& groups, const QDate& day)
{
    // Takes the first group whose day has the same calendar date.
    const auto found =
        std::find_if(groups.begin(), groups.end(), [&](const TodoDayGroup& group) { return group.day.date() == day; });
    return found == groups.end() ? QList<Todo>() : found->todos;
}

double calendarRowHeight(double textScale)
{
    // Example: a scale of 0.8 gives 40 and a scale of 2.0 gives 64.
    return 40 * std::clamp(textScale, 1.0, 1.6);
}

double calendarWeekdayLabelHeight(double textScale)
{
    // Example: a scale of 0.5 gives 20 and a scale of 3.0 gives 40.
    return 20 * std::clamp(textScale, 1.0, 2.0);
}

TodoCalendarController::SwipeAction TodoCalendarController::swipeAction(double dx, double dy)
{
    // The longer axis alone decides, so a short sideways swipe that drifts never switches the format.
    if (std::abs(dx) > std::abs(dy)) {
        // Example: dx -60 with dy 10 gives NextPage, while dx 40 gives NoSwipe. Equal lengths fall
        // through to the vertical test.
        if (std::abs(dx) <= 48)
            return NoSwipe;
        return dx < 0 ? NextPage : PreviousPage;
    }
    if (std::abs(dy) <= 32)
        return NoSwipe;
    return dy > 0 ? ShowMonth : ShowWeek;
}

CalendarDayModel::CalendarDayModel(QObject* parent) : QAbstractListModel(parent) { }

int CalendarDayModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(m_cells.size());
}

QVariant CalendarDayModel::data(const QModelIndex& index, int role) const
{
    // Rejects child indexes and out-of-range rows before at() is reached.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Cell& cell = m_cells.at(index.row());
    switch (role) {
    case DateRole:
        return cell.date;
    case DayNumberRole:
        return cell.date.day();
    case BlankRole:
        return cell.blank;
    case HasRecordsRole:
        return cell.hasRecords;
    case TodayRole:
        return cell.today;
    case SelectedRole:
        return cell.selected;
    case WeekendRole:
        return cell.date.dayOfWeek() >= 6;
    default:
        return {};
    }
}

QHash<int, QByteArray> CalendarDayModel::roleNames() const
{
    return {{DateRole, "date"}, {DayNumberRole, "dayNumber"}, {BlankRole, "blank"}, {HasRecordsRole, "hasRecords"},
        {TodayRole, "today"}, {SelectedRole, "selected"}, {WeekendRole, "weekend"}};
}

void CalendarDayModel::setCells(QList<Cell> cells)
{
    // Different dates, after paging or a format switch, reset the model. Otherwise only flags
    // changed: tapping another day in the same week emits dataChanged for just the two rows whose
    // selected flag flipped.
    const bool sameDates = cells.size() == m_cells.size()
        && std::equal(cells.begin(), cells.end(), m_cells.begin(),
            [](const Cell& a, const Cell& b) { return a.date == b.date; });
    if (!sameDates) {
        beginResetModel();
        m_cells = std::move(cells);
        endResetModel();
        return;
    }
    for (qsizetype row = 0; row < cells.size(); ++row) {
        if (cells[row] == m_cells[row])
            continue;
        m_cells[row] = cells[row];
        emit dataChanged(index(int(row)), index(int(row)));
    }
}

TodoCalendarController::TodoCalendarController(QObject* parent) : QObject(parent) { }

TodoCalendarController::TodoCalendarController(state::Container& container, QObject* parent)
    : QObject(parent), m_container(&container)
{
    // No QML parse will call componentComplete here, so it runs now.
    componentComplete();
}

void TodoCalendarController::componentComplete()
{
    // The QML path finds the container from the screen; without one, nothing is set up or loaded.
    if (m_container == nullptr)
        m_container = requireScreenContainer(this);
    if (m_container == nullptr)
        return;
    // The grid is shown on today before the load finishes, with no dots until records arrive.
    m_selected = _today();
    m_focused = m_selected;
    _refresh();
    reload();
}

QDate TodoCalendarController::_today() const
{
    return m_container->read(clockProvider)().toLocalTime().date();
}

void TodoCalendarController::setMonthFormat(bool month)
{
    if (month == m_monthFormat)
        return;
    m_monthFormat = month;
    emit monthFormatChanged();
    _refresh();
}

void TodoCalendarController::reload()
{
    // Starts the load and discards its completion; the task updates the state itself.
    QCoro::connect(_loadCompleted(), this, [] { });
}

QCoro::Task<void> TodoCalendarController::_loadCompleted()
{
    if (m_container == nullptr)
        co_return;
    m_loading = true;
    m_failed = false;
    emit stateChanged();
    // Detects the controller being destroyed during the await, so no member is touched afterwards.
    QPointer<TodoCalendarController> self(this);
    const std::optional<QList<Todo>> completed = co_await m_container->notifier(todosProvider)->getCompleted();
    if (!self)
        co_return;
    // A failed load leaves no records and sets failed, so the grid shows no dots.
    m_failed = !completed.has_value();
    m_loading = false;
    _setRecords(completed.value_or(QList<Todo>()));
    emit stateChanged();
}

void TodoCalendarController::_setRecords(QList<Todo> records)
{
    m_records = std::move(records);
    m_groups = groupTodosByDate(m_records);
    _refresh();
}

void TodoCalendarController::_moveDay(int delta)
{
    selectDay(movedDay(m_selected, delta));
}

void TodoCalendarController::selectDay(const QDate& day)
{
    if (!day.isValid())
        return;
    const QDate clamped = clampToRange(day);
    // Tapping the selected day after paging away still brings it back into view, because the focus
    // differs.
    if (clamped == m_selected && clamped == m_focused)
        return;
    m_selected = clamped;
    m_focused = clamped;
    _refresh();
}

void TodoCalendarController::page(int delta)
{
    // addMonths keeps a valid day: 2024-01-31 plus one month is 2024-02-29. At the edge of the
    // range, the clamped day equals the focus and nothing changes.
    const QDate moved = m_monthFormat ? m_focused.addMonths(delta) : m_focused.addDays(7 * delta);
    const QDate clamped = clampToRange(moved);
    if (clamped == m_focused)
        return;
    m_focused = clamped;
    _refresh();
}

void TodoCalendarController::removeTodo(qint64 todoId)
{
    QList<Todo> kept = m_records;
    kept.removeIf([&](const Todo& todo) { return todo.id() == todoId; });
    // Regroups and refreshes only when a task was actually removed.
    if (kept.size() != m_records.size())
        _setRecords(std::move(kept));
}

void TodoCalendarController::_refresh()
{
    const QDate today = _today();
    QList<CalendarDayModel::Cell> cells;
    for (const QDate& day : calendarDays(m_focused, m_monthFormat)) {
        // In week format, only days outside the calendar's range are blank.
        const bool outside = (m_monthFormat && day.month() != m_focused.month()) || day < kCalendarFirstDay
            || day > kCalendarLastDay;
        cells.append({.date = day,
            .blank = outside,
            .hasRecords = !todosOn(m_groups, day).isEmpty(),
            .today = day == today,
            .selected = day == m_selected});
    }
    m_days.setCells(std::move(cells));
    m_dayTodos.setTodos(todosOn(m_groups, m_selected), m_container->read(clockProvider)());
    emit daysChanged();
}

} // namespace tandrel
