#include "TodoStore.h"

#include "Storage/Archive.h"
#include "Storage/AtomicFile.h"
#include "Storage/Backups.h"
#include "Storage/DataFile.h"
#include "Storage/DataFileLock.h"
#include "Storage/LoneSurrogates.h"
#include "Storage/Utf8.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

TodoStore::TodoStore(std::optional<QString> directory, Clock clock, QObject *parent)
    : QObject(parent), m_clock(std::move(clock))
{
    try {
        m_fileURL = QDir(resolveDirectory(directory)).filePath(QStringLiteral("todos.json"));
        const QString target = DataFile::target(m_fileURL);
        DataFileLock::checkPlace(target);
        std::optional<QByteArray> bytes = DataFile::readBytes(target);
        Archive archive = DataFile::decode(m_fileURL, bytes);
        if (bytes)
            m_lastWritten = Snapshot{std::move(*bytes), archive};
        apply(archive);
    } catch (const StorageError &error) {
        m_loadIssue = error;
    }
}

QString TodoStore::resolveDirectory(const std::optional<QString> &directory)
{
    if (directory)
        return QDir::current().absoluteFilePath(*directory);
    // Read as bytes: Qt turns bytes that aren't UTF-8 into U+FFFD, which would name another
    // folder and put the tasks there without a word.
    const QByteArray fromEnvironment = qgetenv("PLUMLET_DATA_DIR");
    if (!Utf8::isValid(fromEnvironment))
        throw StorageError::read(QStringLiteral("PLUMLET_DATA_DIR holds bytes that are not UTF-8: give it a UTF-8 path"));
    if (!fromEnvironment.isEmpty())
        return QDir::current().absoluteFilePath(QString::fromUtf8(fromEnvironment));
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/Plumlet");
}

TodoItem TodoStore::add(const QString &text, TodoPriority priority, std::optional<Instant> dueAt)
{
    const TodoItem task{QUuid::createUuid(), clean(text), priority, m_clock(), dueAt, std::nullopt};
    change([&task](Archive &archive) {
        archive.items.prepend(task);
        if (archive.boardOrder)
            archive.boardOrder->prepend(task.id);
    });
    return task;
}

void TodoStore::update(const QUuid &id, const QString &text, TodoPriority priority, std::optional<Instant> dueAt)
{
    const QString cleaned = clean(text);
    changeItem(id, [&](TodoItem &task) {
        task.text = cleaned;
        task.priority = priority;
        task.dueAt = dueAt;
    });
}

void TodoStore::setCompleted(const QUuid &id, bool completed)
{
    changeItem(id, [this, completed](TodoItem &task) {
        if (completed && !task.completedAt)
            task.completedAt = m_clock();
        else if (!completed)
            task.completedAt.reset();
    });
}

void TodoStore::movePending(const QUuid &id, const QUuid &relativeTo, bool after)
{
    if (id == relativeTo)
        return;
    change([&](Archive &archive) {
        QList<TodoItem> board = archive.boardItems();
        const auto openAt = [&board](const QUuid &wanted) -> qsizetype {
            for (qsizetype i = 0; i < board.size(); ++i) {
                if (board[i].id == wanted && !board[i].isCompleted())
                    return i;
            }
            return -1;
        };
        const qsizetype from = openAt(id);
        const qsizetype target = openAt(relativeTo);
        if (from < 0 || target < 0)
            return;
        const TodoItem moved = board.takeAt(from);
        board.insert(target + (after ? 1 : 0) - (from < target ? 1 : 0), moved);
        QList<QUuid> order;
        order.reserve(board.size());
        for (const TodoItem &task : std::as_const(board))
            order.append(task.id);
        archive.boardOrder = std::move(order);
    });
}

QList<RemovedTask> TodoStore::remove(const QList<QUuid> &ids)
{
    return removeWhere([&ids](const TodoItem &task) { return ids.contains(task.id); });
}

QList<RemovedTask> TodoStore::removeCompletedBefore(Instant cutoff)
{
    return removeWhere([cutoff](const TodoItem &task) { return task.completedAt && *task.completedAt < cutoff; });
}

QList<RemovedTask> TodoStore::removeWhere(const std::function<bool(const TodoItem &)> &chosen)
{
    QList<RemovedTask> removed;
    change([&](Archive &archive) {
        removed.clear();
        const QList<TodoItem> board = archive.boardItems();
        QSet<QUuid> gone;
        for (qsizetype i = 0; i < board.size(); ++i) {
            if (!chosen(board[i]))
                continue;
            std::optional<QUuid> next;
            if (i + 1 < board.size())
                next = board[i + 1].id;
            removed.append({board[i], i, next});
            gone.insert(board[i].id);
        }
        archive.items.removeIf([&gone](const TodoItem &task) { return gone.contains(task.id); });
        if (archive.boardOrder)
            archive.boardOrder->removeIf([&gone](const QUuid &id) { return gone.contains(id); });
    });
    return removed;
}

void TodoStore::putBack(const QList<RemovedTask> &removed)
{
    // Last first: each task's follower on the board is then back already when it is placed.
    QList<RemovedTask> ordered = removed;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const RemovedTask &a, const RemovedTask &b) { return a.boardIndex > b.boardIndex; });
    change([&ordered](Archive &archive) {
        for (const RemovedTask &entry : std::as_const(ordered)) {
            const bool present = std::any_of(archive.items.cbegin(), archive.items.cend(),
                                             [&entry](const TodoItem &task) { return task.id == entry.task.id; });
            if (present)
                continue;
            archive.items.append(entry.task);
            if (!archive.boardOrder)
                continue; // without a stored order the board is newest first, which puts it back
            QList<QUuid> &order = *archive.boardOrder;
            qsizetype at = entry.boardNext ? order.indexOf(*entry.boardNext) : -1;
            if (at < 0)
                at = std::min(entry.boardIndex, order.size());
            order.insert(at, entry.task.id);
        }
    });
}

QString TodoStore::restoreBackup(const QString &name)
{
    // Without a folder to name there is neither a copy to read nor a file to replace.
    if (m_fileURL.isEmpty())
        throw *m_loadIssue;
    Archive restored;
    try {
        restored = Archive::decode(Backups::read(m_fileURL, name));
    } catch (const StorageError &error) {
        if (error.kind() != StorageError::Case::read)
            throw;
        throw StorageError::read(QStringLiteral("%1: %2").arg(name, error.payload()));
    }
    // Unlike other changes this one may replace a file that can't be read: its bytes are
    // kept as they are in a backup first, and what replaces them is a checked archive.
    QString previous;
    commit([&](std::optional<QByteArray> &bytes) {
        if (bytes)
            previous = Backups::keep(m_fileURL, *bytes, QDateTime::currentDateTime());
        return restored;
    });
    setLoadIssue(std::nullopt);
    return previous;
}

void TodoStore::refresh()
{
    std::optional<QByteArray> bytes;
    Archive archive;
    try {
        bytes = DataFile::readBytes(DataFile::target(m_fileURL));
        const bool same = bytes ? m_lastWritten && m_lastWritten->bytes == *bytes
                                : !m_lastWritten && m_items.isEmpty();
        if (same && !m_loadIssue)
            return;
        archive = DataFile::decode(m_fileURL, bytes);
    } catch (const StorageError &error) {
        setLoadIssue(error);
        return;
    }
    if (bytes)
        m_lastWritten = Snapshot{std::move(*bytes), archive};
    else
        m_lastWritten.reset();
    apply(archive);
    setLoadIssue(std::nullopt);
}

void TodoStore::setLoadIssue(std::optional<StorageError> issue)
{
    if (m_loadIssue == issue)
        return;
    m_loadIssue = std::move(issue);
    emit loadIssueChanged();
}

void TodoStore::keepDailyBackup(const QByteArray &bytes)
{
    const QDateTime now = QDateTime::currentDateTime();
    if (m_backedUpOn == now.date())
        return;
    // A copy that can't be made must not stop the change the user asked for; the next
    // change tries again.
    try {
        if (!Backups::madeOn(m_fileURL, now.date()))
            Backups::keep(m_fileURL, bytes, now);
        m_backedUpOn = now.date();
    } catch (const StorageError &) {
    }
}

void TodoStore::apply(const Archive &archive)
{
    const QList<TodoItem> board = archive.boardItems();
    QList<TodoItem> pending;
    pending.reserve(board.size());
    for (const TodoItem &task : board) {
        if (!task.isCompleted())
            pending.append(task);
    }
    emit willChange();
    m_pendingItems = std::move(pending);
    m_items = archive.items;
    emit changed();
}

void TodoStore::change(const std::function<void(Archive &)> &edit)
{
    if (m_loadIssue)
        throw *m_loadIssue;
    commit([&](std::optional<QByteArray> &bytes) {
        // Bytes that are exactly what this store last saw hold exactly that archive: the
        // common case of one running copy skips decoding the whole file on every change.
        const bool unchanged = bytes && m_lastWritten && m_lastWritten->bytes == *bytes;
        Archive archive = unchanged ? std::move(m_lastWritten->archive) : DataFile::decode(m_fileURL, bytes);
        // The bytes just read stay to be compared with the new text; this copy has served its
        // purpose. Should the save fail, the next change reads the file afresh.
        m_lastWritten.reset();
        edit(archive);
        return archive;
    });
}

void TodoStore::commit(const std::function<Archive(std::optional<QByteArray> &)> &produce)
{
    Archive written;
    try {
        // Through a link to where the data really lives: the lock, the temporary file and the
        // rename all happen beside the link's target, and the link stays in place.
        const QString target = DataFile::target(m_fileURL);
        DataFile::createFolder(QFileInfo(target).absolutePath());
        const DataFileLock lock(target);
        std::optional<QByteArray> bytes = DataFile::readBytes(target);
        Archive archive = produce(bytes);
        QByteArray encoded = archive.encode();
        // A change that changes nothing (a task another copy deleted first, a task completed
        // again) leaves the file alone, so other copies and sync see no change that isn't one.
        // A file not in our own form still is rewritten into it.
        const bool same = bytes ? encoded == *bytes : archive == Archive{};
        if (!same) {
            if (bytes)
                keepDailyBackup(*bytes);
            bytes.reset();
            AtomicFile::write(target, encoded);
        }
        if (bytes || !same)
            m_lastWritten = Snapshot{std::move(encoded), archive};
        written = std::move(archive);
    } catch (const StorageError &) {
        throw;
    } catch (const std::exception &error) {
        throw StorageError::write(QString::fromLocal8Bit(error.what()));
    }
    apply(written);
}

void TodoStore::changeItem(const QUuid &id, const std::function<void(TodoItem &)> &edit)
{
    change([&](Archive &archive) {
        for (TodoItem &task : archive.items) {
            if (task.id == id) {
                edit(task);
                return;
            }
        }
        throw StorageError::missingItem();
    });
}

QString TodoStore::clean(const QString &text)
{
    // QString::trimmed strips exactly the Unicode white space and line breaks (Z*, tab to
    // carriage return, NEL) from both ends and leaves inner ones alone.
    // A lone surrogate can't be written as UTF-8; stored as U+FFFD, the lists hold exactly
    // what the file does.
    QString cleaned = LoneSurrogates::replace(text).trimmed();
    if (cleaned.isEmpty())
        throw StorageError::emptyText();
    return cleaned;
}
