#pragma once

#include "data/models/subtask.h"

#include <QAbstractListModel>
#include <QList>
#include <QQmlEngine>
#include <QSet>

namespace tandrel {

// The top-level steps of the task in the detail view, one row per step. A row stands for a step at a place
// with a text: a change of either gives a fresh row, a change of completion or selection only new data.
class TodoStepModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by TodoDetailController")

    // Number of rows.
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        ContentRole = Qt::UserRole,
        IsCompleteRole,
        SelectedRole,
        KeyRole,
        HasChildrenRole,
    };
    Q_ENUM(Role)

    explicit TodoStepModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(m_steps.size()); }
    const QList<Subtask>& steps() const { return m_steps; }
    void setSteps(const QList<Subtask>& steps);
    void setSelected(const QSet<int>& positions);

signals:
    void countChanged();

private:
    QList<Subtask> m_steps;
    QSet<int> m_selected;
};

} // namespace tandrel
