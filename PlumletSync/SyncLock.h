#pragma once

// Keeps the app and the command line from syncing the same data at the same moment: the
// system's lock on a file beside the data file, dropped by the kernel when its holder exits.
#include <QString>

class SyncLock {
public:
    // Doesn't wait: throws `SyncError` when another sync holds it.
    explicit SyncLock(const QString &dataFilePath);
    ~SyncLock();

    SyncLock(const SyncLock &) = delete;
    SyncLock &operator=(const SyncLock &) = delete;

private:
    int m_fd = -1;
};
