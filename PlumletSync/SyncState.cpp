/*
 * Turns the sync state into compact JSON and back. Tasks are stored apart from their server
 * details: saving writes them as one "synced" list beside the "entries", and loading joins the two
 * by task id, so both must agree. Storage failures leave here as SyncError with the storage
 * error's payload. A missing or empty file loads as a fresh state, while a damaged one throws
 * instead of passing for a first sync.
 */
#include "SyncState.h"

#include "Storage/AtomicFile.h"
#include "Storage/DataFile.h"
#include "Storage/StorageError.h"
#include "SyncError.h"
#include "Uuid.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int stateVersion = 1;

// Appends the suffix to the resolved file's full name, extension included: "tasks.json" with
// ".sync" gives "tasks.json.sync" in the same directory. Resolving first gives every path that
// leads to one data file the same state and lock.
QString besideData(const QString &dataFilePath, const QString &suffix)
{
    const QFileInfo data(DataFile::resolvedPath(dataFilePath));
    return data.absolutePath() + u'/' + data.fileName() + suffix;
}

QJsonObject accountObject(const SyncAccount &account)
{
    return {{QStringLiteral("calendar"), account.calendar.toString()},
            {QStringLiteral("calendarName"), account.calendarName},
            {QStringLiteral("pinnedSha256"), QString::fromLatin1(account.pinnedSha256)},
            {QStringLiteral("server"), account.server.toString()},
            {QStringLiteral("user"), account.user}};
}

// Reads back the keys written by accountObject(). A missing or mistyped value becomes an empty
// string or URL here, not an error.
SyncAccount accountFrom(const QJsonObject &object)
{
    return {QUrl(object.value(QStringLiteral("server")).toString()), object.value(QStringLiteral("user")).toString(),
            QUrl(object.value(QStringLiteral("calendar")).toString()),
            object.value(QStringLiteral("calendarName")).toString(),
            object.value(QStringLiteral("pinnedSha256")).toString().toLatin1()};
}

// The agreed copies travel in the data file's own task format, read back by its own checks.
QJsonArray baseTasks(const QHash<QUuid, SyncEntry> &entries)
{
    // The hash has no fixed order, so the list may be ordered differently on each save. That does
    // no harm, because load() finds tasks by id.
    QList<TodoItem> tasks;
    tasks.reserve(entries.size());
    for (const SyncEntry &entry : entries)
        tasks.append(entry.base.task);
    // encodeTasks() yields bytes, which are parsed again so that the tasks nest in the state as a
    // JSON array and not as a quoted string.
    return QJsonDocument::fromJson(encodeTasks(tasks)).array();
}

} // namespace

QString SyncState::pathFor(const QString &dataFilePath)
{
    return besideData(dataFilePath, QStringLiteral(".sync"));
}

QString SyncState::lockPathFor(const QString &dataFilePath)
{
    return besideData(dataFilePath, QStringLiteral(".sync-lock"));
}

QByteArray SyncState::hashOf(const QByteArray &dataFileBytes)
{
    // Lowercase hex, 64 characters, so the hash fits into a JSON string unchanged.
    return QCryptographicHash::hash(dataFileBytes, QCryptographicHash::Sha256).toHex();
}

SyncState SyncState::load(const QString &path)
{
    SyncState state;
    std::optional<QByteArray> bytes;
    try {
        bytes = DataFile::readBytes(path);
    } catch (const StorageError &error) {
        throw SyncError(QStringLiteral("无法读取同步状态：%1"), {error.payload()});
    }
    // An empty file is one whose first save was cut short.
    if (!bytes || bytes->isEmpty())
        return state;
    const auto broken = [&path] { return SyncError(QStringLiteral("同步状态 %1 已损坏；删除它即可重新开始同步"), {path}); };
    QJsonParseError parseError{};
    const QJsonObject root = QJsonDocument::fromJson(*bytes, &parseError).object();
    // A missing version reads as 0, and a document that isn't an object gives an empty root, so
    // both are rejected here along with other versions.
    if (parseError.error != QJsonParseError::NoError || root.value(QStringLiteral("version")).toInt() != stateVersion)
        throw broken();
    state.account = accountFrom(root.value(QStringLiteral("account")).toObject());
    state.syncToken = root.value(QStringLiteral("syncToken")).toString();
    state.dataHash = root.value(QStringLiteral("dataHash")).toString().toLatin1();

    Archive synced;
    try {
        // The stored list is wrapped as a small archive, so Archive::decode() applies the data
        // file's checks to it. The version given is the archive's current one, separate from
        // stateVersion.
        const QJsonObject archive{{QStringLiteral("version"), Archive::currentVersion},
                                  {QStringLiteral("items"), root.value(QStringLiteral("synced"))}};
        synced = Archive::decode(QJsonDocument(archive).toJson(QJsonDocument::Compact));
    } catch (const StorageError &) {
        // The decoder's own reason is dropped: the user gets the same message, with the path to
        // delete, as for other damage.
        throw broken();
    }
    // Lookup table for joining each entry below to its agreed task.
    QHash<QUuid, TodoItem> tasks;
    for (const TodoItem &task : std::as_const(synced.items))
        tasks.insert(task.id, task);
    const QJsonArray entries = root.value(QStringLiteral("entries")).toArray();
    state.entries.reserve(entries.size());
    for (const QJsonValue &value : entries) {
        const QJsonObject object = value.toObject();
        const QByteArray idText = object.value(QStringLiteral("id")).toString().toLatin1();
        const std::optional<QUuid> id = Uuid::fromCanonical(std::string_view(idText.constData(), idText.size()));
        // An entry without its task would have no agreed copy to compare against, so the whole
        // file is refused. The reverse, a task without an entry, is ignored.
        if (!id || !tasks.contains(*id))
            throw broken();
        SyncEntry entry{object.value(QStringLiteral("uid")).toString(), object.value(QStringLiteral("path")).toString(),
                        object.value(QStringLiteral("etag")).toString(),
                        object.value(QStringLiteral("ics")).toString().toUtf8(), SyncedTask{tasks.value(*id), std::nullopt}};
        // A missing key stays nullopt, which SyncedFields::same() treats as different from a
        // stored 0. save() likewise leaves the field out when there is no key.
        if (object.contains(QStringLiteral("sortKey")))
            entry.base.sortKey = object.value(QStringLiteral("sortKey")).toInteger();
        // If an id occurs twice, the later entry replaces the earlier one.
        state.entries.insert(*id, std::move(entry));
    }
    return state;
}

void SyncState::save(const QString &path) const
{
    QJsonArray list;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        QJsonObject object{{QStringLiteral("etag"), it->etag},
                           {QStringLiteral("path"), it->path},
                           {QStringLiteral("ics"), QString::fromUtf8(it->ics)},
                           {QStringLiteral("id"), QString::fromLatin1(Uuid::canonicalText(it.key()))},
                           {QStringLiteral("uid"), it->uid}};
        if (it->base.sortKey)
            object.insert(QStringLiteral("sortKey"), *it->base.sortKey);
        list.append(object);
    }
    const QJsonObject root{{QStringLiteral("account"), accountObject(account)},
                           {QStringLiteral("dataHash"), QString::fromLatin1(dataHash)},
                           {QStringLiteral("entries"), list},
                           {QStringLiteral("syncToken"), syncToken},
                           {QStringLiteral("synced"), baseTasks(entries)},
                           {QStringLiteral("version"), stateVersion}};
    // The state names the account and holds every task: private to the user. The atomic
    // write keeps the mode of the file it replaces, so the first one is made private first.
    const QByteArray native = QFile::encodeName(path);
    // O_EXCL makes this fail when the file already exists, and that result is deliberately
    // ignored: the file is there and keeps its mode. If the process stops between this call and
    // the write, an empty file remains, which load() accepts as a fresh state.
    const int made = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (made >= 0)
        ::close(made);
    try {
        AtomicFile::write(path, QJsonDocument(root).toJson(QJsonDocument::Compact));
    } catch (const StorageError &error) {
        throw SyncError(QStringLiteral("无法保存同步状态：%1"), {error.payload()});
    }
}
