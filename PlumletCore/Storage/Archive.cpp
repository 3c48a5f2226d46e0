#include "Storage/Archive.h"

#include "Storage/ArchiveParser.h"
#include "Storage/StorageError.h"

#include <QHash>
#include <QSet>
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
        if (found != positions.cend())
            board.append(items[*found]);
    }
    return board;
}

void Archive::sortItems()
{
    const auto newerFirst = [](const TodoItem &a, const TodoItem &b) { return a.createdAt > b.createdAt; };
    // Files are written sorted, so this is nearly always a single pass.
    if (!std::is_sorted(items.cbegin(), items.cend(), newerFirst))
        std::stable_sort(items.begin(), items.end(), newerFirst);
}

namespace {

bool boardOrderMatches(const QList<QUuid> &order, const QSet<QUuid> &ids)
{
    if (order.size() != ids.size())
        return false;
    const QSet<QUuid> ordered(order.cbegin(), order.cend());
    return ordered == ids;
}

} // namespace

// The checks run in the order the file is trusted: a well-formed archive first, then its
// version, then unique ids, then the board order.
Archive Archive::decode(const QByteArray &bytes)
{
    ParsedArchive parsed = parseArchive(bytes);
    if (parsed.version != currentVersion)
        throw StorageError::unsupportedVersion();
    Archive &archive = parsed.archive;

    QSet<QUuid> ids;
    ids.reserve(archive.items.size());
    for (const TodoItem &task : std::as_const(archive.items))
        ids.insert(task.id);
    if (ids.size() != archive.items.size())
        throw StorageError::duplicateID();

    if (archive.boardOrder && !boardOrderMatches(*archive.boardOrder, ids))
        archive.boardOrder.reset();
    archive.sortItems();
    return std::move(archive);
}
