#pragma once

#include "features/todos/presentation/todo_section_model.h"

#include <QAbstractListModel>
#include <QQmlEngine>

#include <array>

namespace tandrel {

// The three sections of the task list as the one model a list view draws: the "now" rows, the "later"
// header and (when open) its rows, the "done" header and (when expanded) its rows. The section models stay
// the source of truth; their inserts, removals, moves and changes are passed on at the right offsets, so
// rows animate instead of the whole list being rebuilt.
class TodoListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The task list controller owns its list model")

public:
    enum Role {
        KindRole = TodoSectionModel::CompletedLabelRole + 1, // "task", "completed", "laterHeader", "doneHeader"
        SectionRole, // 0 "now", 1 "later", 2 "done"
    };
    Q_ENUM(Role)

    enum Section { Now, Later, Done };

    // Where a row of this model comes from.
    struct Place {
        int section = Now;
        int sectionRow = -1; // -1 for a section header
    };

    TodoListModel(TodoSectionModel* now, TodoSectionModel* later, TodoSectionModel* done, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Shows or hides the rows of "later" or "done"; their headers show whenever they hold tasks.
    void setOpen(Section section, bool open);
    Place place(int row) const;

private:
    struct Part {
        TodoSectionModel* model = nullptr;
        bool hasHeader = false;
        bool open = false;
        bool headerShown = false;
        int rowsShown = 0;
    };

    void _follow(int section);
    void _syncHeader(int section);
    int _headerRow(int section) const;
    int _firstRow(int section) const;

    std::array<Part, 3> m_parts;
};

} // namespace tandrel
