#pragma once

#include "board/Task.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

// The tasks the list shows now. A new list arrives as the differences from the old one:
// rows that leave are removed, rows that arrive are inserted, a reordered row is moved and
// a changed row is updated, so the view keeps its place and its rows. A list that differs
// in many scattered places (another tab, a large refresh) arrives as one reset instead.
class TaskListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("TaskListModel belongs to NoteView")

public:
    // Each row is one Task under "task"; the display role holds its text.
    enum Role {
        TaskRole = Qt::UserRole + 1,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<TodoItem> &items() const { return m_items; }
    void setItems(const QList<TodoItem> &items);

private:
    void removeRowsMissingFrom(const QSet<QUuid> &staying);
    // `wanted` holds the staying rows in their new order; `kept` marks those that stay put.
    void moveRowsIntoOrder(const QList<QUuid> &wanted, const QList<bool> &kept);
    void insertRowsNewIn(const QList<TodoItem> &items);
    void updateChangedRows(const QList<TodoItem> &items);

    QList<TodoItem> m_items;
};
