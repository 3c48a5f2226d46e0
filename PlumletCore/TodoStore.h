#pragma once

#include "Storage/Archive.h"
#include "Instant.h"
#include "Storage/StorageError.h"
#include "TodoItem.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

// Owns the tasks. Every change re-reads the data file under its lock, applies the edit to
// what is on disk, replaces the file atomically and only then replaces the lists, so a
// failed change leaves lists and file as they were and other processes' changes survive.
// Every operation throws `StorageError` on failure.
class TodoStore : public QObject {
    Q_OBJECT

public:
    explicit TodoStore(std::optional<QString> directory = std::nullopt, Clock clock = currentInstant,
                       QObject *parent = nullptr);

    // The given directory, else a non-empty PLUMLET_DATA_DIR (relative to the working
    // directory), else the per-user data location's "Plumlet".
    static QString resolveDirectory(const std::optional<QString> &directory);

    // Every task, newest first.
    const QList<TodoItem> &items() const { return m_items; }
    // The open tasks in the user's board order.
    const QList<TodoItem> &pendingItems() const { return m_pendingItems; }
    // Why the file couldn't be read at creation; while set, every change is refused so the
    // file is never overwritten.
    const std::optional<StorageError> &loadIssue() const { return m_loadIssue; }
    QString fileURL() const { return m_fileURL; }

    TodoItem add(const QString &text, TodoPriority priority, std::optional<Instant> dueAt);
    // An absent `dueAt` removes the deadline.
    void update(const QUuid &id, const QString &text, TodoPriority priority, std::optional<Instant> dueAt);
    void setCompleted(const QUuid &id, bool completed);
    // Puts an open task directly before or after another open task on the board.
    void movePending(const QUuid &id, const QUuid &relativeTo, bool after);
    // Any edit of the whole archive, through the one write path every change takes: sync and
    // import apply many tasks' changes at once with it.
    void change(const std::function<void(Archive &)> &edit);

signals:
    // Just before `items` and `pendingItems` are replaced.
    void willChange();

private:
    void apply(const Archive &archive);
    void changeItem(const QUuid &id, const std::function<void(TodoItem &)> &edit);
    static QString clean(const QString &text);

    QString m_fileURL;
    Clock m_clock;
    QList<TodoItem> m_items;
    QList<TodoItem> m_pendingItems;
    std::optional<StorageError> m_loadIssue;

    // The file's bytes as this store last read or wrote them, with the archive they hold.
    struct Snapshot {
        QByteArray bytes;
        Archive archive;
    };
    std::optional<Snapshot> m_lastWritten;
};
