/*
 * Makes, lists, prunes and reads back dated copies of a data file. The name is the only record of
 * a copy: `entries` parses names into a sorted list, and listing, pruning and the question whether
 * a day has a copy all rest on it. `copyNow` reads the current bytes and hands them to `keep`,
 * which prepares the folder, writes under the first free name, and only then prunes, so a failed
 * write costs no older copy. Failures surface as `StorageError`.
 */
#include "Storage/Backups.h"

#include "Storage/DataFile.h"
#include "Storage/StorageError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Fixed width, largest unit first, so comparing two stamps as text compares their times.
// `namePattern` must accept whatever this produces, or new copies would go unlisted and unpruned.
constexpr char stampFormat[] = "yyyy-MM-dd-HHmmss";

// A copy's name: the local time it was made, and a count when several were made within the
// same second. The count keeps names unique without a second look at the clock.
const QRegularExpression &namePattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^todos-(\\d{4}-\\d{2}-\\d{2}-\\d{6})(?:-(\\d{1,4}))?\\.json$"));
    return pattern;
}

struct Entry {
    QString name;
    QString stamp;
    // 1 for a name without a suffix; the second copy of the same second carries "-2".
    int count;
};

// Newest first, by the time in the name: the files' own times change when they are copied.
QList<Entry> entries(const QString &folder)
{
    QList<Entry> found;
    const QStringList names = QDir(folder).entryList({QStringLiteral("todos-*.json")}, QDir::Files | QDir::System);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = namePattern().match(name);
        if (match.hasMatch())
            found.append({name, match.captured(1), match.captured(2).isEmpty() ? 1 : match.captured(2).toInt()});
    }
    // Counts compare as numbers: as text, "-10" would sort before "-2".
    std::sort(found.begin(), found.end(), [](const Entry &a, const Entry &b) {
        return a.stamp != b.stamp ? a.stamp > b.stamp : a.count > b.count;
    });
    return found;
}

[[noreturn]] void failWrite(const QString &what, int error)
{
    throw StorageError::write(QStringLiteral("%1: %2").arg(what, qt_error_string(error)));
}

struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Writes the copy under a hidden name and renames it into place once it is on disk, so a
// crash never leaves a cut-off copy that looks like a good one.
void writePrivately(const QString &folder, const QString &name, const QByteArray &bytes)
{
    const QByteArray target = QFile::encodeName(QDir(folder).filePath(name));
    const QByteArray partial = QFile::encodeName(
        QDir(folder).filePath(QStringLiteral(".%1.%2.part").arg(name).arg(QCoreApplication::applicationPid())));
    const QString shown = QDir(folder).filePath(name);
    // No O_EXCL: a partial file left under this same process id is truncated and reused.
    // O_NOFOLLOW makes the open fail if the name is a link.
    Descriptor file{::open(partial.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600)};
    if (file.fd < 0)
        failWrite(shown, errno);
    // Takes the error as an argument because unlink may overwrite errno. It always throws, so no
    // step after a failed one runs.
    const auto discard = [&](int error) {
        ::unlink(partial.constData());
        failWrite(shown, error);
    };
    // The mode given to open applies only to a file it creates, and the umask can narrow it; this
    // sets it in both cases.
    if (::fchmod(file.fd, 0600) != 0)
        discard(errno);
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(file.fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            discard(count < 0 ? errno : EIO);
        written += count;
    }
    if (::fdatasync(file.fd) != 0)
        discard(errno);
    // Unlike rename, link fails with EEXIST when the target exists, which `keep` relies on to try
    // the next name.
    if (::link(partial.constData(), target.constData()) != 0)
        discard(errno);
    ::unlink(partial.constData());
}

// Copies cut off when their writer died: each partial copy carries its writer's process id.
void removeAbandoned(const QString &folder)
{
    static const QRegularExpression partial(QStringLiteral("^\\.todos-.*\\.(\\d+)\\.part$"));
    QDir directory(folder);
    for (const QString &name : directory.entryList({QStringLiteral(".todos-*.part")}, QDir::Files | QDir::Hidden)) {
        // Signal 0 only probes. ESRCH means no such process; any other error, such as EPERM for
        // another user's process, leaves the file alone.
        const QRegularExpressionMatch match = partial.match(name);
        if (match.hasMatch() && ::kill(pid_t(match.captured(1).toLongLong()), 0) != 0 && errno == ESRCH)
            directory.remove(name);
    }
}

void ensureFolder(const QString &folder)
{
    if (!QDir().mkpath(folder))
        throw StorageError::write(QStringLiteral("%1: the folder can't be created").arg(folder));
    ::chmod(QFile::encodeName(folder).constData(), 0700);
}

void prune(const QString &folder)
{
    // Newest first, so with 16 copies and `kept` at 14, indexes 14 and 15 go.
    const QList<Entry> all = entries(folder);
    for (qsizetype i = Backups::kept; i < all.size(); ++i)
        QFile::remove(QDir(folder).filePath(all[i].name));
}

} // namespace

namespace Backups {

QString folder(const QString &dataFilePath)
{
    return QFileInfo(DataFile::resolvedPath(dataFilePath)).absoluteDir().filePath(QStringLiteral("backups"));
}

QString copyNow(const QString &dataFilePath)
{
    // An existing but empty file still yields a value and is copied; only a missing one gives the
    // empty name.
    const std::optional<QByteArray> bytes = DataFile::readBytes(DataFile::resolvedPath(dataFilePath));
    if (!bytes)
        return QString();
    return keep(dataFilePath, *bytes, QDateTime::currentDateTime());
}

QString keep(const QString &dataFilePath, const QByteArray &bytes, const QDateTime &at)
{
    const QString where = folder(dataFilePath);
    ensureFolder(where);
    const QString stamp = at.toLocalTime().toString(QLatin1String(stampFormat));
    QString name = QStringLiteral("todos-%1.json").arg(stamp);
    // link() refuses an existing name, so two copies made at once can't overwrite each other.
    for (int count = 2;; ++count) {
        try {
            writePrivately(where, name, bytes);
            break;
        } catch (const StorageError &) {
            // A taken name is the one failure worth retrying; anything else is rethrown. The last
            // name tried ends in "-9999", since the pattern reads at most four digits.
            if (!QFileInfo::exists(QDir(where).filePath(name)) || count > 9999)
                throw;
        }
        name = QStringLiteral("todos-%1-%2.json").arg(stamp).arg(count);
    }
    prune(where);
    removeAbandoned(where);
    return name;
}

bool madeOn(const QString &dataFilePath, QDate day)
{
    const QString prefix = day.toString(QStringLiteral("yyyy-MM-dd-"));
    const QList<Entry> all = entries(folder(dataFilePath));
    return std::any_of(all.cbegin(), all.cend(), [&prefix](const Entry &entry) { return entry.stamp.startsWith(prefix); });
}

QStringList list(const QString &dataFilePath)
{
    QStringList names;
    for (const Entry &entry : entries(folder(dataFilePath)))
        names.append(entry.name);
    return names;
}

QByteArray read(const QString &dataFilePath, const QString &name)
{
    const QString path = QDir(folder(dataFilePath)).filePath(name);
    // Checked before the disk is touched: a matching name holds no slash, so the path stays inside
    // the folder.
    if (!namePattern().match(name).hasMatch())
        throw StorageError::read(QStringLiteral("%1: not a backup's name").arg(name));
    struct stat status {};
    // lstat looks at the entry itself, so a link is refused below even if it leads to a regular
    // file.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        throw StorageError::read(QStringLiteral("%1: %2").arg(path, qt_error_string(errno)));
    if (!S_ISREG(status.st_mode))
        throw StorageError::read(QStringLiteral("%1: not a regular file").arg(path));
    const std::optional<QByteArray> bytes = DataFile::readBytes(path);
    // Reached when the copy disappears between the check above and the read, for instance through
    // another process's pruning.
    if (!bytes)
        throw StorageError::read(QStringLiteral("%1: %2").arg(path, qt_error_string(ENOENT)));
    return *bytes;
}

} // namespace Backups
