// The lock a dead writer left behind never blocks the next change for long, and a live
// writer's lock is never taken from it.
#include "TodoStore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Longest acceptable time for a change after a writer died holding the lock: a busy
// disk's fsyncs fit in it, a stale lock's wait (seconds) does not.
constexpr qint64 longestWaitMs = 3000;

enum class Holder { kernelLock, lockFile };

// A child process that takes the lock the way `holder` says, tells us through a pipe, and
// then holds it for `holdMs` and exits, or (with holdMs < 0) waits to be killed.
pid_t lockInChild(const QString &lockPath, Holder holder, int holdMs)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        bool locked = false;
        if (holder == Holder::kernelLock) {
            const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT, 0644);
            locked = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        } else {
            // An earlier build's kind of lock: a QLockFile naming this process.
            locked = (new QLockFile(lockPath))->tryLock(0);
        }
        const char result = locked ? 'y' : 'n';
        if (::write(ready[1], &result, 1) != 1)
            ::_exit(2);
        if (holdMs < 0)
            ::pause();
        ::usleep(useconds_t(holdMs) * 1000);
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
        QTest::addColumn<int>("holder");
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("killed while holding the lock") << int(Holder::kernelLock) << QByteArray();
        QTest::newRow("killed holding an earlier build's lock file") << int(Holder::lockFile) << QByteArray();
        QTest::newRow("an empty lock file") << -1 << QByteArray();
        QTest::newRow("a lock file naming no live process") << -1 << QByteArray("12\nghost\nnowhere\n");
    }

    void deadWritersLock()
    {
        QFETCH(int, holder);
        QFETCH(QByteArray, contents);
        QTemporaryDir directory;
        TodoStore store(directory.path());
        const QString lockPath = store.fileURL() + QStringLiteral(".lock");
        if (holder >= 0) {
            const pid_t child = lockInChild(lockPath, Holder(holder), -1);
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
    }

    // Held far longer than any change takes, the lock still isn't taken from its live
    // holder: the change waits for it and then goes through.
    void liveWritersLock()
    {
        QTemporaryDir directory;
        TodoStore store(directory.path());
        const int holdMs = 1500;
        const pid_t child = lockInChild(store.fileURL() + QStringLiteral(".lock"), Holder::kernelLock, holdMs);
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
