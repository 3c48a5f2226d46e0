#include "board/TaskListModel.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace {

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

// Beyond this many single steps (a run of rows leaving or arriving, a row moving) a new list
// arrives as one reset: the view redoes its bookkeeping over every row at each step, so
// another tab or a refresh changed in thousands of places would stall the window.
constexpr qsizetype mostSteps = 32;

// How many runs of `items` hold only tasks `missing` picks.
template <typename Missing>
qsizetype runsOf(const QList<TodoItem> &items, Missing missing)
{
    qsizetype runs = 0;
    bool inRun = false;
    for (const TodoItem &item : items) {
        const bool out = missing(item.id);
        runs += out && !inRun;
        inRun = out;
    }
    return runs;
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
    case Qt::DisplayRole:
        return item.text;
    case TaskRole:
        return QVariant::fromValue(Task(item));
    default:
        return {};
    }
}

QHash<int, QByteArray> TaskListModel::roleNames() const
{
    return {{TaskRole, "task"}};
}

void TaskListModel::setItems(const QList<TodoItem> &items)
{
    // Every row's place looked up once: a change to a board of thousands of rows must not
    // search the list once per row.
    QHash<QUuid, qsizetype> rows;
    rows.reserve(m_items.size());
    for (qsizetype row = 0; row < m_items.size(); ++row)
        rows.insert(m_items[row].id, row);
    const QSet<QUuid> staying = idsOf(items);
    qsizetype steps = runsOf(m_items, [&](const QUuid &id) { return !staying.contains(id); })
        + runsOf(items, [&](const QUuid &id) { return !rows.contains(id); });
    QList<QUuid> wanted;        // the rows that stay, in the new order
    QList<bool> kept;           // and whether each stays put
    if (steps <= mostSteps) {
        QList<qsizetype> positions;
        for (const TodoItem &item : items) {
            if (const auto row = rows.constFind(item.id); row != rows.cend()) {
                wanted.append(item.id);
                positions.append(*row);
            }
        }
        // Rows leaving don't change the order of those that stay: which move is known now.
        kept = longestRisingRun(positions);
        steps += std::count(kept.cbegin(), kept.cend(), false);
    }
    if (steps > mostSteps) {
        beginResetModel();
        m_items = items;
        endResetModel();
        return;
    }
    removeRowsMissingFrom(staying);
    moveRowsIntoOrder(wanted, kept);
    insertRowsNewIn(items);
    updateChangedRows(items);
}

void TaskListModel::removeRowsMissingFrom(const QSet<QUuid> &staying)
{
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

void TaskListModel::moveRowsIntoOrder(const QList<QUuid> &wanted, const QList<bool> &kept)
{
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
