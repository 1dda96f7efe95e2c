#pragma once

#include "data/models/todo.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <QQmlEngine>
#include <QSet>

#include <functional>

namespace tandrel {

// The rows of one section of the task list. A new list is merged row by row (removals, moves, insertions,
// changes) rather than by a reset, so that delegates keep their state and rows animate to their places.
class TodoSectionModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The task list controller owns its section models")

    // Number of rows.
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        TodoIdRole = Qt::UserRole + 1, // the id, or -1 for a task not yet created
        NameRole, // the whole name
        TitleRole, // the name without its leading emoji
        EmojiRole, // the leading emoji, or empty
        PendingRole, // no emoji yet, but the AI emoji is on its way
        ColorRole, // the task's colour
        DoneRole,
        DimmedRole, // done or postponed
        DailyRole,
        CheckedRole, // selected in organise mode
        CompletedLabelRole, // completion time for the completed section, or empty
    };
    Q_ENUM(Role)

    explicit TodoSectionModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(m_rows.size()); }
    const QList<Todo>& todos() const { return m_rows; }

    // Merges `rows` (in display order) into the model; `builtAt` is the moment completion times are
    // compared with.
    void setTodos(const QList<Todo>& rows, const QDateTime& builtAt);
    void setChecked(const QSet<qint64>& ids);
    void setPending(const QSet<qint64>& ids);

signals:
    void countChanged();

private:
    void _rowsChangedWhere(const std::function<bool(const Todo&)>& affected);

    QList<Todo> m_rows;
    QSet<qint64> m_checked;
    QSet<qint64> m_pending;
    QDateTime m_builtAt;
};

} // namespace tandrel
