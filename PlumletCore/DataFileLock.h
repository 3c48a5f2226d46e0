#pragma once

#include <QLockFile>
#include <QString>

// Held around each change's read, edit and write, so that two processes changing the data
// file take turns and neither loses the other's change. The lock file sits beside the data
// file; a lock left behind by a process that died is noticed and taken over.
class DataFileLock {
public:
    // Throws `StorageError::write` when the lock can't be had.
    explicit DataFileLock(const QString &dataFilePath);

    DataFileLock(const DataFileLock &) = delete;
    DataFileLock &operator=(const DataFileLock &) = delete;

private:
    QLockFile m_lock;
};
