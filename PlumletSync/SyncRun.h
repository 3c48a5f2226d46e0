#pragma once

// One two-way sync of the data file with its CalDAV calendar. Network work happens outside
// the data file's lock; the server's changes are applied afterwards through the store's one
// write path, re-reading the file, so changes made meanwhile survive.
#include "Instant.h"

#include <QString>
#include <functional>

class TodoStore;

struct SyncOptions {
    QString password;
    // Needed for a run that would delete more than half of the tasks on either side.
    bool force = false;
    int timeoutMs = 30000;
    // Called with the requests done and the requests planned, for long first syncs.
    std::function<void(int done, int total)> progress;
    Clock clock = currentInstant;
};

struct SyncReport {
    int up = 0;      // tasks written to or deleted on the server
    int down = 0;    // tasks added, changed or deleted here
    int merged = 0;  // tasks changed on both sides
    int skipped = 0; // server items that can't be tasks
    int requests = 0; // sent to the server
};

namespace SyncRun {

// Throws `SyncError` with the reason (`SyncNeedsForce` for a mass deletion), or the store's
// `StorageError`. Whatever it did before failing is kept: the next run carries on.
SyncReport run(TodoStore &store, const SyncOptions &options);

} // namespace SyncRun
