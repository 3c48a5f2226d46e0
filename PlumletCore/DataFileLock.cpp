#include "DataFileLock.h"

#include "StorageError.h"

#include <QElapsedTimer>
#include <QThread>
#include <algorithm>

namespace {

// A writer killed between creating the lock file and writing its process id into it leaves
// an empty lock that only its age can show to be stale. A live holder is safe however short
// this is: QLockFile keeps an flock on its lock file and removes a stale one only after
// taking that flock, which a live holder never gives up.
constexpr int staleAfterMilliseconds = 250;
// Long enough to outlast any real change by another process, short enough not to leave the
// window frozen when something else holds the lock.
constexpr int waitMilliseconds = 8000;
// A change holds the lock for milliseconds; QLockFile's own wait sleeps for up to seconds
// between tries, so we try again soon ourselves.
constexpr unsigned longestPauseMilliseconds = 16;

} // namespace

DataFileLock::DataFileLock(const QString &dataFilePath)
    : m_lock(dataFilePath + QStringLiteral(".lock"))
{
    m_lock.setStaleLockTime(staleAfterMilliseconds);
    QElapsedTimer waited;
    waited.start();
    for (unsigned pause = 1;; pause = std::min(pause * 2, longestPauseMilliseconds)) {
        if (m_lock.tryLock(0))
            return;
        if (m_lock.error() != QLockFile::LockFailedError || waited.elapsed() >= waitMilliseconds)
            break;
        QThread::msleep(pause);
    }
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
