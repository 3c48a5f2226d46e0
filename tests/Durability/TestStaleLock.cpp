// The lock a dead writer left behind never blocks the next change for long, and a live
// writer's lock is never taken from it.
#include "TodoStore.h"

#include <QElapsedTimer>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Longest acceptable wait for the lock of a writer that is gone.
constexpr qint64 longestWaitMs = 1000;

// A child process that takes the lock, says so through a pipe, and then either holds it
// for `holdMs` and exits, or (with holdMs < 0) waits to be killed.
pid_t lockInChild(const QString &lockPath, int holdMs)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        QLockFile lock(lockPath);
        const char result = lock.tryLock(0) ? 'y' : 'n';
        if (::write(ready[1], &result, 1) != 1)
            ::_exit(2);
        if (holdMs < 0)
            ::pause();
        ::usleep(useconds_t(holdMs) * 1000);
        lock.unlock();
        ::_exit(0);
    }
    ::close(ready[1]);
    char result = 'n';
    const bool told = ::read(ready[0], &result, 1) == 1;
    ::close(ready[0]);
    return told && result == 'y' ? child : -1;
}

qint64 timedAdd(TodoStore &store)
{
    QElapsedTimer timer;
    timer.start();
    store.add(QStringLiteral("next change"), TodoPriority::normal, std::nullopt);
    return timer.elapsed();
}

} // namespace

class TestStaleLock : public QObject {
    Q_OBJECT

private slots:
    void deadWritersLock_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("empty: killed before writing its process id") << QByteArray();
        QTest::newRow("half written") << QByteArray("12");
        QTest::newRow("names a process that has ended") << QByteArray();
    }

    void deadWritersLock()
    {
        QFETCH(QByteArray, contents);
        QTemporaryDir directory;
        TodoStore store(directory.path());
        const QString lockPath = store.fileURL() + QStringLiteral(".lock");
        if (QByteArray(QTest::currentDataTag()).startsWith("names")) {
            const pid_t child = lockInChild(lockPath, -1);
            QVERIFY(child > 0);
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        } else {
            QFile lock(lockPath);
            QVERIFY(lock.open(QIODevice::WriteOnly));
            lock.write(contents);
        }
        QVERIFY(QFile::exists(lockPath));
        const qint64 waited = timedAdd(store);
        QVERIFY2(waited < longestWaitMs, qPrintable(QStringLiteral("waited %1 ms").arg(waited)));
        QCOMPARE(store.items().size(), 1);
        QVERIFY(!QFile::exists(lockPath));
    }

    // Held far longer than the stale age, the lock still isn't taken from its live holder:
    // the change waits for it and then goes through.
    void liveWritersLock()
    {
        QTemporaryDir directory;
        TodoStore store(directory.path());
        const int holdMs = 1500;
        const pid_t child = lockInChild(store.fileURL() + QStringLiteral(".lock"), holdMs);
        QVERIFY(child > 0);
        const qint64 waited = timedAdd(store);
        int status = 0;
        ::waitpid(child, &status, 0);
        QVERIFY2(waited >= holdMs - 200, qPrintable(QStringLiteral("took the lock after %1 ms").arg(waited)));
        QCOMPARE(WEXITSTATUS(status), 0);
        QCOMPARE(store.items().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestStaleLock)
#include "TestStaleLock.moc"
