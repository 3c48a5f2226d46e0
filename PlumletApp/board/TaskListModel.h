#pragma once

#include "TodoItem.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The tasks the list shows now. A new list arrives as the differences from the old one:
// rows that leave are removed, rows that arrive are inserted, a reordered row is moved and
// a changed row is updated, so the view keeps its place and its rows.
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
    void removeRowsMissingFrom(const QList<TodoItem> &items);
    void moveRowsIntoOrderOf(const QList<TodoItem> &items);
    void insertRowsNewIn(const QList<TodoItem> &items);
    void updateChangedRows(const QList<TodoItem> &items);

    QList<TodoItem> m_items;
};
