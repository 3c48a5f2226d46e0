#pragma once

#include <QString>

// Held around each change's read, edit and write, so that two processes changing the data
// file take turns and neither loses the other's change. It is the system's lock on a file
// beside the data file ("todos.json.lock"): the kernel drops it the moment its holder exits,
// however that happens, so a writer that was killed never blocks the next one.
class DataFileLock {
public:
    // Waits a few seconds at most; throws `StorageError::write` when the lock can't be had.
    explicit DataFileLock(const QString &dataFilePath);
    ~DataFileLock();

    DataFileLock(const DataFileLock &) = delete;
    DataFileLock &operator=(const DataFileLock &) = delete;

private:
    int m_fd = -1;
};
