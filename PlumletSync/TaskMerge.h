#pragma once

// The three-way merge of one task: the last synced copy against this machine's copy and the
// server's. A missing copy means the task doesn't exist (yet, or any more) on that side.
#include "SyncedTask.h"

#include <optional>

namespace TaskMerge {

// Field by field: a field changed on one side only takes that side's value; changed on both,
// the server's, except that a completion wins over a reopening. A task deleted on one side
// and changed on the other comes back with the change; deleted and unchanged, it goes.
std::optional<SyncedTask> merge(const std::optional<SyncedTask> &base, const std::optional<SyncedTask> &local,
                                const std::optional<SyncedTask> &remote);

} // namespace TaskMerge
