#include "Storage/DataFile.h"

#include "Storage/StorageError.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Well beyond any to-do list, and small enough that reading it can't exhaust memory.
constexpr qint64 largestFile = qint64(1) << 30;

// As many links as the kernel follows before it gives up with ELOOP.
constexpr int mostHops = 40;

struct FileDescriptor {
    int fd;
    ~FileDescriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

QString failure(const QString &path, int error)
{
    return QStringLiteral("%1: %2").arg(path, qt_error_string(error));
}

bool isLink(const QByteArray &native)
{
    struct stat status {};
    return ::lstat(native.constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

QByteArray directoryOf(const QByteArray &native)
{
    const qsizetype slash = native.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : native.left(slash);
}

// The link's own text, relative or not; empty when it can't be read.
QByteArray linkText(const QByteArray &native)
{
    QByteArray text(PATH_MAX, Qt::Uninitialized);
    for (;;) {
        const ssize_t length = ::readlink(native.constData(), text.data(), size_t(text.size()));
        if (length < 0)
            return {};
        if (length < text.size()) {
            text.truncate(length);
            return text;
        }
        text.resize(text.size() * 2);
    }
}

[[noreturn]] void danglingLink(const QString &path)
{
    throw StorageError::read(
        QStringLiteral("%1: the link leads to %2, which doesn't exist").arg(path, DataFile::resolvedPath(path)));
}

// The resolved path in bytes, as the file system spells it.
QByteArray resolvedBytes(const QString &path)
{
    QByteArray current = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    if (!isLink(current))
        return QFile::encodeName(path);
    // Followed hop by hop in bytes rather than through QFileInfo: a dangling link has no
    // canonical path, and a relative target counts from its own link's folder.
    for (int hops = 0; hops < mostHops && isLink(current); ++hops) {
        const QByteArray text = linkText(current);
        if (text.isEmpty())
            break;
        current = text.startsWith('/') ? text : directoryOf(current) + '/' + text;
    }
    // Folders on the way may be links too: name the real folder, so that two links to one
    // file give one answer.
    const qsizetype slash = current.lastIndexOf('/');
    if (char *real = ::realpath(directoryOf(current).constData(), nullptr)) {
        QByteArray folder(real);
        std::free(real);
        current = (folder == "/" ? QByteArray() : folder) + current.mid(slash);
    }
    return current;
}

} // namespace

namespace DataFile {

QString resolvedPath(const QString &path)
{
    return QFile::decodeName(resolvedBytes(path));
}

QString target(const QString &path)
{
    const QByteArray bytes = resolvedBytes(path);
    const QString resolved = QFile::decodeName(bytes);
    const QByteArray native = QFile::encodeName(path);
    struct stat reached {};
    if (::stat(native.constData(), &reached) != 0) {
        const int error = errno;
        if (error == ENOENT && isLink(native))
            danglingLink(path);
        if (error == ENOENT)
            return resolved;
        throw StorageError::read(failure(path, error));
    }
    // A link whose target's name doesn't survive the trip through text (bytes that aren't
    // UTF-8) would send the change to another file: it must reach the same one. Compared by
    // name, not by inode, since another writer may replace the file between two looks.
    if (QFile::encodeName(resolved) != bytes)
        throw StorageError::read(QStringLiteral("%1: the file the link leads to can't be named").arg(path));
    return resolved;
}

void createFolder(const QString &directory)
{
    // An empty name is no folder; made absolute it would stay empty, and its parent would
    // be sought for ever.
    if (directory.isEmpty())
        throw StorageError::write(QStringLiteral("no folder was named"));
    const QByteArray native = QFile::encodeName(QFileInfo(directory).absoluteFilePath());
    // Created from the top down once a missing parent turns up, as `mkdir -p` does.
    QList<QByteArray> missing{native};
    while (!missing.isEmpty()) {
        const QByteArray &folder = missing.last();
        if (::mkdir(folder.constData(), 0700) == 0) {
            // The umask may have taken the owner's own rights away.
            if (::chmod(folder.constData(), 0700) != 0)
                throw StorageError::write(failure(QFile::decodeName(folder), errno));
        } else if (errno == ENOENT && folder != "/") {
            missing.append(directoryOf(folder));
            continue;
        } else if (errno != EEXIST) {
            throw StorageError::write(failure(QFile::decodeName(folder), errno));
        }
        missing.removeLast();
    }
    struct stat status {};
    if (::stat(native.constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        throw StorageError::write(QStringLiteral("%1: the folder can't be created").arg(directory));
}

std::optional<QByteArray> readBytes(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    // Non-blocking, so that a FIFO can't hold the open until someone writes to it; the
    // file's kind is checked on what was opened, so nothing can be swapped in between.
    FileDescriptor file{::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (file.fd < 0) {
        const int error = errno;
        if (error == ENOENT && isLink(native))
            danglingLink(path);
        if (error == ENOENT)
            return std::nullopt;
        throw StorageError::read(failure(path, error));
    }
    struct stat status {};
    if (::fstat(file.fd, &status) != 0)
        throw StorageError::read(failure(path, errno));
    if (!S_ISREG(status.st_mode))
        throw StorageError::read(QStringLiteral("%1: not a regular file").arg(path));
    if (status.st_size > largestFile)
        throw StorageError::read(QStringLiteral("%1: the file is too large").arg(path));

    QByteArray bytes(static_cast<qsizetype>(status.st_size), Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        const ssize_t count = ::read(file.fd, bytes.data() + filled, static_cast<size_t>(bytes.size() - filled));
        if (count < 0) {
            if (errno == EINTR)
                continue;
            throw StorageError::read(failure(path, errno));
        }
        if (count == 0)
            break;
        filled += count;
    }
    bytes.truncate(filled);
    return bytes;
}

Archive decode(const QString &path, const std::optional<QByteArray> &bytes)
{
    if (!bytes)
        return Archive{};
    try {
        return Archive::decode(*bytes);
    } catch (const StorageError &error) {
        if (error.kind() != StorageError::Case::read)
            throw;
        throw StorageError::read(QStringLiteral("%1: %2").arg(path, error.payload()));
    }
}

} // namespace DataFile
