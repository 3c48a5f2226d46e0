#include "Storage/DataFileLock.h"

#include "Storage/StorageError.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Long enough to outlast any real change by another process, short enough not to leave the
// window frozen when something else holds the lock.
constexpr int waitMilliseconds = 8000;

} // namespace

// A kernel lock rather than QLockFile: QLockFile syncs its lock file to disk on every change,
// which costs as much as writing a small data file, and has to guess whether an old lock's
// owner is still alive. The lock file itself stays in place and is never written.
DataFileLock::DataFileLock(const QString &dataFilePath)
{
    const QString lockPath = dataFilePath + QStringLiteral(".lock");
    m_fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_fd < 0)
        throw StorageError::write(QStringLiteral("%1: %2").arg(lockPath, qt_error_string(errno)));

    QElapsedTimer waited;
    waited.start();
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EINTR)
            continue;
        if (error != EWOULDBLOCK || waited.elapsed() >= waitMilliseconds) {
            ::close(m_fd);
            m_fd = -1;
            if (error == EWOULDBLOCK)
                throw StorageError::write(QStringLiteral("%1 is held by another process").arg(lockPath));
            throw StorageError::write(QStringLiteral("%1: %2").arg(lockPath, qt_error_string(error)));
        }
        // Look again every millisecond: a writer making change after change frees the lock
        // only for microseconds between them, and a longer nap keeps missing those gaps
        // until the wait runs out (seen with four busy writers under AddressSanitizer).
        QThread::msleep(1);
    }
}

DataFileLock::~DataFileLock()
{
    // Closing the descriptor releases the lock.
    if (m_fd >= 0)
        ::close(m_fd);
}
