#pragma once

#include "Storage/Archive.h"
#include "Instant.h"
#include "Storage/StorageError.h"
#include "TodoItem.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

// A task taken out of the data file, with what puts it back in its place on the board: the
// task that followed it there and, should that one be gone too, its position.
struct RemovedTask {
    TodoItem task;
    qsizetype boardIndex = 0;
    std::optional<QUuid> boardNext;

    friend bool operator==(const RemovedTask &, const RemovedTask &) = default;
};

// Owns the tasks. Every change re-reads the data file under its lock, applies the edit to
// what is on disk, replaces the file atomically and only then replaces the lists, so a
// failed change leaves lists and file as they were and other processes' changes survive.
// A change whose file would hold the very bytes it holds now leaves it alone.
// Every operation throws `StorageError` on failure.
class TodoStore : public QObject {
    Q_OBJECT

public:
    explicit TodoStore(std::optional<QString> directory = std::nullopt, Clock clock = currentInstant,
                       QObject *parent = nullptr);

    // The given directory, else a non-empty PLUMLET_DATA_DIR (relative to the working
    // directory), else the per-user data location's "Plumlet". Throws `read` naming the
    // variable when PLUMLET_DATA_DIR holds bytes that are not UTF-8.
    static QString resolveDirectory(const std::optional<QString> &directory);

    // Every task, newest first.
    const QList<TodoItem> &items() const { return m_items; }
    // The open tasks in the user's board order.
    const QList<TodoItem> &pendingItems() const { return m_pendingItems; }
    // Why the file couldn't be read at creation or at the latest refresh; while set, every
    // change is refused so the file is never overwritten. A later good read clears it.
    const std::optional<StorageError> &loadIssue() const { return m_loadIssue; }
    // The data file's path as the user named it, perhaps a link; empty when not even the
    // folder could be named (see resolveDirectory), and then `loadIssue` says why.
    QString fileURL() const { return m_fileURL; }

    TodoItem add(const QString &text, TodoPriority priority, std::optional<Instant> dueAt);
    // An absent `dueAt` removes the deadline.
    void update(const QUuid &id, const QString &text, TodoPriority priority, std::optional<Instant> dueAt);
    void setCompleted(const QUuid &id, bool completed);
    // Puts an open task directly before or after another open task on the board.
    void movePending(const QUuid &id, const QUuid &relativeTo, bool after);
    // Takes these tasks out of the file and gives them in board order; ids no longer in the
    // file (another process deleted them first) are passed over.
    QList<RemovedTask> remove(const QList<QUuid> &ids);
    // Takes out every task completed before `cutoff`.
    QList<RemovedTask> removeCompletedBefore(Instant cutoff);
    // Puts removed tasks back in their places with their ids and times; a task whose id is
    // in the file again is left as it is there.
    void putBack(const QList<RemovedTask> &removed);
    // Makes the backup called `name` the file's content, as one change under the lock, even
    // over a file that can't be read (not when its folder can't be named: that throws
    // `loadIssue`). The file as it stood is kept as a backup first, so restoring is itself
    // recoverable; gives that backup's name (empty with no file).
    QString restoreBackup(const QString &name);

    // Reads the file again after another process may have changed it. Bytes that are what
    // the store last saw change nothing; a file that can't be read keeps the lists and sets
    // `loadIssue`; a good read installs the file's tasks and clears it.
    void refresh();

    // Any edit of the whole archive, through the one write path every change takes: sync and
    // import apply many tasks' changes at once with it.
    void change(const std::function<void(Archive &)> &edit);

signals:
    // Just before `items` and `pendingItems` are replaced.
    void willChange();
    // Right after they are replaced, once per change; views read the new lists here.
    void changed();
    // After `loadIssue` was set or cleared by a refresh.
    void loadIssueChanged();

private:
    void apply(const Archive &archive);
    // The write path under the lock: given the file's bytes, `produce` gives what to write.
    void commit(const std::function<Archive(std::optional<QByteArray> &)> &produce);
    void changeItem(const QUuid &id, const std::function<void(TodoItem &)> &edit);
    QList<RemovedTask> removeWhere(const std::function<bool(const TodoItem &)> &chosen);
    void keepDailyBackup(const QByteArray &bytes);
    void setLoadIssue(std::optional<StorageError> issue);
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
    // The local day whose backup is known to exist, so only a day's first change looks.
    QDate m_backedUpOn;
};
