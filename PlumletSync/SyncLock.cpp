/*
 * Takes an exclusive flock in the constructor and gives it up in the destructor by closing the
 * descriptor.
 */
#include "SyncLock.h"

#include "SyncError.h"
#include "SyncState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

SyncLock::SyncLock(const QString &dataFilePath)
{
    const QString path = SyncState::lockPathFor(dataFilePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // O_NOFOLLOW: the lock never follows a link someone placed there.
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0)
        throw SyncError(QStringLiteral("%1：%2"), {path, qt_error_string(errno)});
    int result;
    do {
        // LOCK_NB makes a held lock fail at once; a call interrupted by a signal is repeated.
        result = ::flock(m_fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // Saved first because close may change errno. The descriptor is closed by hand, as a
        // throwing constructor never runs the destructor.
        const int error = errno;
        ::close(m_fd);
        m_fd = -1;
        if (error == EWOULDBLOCK)
            throw SyncError(QStringLiteral("这些待办的另一次同步正在进行"));
        throw SyncError(QStringLiteral("%1：%2"), {path, qt_error_string(error)});
    }
}

SyncLock::~SyncLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}
