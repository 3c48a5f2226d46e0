/*
 * Derives the board's list from the stored items and sorts those items newest first.
 */
#include "Archive.h"

#include <QHash>
#include <algorithm>

QList<TodoItem> Archive::boardItems() const
{
    if (!boardOrder)
        return items;
    QHash<QUuid, qsizetype> positions;
    positions.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        positions.insert(items[i].id, i);
    QList<TodoItem> board;
    board.reserve(boardOrder->size());
    for (const QUuid &id : *boardOrder) {
        const auto found = positions.constFind(id);
        // An id without an item is skipped, and an item the order doesn't name is left off the
        // board.
        if (found != positions.cend())
            board.append(items[*found]);
    }
    return board;
}

void Archive::sortItems()
{
    // Stable, so tasks created at the same instant keep their relative order.
    std::stable_sort(items.begin(), items.end(), [](const TodoItem &a, const TodoItem &b) {
        return a.createdAt > b.createdAt;
    });
}
