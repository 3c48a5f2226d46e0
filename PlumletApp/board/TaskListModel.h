#pragma once

#include "TodoItem.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The tasks the list shows now. Updates keep rows that stay, so a completed task leaves
// and a new one arrives without rebuilding every row.
class TaskListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("TaskListModel belongs to NoteView")

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        TextRole,
        PriorityRole,
        CreatedAtRole,
        HasDueRole,
        DueAtRole,
        CompletedRole,
        CompletedAtRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<TodoItem> &items() const { return m_items; }
    void setItems(const QList<TodoItem> &items);

private:
    bool sameIdsExcept(const QList<TodoItem> &longer, const QList<TodoItem> &shorter, qsizetype at) const;
    void updateChangedRows(const QList<TodoItem> &items);

    QList<TodoItem> m_items;
};
