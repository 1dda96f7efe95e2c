// The list model that flattens the three sections: what each section change becomes in the flat list, and
// how opening and closing a section shows up.
#include "features/todos/presentation/todo_list_model.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace tandrel;
using namespace Qt::StringLiterals;

namespace {

using Ids = QList<qint64>;

// Passed to every setTodos as the current time.
const QDateTime kNow(QDate(2026, 3, 9), QTime(12, 0));

// All tasks share status 0 and index 0, and the models keep the order handed in, as the expected
// entries show.
QList<Todo> tasks(const Ids& ids, const QString& prefix = u"任务"_s)
{
    QList<Todo> todos;
    for (qint64 id : ids)
        todos.append(Todo({.name = prefix + QString::number(id), .id = id, .status = 0, .index = 0}));
    return todos;
}

// Every structural or data signal of a model, as "insert 2-3", "remove 4-4", "move 5-5>2", "change 1-1".
struct Events {
    // Filled in emission order, so expectations also check the order of the signals.
    QStringList seen;

    explicit Events(QAbstractItemModel& model)
    {
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, [this](const QModelIndex&, int first, int last) {
            seen.append(u"insert %1-%2"_s.arg(first).arg(last));
        });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex&, int first, int last) {
            seen.append(u"remove %1-%2"_s.arg(first).arg(last));
        });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved,
            [this](const QModelIndex&, int first, int last, const QModelIndex&, int destination) {
                seen.append(u"move %1-%2>%3"_s.arg(first).arg(last).arg(destination));
            });
        // Roles are ignored; only the row span is recorded.
        QObject::connect(&model, &QAbstractItemModel::dataChanged, [this](const QModelIndex& from, const QModelIndex& to) {
            seen.append(u"change %1-%2"_s.arg(from.row()).arg(to.row()));
        });
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this] { seen.append(u"reset"_s); });
    }
};

// The three section models and the flat list over them.
struct Sections {
    // Declaration order matters: the sections exist before the list that observes them, and the
    // tester is attached last, to the finished list.
    TodoSectionModel now;
    TodoSectionModel later;
    TodoSectionModel done;
    TodoListModel list {&now, &later, &done};
    QAbstractItemModelTester tester {&list, QAbstractItemModelTester::FailureReportingMode::QtTest};

    // Open state is set before the sections are filled, so the flat rows are built directly in
    // their final shape.
    Sections(const Ids& nowIds, const Ids& laterIds, const Ids& doneIds, bool open)
    {
        list.setOpen(TodoListModel::Later, open);
        list.setOpen(TodoListModel::Done, open);
        now.setTodos(tasks(nowIds), kNow);
        later.setTodos(tasks(laterIds), kNow);
        done.setTodos(tasks(doneIds), kNow);
    }

    // 0 is now, 1 later, anything else done.
    TodoSectionModel& section(int which) { return which == 0 ? now : which == 1 ? later : done; }

    // The list as "now:1", "laterHeader", "later:3", ..., "done:5", checking each row's place on the way.
    QStringList entries() const
    {
        static const QStringList kSections {u"now"_s, u"later"_s, u"done"_s};
        QStringList shown;
        for (int row = 0; row < list.rowCount(); ++row) {
            const QModelIndex index = list.index(row);
            const QString kind = index.data(TodoListModel::KindRole).toString();
            const int section = index.data(TodoListModel::SectionRole).toInt();
            // place(row) must agree with SectionRole; a mismatch returns a one-line error so the
            // comparison fails with it.
            const TodoListModel::Place place = list.place(row);
            if (place.section != section)
                return {u"row %1 placed in section %2, reported in %3"_s.arg(row).arg(place.section).arg(section)};
            // Header rows are shown by their kind alone, task rows as section:id.
            if (kind.endsWith(u"Header"_s))
                shown.append(kind);
            else
                shown.append(kSections[section] + u":"_s + index.data(TodoSectionModel::TodoIdRole).toString());
        }
        return shown;
    }
};

} // namespace

class TestTodoListModel : public QObject {
    Q_OBJECT

private slots:
    void sectionChangesReachTheListAtTheirOffsets_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QList<Todo>>("after");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("entries");
        // Before each row: now:1 now:2 laterHeader later:3 later:4 doneHeader done:5 done:6.
        QTest::newRow("new task on top of now") << 0 << tasks({9, 1, 2}) << QStringList{u"insert 0-0"_s}
            << QStringList{u"now:9"_s, u"now:1"_s, u"now:2"_s, u"laterHeader"_s, u"later:3"_s, u"later:4"_s,
                   u"doneHeader"_s, u"done:5"_s, u"done:6"_s};
        // Renaming the second now task changes flat row 1 only.
        QTest::newRow("now task renamed") << 0 << (tasks({1}) + tasks({2}, u"改名"_s))
                                          << QStringList{u"change 1-1"_s}
                                          << QStringList{u"now:1"_s, u"now:2"_s, u"laterHeader"_s, u"later:3"_s,
                                                 u"later:4"_s, u"doneHeader"_s, u"done:5"_s, u"done:6"_s};
        // Later's rows start at flat row 3, so swapping them moves row 4 above row 3.
        QTest::newRow("later rows swapped") << 1 << tasks({4, 3}) << QStringList{u"move 4-4>3"_s}
            << QStringList{u"now:1"_s, u"now:2"_s, u"laterHeader"_s, u"later:4"_s, u"later:3"_s, u"doneHeader"_s,
                   u"done:5"_s, u"done:6"_s};
        QTest::newRow("later row removed") << 1 << tasks({4}) << QStringList{u"remove 3-3"_s}
            << QStringList{u"now:1"_s, u"now:2"_s, u"laterHeader"_s, u"later:4"_s, u"doneHeader"_s, u"done:5"_s,
                   u"done:6"_s};
        // Emptying later removes its rows bottom-up and then its header at row 2, one signal each.
        QTest::newRow("last later rows leave with their header") << 1 << QList<Todo>{}
            << QStringList{u"remove 4-4"_s, u"remove 3-3"_s, u"remove 2-2"_s}
            << QStringList{u"now:1"_s, u"now:2"_s, u"doneHeader"_s, u"done:5"_s, u"done:6"_s};
        // Done's rows start after its header at row 5, so a new top task inserts at 6.
        QTest::newRow("newest completion on top of done") << 2 << tasks({7, 5, 6}) << QStringList{u"insert 6-6"_s}
            << QStringList{u"now:1"_s, u"now:2"_s, u"laterHeader"_s, u"later:3"_s, u"later:4"_s, u"doneHeader"_s,
                   u"done:7"_s, u"done:5"_s, u"done:6"_s};
        QTest::newRow("done rows swapped") << 2 << tasks({6, 5}) << QStringList{u"move 7-7>6"_s}
            << QStringList{u"now:1"_s, u"now:2"_s, u"laterHeader"_s, u"later:3"_s, u"later:4"_s, u"doneHeader"_s,
                   u"done:6"_s, u"done:5"_s};
        // Now has no header, so emptying it removes rows 1 and 0 and everything below shifts up by
        // two.
        QTest::newRow("now emptied, the rest moves up") << 0 << QList<Todo>{}
            << QStringList{u"remove 1-1"_s, u"remove 0-0"_s}
            << QStringList{u"laterHeader"_s, u"later:3"_s, u"later:4"_s, u"doneHeader"_s, u"done:5"_s, u"done:6"_s};
    }

    void sectionChangesReachTheListAtTheirOffsets()
    {
        QFETCH(int, section);
        QFETCH(QList<Todo>, after);
        QFETCH(QStringList, events);
        QFETCH(QStringList, entries);
        // All sections open: now 1, 2; later 3, 4; done 5, 6.
        Sections s({1, 2}, {3, 4}, {5, 6}, true);
        Events seen(s.list);

        s.section(section).setTodos(after, kNow);

        QCOMPARE(seen.seen, events);
        QCOMPARE(s.entries(), entries);
        QCOMPARE(s.list.rowCount(), entries.size());
    }

    void openingASectionInsertsItsRowsUnderItsHeader()
    {
        // Closed sections show only their headers: laterHeader at row 2, doneHeader at row 3.
        Sections s({1, 2}, {3, 4}, {5, 6}, false);
        Events seen(s.list);
        QCOMPARE(s.entries(), (QStringList{u"now:1"_s, u"now:2"_s, u"laterHeader"_s, u"doneHeader"_s}));

        // Done opens first and inserts rows 4-5 under its header; later then inserts at 3-4;
        // opening later a second time emits nothing.
        s.list.setOpen(TodoListModel::Done, true);
        s.list.setOpen(TodoListModel::Later, true);
        s.list.setOpen(TodoListModel::Later, true);
        QCOMPARE(seen.seen, (QStringList{u"insert 4-5"_s, u"insert 3-4"_s}));
        QCOMPARE(s.entries(), (QStringList{u"now:1"_s, u"now:2"_s, u"laterHeader"_s, u"later:3"_s, u"later:4"_s,
                                  u"doneHeader"_s, u"done:5"_s, u"done:6"_s}));

        seen.seen.clear();
        // Closing removes exactly the rows that opening inserted.
        s.list.setOpen(TodoListModel::Later, false);
        QCOMPARE(seen.seen, (QStringList{u"remove 3-4"_s}));
        QCOMPARE(s.entries(), (QStringList{u"now:1"_s, u"now:2"_s, u"laterHeader"_s, u"doneHeader"_s, u"done:5"_s,
                                  u"done:6"_s}));
    }

    void aClosedSectionOnlyShowsOrHidesItsHeader()
    {
        // With now 1 and later 3 closed and done empty, the list is now:1 and laterHeader, with no
        // done header.
        Sections s({1}, {3}, {}, false);
        Events seen(s.list);

        s.later.setTodos(tasks({4, 3}), kNow); // a new row and a move, neither in view
        QCOMPARE(seen.seen, QStringList{});
        // Later losing its last task removes its header at row 1; done gaining its first task
        // inserts its header there.
        s.later.setTodos({}, kNow);
        s.done.setTodos(tasks({5}), kNow);
        QCOMPARE(seen.seen, (QStringList{u"remove 1-1"_s, u"insert 1-1"_s}));
        QCOMPARE(s.entries(), (QStringList{u"now:1"_s, u"doneHeader"_s}));

        // An open section that gets its first task shows the header above the row.
        seen.seen.clear();
        // Opening an empty section emits nothing; its first task then brings two inserts at row 1,
        // ending with the header above the row.
        s.list.setOpen(TodoListModel::Later, true);
        s.later.setTodos(tasks({8}), kNow);
        QCOMPARE(seen.seen, (QStringList{u"insert 1-1"_s, u"insert 1-1"_s}));
        QCOMPARE(s.entries(), (QStringList{u"now:1"_s, u"laterHeader"_s, u"later:8"_s, u"doneHeader"_s}));
    }

    void headerRowsAnswerTypedBlanks()
    {
        // Only later has a task and it is closed, so row 0 is its header.
        Sections s({}, {3}, {}, false);
        const QModelIndex header = s.list.index(0);
        QCOMPARE(header.data(TodoListModel::KindRole).toString(), u"laterHeader"_s);
        // A header answers task roles with typed blanks: -1 for the id, an empty string for the
        // title and a bool for checked.
        QCOMPARE(header.data(TodoSectionModel::TodoIdRole).toLongLong(), -1);
        QCOMPARE(header.data(TodoSectionModel::TitleRole).typeId(), QMetaType::QString);
        QCOMPARE(header.data(TodoSectionModel::CheckedRole).typeId(), QMetaType::Bool);
        QVERIFY(s.list.roleNames().values().contains("kind"));
        QVERIFY(s.list.roleNames().values().contains("todoId"));
    }
};

QTEST_GUILESS_MAIN(TestTodoListModel)
#include "tst_todo_list_model.moc"
