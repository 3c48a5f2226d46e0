// A writer process for the crash and many-writer runs: makes random changes through
// TodoStore and journals each one before ("B <change>") and after ("E") it, so a checker
// knows which change was in flight when the process died.
//
//   DurabilityWriter --dir D --journal J --name N --seed S [--changes C] [--own-only]
//
// Without --changes it changes until killed. With --own-only it completes, reopens and edits
// only the tasks it added itself (moves still pick any open task), after every change it
// checks that no task it has ever seen has gone from the file, and a change refused with
// `write` (the lock stayed taken for the whole wait) is journalled ("R") and made again.
#include "Change.h"
#include "Storage/StorageError.h"
#include "TodoStore.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSet>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace {

class Journal {
public:
    explicit Journal(const QString &path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644))
    {
    }
    ~Journal() { ::close(m_fd); }
    // One write per line, so a kill leaves whole lines only.
    void line(const QString &text)
    {
        const QByteArray bytes = text.toUtf8() + '\n';
        if (::write(m_fd, bytes.constData(), size_t(bytes.size())) != bytes.size())
            ::_exit(4);
    }

private:
    int m_fd;
};

struct Options {
    QString directory;
    QString journal;
    QString name;
    quint32 seed = 1;
    int changes = 0;
    bool ownOnly = false;
};

Options parseOptions(const QCoreApplication &app)
{
    QCommandLineParser parser;
    parser.addOptions({{QStringLiteral("dir"), QStringLiteral("data directory"), QStringLiteral("dir")},
                       {QStringLiteral("journal"), QStringLiteral("journal file"), QStringLiteral("file")},
                       {QStringLiteral("name"), QStringLiteral("prefix of this writer's texts"), QStringLiteral("name")},
                       {QStringLiteral("seed"), QStringLiteral("random seed"), QStringLiteral("n")},
                       {QStringLiteral("changes"), QStringLiteral("changes to make, 0 for endless"), QStringLiteral("n")},
                       {QStringLiteral("own-only"), QStringLiteral("complete, reopen and edit only own tasks")}});
    parser.process(app);
    return {parser.value(QStringLiteral("dir")),         parser.value(QStringLiteral("journal")),
            parser.value(QStringLiteral("name")),        parser.value(QStringLiteral("seed")).toUInt(),
            parser.value(QStringLiteral("changes")).toInt(), parser.isSet(QStringLiteral("own-only"))};
}

class Writer {
public:
    explicit Writer(const Options &options)
        : m_options(options), m_random(options.seed), m_store(options.directory), m_journal(options.journal)
    {
    }

    int run()
    {
        if (m_store.loadIssue()) {
            m_journal.line(QStringLiteral("X load ") + m_store.loadIssue()->payload());
            return 2;
        }
        m_journal.line(QStringLiteral("READY"));
        for (int made = 0; m_options.changes == 0 || made < m_options.changes; ++made) {
            const auto [change, ids] = choose(made);
            m_journal.line(QStringLiteral("B ") + change.line());
            for (int attempt = 1;; ++attempt) {
                try {
                    perform(change, ids);
                    break;
                } catch (const StorageError &error) {
                    // Among busy writers a change may be refused because the lock stayed
                    // taken for the whole wait; refused is not lost, so it is made again.
                    if (m_options.ownOnly && error.kind() == StorageError::Case::write && attempt < 5) {
                        m_journal.line(QStringLiteral("R ") + error.payload());
                        continue;
                    }
                    m_journal.line(QStringLiteral("X %1 %2").arg(int(error.kind())).arg(error.payload()));
                    return 2;
                }
            }
            m_journal.line(QStringLiteral("E"));
            if (m_options.ownOnly && !nothingLost())
                return 3;
        }
        return 0;
    }

private:
    struct Choice {
        Change change;
        std::pair<QUuid, QUuid> ids;
    };

    QList<TodoItem> candidates(bool open, bool ownOnly) const
    {
        QList<TodoItem> found;
        for (const TodoItem &task : m_store.items()) {
            if (task.isCompleted() != open && (!ownOnly || m_own.contains(task.id)))
                found.append(task);
        }
        return found;
    }

    const TodoItem &pick(const QList<TodoItem> &from) { return from[qsizetype(m_random() % from.size())]; }

    Choice choose(int made)
    {
        const QString added = QStringLiteral("%1n%2").arg(m_options.name).arg(made);
        const unsigned roll = m_random() % 100;
        const bool own = m_options.ownOnly;
        if (roll >= 30 && roll < 50) {
            const auto open = candidates(true, own);
            if (!open.isEmpty()) {
                const TodoItem &task = pick(open);
                return {{Change::Kind::done, task.text, {}, false}, {task.id, {}}};
            }
        } else if (roll >= 50 && roll < 65) {
            const auto done = candidates(false, own);
            if (!done.isEmpty()) {
                const TodoItem &task = pick(done);
                return {{Change::Kind::reopen, task.text, {}, false}, {task.id, {}}};
            }
        } else if (roll >= 65 && roll < 80) {
            QList<TodoItem> all = candidates(true, own) + candidates(false, own);
            if (!all.isEmpty()) {
                const TodoItem &task = pick(all);
                const QString edited = QStringLiteral("%1e%2").arg(m_options.name).arg(made);
                return {{Change::Kind::edit, task.text, edited, false}, {task.id, {}}};
            }
        } else if (roll >= 80) {
            const QList<TodoItem> &open = m_store.pendingItems();
            if (open.size() >= 2) {
                const TodoItem &moved = pick(open);
                const TodoItem &target = pick(open);
                return {{Change::Kind::move, moved.text, target.text, bool(m_random() % 2)}, {moved.id, target.id}};
            }
        }
        return {{Change::Kind::add, added, {}, false}, {}};
    }

    void perform(const Change &change, const std::pair<QUuid, QUuid> &ids)
    {
        switch (change.kind) {
        case Change::Kind::add:
            m_own.insert(m_store.add(change.text, TodoPriority::normal, std::nullopt).id);
            break;
        case Change::Kind::done:
        case Change::Kind::reopen:
            m_store.setCompleted(ids.first, change.kind == Change::Kind::done);
            break;
        case Change::Kind::edit:
            m_store.update(ids.first, change.other, TodoPriority::normal, std::nullopt);
            break;
        case Change::Kind::move:
            m_store.movePending(ids.first, ids.second, change.after);
            break;
        }
    }

    // Every task seen so far, by any writer, must still be in the file this change wrote.
    bool nothingLost()
    {
        QSet<QUuid> present;
        for (const TodoItem &task : m_store.items())
            present.insert(task.id);
        for (const QUuid &id : std::as_const(m_seen)) {
            if (!present.contains(id)) {
                m_journal.line(QStringLiteral("LOST ") + id.toString(QUuid::WithoutBraces));
                return false;
            }
        }
        m_seen.unite(present);
        return true;
    }

    Options m_options;
    std::mt19937 m_random;
    TodoStore m_store;
    Journal m_journal;
    QSet<QUuid> m_own;
    QSet<QUuid> m_seen;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const Options options = parseOptions(app);
    if (options.directory.isEmpty() || options.journal.isEmpty() || options.name.isEmpty())
        return 64;
    return Writer(options).run();
}
