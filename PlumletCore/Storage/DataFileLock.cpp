#include "Storage/DataFileLock.h"

#include "Storage/StorageError.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Long enough to outlast any real change by another process, short enough not to leave the
// window frozen when something else holds the lock.
constexpr int waitMilliseconds = 8000;

QString lockPathFor(const QString &dataFilePath)
{
    return dataFilePath + QStringLiteral(".lock");
}

QString notRegular(const QString &lockPath, mode_t mode)
{
    if (S_ISLNK(mode))
        return QStringLiteral("%1 is a symbolic link, and the lock never follows one: remove it").arg(lockPath);
    return QStringLiteral("%1 is not a regular file: remove it").arg(lockPath);
}

// The lock file, opened without following a link and without blocking on a FIFO. A new one
// is private to the user whatever the umask; one that exists keeps its mode.
int openLockFile(const QString &lockPath)
{
    const QByteArray native = QFile::encodeName(lockPath);
    constexpr int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    for (;;) {
        int fd = ::open(native.constData(), flags | O_CREAT | O_EXCL, 0600);
        if (fd >= 0) {
            if (::fchmod(fd, 0600) == 0)
                return fd;
            const int error = errno;
            ::close(fd);
            throw StorageError::write(QStringLiteral("%1: %2").arg(lockPath, qt_error_string(error)));
        }
        if (errno == EEXIST)
            fd = ::open(native.constData(), flags);
        if (fd >= 0) {
            struct stat status {};
            if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode))
                return fd;
            const int error = errno;
            ::close(fd);
            throw StorageError::write(status.st_mode ? notRegular(lockPath, status.st_mode)
                                                     : QStringLiteral("%1: %2").arg(lockPath, qt_error_string(error)));
        }
        // Removed between the two opens: make it afresh.
        if (errno == ENOENT)
            continue;
        if (errno == ELOOP)
            throw StorageError::write(notRegular(lockPath, S_IFLNK));
        throw StorageError::write(QStringLiteral("%1: %2").arg(lockPath, qt_error_string(errno)));
    }
}

} // namespace

// A kernel lock rather than QLockFile: QLockFile syncs its lock file to disk on every change,
// which costs as much as writing a small data file, and has to guess whether an old lock's
// owner is still alive. The lock file itself stays in place and is never written.
DataFileLock::DataFileLock(const QString &dataFilePath)
{
    const QString lockPath = lockPathFor(dataFilePath);
    m_fd = openLockFile(lockPath);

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

void DataFileLock::checkPlace(const QString &dataFilePath)
{
    const QString lockPath = lockPathFor(dataFilePath);
    struct stat status {};
    if (::lstat(QFile::encodeName(lockPath).constData(), &status) == 0 && !S_ISREG(status.st_mode))
        throw StorageError::read(notRegular(lockPath, status.st_mode));
}
