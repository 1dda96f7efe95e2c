#include "features/todos/presentation/calendar/todo_calendar.h"

#include "logic_harness.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace tandrel;
using namespace tandrel::testing;
using namespace Qt::StringLiterals;

namespace {

using Ids = QList<qint64>;
using Dates = QList<QDate>;

const QString kCompleted = u"GET /FocusItem"_s;

QJsonObject completed(qint64 id, const QString& completeTime)
{
    QJsonObject todo = v1Todo(id, u"任务%1"_s.arg(id));
    todo.insert(u"completeTime"_s, completeTime);
    return todo;
}

Ids idsOf(const QList<Todo>& todos)
{
    Ids ids;
    for (const Todo& todo : todos)
        ids.append(todo.id().value_or(-1));
    return ids;
}

struct CellView {
    QDate date;
    bool blank;
    bool dot;
    bool today;
    bool selected;
};

CellView cellOf(const CalendarDayModel& days, const QDate& date)
{
    for (const CalendarDayModel::Cell& cell : days.cells()) {
        if (cell.date == date)
            return {cell.date, cell.blank, cell.hasRecords, cell.today, cell.selected};
    }
    // A date outside the grid gives a value-initialized view: a null date and every flag false.
    return {};
}

} // namespace

class TestTodoCalendar : public QObject {
    Q_OBJECT

private slots:
    void titleNamesTheDayAndWeekday_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("title");
        QTest::newRow("Thursday") << QDate(2026, 3, 5) << u"3月5日 星期四"_s;
        QTest::newRow("Monday") << QDate(2026, 3, 9) << u"3月9日 星期一"_s;
        QTest::newRow("Sunday") << QDate(2026, 12, 27) << u"12月27日 星期日"_s;
    }

    void titleNamesTheDayAndWeekday()
    {
        QFETCH(QDate, day);
        QFETCH(QString, title);
        QCOMPARE(calendarTitle(day), title);
    }

    void movingADayCrossesMonthsAndYears_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<int>("delta");
        QTest::addColumn<QDate>("to");
        QTest::newRow("1 March back") << QDate(2026, 3, 1) << -1 << QDate(2026, 2, 28);
        QTest::newRow("1 March back, leap year") << QDate(2028, 3, 1) << -1 << QDate(2028, 2, 29);
        QTest::newRow("1 January back") << QDate(2026, 1, 1) << -1 << QDate(2025, 12, 31);
        QTest::newRow("31 December on") << QDate(2026, 12, 31) << 1 << QDate(2027, 1, 1);
    }

    void movingADayCrossesMonthsAndYears()
    {
        QFETCH(QDate, from);
        QFETCH(int, delta);
        QFETCH(QDate, to);
        QCOMPARE(movedDay(from, delta), to);
    }

    void gridsStartOnMonday_data()
    {
        QTest::addColumn<QDate>("focused");
        QTest::addColumn<bool>("month");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        // Week grids run Monday to Sunday around the focused day. Month grids cover the month in
        // whole weeks, from the Monday on or before the 1st to the Sunday on or after the last
        // day.
        QTest::newRow("week of a Thursday") << QDate(2026, 3, 5) << false << QDate(2026, 3, 2) << QDate(2026, 3, 8);
        QTest::newRow("week of a Sunday") << QDate(2026, 3, 8) << false << QDate(2026, 3, 2) << QDate(2026, 3, 8);
        QTest::newRow("week across the year") << QDate(2026, 1, 1) << false << QDate(2025, 12, 29)
                                              << QDate(2026, 1, 4);
        // 1 March 2026 is a Sunday, so the grid starts on 23 February and ends on 5 April: 42
        // days.
        QTest::newRow("March 2026") << QDate(2026, 3, 20) << true << QDate(2026, 2, 23) << QDate(2026, 4, 5);
        // 1 February 2027 is a Monday and the month has 28 days, so no other month's days are
        // needed.
        QTest::newRow("February 2027, four whole weeks") << QDate(2027, 2, 10) << true << QDate(2027, 2, 1)
                                                         << QDate(2027, 2, 28);
    }

    void gridsStartOnMonday()
    {
        QFETCH(QDate, focused);
        QFETCH(bool, month);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        const Dates days = calendarDays(focused, month);
        QCOMPARE(days.first(), first);
        QCOMPARE(days.last(), last);
        QCOMPARE(days.size() % 7, 0);
        QCOMPARE(days.size(), first.daysTo(last) + 1);
    }

    void rowsGrowWithTheTextScale_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("row");
        QTest::addColumn<double>("label");
        // Both heights follow the scale within limits. The row is 40 × scale kept within 40 to 64,
        // and the label is 20 × scale kept within 20 to 40. So 0.8 gives 40/20, 1.5 gives 60/30
        // and 2.0 gives 64/40.
        QTest::newRow("smaller than normal") << 0.8 << 40.0 << 20.0;
        QTest::newRow("normal") << 1.0 << 40.0 << 20.0;
        QTest::newRow("1.5") << 1.5 << 60.0 << 30.0;
        QTest::newRow("2.0") << 2.0 << 64.0 << 40.0;
        QTest::newRow("3.0") << 3.0 << 64.0 << 40.0;
    }

    void rowsGrowWithTheTextScale()
    {
        QFETCH(double, scale);
        QFETCH(double, row);
        QFETCH(double, label);
        QCOMPARE(calendarRowHeight(scale), row);
        QCOMPARE(calendarWeekdayLabelHeight(scale), label);
    }

    void swipesPageOrSwitchTheFormat_data()
    {
        using Action = TodoCalendarController::SwipeAction;
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<Action>("action");
        // Sideways needs strictly more than 48 and up or down strictly more than 32. The larger of
        // |dx| and |dy| picks the axis, and a tie goes to up or down. Leftward pages forward;
        // downward shows the month.
        QTest::newRow("left, exactly 48") << -48.0 << 0.0 << Action::NoSwipe;
        QTest::newRow("left, just over 48") << -48.5 << 0.0 << Action::NextPage;
        QTest::newRow("right, just over 48") << 48.5 << 10.0 << Action::PreviousPage;
        QTest::newRow("right, exactly 48") << 48.0 << -10.0 << Action::NoSwipe;
        QTest::newRow("down, exactly 32") << 0.0 << 32.0 << Action::NoSwipe;
        QTest::newRow("down, just over 32") << 5.0 << 32.5 << Action::ShowMonth;
        QTest::newRow("up, just over 32") << -5.0 << -32.5 << Action::ShowWeek;
        QTest::newRow("up, exactly 32") << 0.0 << -32.0 << Action::NoSwipe;
        QTest::newRow("diagonal, mostly sideways") << -80.0 << 60.0 << Action::NextPage;
        QTest::newRow("diagonal, mostly upwards") << 60.0 << -80.0 << Action::ShowWeek;
        // |dx| 45 beats |dy| 40, so the gesture counts as sideways and falls short of 48; the 40
        // downward is not tried on its own.
        QTest::newRow("short sideways drift does not switch the format") << 45.0 << 40.0 << Action::NoSwipe;
        QTest::newRow("exactly diagonal counts as up or down") << 50.0 << 50.0 << Action::ShowMonth;
        QTest::newRow("a tap") << 0.0 << 0.0 << Action::NoSwipe;
    }

    void swipesPageOrSwitchTheFormat()
    {
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(TodoCalendarController::SwipeAction, action);
        QCOMPARE(TodoCalendarController::swipeAction(dx, dy), action);
    }

    void loadedTasksAreListedUnderTheirLocalDay()
    {
        LogicHarness h; // now: Monday 9 March 2026, 00:05 in Asia/Shanghai
        // Task 4 has no completion time and appears on no day.
        h.service.on(kCompleted, FakeReply::json(200, QJsonArray{
            completed(1, u"2026-03-08T16:30:00Z"_s), // 00:30 on 9 March, local
            completed(2, u"2026-03-08T15:30:00Z"_s), // 23:30 on 8 March, local
            completed(3, u"2026-03-09T01:00:00Z"_s), v1Todo(4, u"未完成"_s)}));
        TodoCalendarController calendar(*h.container);
        QAbstractItemModelTester daysTester(calendar.days());
        // Loading starts in the constructor, so it is already under way here.
        QVERIFY(calendar.loading());
        QTRY_VERIFY(!calendar.loading());
        QVERIFY(!calendar.failed());

        QCOMPARE(calendar.title(), u"3月9日 星期一"_s);
        QVERIFY(!calendar.monthFormat());
        QCOMPARE(calendar.days()->rowCount(), 7);
        // Tasks 1 (00:30) and 3 (09:00 local) fall on the selected day, 9 March; task 2 falls on 8
        // March.
        QCOMPARE(idsOf(calendar.dayTodos()->todos()), (Ids{1, 3}));
        const CellView monday = cellOf(*calendar.days(), QDate(2026, 3, 9));
        QVERIFY(monday.dot && monday.today && monday.selected && !monday.blank);
        QVERIFY(!cellOf(*calendar.days(), QDate(2026, 3, 10)).dot);

        calendar._moveDay(-1);
        QCOMPARE(calendar.title(), u"3月8日 星期日"_s);
        QCOMPARE(idsOf(calendar.dayTodos()->todos()), (Ids{2}));
        QCOMPARE(calendar.focusedDay(), QDate(2026, 3, 8));
        // Sunday belongs to the week before: the grid follows the selection.
        QCOMPARE(calendar.days()->cells().first().date, QDate(2026, 3, 2));
        const CellView sunday = cellOf(*calendar.days(), QDate(2026, 3, 8));
        QVERIFY(sunday.selected && sunday.dot && !sunday.today);
    }

    void monthFormatBlanksOtherMonthsAndPagesByMonth()
    {
        LogicHarness h;
        h.service.on(kCompleted, FakeReply::json(200, QJsonArray{completed(1, u"2026-04-01T02:00:00Z"_s)}));
        TodoCalendarController calendar(*h.container);
        QTRY_VERIFY(!calendar.loading());
        calendar.setMonthFormat(true);

        QCOMPARE(calendar.days()->rowCount(), 42);
        const CellView april = cellOf(*calendar.days(), QDate(2026, 4, 1));
        // 1 April (10:00 local) is drawn in the March grid but lies outside the focused month, so
        // its cell is blank.
        QVERIFY(april.blank);
        QVERIFY(!cellOf(*calendar.days(), QDate(2026, 3, 31)).blank);

        // Paging moves the focused day by one month and leaves the selection on 9 March.
        calendar.page(1);
        QCOMPARE(calendar.focusedDay(), QDate(2026, 4, 9));
        QCOMPARE(calendar.selectedDay(), QDate(2026, 3, 9));
        // In April's grid the same cell is no longer blank and shows the record.
        QVERIFY(cellOf(*calendar.days(), QDate(2026, 4, 1)).dot);
        QVERIFY(!cellOf(*calendar.days(), QDate(2026, 4, 1)).blank);

        calendar.selectDay(QDate(2026, 4, 1));
        QCOMPARE(idsOf(calendar.dayTodos()->todos()), (Ids{1}));
        QCOMPARE(calendar.title(), u"4月1日 星期三"_s);
    }

    void selectionStaysInsideTheCalendarRange()
    {
        LogicHarness h;
        h.service.on(kCompleted, FakeReply::json(200, QJsonArray{}));
        TodoCalendarController calendar(*h.container);
        // Selection goes no further back than 1 October 2016, and a date beyond the range is
        // replaced by 9 September 2099.
        calendar.selectDay(QDate(2016, 10, 1));
        calendar._moveDay(-1);
        QCOMPARE(calendar.selectedDay(), QDate(2016, 10, 1));
        // 30 September 2016 is still drawn in the week grid, but blank.
        QVERIFY(cellOf(*calendar.days(), QDate(2016, 9, 30)).blank);
        calendar.selectDay(QDate(2120, 1, 1));
        QCOMPARE(calendar.selectedDay(), QDate(2099, 9, 9));
    }

    void aFailedLoadCanBeRetried()
    {
        LogicHarness h;
        h.service.on(kCompleted, FakeReply::empty(500));
        TodoCalendarController calendar(*h.container);
        QTRY_VERIFY(!calendar.loading());
        QVERIFY(calendar.failed());
        QCOMPARE(calendar.dayTodos()->count(), 0);

        // The queue is used up, so this answer goes to the next request instead of the repeated
        // 500.
        h.service.on(kCompleted, FakeReply::json(200, QJsonArray{completed(1, u"2026-03-08T17:00:00Z"_s)}));
        // Running the load again to completion retries on the same controller and clears failed.
        run(calendar._loadCompleted());
        QVERIFY(!calendar.failed());
        QCOMPARE(idsOf(calendar.dayTodos()->todos()), (Ids{1}));
    }

    void aTaskTakenOutThroughItsMenuLeavesTheDay()
    {
        LogicHarness h;
        // Tasks 1 and 2 complete at 01:00 and 02:00 on 9 March local time, and task 3 at 02:00 on
        // 8 March.
        h.service.on(kCompleted, FakeReply::json(200, QJsonArray{completed(1, u"2026-03-08T17:00:00Z"_s),
            completed(2, u"2026-03-08T18:00:00Z"_s), completed(3, u"2026-03-07T18:00:00Z"_s)}));
        TodoCalendarController calendar(*h.container);
        QTRY_VERIFY(!calendar.loading());
        QCOMPARE(idsOf(calendar.dayTodos()->todos()), (Ids{1, 2}));

        calendar.removeTodo(2);
        QCOMPARE(idsOf(calendar.dayTodos()->todos()), (Ids{1}));
        // The dot stays while one task remains on the day and goes with the last one.
        QVERIFY(cellOf(*calendar.days(), QDate(2026, 3, 9)).dot);
        calendar.removeTodo(1);
        QCOMPARE(calendar.dayTodos()->count(), 0);
        QVERIFY(!cellOf(*calendar.days(), QDate(2026, 3, 9)).dot);
        // 8 March lies in the previous week, outside the week grid, so the month format is needed
        // to see that task 3 still marks it.
        calendar.setMonthFormat(true);
        QVERIFY(cellOf(*calendar.days(), QDate(2026, 3, 8)).dot);
    }
};

QTEST_GUILESS_MAIN(TestTodoCalendar)
#include "tst_todo_calendar.moc"
