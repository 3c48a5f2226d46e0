#include "TodoStore.h"

#include "Storage/Archive.h"
#include "Storage/AtomicFile.h"
#include "Storage/DataFile.h"
#include "Storage/DataFileLock.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

TodoStore::TodoStore(std::optional<QString> directory, Clock clock, QObject *parent)
    : QObject(parent),
      m_fileURL(QDir(resolveDirectory(directory)).filePath(QStringLiteral("todos.json"))),
      m_clock(std::move(clock))
{
    try {
        std::optional<QByteArray> bytes = DataFile::readBytes(m_fileURL);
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
    const QString fromEnvironment = qEnvironmentVariable("PLUMLET_DATA_DIR");
    if (!fromEnvironment.isEmpty())
        return QDir::current().absoluteFilePath(fromEnvironment);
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
    Archive written;
    try {
        const QString directory = QFileInfo(m_fileURL).absolutePath();
        if (!QDir().mkpath(directory))
            throw StorageError::write(QStringLiteral("%1: the folder can't be created").arg(directory));
        const DataFileLock lock(m_fileURL);
        std::optional<QByteArray> bytes = DataFile::readBytes(m_fileURL);
        // Bytes that are exactly what this store last saw hold exactly that archive: the
        // common case of one running copy skips decoding the whole file on every change.
        const bool unchanged = bytes && m_lastWritten && m_lastWritten->bytes == *bytes;
        Archive archive = unchanged ? std::move(m_lastWritten->archive) : DataFile::decode(m_fileURL, bytes);
        // Both copies of the file have served their purpose; freed now, their memory holds the
        // new text. Should the save fail, the next change reads the file afresh.
        m_lastWritten.reset();
        bytes.reset();
        edit(archive);
        QByteArray encoded = archive.encode();
        AtomicFile::write(m_fileURL, encoded);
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
    QString cleaned = text.trimmed();
    if (cleaned.isEmpty())
        throw StorageError::emptyText();
    return cleaned;
}
