#pragma once

#include <QString>

// Held around each change's read, edit and write, so that two processes changing the data
// file take turns and neither loses the other's change. It is the system's lock on a file
// beside the data file ("todos.json.lock"): the kernel drops it the moment its holder exits,
// however that happens, so a writer that was killed never blocks the next one.
// The lock file is only ever a regular file of its own: a link planted in its place is
// never followed, and a FIFO or a folder there is refused.
class DataFileLock {
public:
    // Waits a few seconds at most; throws `StorageError::write` when the lock can't be had.
    // `dataFilePath` is where the data really lives (a link's target), so that every link
    // to one file shares one lock.
    explicit DataFileLock(const QString &dataFilePath);
    ~DataFileLock();

    DataFileLock(const DataFileLock &) = delete;
    DataFileLock &operator=(const DataFileLock &) = delete;

    // Throws `StorageError::read` when something other than a regular file stands where the
    // lock file belongs, so that a store that could never change its file says so at once.
    static void checkPlace(const QString &dataFilePath);

private:
    int m_fd = -1;
};
