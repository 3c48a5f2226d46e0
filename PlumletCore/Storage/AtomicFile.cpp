#include "Storage/AtomicFile.h"

#include "Storage/StorageError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

// Written by hand rather than with QSaveFile: in Qt 6.4 QSaveFile::commit() renames the new
// file over the old one even when fsync failed, and names its temporary file like a user's
// own "todos.json.backup", so the one a killed writer leaves can't safely be cleared.
namespace {

struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// The temporary file's name is the data file's name, this mark and six random characters.
constexpr char temporaryMark[] = ".saving-";

[[noreturn]] void fail(const QString &what, int error)
{
    throw StorageError::write(QStringLiteral("%1: %2").arg(what, qt_error_string(error)));
}

// Temporary files of a process that died mid-change. Only ever called under the data
// file's lock, so no live writer is using one.
void removeLeftovers(const QFileInfo &target)
{
    QDir directory = target.dir();
    const QStringList pattern{target.fileName() + QLatin1String(temporaryMark) + QStringLiteral("??????")};
    for (const QString &name : directory.entryList(pattern, QDir::Files | QDir::Hidden | QDir::System))
        directory.remove(name);
}

QByteArray temporaryName(const QByteArray &target)
{
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = target + temporaryMark;
    for (int i = 0; i < 6; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return name;
}

int writeAll(int fd, const QByteArray &bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return count < 0 ? errno : EIO;
        written += count;
    }
    return 0;
}

int syncDirectory(const QByteArray &directory)
{
    const Descriptor handle{::open(directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (handle.fd < 0)
        return errno;
    return ::fsync(handle.fd) == 0 ? 0 : errno;
}

// A new data file is private to the user: tasks are personal.
constexpr mode_t newFileMode = 0600;

// Writes `bytes` to a new temporary file with the given mode, makes them durable and renames
// the file over `target`. On failure the temporary file is gone and `target` untouched.
void replace(const QString &path, const QByteArray &target, const QByteArray &bytes, mode_t mode)
{
    QByteArray temporary;
    Descriptor file;
    for (int attempt = 0; file.fd < 0; ++attempt) {
        temporary = temporaryName(target);
        file.fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, newFileMode);
        if (file.fd < 0 && (errno != EEXIST || attempt == 100))
            fail(path, errno);
    }
    const auto discard = [&](int error) {
        ::unlink(temporary.constData());
        fail(path, error);
    };
    // Set outright: the umask may have narrowed it, and an existing file keeps its own.
    if (::fchmod(file.fd, mode) != 0)
        discard(errno);
    if (const int error = writeAll(file.fd, bytes))
        discard(error);
    if (::fdatasync(file.fd) != 0)
        discard(errno);
    if (::rename(temporary.constData(), target.constData()) != 0)
        discard(errno);
}

std::optional<QByteArray> readAll(int fd)
{
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::pread(fd, buffer, sizeof buffer, bytes.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return std::nullopt;
        if (count == 0)
            return bytes;
        bytes.append(buffer, count);
    }
}

// After the directory could not be synced: put the old file back (or remove the new one if
// there was none), so that a failed change leaves the file as it was. Best effort: if the
// disk refuses this too, the new file stays, which is still a whole, valid file.
void restore(const QString &path, const QByteArray &target, const QByteArray &directory, const Descriptor &previous,
             bool hadFile)
{
    try {
        if (!hadFile) {
            ::unlink(target.constData());
        } else if (previous.fd >= 0) {
            const std::optional<QByteArray> old = readAll(previous.fd);
            struct stat status {};
            if (!old || ::fstat(previous.fd, &status) != 0)
                return;
            replace(path, target, *old, status.st_mode & 07777);
        }
        syncDirectory(directory);
    } catch (const StorageError &) {
    }
}

} // namespace

namespace AtomicFile {

void write(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    const QByteArray directory = QFile::encodeName(info.absolutePath());
    removeLeftovers(info);

    // Held open so that the old contents can still be put back after the rename.
    const Descriptor previous{::open(target.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    const bool hadFile = previous.fd >= 0 || errno != ENOENT;
    mode_t mode = newFileMode;
    struct stat status {};
    if (previous.fd >= 0 && ::fstat(previous.fd, &status) == 0)
        mode = status.st_mode & 07777;

    replace(path, target, bytes, mode);
    // The rename is only durable once the directory entry is on disk too.
    if (const int error = syncDirectory(directory)) {
        restore(path, target, directory, previous, hadFile);
        fail(info.absolutePath(), error);
    }
}

} // namespace AtomicFile
