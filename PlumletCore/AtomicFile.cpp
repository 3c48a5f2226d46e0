#include "AtomicFile.h"

#include "StorageError.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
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

} // namespace

namespace AtomicFile {

void write(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes a temporary file beside the target, syncs it and renames it over.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw StorageError::write(QStringLiteral("%1: %2").arg(path, file.errorString()));
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw StorageError::write(QStringLiteral("%1: %2").arg(path, file.errorString()));
    syncDirectory(QFileInfo(path).absolutePath());
}

} // namespace AtomicFile
