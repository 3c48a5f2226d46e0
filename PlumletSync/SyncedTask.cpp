/*
 * Compares tasks for sync field by field, with instants cut to whole seconds so that a trip
 * through iCalendar doesn't look like a change.
 */
#include "SyncedTask.h"

#include <cmath>

namespace SyncedFields {

bool sameInstant(const std::optional<Instant> &a, const std::optional<Instant> &b)
{
    // Two missing instants are equal; a missing one never equals a present one.
    if (!a || !b)
        return a.has_value() == b.has_value();
    // 10.2 and 10.9 match, 10.9 and 11.0 don't.
    return std::floor(secondsSince1970(*a)) == std::floor(secondsSince1970(*b));
}

bool sameTask(const TodoItem &a, const TodoItem &b)
{
    return a.id == b.id && a.text == b.text && a.priority == b.priority
        && sameInstant(a.createdAt, b.createdAt) && sameInstant(a.dueAt, b.dueAt)
        && sameInstant(a.completedAt, b.completedAt);
}

bool same(const SyncedTask &a, const SyncedTask &b)
{
    return sameTask(a.task, b.task) && a.sortKey == b.sortKey;
}

bool same(const std::optional<SyncedTask> &a, const std::optional<SyncedTask> &b)
{
    if (!a || !b)
        return a.has_value() == b.has_value();
    return same(*a, *b);
}

} // namespace SyncedFields
