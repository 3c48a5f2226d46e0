#include "board/TaskListModel.h"

#include "Uuid.h"

namespace {

QString uuidText(const QUuid &id)
{
    return QString::fromLatin1(Uuid::canonicalText(id));
}

// The first position where the two lists name different tasks, or the shorter length.
qsizetype firstDifference(const QList<TodoItem> &a, const QList<TodoItem> &b)
{
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i].id == b[i].id)
        ++i;
    return i;
}

} // namespace

int TaskListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant TaskListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TodoItem &item = m_items[index.row()];
    switch (role) {
    case IdRole:
        return uuidText(item.id);
    case Qt::DisplayRole:
    case TextRole:
        return item.text;
    case PriorityRole:
        return Priority::rawValue(item.priority);
    case CreatedAtRole:
        return secondsSince1970(item.createdAt);
    case HasDueRole:
        return item.dueAt.has_value();
    case DueAtRole:
        return item.dueAt ? QVariant(secondsSince1970(*item.dueAt)) : QVariant();
    case CompletedRole:
        return item.isCompleted();
    case CompletedAtRole:
        return item.completedAt ? QVariant(secondsSince1970(*item.completedAt)) : QVariant();
    default:
        return {};
    }
}

QHash<int, QByteArray> TaskListModel::roleNames() const
{
    return {{IdRole, "taskId"},         {TextRole, "text"},       {PriorityRole, "priority"},
            {CreatedAtRole, "createdAt"}, {HasDueRole, "hasDue"},   {DueAtRole, "dueAt"},
            {CompletedRole, "completed"}, {CompletedAtRole, "completedAt"}};
}

bool TaskListModel::sameIdsExcept(const QList<TodoItem> &longer, const QList<TodoItem> &shorter,
                                  qsizetype at) const
{
    for (qsizetype i = at; i < shorter.size(); ++i) {
        if (shorter[i].id != longer[i + 1].id)
            return false;
    }
    return true;
}

void TaskListModel::setItems(const QList<TodoItem> &items)
{
    const qsizetype at = firstDifference(m_items, items);
    if (items.size() == m_items.size() && at == items.size()) {
        updateChangedRows(items);
        return;
    }
    if (items.size() == m_items.size() + 1 && sameIdsExcept(items, m_items, at)) {
        beginInsertRows({}, int(at), int(at));
        m_items.insert(at, items[at]);
        endInsertRows();
        updateChangedRows(items);
        return;
    }
    if (items.size() + 1 == m_items.size() && sameIdsExcept(m_items, items, at)) {
        beginRemoveRows({}, int(at), int(at));
        m_items.remove(at);
        endRemoveRows();
        updateChangedRows(items);
        return;
    }
    beginResetModel();
    m_items = items;
    endResetModel();
}

void TaskListModel::updateChangedRows(const QList<TodoItem> &items)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!(m_items[i] == items[i])) {
            m_items[i] = items[i];
            emit dataChanged(index(int(i)), index(int(i)));
        }
    }
}
