// Data files and data directories that no version of the app writes: each gives a clear
// error or a sound reading, never a crash; a file that can't be read is never written; and
// nothing is ever written outside the data directory.
#include "CliRun.h"
#include "FileOracle.h"
#include "Storage/DataFile.h"
#include "Storage/DataFileLock.h"
#include "TodoStore.h"
#include "TreeSnapshot.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QByteArray someId = "6F1C0B8E-3A2D-4B5C-9D7E-0A1B2C3D4E5F";

// One task object with `field` spliced in where createdAt would go.
QByteArray fileWithTask(const QByteArray &createdAt, const QByteArray &extra = {})
{
    // The value goes in as raw bytes, so NaN or 1e400 reaches the reader exactly as written.
    // `extra` has to bring its own leading comma: ",\"dueAt\":-1e308" after a createdAt of 1 gives
    // "createdAt":1,"dueAt":-1e308.
    return "{\"version\":1,\"items\":[{\"id\":\"" + someId + "\",\"text\":\"t\",\"priority\":\"low\",\"createdAt\":" + createdAt
        + extra + "}]}";
}

// A depth of 2 with square brackets gives {"version":1,"items":[[]]}, with `inner` placed in the
// innermost pair.
QByteArray nested(int depth, char open, char close, const QByteArray &inner = {})
{
    return "{\"version\":1,\"items\":" + QByteArray(depth, open) + inner + QByteArray(depth, close) + "}";
}

// `bytes` is the length of the text alone; the file is longer by the object around it.
QByteArray hugeText(qsizetype bytes)
{
    return "{\"version\":1,\"items\":[{\"id\":\"" + someId + "\",\"text\":\"" + QByteArray(bytes, 'x')
        + "\",\"priority\":\"high\",\"createdAt\":1}]}";
}

QByteArray manyTasks(int count)
{
    QByteArray bytes = "{\"version\":1,\"items\":[";
    for (int i = 0; i < count; ++i) {
        // The comma goes before each task but the first, and each task gets a fresh id. The 'f'
        // format with one decimal keeps the dates out of exponent form: task 0 has 1765000000000.0
        // and task 1 has 1765000000001.0.
        bytes += QStringLiteral("%1{\"id\":\"%2\",\"text\":\"task %3\",\"priority\":\"normal\",\"createdAt\":%4}")
                     .arg(i ? QStringLiteral(",") : QString(), QUuid::createUuid().toString(QUuid::WithoutBraces))
                     .arg(i)
                     .arg(1765000000000.0 + i, 0, 'f', 1)
                     .toUtf8();
    }
    return bytes + "]}";
}

// Gives an empty array for a file that can't be opened, just as for an empty one.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs `body` where file permissions hold: in a child process without root's right to
// ignore them when this runs as root. Gives `body`'s result.
int withoutPrivileges(const std::function<int()> &body)
{
    // Without root the body runs in this very process, so what it does to the environment stays
    // until cleanup().
    if (::geteuid() != 0)
        return body();
    const pid_t child = ::fork();
    // The child leaves through _exit, so it neither goes on with the remaining tests nor runs the
    // destructor of the test's temporary folder, which the parent still needs.
    if (child == 0) {
        // The group is given up first, because a process that is no longer root may not change it.
        // 99 lies outside loadAndAdd's results of 0 to 3, so a failed switch can't pass for an
        // expected outcome.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(99);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal gives 98, so a crash also differs from each expected outcome.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

// What a store over `directory` (given through PLUMLET_DATA_DIR) did: 0 loaded and added;
// 1 failed to load with `read`; 2 loaded, but the add failed with `write`; 3 anything else.
int loadAndAdd(const QString &directory)
{
    qputenv("PLUMLET_DATA_DIR", QFile::encodeName(directory));
    TodoStore store;
    // An error without a payload counts as 3, so the outcomes 1 and 2 also prove that the error
    // had something to say.
    if (store.loadIssue())
        return store.loadIssue()->kind() == StorageError::Case::read && !store.loadIssue()->payload().isEmpty() ? 1 : 3;
    try {
        store.add(QStringLiteral("hello"), TodoPriority::normal, std::nullopt);
        return 0;
    } catch (const StorageError &error) {
        return error.kind() == StorageError::Case::write && !error.payload().isEmpty() ? 2 : 3;
    }
}

} // namespace

class TestHostileFiles : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test and each row, also after a failure. Without it a folder
    // set by one test would reach later ones, including the children that inherit this
    // environment.
    void cleanup() { qunsetenv("PLUMLET_DATA_DIR"); }

    // `readable` says whether the store must load the bytes. Where it is false, the file must also
    // survive an attempted change byte for byte.
    void dataFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("readable");

        QTest::newRow("100,000 nested arrays") << nested(100000, '[', ']') << false;
        // Here the nest is the whole file, with no version or items around it.
        QTest::newRow("100,000 nested objects") << QByteArray("{\"a\":").repeated(100000) + "1" + QByteArray(100000, '}')
                                                << false;
        QTest::newRow("100,000 open brackets, never closed") << QByteArray(100000, '[') << false;
        // 0xC3 starts a two-byte sequence, but 0x28 is a plain bracket and not a continuation
        // byte. The quotes in the search pattern make it hit the value "t" and not the key "text".
        QTest::newRow("invalid UTF-8 in a text") << fileWithTask("1").replace("\"t\"", "\"\xC3\x28\"") << false;
        // The payload bits of these two bytes give 0x2F, a slash, which UTF-8 allows only as a
        // single byte.
        QTest::newRow("overlong UTF-8 slash") << fileWithTask("1").replace("\"t\"", "\"\xC0\xAF\"") << false;
        QTest::newRow("UTF-8 byte-order mark") << "\xEF\xBB\xBF" + fileWithTask("1") << false;
        // JSON has no literal for NaN or the infinities, so these three rows are errors of syntax.
        QTest::newRow("NaN date") << fileWithTask("NaN") << false;
        QTest::newRow("Infinity date") << fileWithTask("Infinity") << false;
        QTest::newRow("-Infinity date") << fileWithTask("-Infinity") << false;
        // Still finite: the largest double is about 1.8e308. The range of a date is no reason to
        // refuse a file, whereas 1e400 below fits no double and is refused.
        QTest::newRow("1e308 created") << fileWithTask("1e308") << true;
        QTest::newRow("-1e308 due") << fileWithTask("1", ",\"dueAt\":-1e308") << true;
        QTest::newRow("largest double completed") << fileWithTask("1", ",\"completedAt\":1.7976931348623157e308") << true;
        QTest::newRow("1e400 created") << fileWithTask("1e400") << false;
        // Zero stays zero whatever its exponent, so an exponent alone must not lead to a refusal.
        QTest::newRow("zero with a huge exponent") << fileWithTask("0e54") << true;
        // Too small for a double rather than too large, and unlike 1e400 it must be accepted.
        QTest::newRow("1e-400 created, below the smallest double") << fileWithTask("1e-400") << true;
        QTest::newRow("400 zeros after the point") << fileWithTask("0." + QByteArray(400, '0') + "1") << true;
        QTest::newRow("an exponent beyond 64 bits") << fileWithTask("1e99999999999999999999") << false;
        // About 1e23, beyond any 64-bit integer but well within a double, so it must be read.
        QTest::newRow("a 64-bit overflowing integer") << fileWithTask("99999999999999999999999") << true;
        // The shift gives 52,428,800 characters in one string.
        QTest::newRow("a 50 MB text") << hugeText(50 << 20) << true;
        QTest::newRow("100,000 tasks") << manyTasks(100000) << true;
        QTest::newRow("a number as a task") << QByteArray("{\"version\":1,\"items\":[7]}") << false;
        QTest::newRow("null as a task") << QByteArray("{\"version\":1,\"items\":[null]}") << false;
        QTest::newRow("an array as a task") << QByteArray("{\"version\":1,\"items\":[[]]}") << false;
        QTest::newRow("items is an object") << QByteArray("{\"version\":1,\"items\":{}}") << false;
        QTest::newRow("boardOrder is a string") << "{\"version\":1,\"items\":[],\"boardOrder\":\"" + someId + "\"}" << false;
        QTest::newRow("boardOrder is an object") << QByteArray("{\"version\":1,\"items\":[],\"boardOrder\":{}}") << false;
        QTest::newRow("boardOrder holds numbers") << QByteArray("{\"version\":1,\"items\":[],\"boardOrder\":[1,2]}") << false;
        // null is accepted here, while a string, an object or an array of numbers in the same
        // place is refused.
        QTest::newRow("boardOrder is null") << QByteArray("{\"version\":1,\"items\":[],\"boardOrder\":null}") << true;
        QTest::newRow("version is a string") << QByteArray("{\"version\":\"1\",\"items\":[]}") << false;
        // The length is given because a QByteArray made from a plain literal would end at the NUL.
        // There are 13 bytes before it and 11 after it, 25 in all.
        QTest::newRow("a NUL byte between values") << QByteArray("{\"version\":1,\0\"items\":[]}", 25) << false;
        QTest::newRow("a JSON array") << QByteArray("[]") << false;
        // An empty file is an error, not a new and empty list.
        QTest::newRow("nothing") << QByteArray() << false;
    }

    void dataFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, readable);
        QTemporaryDir directory;
        QFile file(directory.filePath(QStringLiteral("todos.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        // Closing flushes the bytes, so the store below sees the whole file.
        file.close();

        TodoStore store(directory.path());
        QCOMPARE(!store.loadIssue(), readable);
        if (!readable) {
            // An error of kind read must carry a payload; for the other kinds an empty one is
            // accepted.
            QVERIFY(!store.loadIssue()->payload().isEmpty() || store.loadIssue()->kind() != StorageError::Case::read);
            // A store that failed to load must refuse changes, since writing its empty list would
            // replace what the user still has in the file.
            QVERIFY_THROWS_EXCEPTION(StorageError, store.add(QStringLiteral("x"), TodoPriority::low, std::nullopt));
            QCOMPARE(contentsOf(file.fileName()), bytes);
            return;
        }
        // A file that reads takes the next change and comes out as one the app writes.
        store.add(QStringLiteral("after"), TodoPriority::low, std::nullopt);
        const FileOracle::View view = FileOracle::inspect(contentsOf(file.fileName()));
        QVERIFY2(view.problem.isEmpty(), qPrintable(view.problem));
        // The file and the store must agree on the number of tasks, so none was lost on the way to
        // disk.
        QCOMPARE(view.board.size(), store.items().size());
    }

    // Control characters a user can paste (a terminal's colour codes start with ESC) must be
    // escaped in the file wherever they fall, so that the file is JSON and reads back.
    void controlCharactersRoundTrip_data()
    {
        QTest::addColumn<int>("offset");
        // Sixteen offsets move the control characters through each position of a 16-unit block, so
        // code that handles text in blocks of up to that size meets them at its edges too.
        for (int offset = 0; offset < 16; ++offset)
            QTest::addRow("after %d characters", offset) << offset;
    }

    void controlCharactersRoundTrip()
    {
        QFETCH(int, offset);
        QString text = QString(offset, QLatin1Char('x')) + QStringLiteral("build log: ");
        // NUL is left out. Each control character is followed by 16 plain ones, so they stand 17
        // apart and each falls one place later in a 16-unit block than the one before.
        for (char16_t c = 1; c < 0x20; ++c)
            text += QChar(c) + QStringLiteral("0123456789abcdef");
        text += QStringLiteral("\x1b[31mFAILED\x1b[0m end");
        QTemporaryDir directory;
        {
            // The inner scope ends this store before the file is inspected and opened again, so
            // the text compared below can only come from disk.
            TodoStore store(directory.path());
            store.add(text, TodoPriority::normal, std::nullopt);
        }
        const FileOracle::View view = FileOracle::inspect(contentsOf(directory.filePath(QStringLiteral("todos.json"))));
        QVERIFY2(view.problem.isEmpty(), qPrintable(view.problem));
        TodoStore reopened(directory.path());
        QVERIFY2(!reopened.loadIssue(), reopened.loadIssue() ? reopened.loadIssue()->what() : "");
        QCOMPARE(reopened.items().first().text, text);
    }

    // Things that stand where the data file or its folder belongs and aren't a file to read:
    // each command reports the read error at once, naming it, and leaves everything as it
    // was. tuvelle-cli runs as a child under a deadline, so a FIFO that blocks the open or a
    // device that never ends fails the test rather than hanging it.
    void notAFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a FIFO") << "fifo" << "not a regular file";
        QTest::newRow("a link to /dev/zero") << "/dev/zero" << "not a regular file";
        QTest::newRow("a link to /dev/urandom") << "/dev/urandom" << "not a regular file";
        QTest::newRow("a folder") << "folder" << "not a regular file";
        QTest::newRow("a dangling link") << "dangling" << "which doesn't exist";
        QTest::newRow("a dangling link into a missing folder") << "dangling deep" << "which doesn't exist";
        // The expected wording is taken from the system's own error text, not written out here.
        QTest::newRow("a link to itself") << "loop" << qt_error_string(ELOOP);
        QTest::newRow("a regular file in place of the data folder") << "file as folder" << qt_error_string(ENOTDIR);
    }

    void notAFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir root;
        QString directory = root.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(directory));
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("synced"))));
        const QString dataFile = directory + QStringLiteral("/todos.json");
        const QByteArray native = QFile::encodeName(dataFile);
        if (kind == QLatin1String("fifo")) {
            // Opening a FIFO for reading normally waits for a writer, and none ever comes here.
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        } else if (kind.startsWith(u'/')) {
            QVERIFY(QFile::link(kind, dataFile));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(dataFile));
        } else if (kind == QLatin1String("dangling")) {
            QVERIFY(QFile::link(root.filePath(QStringLiteral("synced/todos.json")), dataFile));
        } else if (kind == QLatin1String("dangling deep")) {
            // Here even the target's folder is missing; in the case above, synced exists and only
            // the file in it doesn't.
            QVERIFY(QFile::link(root.filePath(QStringLiteral("gone/todos.json")), dataFile));
        } else if (kind == QLatin1String("loop")) {
            QVERIFY(QFile::link(dataFile, dataFile));
        } else {
            QFile file(root.filePath(QStringLiteral("plain")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a folder");
            // The data folder now lies below a regular file, so looking it up fails with ENOTDIR.
            // The data folder made above stays unused.
            directory = file.fileName() + QStringLiteral("/data");
        }
        // Taken once everything is planted, so each later difference is the work of the two
        // commands.
        const QStringList before = treeOf(root.path());
        QProcessEnvironment environment;
        // Only this variable is set here; runCli adds it to the system environment.
        environment.insert(QStringLiteral("PLUMLET_DATA_DIR"), directory);

        const CliRun list = runCli({QStringLiteral("list")}, {}, environment);
        // Checked before the exit code, which says nothing useful about a child that runCli had to
        // kill.
        QVERIFY2(list.finished, "list never finished");
        QCOMPARE(list.exitCode, 1);
        QVERIFY2(list.err.contains(reason.toUtf8()), list.err.constData());
        // The error names the file, or for a link the place it leads to.
        const QString named = kind == QLatin1String("file as folder") ? directory + QStringLiteral("/todos.json")
                                                                      : DataFile::resolvedPath(dataFile);
        QVERIFY2(list.err.contains(named.toUtf8()), list.err.constData());

        const CliRun add = runCli({QStringLiteral("add"), QStringLiteral("hello")}, {}, environment);
        QVERIFY2(add.finished, "add never finished");
        QCOMPARE(add.exitCode, 1);
        QVERIFY2(add.err.contains(reason.toUtf8()), add.err.constData());
        // The whole tree is compared, so a lock, a temporary file or a backup left by a refused
        // command would show up as well.
        QCOMPARE(treeOf(root.path()), before);
    }

    // Something planted where the lock file belongs is never followed, created through or
    // locked: before the store loads it is its load issue, after that the change's error.
    void lockPlace_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("afterLoad");
        // Each kind runs twice, because the store meets the lock file both while loading and while
        // saving.
        for (const bool afterLoad : {false, true}) {
            const char *when = afterLoad ? "after loading" : "before loading";
            QTest::addRow("a link to a missing file, %s", when) << "missing" << afterLoad;
            QTest::addRow("a link to an existing file, %s", when) << "existing" << afterLoad;
            QTest::addRow("a FIFO, %s", when) << "fifo" << afterLoad;
            QTest::addRow("a folder, %s", when) << "folder" << afterLoad;
        }
    }

    void lockPlace()
    {
        QFETCH(QString, kind);
        QFETCH(bool, afterLoad);
        QTemporaryDir root;
        const QString directory = root.filePath(QStringLiteral("data"));
        const QByteArray original = fileWithTask("1");
        {
            QVERIFY(QDir().mkpath(directory));
            QFile file(directory + QStringLiteral("/todos.json"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(original);
        }
        const QString lockPath = directory + QStringLiteral("/todos.json.lock");
        const QString elsewhere = root.filePath(QStringLiteral("elsewhere"));
        // A failed check in here returns from the lambda only. Qt Test still records the failure,
        // but the test function goes on.
        const auto plant = [&] {
            if (kind == QLatin1String("missing")) {
                // Creating a file through this link would make `elsewhere`, which the comparison
                // of trees would then show.
                QVERIFY(QFile::link(elsewhere, lockPath));
            } else if (kind == QLatin1String("existing")) {
                QFile other(elsewhere);
                QVERIFY(other.open(QIODevice::WriteOnly));
                other.write("someone's file");
                other.close();
                QVERIFY(QFile::link(elsewhere, lockPath));
            } else if (kind == QLatin1String("fifo")) {
                QCOMPARE(::mkfifo(QFile::encodeName(lockPath).constData(), 0600), 0);
            } else {
                QVERIFY(QDir().mkpath(lockPath));
            }
        };
        if (!afterLoad)
            plant();
        TodoStore store(directory);
        if (afterLoad) {
            QVERIFY(!store.loadIssue());
            plant();
        }
        // Taken after loading and planting, so only what the refused change does can make a
        // difference.
        const QStringList before = treeOf(root.path());

        if (!afterLoad) {
            QVERIFY(store.loadIssue());
            QCOMPARE(store.loadIssue()->kind(), StorageError::Case::read);
            QVERIFY2(store.loadIssue()->payload().contains(lockPath), qPrintable(store.loadIssue()->payload()));
        }
        try {
            store.add(QStringLiteral("x"), TodoPriority::low, std::nullopt);
            QFAIL("the change went through a planted lock");
        } catch (const StorageError &error) {
            // A store that never loaded answers a change with its read error; one that loaded
            // reports that the change couldn't be written.
            QCOMPARE(error.kind(), afterLoad ? StorageError::Case::write : StorageError::Case::read);
            QVERIFY2(error.payload().contains(lockPath), qPrintable(error.payload()));
        }
        QCOMPARE(treeOf(root.path()), before);
        QCOMPARE(contentsOf(directory + QStringLiteral("/todos.json")), original);
        // The refused task isn't kept in memory either: a loaded store still has its one original
        // task, and one that failed to load has none.
        QCOMPARE(store.items().size(), afterLoad ? 1 : 0);
    }

    // Qt can't carry bytes that aren't UTF-8 through a path and back: such a data folder is
    // refused by name, and no folder of a similar name appears instead.
    void dataDirectoryNotUtf8()
    {
        QTemporaryDir root;
        // Neither 0xFF nor 0xFE can occur in UTF-8. The bytes are put straight into the
        // environment, because a QString couldn't carry them.
        qputenv("PLUMLET_DATA_DIR", QFile::encodeName(root.path()) + "/tasks-\xff\xfe");
        {
            TodoStore store;
            QVERIFY(store.loadIssue());
            QCOMPARE(store.loadIssue()->kind(), StorageError::Case::read);
            QVERIFY2(store.loadIssue()->payload().contains(QLatin1String("PLUMLET_DATA_DIR")),
                     qPrintable(store.loadIssue()->payload()));
            QVERIFY_THROWS_EXCEPTION(StorageError, store.add(QStringLiteral("x"), TodoPriority::low, std::nullopt));
        }
        for (const QStringList &command : {QStringList{QStringLiteral("list")}, {QStringLiteral("add"), QStringLiteral("hello")}}) {
            // With no extra variables runCli leaves the child's environment alone, so the raw
            // bytes reach it unchanged.
            const CliRun run = runCli(command);
            QVERIFY(run.finished);
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.err.contains("PLUMLET_DATA_DIR"), run.err.constData());
        }
        // The root started out empty and must still be, so no folder was made under a converted
        // name.
        QCOMPARE(treeOf(root.path()), QStringList());
    }

    // The commands that work without reading the data file, backups and restore, refuse such
    // a folder too: they never fall back on the working directory's "backups", nor spin
    // making a folder without a name.
    void backupsWithADataDirectoryNotUtf8()
    {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("backups")));
        // A copy with the very name that restore is given below. If a command fell back on the
        // working directory, it would find this one and succeed.
        QFile copy(root.filePath(QStringLiteral("backups/todos-2026-12-01-000000.json")));
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.write(R"({"version":1,"items":[]})");
        copy.close();
        const QStringList before = treeOf(root.path());
        const QString working = QDir::currentPath();
        // The child starts in this process's working directory, so it is changed for the two runs.
        QVERIFY(QDir::setCurrent(root.path()));
        qputenv("PLUMLET_DATA_DIR", QFile::encodeName(root.path()) + "/tasks-\xff\xfe");
        QList<CliRun> runs;
        for (const QStringList &command : {QStringList{QStringLiteral("backups")},
                                           {QStringLiteral("restore"), QStringLiteral("todos-2026-12-01-000000.json")}})
            runs.append(runCli(command));
        // Put back before the results are checked, since a failed check returns at once and would
        // leave the later tests in a folder that is gone. That is why the runs are collected
        // first.
        QVERIFY(QDir::setCurrent(working));
        for (const CliRun &run : std::as_const(runs)) {
            QVERIFY(run.finished);
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.err.contains("PLUMLET_DATA_DIR"), run.err.constData());
            // Listing the planted copy would show up here, even if the command failed afterwards.
            QCOMPARE(run.out, QByteArray());
        }
        QCOMPARE(treeOf(root.path()), before);
    }

    void dataDirectory_data()
    {
        QTest::addColumn<QString>("kind");
        // The numbers are the results of loadAndAdd.
        QTest::addColumn<int>("outcome");
        QTest::newRow("a regular file") << "file" << 1;
        QTest::newRow("a directory nobody may enter") << "no access" << 1;
        // Mode 0555 still lets the store enter and read, so it loads and only the change fails.
        QTest::newRow("a directory nobody may write") << "read only" << 2;
        // Nothing to read counts as an empty list here, so loading succeeds. The change then
        // fails, as the missing target must not be created.
        QTest::newRow("a dangling symbolic link") << "dangling" << 2;
        QTest::newRow("a symbolic link to a directory") << "link" << 0;
    }

    void dataDirectory()
    {
        QFETCH(QString, kind);
        QFETCH(int, outcome);
        QTemporaryDir root;
        // QTemporaryDir keeps its folder to the owner. The child without root's rights has to pass
        // through it, otherwise each case would fail at this folder and not at the one under test.
        QVERIFY(QFile::setPermissions(root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                       | QFile::ReadOther | QFile::ExeOther));
        const QString path = root.filePath(QStringLiteral("data"));
        const QString outside = root.filePath(QStringLiteral("elsewhere"));
        if (kind == QLatin1String("file")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a directory");
        } else if (kind == QLatin1String("no access") || kind == QLatin1String("read only")) {
            QVERIFY(QDir().mkpath(path));
            QFile existing(path + QStringLiteral("/todos.json"));
            QVERIFY(existing.open(QIODevice::WriteOnly));
            existing.write("{\"version\":1,\"items\":[]}");
            existing.close();
            // The file itself is readable to everyone, so the folder's mode alone decides the
            // outcome.
            QVERIFY(::chmod(QFile::encodeName(existing.fileName()).constData(), 0644) == 0);
            // Set with chmod, because the mode of a new folder depends on the process's umask.
            QVERIFY(::chmod(QFile::encodeName(path).constData(), kind == QLatin1String("no access") ? 0 : 0555) == 0);
        } else if (kind == QLatin1String("dangling")) {
            QVERIFY(QFile::link(outside, path));
        } else {
            QVERIFY(QDir().mkpath(outside));
            // Open to everyone, so that the child, which doesn't own it, can create files there.
            QVERIFY(::chmod(QFile::encodeName(outside).constData(), 0777) == 0);
            QVERIFY(QFile::link(outside, path));
        }
        // QDir::System is needed for the dangling link, which a listing would otherwise leave out.
        const QStringList before = QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);

        QCOMPARE(withoutPrivileges([&path] { return loadAndAdd(path); }), outcome);

        // Nothing appeared beside the data directory, and a dangling link still leads nowhere.
        QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), before);
        // exists() follows links, so the target is asked about directly.
        if (kind == QLatin1String("dangling"))
            QVERIFY(!QFileInfo::exists(outside));
        // The change has to land in the folder the link leads to.
        if (kind == QLatin1String("link"))
            QVERIFY(QDir(outside).entryList(QDir::Files).contains(QStringLiteral("todos.json")));
        ::chmod(QFile::encodeName(path).constData(), 0755);
    }
};

// Runs without a GUI application, so the tests need no display.
QTEST_GUILESS_MAIN(TestHostileFiles)
#include "TestHostileFiles.moc"
