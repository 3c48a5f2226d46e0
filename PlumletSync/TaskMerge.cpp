/*
 * Settles what one task becomes after a sync by comparing its last synced copy with the local and
 * the remote one. `merge` first handles the cases where a copy is missing; otherwise `mergeFields`
 * builds the result field by field through `pick`. The caller gets a value back, or none when the
 * task should be gone.
 */
#include "TaskMerge.h"

namespace {

// One field: `same` tells whether two values are equal for sync.
template <typename Value, typename Same>
Value pick(const Value &base, const Value &local, const Value &remote, Same same)
{
    if (same(local, base))
        return remote;
    if (same(remote, base))
        return local;
    // Both sides differ from the base here, so the remote value stands.
    return remote;
}

template <typename Value>
Value pick(const Value &base, const Value &local, const Value &remote)
{
    return pick(base, local, remote, [](const Value &a, const Value &b) { return a == b; });
}

std::optional<Instant> pickCompletion(const std::optional<Instant> &base, const std::optional<Instant> &local,
                                      const std::optional<Instant> &remote)
{
    const bool localChanged = !SyncedFields::sameInstant(local, base);
    const bool remoteChanged = !SyncedFields::sameInstant(remote, base);
    // Base done at 10:00, local done at 11:00, remote reopened: 11:00 is kept. The mirror case
    // needs no branch, as `pick` already prefers remote.
    if (localChanged && remoteChanged && local && !remote)
        return local;
    return pick(base, local, remote, SyncedFields::sameInstant);
}

SyncedTask mergeFields(const SyncedTask &base, const SyncedTask &local, const SyncedTask &remote)
{
    // Starting from `remote` keeps its value for whatever isn't picked below, the id among them.
    SyncedTask merged = remote;
    TodoItem &task = merged.task;
    task.text = pick(base.task.text, local.task.text, remote.task.text);
    task.priority = pick(base.task.priority, local.task.priority, remote.task.priority);
    // Wrapped in optionals so that `sameInstant` can compare them; all three hold values, so the
    // result does too.
    task.createdAt = *pick(std::optional<Instant>(base.task.createdAt), std::optional<Instant>(local.task.createdAt),
                           std::optional<Instant>(remote.task.createdAt), SyncedFields::sameInstant);
    task.dueAt = pick(base.task.dueAt, local.task.dueAt, remote.task.dueAt, SyncedFields::sameInstant);
    task.completedAt = pickCompletion(base.task.completedAt, local.task.completedAt, remote.task.completedAt);
    merged.sortKey = pick(base.sortKey, local.sortKey, remote.sortKey);
    return merged;
}

} // namespace

namespace TaskMerge {

std::optional<SyncedTask> merge(const std::optional<SyncedTask> &base, const std::optional<SyncedTask> &local,
                                const std::optional<SyncedTask> &remote)
{
    if (!local && !remote)
        return std::nullopt;
    // With `local` passed as its own base, `pick` sees no local change and returns the remote
    // values.
    if (!base) {
        // New on one side, or made on both (a run cut short after writing): both copies
        // describe the same new task, the server's wins where they differ.
        if (local && remote)
            return mergeFields(*local, *local, *remote);
        return local ? local : remote;
    }
    if (!local)
        return SyncedFields::same(remote, base) ? std::nullopt : remote;
    if (!remote)
        return SyncedFields::same(local, base) ? std::nullopt : local;
    return mergeFields(*base, *local, *remote);
}

} // namespace TaskMerge
