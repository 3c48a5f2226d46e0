#include "DataFileLock.h"

#include "StorageError.h"

namespace {

// A change holds the lock for milliseconds; a lock older than this belongs to a writer that
// hung or died on another machine sharing the directory.
constexpr int staleAfterMilliseconds = 5000;
// Long enough to outlast any real change by another process, short enough not to leave the
// window frozen when something else holds the lock.
constexpr int waitMilliseconds = 8000;

} // namespace

DataFileLock::DataFileLock(const QString &dataFilePath)
    : m_lock(dataFilePath + QStringLiteral(".lock"))
{
    m_lock.setStaleLockTime(staleAfterMilliseconds);
    if (m_lock.tryLock(waitMilliseconds))
        return;
    const QString lockPath = dataFilePath + QStringLiteral(".lock");
    switch (m_lock.error()) {
    case QLockFile::LockFailedError:
        throw StorageError::write(QStringLiteral("%1 is held by another process").arg(lockPath));
    case QLockFile::PermissionError:
        throw StorageError::write(QStringLiteral("%1: permission denied").arg(lockPath));
    case QLockFile::NoError:
    case QLockFile::UnknownError:
        break;
    }
    throw StorageError::write(QStringLiteral("%1: could not be created").arg(lockPath));
}
