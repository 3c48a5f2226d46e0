#pragma once

#include "board/Task.h"

#include <QAbstractListModel>
#include <QList>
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
    // The single steps that would take the rows to `items`, counted up to a little past the
    // most that are applied one by one.
    qsizetype stepsTo(const QList<TodoItem> &items) const;
    // The current row of each task of `items` that has one, in the order of `items`.
    QList<qsizetype> rowsInOrderOf(const QList<TodoItem> &items) const;
    void removeRowsMissingFrom(const QList<TodoItem> &items);
    void moveRowsIntoOrderOf(const QList<TodoItem> &items);
    void insertRowsNewIn(const QList<TodoItem> &items);
    void updateChangedRows(const QList<TodoItem> &items);

    QList<TodoItem> m_items;
};
