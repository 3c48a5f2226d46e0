// A failing disk: every step of a change that touches the disk fails once in turn, and a
// size limit or a full file system refuses the bytes. Each time the change must fail with
// `write` (or `read` where the re-read fails), leave the lists and the file exactly as they
// were with nothing left beside it, and the same change must succeed once the fault is gone.
#include "FaultShim.h"
#include "FileOracle.h"
#include "TodoStore.h"

#include <QDir>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <functional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

enum class ChangeKind { add, complete, move, edit };

// A change that the store can make to any board of at least two open tasks.
void makeChange(TodoStore &store, ChangeKind kind)
{
    const QList<TodoItem> open = store.pendingItems();
    switch (kind) {
    case ChangeKind::add:
        store.add(QStringLiteral("after the fault"), TodoPriority::high, std::nullopt);
        return;
    case ChangeKind::complete:
        store.setCompleted(open.first().id, true);
        return;
    case ChangeKind::move:
        store.movePending(open.last().id, open.first().id, false);
        return;
    case ChangeKind::edit:
        store.update(open.first().id, QStringLiteral("edited after the fault"), TodoPriority::low, std::nullopt);
        return;
    }
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

// What the directory holds besides the lock file, which holds no data and may stay.
QStringList namesIn(const QString &directory)
{
    QStringList names = QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    names.removeOne(QStringLiteral("todos.json.lock"));
    return names;
}

// A data directory holding `tasks` open tasks, or nothing at all for zero.
void seed(const QString &directory, int tasks, int textLength = 20)
{
    TodoStore store(directory);
    for (int i = 0; i < tasks; ++i)
        store.add(QStringLiteral("task %1 ").arg(i) + QString(textLength, QLatin1Char('x')), TodoPriority::normal, std::nullopt);
}

struct Before {
    QList<TodoItem> items;
    QList<TodoItem> pending;
    QByteArray bytes;
    QStringList names;
};

class FailedChange {
public:
    FailedChange(TodoStore &store, const QString &directory)
        : m_store(store),
          m_directory(directory),
          m_before{store.items(), store.pendingItems(), bytesOf(store.fileURL()), namesIn(directory)},
          m_spy(&store, &TodoStore::willChange)
    {
    }

    // The change failed with `expected`, and nothing in memory or on disk moved.
    void verify(const std::function<void()> &change, StorageError::Case expected)
    {
        try {
            change();
            QFAIL("the change succeeded although a step of it failed");
        } catch (const StorageError &error) {
            QCOMPARE(int(error.kind()), int(expected));
            QVERIFY2(!error.payload().isEmpty(), "the error doesn't say what failed");
        }
        QCOMPARE(m_spy.count(), 0);
        QVERIFY(m_store.items() == m_before.items);
        QVERIFY(m_store.pendingItems() == m_before.pending);
        QCOMPARE(bytesOf(m_store.fileURL()), m_before.bytes);
        QCOMPARE(namesIn(m_directory), m_before.names);
    }

    // Once the fault is gone the same change goes through and the file is sound.
    void verifyRecovery(const std::function<void()> &change)
    {
        try {
            change();
        } catch (const StorageError &error) {
            QFAIL(qPrintable(QStringLiteral("the change failed after the fault was gone: ") + error.description()));
        }
        QCOMPARE(m_spy.count(), 1);
        const FileOracle::View view = FileOracle::inspect(bytesOf(m_store.fileURL()));
        QVERIFY2(view.problem.isEmpty(), qPrintable(view.problem));
        QCOMPARE(view.board.size(), m_store.items().size());
        QVERIFY(bytesOf(m_store.fileURL()) != m_before.bytes);
    }

private:
    TodoStore &m_store;
    QString m_directory;
    Before m_before;
    QSignalSpy m_spy;
};

// Sets a file size limit for this process and puts it back afterwards; SIGXFSZ is ignored
// so that writing past the limit fails with EFBIG instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { lift(); }
    void lift()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

} // namespace

class TestFailingDisk : public QObject {
    Q_OBJECT

private slots:
    void init() { faultShimDisarm(); }
    void cleanup() { faultShimDisarm(); }

    void stepFailsOnce_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("tasks");
        QTest::addColumn<int>("expected");

        const int write = int(StorageError::Case::write);
        const int read = int(StorageError::Case::read);
        struct Step {
            const char *name;
            const char *op;
            int error;
            int tasks;
            int expected;
        };
        const Step steps[] = {
            {"creating the directory, first change", "mkdir", EACCES, 0, write},
            {"creating the directory", "mkdir", EIO, 3, write},
            {"opening the lock file", "lockopen", EIO, 3, write},
            {"taking the lock", "flock", ENOLCK, 3, write},
            {"re-reading, open", "openread", EIO, 3, read},
            {"re-reading, read", "read", EIO, 3, read},
            {"opening the temporary file, first change", "opentemp", ENOSPC, 0, write},
            {"opening the temporary file", "opentemp", EDQUOT, 3, write},
            {"writing, first change", "write", ENOSPC, 0, write},
            {"writing a small file", "write", ENOSPC, 3, write},
            {"writing a large file", "write", EIO, 400, write},
            {"fsync of the file", "filesync", EIO, 3, write},
            {"fsync of a large file", "filesync", EIO, 400, write},
            {"the rename, first change", "rename", EIO, 0, write},
            {"the rename", "rename", EIO, 3, write},
            {"opening the directory to sync it", "opendir", EIO, 3, write},
            {"fsync of the directory, first change", "dirsync", EIO, 0, write},
            {"fsync of the directory", "dirsync", EIO, 3, write},
        };
        const std::pair<const char *, ChangeKind> changes[] = {
            {"add", ChangeKind::add}, {"complete", ChangeKind::complete}, {"move", ChangeKind::move}, {"edit", ChangeKind::edit}};
        for (const Step &step : steps) {
            for (const auto &[changeName, kind] : changes) {
                // Only an add can be a first change: the others need tasks to act on.
                if (step.tasks == 0 && kind != ChangeKind::add)
                    continue;
                QTest::addRow("%s, %s", step.name, changeName)
                    << QString::fromLatin1(step.op) << step.error << step.tasks << step.expected;
            }
        }
    }

    void stepFailsOnce()
    {
        QFETCH(QString, op);
        QFETCH(int, error);
        QFETCH(int, tasks);
        QFETCH(int, expected);
        const QString row = QString::fromLatin1(QTest::currentDataTag());
        const ChangeKind kind = row.endsWith(QLatin1String("complete")) ? ChangeKind::complete
            : row.endsWith(QLatin1String("move"))                        ? ChangeKind::move
            : row.endsWith(QLatin1String("edit"))                        ? ChangeKind::edit
                                                                         : ChangeKind::add;

        QTemporaryDir root;
        const QString directory = root.filePath(QStringLiteral("data"));
        if (tasks > 0)
            seed(directory, tasks);
        TodoStore store(directory);
        QVERIFY(!store.loadIssue());
        FailedChange failed(store, directory);

        const auto change = [&store, kind] { makeChange(store, kind); };
        faultShimArm(op.toLatin1().constData(), QFile::encodeName(root.path()).constData(), 1, error);
        failed.verify(change, StorageError::Case(expected));
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(faultShimInjected() == 1, "the step never ran, so nothing was proven");
        faultShimDisarm();
        failed.verifyRecovery(change);
    }

    // A size limit stops the new file part way: the disk-full case on any file system.
    void fileSizeLimit_data()
    {
        QTest::addColumn<int>("tasks");
        QTest::newRow("small file, written in one go") << 3;
        QTest::newRow("large file, written in pieces") << 600;
    }

    void fileSizeLimit()
    {
        QFETCH(int, tasks);
        QTemporaryDir root;
        const QString directory = root.filePath(QStringLiteral("data"));
        seed(directory, tasks);
        TodoStore store(directory);
        FailedChange failed(store, directory);
        const auto change = [&store] { makeChange(store, ChangeKind::add); };
        {
            FileSizeLimit limit(rlim_t(QFileInfo(store.fileURL()).size()) + 16);
            failed.verify(change, StorageError::Case::write);
        }
        if (QTest::currentTestFailed())
            return;
        failed.verifyRecovery(change);
    }

    // A small file system that really runs full (needs the right to mount one).
    void fullFileSystem()
    {
        QTemporaryDir root;
        const QByteArray mountPoint = QFile::encodeName(root.path());
        if (::mount("tuvelle-test", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("mounting a small file system needs root (or CAP_SYS_ADMIN)");
        const auto unmount = qScopeGuard([&mountPoint] { ::umount2(mountPoint.constData(), MNT_DETACH); });
        const QString directory = root.filePath(QStringLiteral("data"));
        seed(directory, 120);
        const qint64 fileSize = QFileInfo(directory + QStringLiteral("/todos.json")).size();
        QVERIFY2(fileSize > 16 * 1024, "the file must be larger than the space left");

        // Fill what is left, so the next file can't be written beside the old one.
        QFile filler(root.filePath(QStringLiteral("filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
        filler.close();

        TodoStore store(directory);
        QVERIFY(!store.loadIssue());
        FailedChange failed(store, directory);
        const auto change = [&store] { makeChange(store, ChangeKind::edit); };
        failed.verify(change, StorageError::Case::write);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(filler.remove());
        failed.verifyRecovery(change);
    }
};

QTEST_GUILESS_MAIN(TestFailingDisk)
#include "TestFailingDisk.moc"
