/*
 * Flattens the now, later and done section models into one list model, with a header row for later
 * and for done. Each section's Part records whether it has a header, whether its rows are open,
 * whether its header is shown, and how many of its rows are present here. Row positions are
 * computed only from these Part values, never from the section models' live counts. Section
 * signals are forwarded at the section's current offset, except for closed sections, which forward
 * only header appearance and disappearance. setOpen adds or removes a whole section block at once.
 */
#include "features/todos/presentation/todo_list_model.h"

#include <QColor>

namespace tandrel {

namespace {

// What a header row answers for the task roles: typed blanks, so delegates can require every role.
QVariant headerValue(int role)
{
    // Roles not listed answer an invalid QVariant.
    switch (role) {
    case TodoSectionModel::TodoIdRole:
        return qint64(-1);
    case TodoSectionModel::NameRole:
    case TodoSectionModel::TitleRole:
    case TodoSectionModel::EmojiRole:
    case TodoSectionModel::CompletedLabelRole:
        return QString();
    case TodoSectionModel::ColorRole:
        return QColor(Qt::transparent);
    case TodoSectionModel::PendingRole:
    case TodoSectionModel::DoneRole:
    case TodoSectionModel::DimmedRole:
    case TodoSectionModel::DailyRole:
    case TodoSectionModel::CheckedRole:
        return false;
    default:
        return {};
    }
}

} // namespace

TodoListModel::TodoListModel(TodoSectionModel* now, TodoSectionModel* later, TodoSectionModel* done,
    QObject* parent)
    : QAbstractListModel(parent)
{
    // Now has no header and is open from the start, so its rows are all counted. Later and done
    // start closed, with a header if they already hold tasks.
    m_parts[Now] = {now, false, true, false, now->count()};
    m_parts[Later] = {later, true, false, later->count() > 0, 0};
    m_parts[Done] = {done, true, false, done->count() > 0, 0};
    for (int section : {Now, Later, Done})
        _follow(section);
}

void TodoListModel::_follow(int section)
{
    TodoSectionModel* model = m_parts[section].model;
    // Rows of a closed section are not in this model: only its header may come or go.
    connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, [this, section](const QModelIndex&, int first, int last) {
        // The offset is taken before rowsShown grows in rowsInserted, so it stays correct between
        // begin and end.
        if (m_parts[section].open)
            beginInsertRows({}, _firstRow(section) + first, _firstRow(section) + last);
    });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this, section](const QModelIndex&, int first, int last) {
        if (m_parts[section].open) {
            // Inserting section rows 0..1 adds 2.
            m_parts[section].rowsShown += last - first + 1;
            endInsertRows();
        }
        // Runs for closed sections too, so the first task added to a closed section brings in its
        // header, and the last removed takes it out.
        _syncHeader(section);
    });
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this, section](const QModelIndex&, int first, int last) {
        if (m_parts[section].open)
            beginRemoveRows({}, _firstRow(section) + first, _firstRow(section) + last);
    });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this, section](const QModelIndex&, int first, int last) {
        if (m_parts[section].open) {
            m_parts[section].rowsShown -= last - first + 1;
            endRemoveRows();
        }
        _syncHeader(section);
    });
    connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this,
        [this, section](const QModelIndex&, int first, int last, const QModelIndex&, int destination) {
            if (!m_parts[section].open)
                return;
            const int offset = _firstRow(section);
            // The destination is shifted by the same offset, since moves stay inside one section.
            beginMoveRows({}, offset + first, offset + last, {}, offset + destination);
        });
    connect(model, &QAbstractItemModel::rowsMoved, this, [this, section] {
        if (m_parts[section].open)
            endMoveRows();
    });
    connect(model, &QAbstractItemModel::dataChanged, this,
        [this, section](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
            if (!m_parts[section].open)
                return;
            const int offset = _firstRow(section);
            // Only the changed range is re-sent, shifted to this model's rows.
            emit dataChanged(index(offset + topLeft.row()), index(offset + bottomRight.row()), roles);
        });
}

void TodoListModel::_syncHeader(int section)
{
    Part& part = m_parts[section];
    // Now has hasHeader false, so it never gets a header.
    const bool wanted = part.hasHeader && part.model->count() > 0;
    if (wanted == part.headerShown)
        return;
    // Computed before headerShown changes, so it is where the header goes or already sits.
    const int row = _headerRow(section);
    if (wanted) {
        beginInsertRows({}, row, row);
        part.headerShown = true;
        endInsertRows();
    } else {
        beginRemoveRows({}, row, row);
        part.headerShown = false;
        endRemoveRows();
    }
}

void TodoListModel::setOpen(Section section, bool open)
{
    Part& part = m_parts[section];
    if (part.open == open)
        return;
    const int count = part.model->count();
    const int first = _firstRow(section);
    // An empty section only flips its flag. Later inserts are forwarded or ignored according to
    // it.
    if (count == 0) {
        part.open = open;
        return;
    }
    if (open) {
        // With the later header at row 5 and 3 tasks, rows 6..8 are inserted.
        beginInsertRows({}, first, first + count - 1);
        part.open = true;
        part.rowsShown = count;
        endInsertRows();
    } else {
        // Uses rowsShown rather than the model's count, so exactly the rows present here are
        // removed.
        beginRemoveRows({}, first, first + part.rowsShown - 1);
        part.open = false;
        part.rowsShown = 0;
        endRemoveRows();
    }
}

int TodoListModel::_headerRow(int section) const
{
    int row = 0;
    // Adds the header and shown rows of each earlier section: 4 now rows, then a later header and
    // 3 open rows, put the done header at row 8.
    for (int before = 0; before < section; ++before)
        row += (m_parts[before].headerShown ? 1 : 0) + m_parts[before].rowsShown;
    return row;
}

int TodoListModel::_firstRow(int section) const
{
    return _headerRow(section) + (m_parts[section].headerShown ? 1 : 0);
}

int TodoListModel::rowCount(const QModelIndex& parent) const
{
    // Done + 1 sums all three sections, giving the total row count.
    return parent.isValid() ? 0 : _headerRow(Done + 1);
}

TodoListModel::Place TodoListModel::place(int row) const
{
    for (int section : {Now, Later, Done}) {
        const Part& part = m_parts[section];
        if (part.headerShown) {
            if (row == 0)
                return {section, -1};
            --row;
        }
        if (row < part.rowsShown)
            return {section, row};
        row -= part.rowsShown;
    }
    // A row past the end gives the default {Now, -1}, which callers read as a header.
    return {};
}

QVariant TodoListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Place at = place(index.row());
    const bool header = at.sectionRow < 0;
    switch (role) {
    case KindRole:
        // Now has no header, so only later and done headers occur.
        if (header)
            return at.section == Later ? QStringLiteral("laterHeader") : QStringLiteral("doneHeader");
        return at.section == Done ? QStringLiteral("completed") : QStringLiteral("task");
    case SectionRole:
        return at.section;
    default:
        if (header)
            return headerValue(role);
        const TodoSectionModel* model = m_parts[at.section].model;
        // Task roles are answered by the section model at the mapped row.
        return model->data(model->index(at.sectionRow), role);
    }
}

QHash<int, QByteArray> TodoListModel::roleNames() const
{
    // Role names come from the now model. The added roles start after CompletedLabelRole, so they
    // do not clash with the task roles.
    QHash<int, QByteArray> names = m_parts[Now].model->roleNames();
    names.insert(KindRole, "kind");
    names.insert(SectionRole, "section");
    return names;
}

} // namespace tandrel
