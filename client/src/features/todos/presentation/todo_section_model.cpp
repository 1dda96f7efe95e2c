/*
 * Keeps the rows of one task-list section in a list model and merges each new list into it through
 * row removals, moves, insertions and change signals, so that views keep their delegates. setTodos
 * first removes rows that have no match in the new list, then walks the new order, inserting,
 * moving or replacing rows; sameRow and findRow decide which rows match. The checked and pending
 * id sets and the builtAt moment are shared with data(), and each setter signals only the rows
 * whose shown state can have changed.
 */
#include "features/todos/presentation/todo_section_model.h"

#include "features/todos/presentation/todo_list_rules.h"
#include "shared/utils/color_utils.h"
#include "shared/utils/emoji.h"

#include <QColor>

namespace tandrel {

namespace {

// Rows are the same task when their ids match; tasks without an id only match an identical task.
bool sameRow(const Todo& a, const Todo& b)
{
    // When either side has an id, only the ids are compared, so a row without an id never matches
    // one with an id. A task without an id that changed in any field counts as removed and
    // inserted again.
    if (a.id() || b.id())
        return a.id() == b.id();
    return a == b;
}

// Index of the first matching row at or after `from`, or -1 when there is none.
qsizetype findRow(const QList<Todo>& rows, const Todo& todo, qsizetype from = 0)
{
    for (qsizetype i = from; i < rows.size(); ++i) {
        if (sameRow(rows[i], todo))
            return i;
    }
    return -1;
}

} // namespace

TodoSectionModel::TodoSectionModel(QObject* parent) : QAbstractListModel(parent) { }

int TodoSectionModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant TodoSectionModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Todo& todo = m_rows[index.row()];
    const QString name = todo.name().value_or(QString());
    // The leading emoji is worked out once per call because the title, emoji and pending roles all
    // depend on it.
    const std::optional<QString> emoji = leadingEmoji(name);
    switch (role) {
    case TodoIdRole:
        return todo.id().value_or(-1);
    case NameRole:
        return name;
    case TitleRole:
        return emoji ? withoutLeadingEmoji(name) : name;
    case EmojiRole:
        return emoji.value_or(QString());
    case PendingRole:
        // Pending holds only for an open task with an id, no leading emoji yet and its id in the
        // pending set; once the name gains an emoji the flag drops without a call to setPending.
        return !emoji && !todo.completeTime() && todo.id() && m_pending.contains(*todo.id());
    case ColorRole:
        return colorFromString(todo.color());
    case DoneRole:
        return todo.completeTime().has_value();
    case DimmedRole:
        return todo.completeTime().has_value() || todo.status() == 1;
    case DailyRole:
        return todo.isDaily();
    case CheckedRole:
        return todo.id() && m_checked.contains(*todo.id());
    case CompletedLabelRole:
        // Labels are measured against m_builtAt, so they change only when setTodos brings a new
        // moment.
        return todo.completeTime() ? completedTimeLabel(*todo.completeTime(), m_builtAt) : QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> TodoSectionModel::roleNames() const
{
    return {
        {TodoIdRole, "todoId"},
        {NameRole, "name"},
        {TitleRole, "title"},
        {EmojiRole, "emoji"},
        {PendingRole, "pending"},
        {ColorRole, "taskColor"},
        {DoneRole, "done"},
        {DimmedRole, "dimmed"},
        {DailyRole, "daily"},
        {CheckedRole, "checked"},
        {CompletedLabelRole, "completedLabel"},
    };
}

void TodoSectionModel::setTodos(const QList<Todo>& rows, const QDateTime& builtAt)
{
    const int before = count();
    // Compared by local date because the label format switches at local midnight. On the first
    // call m_builtAt is unset and this is true, but the refresh below is skipped because the model
    // was empty.
    const bool newDay = m_builtAt.toLocalTime().date() != builtAt.toLocalTime().date();
    m_builtAt = builtAt;

    // Removing from the end keeps the indexes of the rows still to be checked valid.
    for (qsizetype i = m_rows.size() - 1; i >= 0; --i) {
        if (findRow(rows, m_rows[i]) < 0) {
            beginRemoveRows({}, int(i), int(i));
            m_rows.removeAt(i);
            endRemoveRows();
        }
    }

    // Every row still here is in `rows`. Walk the target order; a row out of place either moves up to its
    // slot, or, when the row holding the slot belongs further down than that, the holder moves down once
    // (a single dragged row then makes a single move).
    QSet<qsizetype> movedDown;
    for (qsizetype i = 0; i < rows.size();) {
        // The search starts at i because every row before i is already in its final place.
        const qsizetype j = findRow(m_rows, rows[i], i);
        if (j < 0) {
            beginInsertRows({}, int(i), int(i));
            m_rows.insert(i, rows[i]);
            endInsertRows();
            ++i;
            continue;
        }
        if (j != i) {
            // Where the row now holding slot i belongs in the new order, clamped to the last
            // current row.
            const qsizetype target = findRow(rows, m_rows[i]);
            const qsizetype down = std::min(target, m_rows.size() - 1);
            // Id-less rows are keyed by a negative number taken from their position, so they can
            // be recorded in movedDown as well.
            const qsizetype key = m_rows[i].id().value_or(-1 - i);
            // The holder is moved down only when it belongs farther down than the wanted row lies,
            // and only once per row, which keeps the walk finite. Example: old A,B,C,D and new
            // B,C,D,A; at i 0, B is at j 1 and A belongs at 3, so A moves down once and the list
            // is in order, where pulling up B, C and D would have taken three moves.
            if (down - i > j - i && !movedDown.contains(key)) {
                movedDown.insert(key);
                // beginMoveRows takes the index before which the row lands in the old numbering,
                // so a downward move names down + 1, while QList::move takes the final index.
                beginMoveRows({}, int(i), int(i), {}, int(down + 1));
                m_rows.move(i, down);
                endMoveRows();
                continue;
            }
            // Otherwise the matching row is pulled up into slot i.
            beginMoveRows({}, int(j), int(j), {}, int(i));
            m_rows.move(j, i);
            endMoveRows();
        }
        // A matched row may still differ in content, for example the same id with a new name, so
        // its data is replaced and signalled.
        if (!(m_rows[i] == rows[i])) {
            m_rows[i] = rows[i];
            emit dataChanged(index(int(i)), index(int(i)));
        }
        ++i;
    }

    // On a new local day the completion labels of earlier rows change format, for example from
    // "HH:mm" to "M/d HH:mm", so every completed row is refreshed.
    if (newDay && before > 0)
        _rowsChangedWhere([](const Todo& todo) { return todo.completeTime().has_value(); });
    if (count() != before)
        emit countChanged();
}

void TodoSectionModel::setChecked(const QSet<qint64>& ids)
{
    // The symmetric difference: ids that were added or removed, whose checked state therefore
    // flipped.
    const QSet<qint64> changed = (m_checked - ids) | (ids - m_checked);
    m_checked = ids;
    _rowsChangedWhere([&](const Todo& todo) { return todo.id() && changed.contains(*todo.id()); });
}

void TodoSectionModel::setPending(const QSet<qint64>& ids)
{
    const QSet<qint64> changed = (m_pending - ids) | (ids - m_pending);
    m_pending = ids;
    _rowsChangedWhere([&](const Todo& todo) { return todo.id() && changed.contains(*todo.id()); });
}

void TodoSectionModel::_rowsChangedWhere(const std::function<bool(const Todo&)>& affected)
{
    // Each affected row gets its own dataChanged signal covering all roles.
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (affected(m_rows[i]))
            emit dataChanged(index(int(i)), index(int(i)));
    }
}

} // namespace tandrel
