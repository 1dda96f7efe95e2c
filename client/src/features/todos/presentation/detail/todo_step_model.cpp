/*
 * A flat list model of a task's top-level steps. It exposes each step's text, done state,
 * selection, a row key and whether the step has children. The controller owns the model and pushes
 * data into it. setSteps works out the smallest row changes between the old and new lists, and
 * setSelected signals only the rows whose selection flipped.
 */
#include "features/todos/presentation/detail/todo_step_model.h"

namespace tandrel {

TodoStepModel::TodoStepModel(QObject* parent) : QAbstractListModel(parent) { }

int TodoStepModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent has no rows.
    return parent.isValid() ? 0 : count();
}

QVariant TodoStepModel::data(const QModelIndex& index, int role) const
{
    // Invalid indexes and child indexes yield an empty value.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Subtask& step = m_steps.at(index.row());
    switch (role) {
    case ContentRole:
        return step.content().value_or(QString());
    case IsCompleteRole:
        return step.isComplete();
    case SelectedRole:
        return m_selected.contains(index.row());
    case KeyRole:
        // The key joins the row and the text, so it changes exactly when setSteps replaces a row.
        return QStringLiteral("%1:%2").arg(index.row()).arg(step.content().value_or(QString()));
    case HasChildrenRole:
        return !step.subtasks().value_or(QList<Subtask>()).isEmpty();
    default:
        return {};
    }
}

QHash<int, QByteArray> TodoStepModel::roleNames() const
{
    return {{ContentRole, "content"}, {IsCompleteRole, "isComplete"}, {SelectedRole, "selected"},
        {KeyRole, "key"}, {HasChildrenRole, "hasChildren"}};
}

void TodoStepModel::setSteps(const QList<Subtask>& steps)
{
    // Rows keep their identity while their place and text stay; from the first changed text on, rows are
    // replaced.
    const qsizetype shared = std::min(m_steps.size(), steps.size());
    qsizetype same = 0;
    while (same < shared && m_steps.at(same).content() == steps.at(same).content())
        ++same;

    const int oldCount = count();
    if (same < m_steps.size()) {
        beginRemoveRows({}, static_cast<int>(same), oldCount - 1);
        m_steps.remove(same, m_steps.size() - same);
        endRemoveRows();
    }
    for (qsizetype row = 0; row < same; ++row) {
        // Rows kept here have equal text, so the only roles signalled are done state and children.
        const bool changed = !(m_steps.at(row) == steps.at(row));
        m_steps[row] = steps.at(row);
        if (changed)
            emit dataChanged(index(static_cast<int>(row)), index(static_cast<int>(row)), {IsCompleteRole, HasChildrenRole});
    }
    if (same < steps.size()) {
        beginInsertRows({}, static_cast<int>(same), static_cast<int>(steps.size()) - 1);
        m_steps.append(steps.mid(same));
        endInsertRows();
    }
    if (count() != oldCount)
        emit countChanged();
}

void TodoStepModel::setSelected(const QSet<int>& positions)
{
    // The symmetric difference holds only the rows whose selection changed; positions outside the
    // list are skipped below.
    const QSet<int> changed = (m_selected - positions) + (positions - m_selected);
    m_selected = positions;
    for (const int row : changed) {
        if (row >= 0 && row < count())
            emit dataChanged(index(row), index(row), {SelectedRole});
    }
}

} // namespace tandrel
