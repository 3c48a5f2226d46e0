#pragma once

// A task as sync sees it: the task itself plus its place among the calendar's tasks, a
// sparse sort key (smaller is higher on the board). iCalendar keeps whole seconds, so two
// copies are the same when every instant agrees to the second.
#include "TodoItem.h"

#include <QtGlobal>
#include <optional>

struct SyncedTask {
    TodoItem task;
    std::optional<qint64> sortKey;
};

namespace SyncedFields {

bool sameInstant(const std::optional<Instant> &a, const std::optional<Instant> &b);
bool sameTask(const TodoItem &a, const TodoItem &b);
bool same(const SyncedTask &a, const SyncedTask &b);
bool same(const std::optional<SyncedTask> &a, const std::optional<SyncedTask> &b);

} // namespace SyncedFields
