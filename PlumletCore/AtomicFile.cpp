#include "AtomicFile.h"

#include "StorageError.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The rename is only durable once the directory entry is on disk too. By now the new file
// is in place, so a failure here changes nothing the caller could act on.
void syncDirectory(const QString &directory)
{
    const int fd = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Written past QSaveFile's own write: Qt 6.4 overlooks an error that turns up after part of
// the bytes were written (a full disk, a file size limit), commits the truncated file and
// gives no reason. Here every failure stops the write with the system's own reason.
void writeAll(int fd, const QByteArray &bytes, const QString &path)
{
    const char *next = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw StorageError::write(QStringLiteral("%1: %2").arg(path, qt_error_string(errno)));
        }
        next += written;
        left -= written;
    }
}

} // namespace

namespace AtomicFile {

void write(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes a temporary file beside the target, syncs it and renames it over.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw StorageError::write(QStringLiteral("%1: %2").arg(path, file.errorString()));
    writeAll(file.handle(), bytes, path);
    if (!file.commit())
        throw StorageError::write(QStringLiteral("%1: %2").arg(path, file.errorString()));
    syncDirectory(QFileInfo(path).absolutePath());
}

} // namespace AtomicFile
