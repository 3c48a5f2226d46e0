#include "board/TaskListModel.h"

#include "Uuid.h"

#include <QSet>
#include <algorithm>

namespace {

QString uuidText(const QUuid &id)
{
    return QString::fromLatin1(Uuid::canonicalText(id));
}

QSet<QUuid> idsOf(const QList<TodoItem> &items)
{
    QSet<QUuid> ids;
    ids.reserve(items.size());
    for (const TodoItem &item : items)
        ids.insert(item.id);
    return ids;
}

// Marks the longest run of `positions` that already rises: those rows keep their place
// and every other row moves once.
QList<bool> longestRisingRun(const QList<qsizetype> &positions)
{
    QList<qsizetype> tails;        // index into positions of the smallest tail of each length
    QList<qsizetype> before(positions.size(), -1);
    for (qsizetype i = 0; i < positions.size(); ++i) {
        const auto at = std::lower_bound(tails.begin(), tails.end(), positions[i],
                                         [&](qsizetype tail, qsizetype value) { return positions[tail] < value; });
        if (at != tails.begin())
            before[i] = *(at - 1);
        if (at == tails.end())
            tails.append(i);
        else
            *at = i;
    }
    QList<bool> kept(positions.size(), false);
    for (qsizetype i = tails.isEmpty() ? -1 : tails.last(); i >= 0; i = before[i])
        kept[i] = true;
    return kept;
}

qsizetype rowOf(const QList<TodoItem> &items, const QUuid &id)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].id == id)
            return i;
    }
    return -1;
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
        return item.dueAt ? secondsSince1970(*item.dueAt) : 0.0;
    case CompletedRole:
        return item.isCompleted();
    case CompletedAtRole:
        return item.completedAt ? secondsSince1970(*item.completedAt) : 0.0;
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

void TaskListModel::setItems(const QList<TodoItem> &items)
{
    removeRowsMissingFrom(items);
    moveRowsIntoOrderOf(items);
    insertRowsNewIn(items);
    updateChangedRows(items);
}

void TaskListModel::removeRowsMissingFrom(const QList<TodoItem> &items)
{
    const QSet<QUuid> staying = idsOf(items);
    // From the end, a run of leaving rows at a time, so earlier row numbers stay valid.
    for (qsizetype last = m_items.size() - 1; last >= 0; --last) {
        if (staying.contains(m_items[last].id))
            continue;
        qsizetype first = last;
        while (first > 0 && !staying.contains(m_items[first - 1].id))
            --first;
        beginRemoveRows({}, int(first), int(last));
        m_items.remove(first, last - first + 1);
        endRemoveRows();
        last = first;
    }
}

void TaskListModel::moveRowsIntoOrderOf(const QList<TodoItem> &items)
{
    const QSet<QUuid> present = idsOf(m_items);
    QList<QUuid> wanted;
    QList<qsizetype> positions;
    for (const TodoItem &item : items) {
        if (present.contains(item.id)) {
            wanted.append(item.id);
            positions.append(rowOf(m_items, item.id));
        }
    }
    const QList<bool> kept = longestRisingRun(positions);
    // Each row that moves goes right after the row that precedes it in the new order;
    // rows placed that way stay together, so the whole list ends up in that order.
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        if (kept[i])
            continue;
        const qsizetype from = rowOf(m_items, wanted[i]);
        const qsizetype to = i == 0 ? 0 : rowOf(m_items, wanted[i - 1]) + 1;
        if (to == from || to == from + 1)
            continue;
        beginMoveRows({}, int(from), int(from), {}, int(to));
        m_items.move(from, to > from ? to - 1 : to);
        endMoveRows();
    }
}

void TaskListModel::insertRowsNewIn(const QList<TodoItem> &items)
{
    // The rows already here are in the new order; what is missing goes in, a run at a time.
    for (qsizetype at = 0; at < items.size(); ++at) {
        if (at < m_items.size() && m_items[at].id == items[at].id)
            continue;
        const bool rowsFollow = at < m_items.size();
        qsizetype end = at + 1;
        while (end < items.size() && !(rowsFollow && items[end].id == m_items[at].id))
            ++end;
        beginInsertRows({}, int(at), int(end - 1));
        for (qsizetype i = at; i < end; ++i)
            m_items.insert(i, items[i]);
        endInsertRows();
        at = end - 1;
    }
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
