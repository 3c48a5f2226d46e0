#pragma once

// Sparse sort keys for the board order, so that moving one task rewrites one task: keys
// already in order stay, the others get a key in the gap between their neighbours, and
// everything is renumbered only when a gap is used up.
#include <QHash>
#include <QList>
#include <QUuid>
#include <QtGlobal>

namespace SortKeys {

// The distance between neighbours after a renumbering.
inline constexpr qint64 spacing = 1024;

// A key for every id of `order` (top first), increasing along it. Keys of `existing` are kept
// for the longest run of them that already increases along `order`.
QHash<QUuid, qint64> assign(const QList<QUuid> &order, const QHash<QUuid, qint64> &existing);

} // namespace SortKeys
