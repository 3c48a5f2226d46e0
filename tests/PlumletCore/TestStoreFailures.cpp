#include "StoreTestSupport.h"

#include "Storage/DataFileLock.h"

#include <QElapsedTimer>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Valid as it stands, with two different ids. The duplicate row replaces the second id with the
// first by exact text, so both spellings have to stay in step with that replacement.
const QByteArray twoOpenTasks = R"({"version":1,"items":[
    {"id":"AAAAAAAA-0000-4000-8000-000000000001","text":"a","priority":"low","createdAt":2000},
    {"id":"BBBBBBBB-0000-4000-8000-000000000002","text":"b","priority":"low","createdAt":1000}]})";

} // namespace

class TestStoreFailures : public QObject {
    Q_OBJECT

private:
    // Paths from fresh() may not exist yet, so a test that places a file before opening the store
    // calls mkpath first.
    DataDirectories m_directories;

private slots:
    void initTestCase()
    {
        QVERIFY(m_directories.isValid());
        qunsetenv("PLUMLET_DATA_DIR");
    }

    void unreadableFileKeepsItsBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<StorageError::Case>("kind");
        QTest::newRow("not JSON") << QByteArray("{ definitely not") << StorageError::Case::read;
        // A file of zero bytes is a read error, unlike a missing file, which opens as an empty
        // store without an issue.
        QTest::newRow("empty") << QByteArray() << StorageError::Case::read;
        QTest::newRow("newer version") << QByteArray(R"({"version":2,"items":[],"future":true})")
                                       << StorageError::Case::unsupportedVersion;
        QTest::newRow("older version") << QByteArray(R"({"version":0,"items":[]})") << StorageError::Case::unsupportedVersion;
        // Still well-formed JSON of version 1, so only the check for repeated ids can refuse it.
        QByteArray duplicated = twoOpenTasks;
        duplicated.replace("BBBBBBBB-0000-4000-8000-000000000002", "AAAAAAAA-0000-4000-8000-000000000001");
        QTest::newRow("duplicate ids") << duplicated << StorageError::Case::duplicateID;
    }

    // The issue found on opening blocks every kind of change tried below with that same error
    // kind, and none of them touches the file.
    void unreadableFileKeepsItsBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(StorageError::Case, kind);
        const QString directory = m_directories.fresh();
        QDir().mkpath(directory);
        QVERIFY(writeBytes(directory + "/todos.json", bytes));

        TodoStore store(directory, tickingClock());
        QVERIFY(store.loadIssue());
        QCOMPARE(store.loadIssue()->kind(), kind);
        QVERIFY(store.items().isEmpty());
        // Present in the duplicate row and absent from the others. The expected kind is the same
        // either way, so the load failure has to be reported before any lookup could end in
        // missingItem.
        const QUuid someId = QUuid::fromString(u"AAAAAAAA-0000-4000-8000-000000000001");
        QCOMPARE(failureOf([&] { store.add(QStringLiteral("x"), TodoPriority::normal, std::nullopt); }), kind);
        QCOMPARE(failureOf([&] { store.setCompleted(someId, true); }), kind);
        QCOMPARE(failureOf([&] { store.update(someId, QStringLiteral("y"), TodoPriority::low, std::nullopt); }), kind);
        // With a readable file, unknown ids make movePending do nothing without an error. The
        // failure here shows that the state of the file counts first.
        QCOMPARE(failureOf([&] { store.movePending(someId, QUuid::createUuid(), true); }), kind);
        QCOMPARE(bytesOf(directory + "/todos.json"), bytes);
        QVERIFY(store.items().isEmpty());
    }

    void fileThatIsNotAFileIsReported()
    {
        const QString directory = m_directories.fresh();
        // Creates a directory at the very path of the data file, so something exists there but
        // can't be read as a file.
        QDir().mkpath(directory + "/todos.json");
        TodoStore store(directory, tickingClock());
        QVERIFY(store.loadIssue());
        QCOMPARE(store.loadIssue()->kind(), StorageError::Case::read);
        QVERIFY2(store.loadIssue()->payload().startsWith(store.fileURL() + ": "), qPrintable(store.loadIssue()->payload()));
        QCOMPARE(failureOf([&] { store.add(QStringLiteral("x"), TodoPriority::normal, std::nullopt); }),
                 StorageError::Case::read);
        QVERIFY(QFileInfo(store.fileURL()).isDir());
    }

    void lockHeldElsewhereGivesWrite()
    {
        TodoStore store(m_directories.fresh(), tickingClock());
        store.add(QStringLiteral("kept"), TodoPriority::normal, std::nullopt);
        const QByteArray bytes = bytesOf(store.fileURL());
        const QList<TodoItem> items = store.items();
        // Stays locked until the end of the test, so the add below can't get the lock at any
        // moment. The first add has to come before this line.
        const DataFileLock other(store.fileURL());
        // Caught by hand because the payload is checked as well as the kind.
        try {
            store.add(QStringLiteral("blocked"), TodoPriority::normal, std::nullopt);
            QFAIL("the change ran without the lock");
        } catch (const StorageError &error) {
            QCOMPARE(error.kind(), StorageError::Case::write);
            QVERIFY2(error.payload().contains("held by another process"), qPrintable(error.payload()));
        }
        QCOMPARE(store.items(), items);
        QCOMPARE(bytesOf(store.fileURL()), bytes);
    }

    void changeRereadsFailure()
    {
        // A file that breaks after start-up: the change is abandoned, the file kept as is.
        const QString directory = m_directories.fresh();
        TodoStore store(directory, tickingClock());
        store.add(QStringLiteral("first"), TodoPriority::normal, std::nullopt);
        const QList<TodoItem> before = store.items();
        const QByteArray newer = R"({"version":3,"items":[]})";
        QVERIFY(writeBytes(store.fileURL(), newer));
        QCOMPARE(failureOf([&] { store.add(QStringLiteral("second"), TodoPriority::normal, std::nullopt); }),
                 StorageError::Case::unsupportedVersion);
        QCOMPARE(bytesOf(store.fileURL()), newer);
        QCOMPARE(store.items(), before);
        // The error goes to the caller of add alone. It isn't recorded as a load issue, and the
        // lists stay as they were after the last good read.
        QVERIFY(!store.loadIssue());
    }

    void fileDeletedWhileRunning()
    {
        Board abc(m_directories.fresh());
        QVERIFY(QFile::remove(abc.store->fileURL()));
        const QList<TodoItem> before = abc.store->items();
        // A change starts from the file, and a missing file counts as empty. So "b" is not found
        // even though the list in memory still shows it.
        QCOMPARE(failureOf([&] { abc.store->setCompleted(abc.ids["b"], true); }), StorageError::Case::missingItem);
        QCOMPARE(failureOf([&] { abc.store->update(abc.ids["b"], QStringLiteral("z"), TodoPriority::low, std::nullopt); }),
                 StorageError::Case::missingItem);
        // A change that fails must not bring the file back.
        QVERIFY(!QFileInfo::exists(abc.store->fileURL()));
        QCOMPARE(abc.store->items(), before);

        // Adding needs no existing task, so it succeeds on the empty state. Both the new file and
        // the lists then hold only this task, and a, b and c are gone from memory too.
        const TodoItem fresh = abc.store->add(QStringLiteral("fresh"), TodoPriority::normal, std::nullopt);
        QCOMPARE(abc.store->items(), QList<TodoItem>{fresh});
        QCOMPARE(abc.store->pendingItems(), QList<TodoItem>{fresh});
        QCOMPARE(Archive::decode(bytesOf(abc.store->fileURL())).items, QList<TodoItem>{fresh});
    }

    void writeFailures_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("read-only data directory") << "permissions";
        QTest::newRow("file size limit reached while writing") << "size";
    }

    void writeFailures()
    {
        QFETCH(QString, how);
        const QString directory = m_directories.fresh();
        TodoStore store(directory, tickingClock());
        QVERIFY(!store.loadIssue());
        // The 400 characters make any rewrite of this file larger than the 256 bytes allowed in
        // the size row, so the write is certain to hit the limit.
        store.add(QString(400, u'x'), TodoPriority::normal, std::nullopt);
        const QList<TodoItem> items = store.items();
        const QByteArray bytes = bytesOf(store.fileURL());

        rlimit previousLimit{};
        if (how == "permissions") {
            if (::geteuid() == 0)
                QSKIP("running as root: permissions don't stop writes (the other rows cover write failures)");
            // Without write permission on the directory, its files can still be read, but no entry
            // can be created, renamed or removed in it.
            QVERIFY(QFile::setPermissions(directory, QFile::ReadOwner | QFile::ExeOwner));
        } else if (how == "size") {
            // A file size limit stops writes for root too; ignore the signal so write() fails instead.
            std::signal(SIGXFSZ, SIG_IGN);
            QCOMPARE(::getrlimit(RLIMIT_FSIZE, &previousLimit), 0);
            rlimit small = previousLimit;
            // Only the soft limit is lowered. The hard limit stays, which lets an unprivileged
            // process raise the soft one again afterwards.
            small.rlim_cur = 256;
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        }
        // The result is kept and checked only after permissions and limit are restored. A failing
        // QCOMPARE returns from the function at once and would otherwise leave later tests with
        // the restriction.
        const auto failure = failureOf([&] { store.add(QStringLiteral("more"), TodoPriority::high, std::nullopt); });
        if (how == "permissions")
            QFile::setPermissions(directory, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        else if (how == "size")
            ::setrlimit(RLIMIT_FSIZE, &previousLimit);

        QCOMPARE(failure, StorageError::Case::write);
        QCOMPARE(store.items(), items);
        QCOMPARE(bytesOf(store.fileURL()), bytes);
        const QStringList leftovers = QDir(QFileInfo(store.fileURL()).absolutePath()).entryList(QDir::Files);
        // No temporary file is left behind.
        for (const QString &name : leftovers)
            QVERIFY2(name == "todos.json" || name == "todos.json.lock", qPrintable(name));
    }

    // A regular file where a folder of the data path belongs is no missing file: the store
    // reports the read error at once and writes nothing.
    void dataDirectoryBelowARegularFile()
    {
        // The fresh path becomes a regular file, so the store's directory "inner" can neither
        // exist nor be created below it.
        const QString file = m_directories.fresh();
        QVERIFY(writeBytes(file, "a file, not a folder"));
        TodoStore store(file + "/inner", tickingClock());
        QVERIFY(store.loadIssue());
        QCOMPARE(store.loadIssue()->kind(), StorageError::Case::read);
        QCOMPARE(failureOf([&] { store.add(QStringLiteral("more"), TodoPriority::high, std::nullopt); }),
                 StorageError::Case::read);
        QVERIFY(store.items().isEmpty());
        QCOMPARE(bytesOf(file), QByteArray("a file, not a folder"));
    }

    void lockOfDeadWriterIsTakenOver()
    {
        const QString directory = m_directories.fresh();
        QDir().mkpath(directory);
        const QString lockPath = directory + "/todos.json.lock";
        // A child takes the lock and is killed while holding it.
        const pid_t child = ::fork();
        if (child == 0) {
            // SIGKILL can't be caught, so no destructor runs and the lock file stays behind. It
            // also keeps the child from running on into the rest of the test.
            new DataFileLock(directory + "/todos.json");
            ::raise(SIGKILL);
        }
        int status = 0;
        // Reaps the child before the store is used. Until then the dead process would still have
        // an entry in the process table and its pid would look taken.
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        // Makes sure there is a leftover lock to take over, since the add below would prove
        // nothing without one.
        QVERIFY(QFileInfo::exists(lockPath));

        TodoStore store(directory, tickingClock());
        QElapsedTimer timer;
        timer.start();
        store.add(QStringLiteral("after the crash"), TodoPriority::normal, std::nullopt);
        // Two seconds is the upper bound for noticing that the owner is gone and completing the
        // whole change.
        QVERIFY2(timer.elapsed() < 2000, "a dead writer's lock held the change up");
        QCOMPARE(store.items().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestStoreFailures)
#include "TestStoreFailures.moc"
