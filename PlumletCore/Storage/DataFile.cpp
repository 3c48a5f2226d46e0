#include "Storage/DataFile.h"

#include "Storage/StorageError.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Well beyond any to-do list, and small enough that reading it can't exhaust memory.
constexpr qint64 largestFile = qint64(1) << 30;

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

} // namespace

namespace DataFile {

QString resolvedPath(const QString &path)
{
    QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // A dangling link: follow it hop by hop to the name it would create.
    for (int hops = 0; hops < 40 && info.isSymLink(); ++hops)
        info.setFile(info.symLinkTarget());
    return info.absoluteFilePath();
}

std::optional<QByteArray> readBytes(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    FileDescriptor file{::open(native.constData(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        throw StorageError::read(failure(path, errno));
    }
    struct stat status {};
    if (::fstat(file.fd, &status) != 0)
        throw StorageError::read(failure(path, errno));
    if (status.st_size > largestFile)
        throw StorageError::read(QStringLiteral("%1: the file is too large").arg(path));

    QByteArray bytes;
    bytes.resize(static_cast<qsizetype>(status.st_size) + 1);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() > largestFile)
                throw StorageError::read(QStringLiteral("%1: the file is too large").arg(path));
            bytes.resize(bytes.size() * 2);
        }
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
