#include "DataFileLock.h"

#include "StorageError.h"

namespace {

// A lock whose owner is no longer running on this machine is taken over at once (QLockFile
// checks the process id). The age limit only covers an owner we can't check, on another
// machine sharing the folder or hung: it is far above the milliseconds a change holds the
// lock, so a slow but live writer isn't broken into.
constexpr int staleAfterMilliseconds = 30000;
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
