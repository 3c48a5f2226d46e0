#include "Archive.h"
#include "TodoStore.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

Q_DECLARE_METATYPE(StorageError::Case)

namespace {

// A clock that ticks one second per reading, so creation order is plain in every test.
Clock tickingClock()
{
    auto now = std::make_shared<double>(1765000000);
    return [now] { return instantFromSeconds(*now += 1); };
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QStringList texts(const QList<TodoItem> &tasks)
{
    QStringList result;
    for (const TodoItem &task : tasks)
        result.append(task.text);
    return result;
}

// Runs `operation`, which must throw, and gives the error's case.
template <typename Operation>
std::optional<StorageError::Case> failureOf(Operation operation)
{
    try {
        operation();
    } catch (const StorageError &error) {
        return error.kind();
    }
    return std::nullopt;
}

const QByteArray twoOpenTasks = R"({"version":1,"items":[
    {"id":"AAAAAAAA-0000-4000-8000-000000000001","text":"a","priority":"low","createdAt":2000},
    {"id":"BBBBBBBB-0000-4000-8000-000000000002","text":"b","priority":"low","createdAt":1000}]})";

} // namespace

class TestTodoStore : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_root;

    QString freshDirectory()
    {
        static int count = 0;
        return m_root.filePath(QStringLiteral("data%1").arg(++count));
    }

    // A store holding the open tasks a, b, c on the board from top to bottom.
    struct Board {
        QString directory;
        std::unique_ptr<TodoStore> store;
        QMap<QString, QUuid> ids;
    };
    Board boardABC()
    {
        Board board{freshDirectory(), nullptr, {}};
        board.store = std::make_unique<TodoStore>(board.directory, tickingClock());
        for (const char *text : {"c", "b", "a"})
            board.ids.insert(QString::fromLatin1(text), board.store->add(QString::fromLatin1(text), TodoPriority::normal, std::nullopt).id);
        return board;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        qunsetenv("PLUMLET_DATA_DIR");
    }

    void resolvesDataDirectory_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<bool>("environmentSet");
        QTest::addColumn<QString>("expected");
        const QString fallback = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Plumlet";
        const QString cwd = QDir::currentPath();
        QTest::newRow("given directory wins") << "/srv/notes" << "/elsewhere" << true << "/srv/notes";
        QTest::newRow("environment, absolute") << QString() << "/tmp/plumlet-env" << true << "/tmp/plumlet-env";
        QTest::newRow("environment, relative to working directory") << QString() << "notes/here" << true
                                                                  << cwd + "/notes/here";
        QTest::newRow("environment empty") << QString() << "" << true << fallback;
        QTest::newRow("environment unset") << QString() << "" << false << fallback;
    }

    void resolvesDataDirectory()
    {
        QFETCH(QString, given);
        QFETCH(QString, environment);
        QFETCH(bool, environmentSet);
        QFETCH(QString, expected);
        if (environmentSet)
            qputenv("PLUMLET_DATA_DIR", environment.toUtf8());
        const QString resolved = TodoStore::resolveDirectory(given.isNull() ? std::nullopt : std::optional(given));
        qunsetenv("PLUMLET_DATA_DIR");
        QCOMPARE(resolved, expected);
    }

    void firstAddCreatesDirectoryAndFile()
    {
        const QString directory = freshDirectory() + "/nested/deeper";
        TodoStore store(directory, tickingClock());
        QVERIFY(!store.loadIssue());
        QVERIFY(store.items().isEmpty());
        QVERIFY(!QFileInfo::exists(directory));
        QCOMPARE(store.fileURL(), directory + "/todos.json");

        const TodoItem added = store.add(QStringLiteral("buy milk"), TodoPriority::high, std::nullopt);
        const QByteArray bytes = bytesOf(store.fileURL());
        QVERIFY(!bytes.contains("boardOrder"));
        const Archive onDisk = Archive::decode(bytes);
        QCOMPARE(onDisk.version, 1);
        QCOMPARE(onDisk.items, QList<TodoItem>{added});
        QCOMPARE(store.items(), QList<TodoItem>{added});
        QCOMPARE(store.pendingItems(), QList<TodoItem>{added});
        QCOMPARE(added.createdAt, instantFromSeconds(1765000001));
        QVERIFY(!added.completedAt);
    }

    void unreadableFileKeepsItsBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<StorageError::Case>("kind");
        QTest::newRow("not JSON") << QByteArray("{ definitely not") << StorageError::Case::read;
        QTest::newRow("empty") << QByteArray() << StorageError::Case::read;
        QTest::newRow("newer version") << QByteArray(R"({"version":2,"items":[],"future":true})")
                                       << StorageError::Case::unsupportedVersion;
        QTest::newRow("older version") << QByteArray(R"({"version":0,"items":[]})") << StorageError::Case::unsupportedVersion;
        QByteArray duplicated = twoOpenTasks;
        duplicated.replace("BBBBBBBB-0000-4000-8000-000000000002", "AAAAAAAA-0000-4000-8000-000000000001");
        QTest::newRow("duplicate ids") << duplicated << StorageError::Case::duplicateID;
    }

    void unreadableFileKeepsItsBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(StorageError::Case, kind);
        const QString directory = freshDirectory();
        QDir().mkpath(directory);
        writeBytes(directory + "/todos.json", bytes);

        TodoStore store(directory, tickingClock());
        QVERIFY(store.loadIssue());
        QCOMPARE(store.loadIssue()->kind(), kind);
        QVERIFY(store.items().isEmpty());
        const QUuid someId = QUuid::fromString(u"AAAAAAAA-0000-4000-8000-000000000001");
        QCOMPARE(failureOf([&] { store.add(QStringLiteral("x"), TodoPriority::normal, std::nullopt); }), kind);
        QCOMPARE(failureOf([&] { store.setCompleted(someId, true); }), kind);
        QCOMPARE(failureOf([&] { store.update(someId, QStringLiteral("y"), TodoPriority::low, std::nullopt); }), kind);
        QCOMPARE(failureOf([&] { store.movePending(someId, QUuid::createUuid(), true); }), kind);
        QCOMPARE(bytesOf(directory + "/todos.json"), bytes);
        QVERIFY(store.items().isEmpty());
    }

    void changeRereadsFailure()
    {
        // A file that breaks after start-up: the change is abandoned, the file kept as is.
        const QString directory = freshDirectory();
        TodoStore store(directory, tickingClock());
        store.add(QStringLiteral("first"), TodoPriority::normal, std::nullopt);
        const QList<TodoItem> before = store.items();
        const QByteArray newer = R"({"version":3,"items":[]})";
        writeBytes(store.fileURL(), newer);
        QCOMPARE(failureOf([&] { store.add(QStringLiteral("second"), TodoPriority::normal, std::nullopt); }),
                 StorageError::Case::unsupportedVersion);
        QCOMPARE(bytesOf(store.fileURL()), newer);
        QCOMPARE(store.items(), before);
        QVERIFY(!store.loadIssue());
    }

    void cleansText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::newRow("spaces and a trailing line break") << "  buy milk  \n" << "buy milk";
        QTest::newRow("tabs, ideographic space, paragraph separator") << "\t\u3000call mom\u2029" << "call mom";
        QTest::newRow("no-break and em spaces, NEL") << "\u00A0\u2003pay rent\u0085" << "pay rent";
        QTest::newRow("inner white space stays") << " two\n lines  here " << "two\n lines  here";
        QTest::newRow("zero-width space is not white space") << "\u200Bx" << "\u200Bx";
        QTest::newRow("only spaces") << "     " << QString();
        QTest::newRow("only line breaks") << "\n\r\n\u2028" << QString();
        QTest::newRow("empty") << "" << QString();
    }

    void cleansText()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        TodoStore store(freshDirectory(), tickingClock());
        if (stored.isNull()) {
            QCOMPARE(failureOf([&] { store.add(text, TodoPriority::normal, std::nullopt); }), StorageError::Case::emptyText);
            QVERIFY(!QFileInfo::exists(store.fileURL()));
            QVERIFY(store.items().isEmpty());
            return;
        }
        const TodoItem added = store.add(text, TodoPriority::normal, std::nullopt);
        QCOMPARE(added.text, stored);
        QCOMPARE(Archive::decode(bytesOf(store.fileURL())).items.first().text, stored);

        store.update(added.id, QStringLiteral("\n") + text, TodoPriority::high, std::nullopt);
        QCOMPARE(store.items().first().text, stored);
        const QByteArray before = bytesOf(store.fileURL());
        QCOMPARE(failureOf([&] { store.update(added.id, QStringLiteral(" \n"), TodoPriority::low, std::nullopt); }),
                 StorageError::Case::emptyText);
        QCOMPARE(bytesOf(store.fileURL()), before);
    }

    void updateKeepsCreationAndCompletion()
    {
        TodoStore store(freshDirectory(), tickingClock());
        const TodoItem added = store.add(QStringLiteral("draft"), TodoPriority::low, instantFromSeconds(1766000000));
        store.setCompleted(added.id, true);
        const TodoItem completed = store.items().first();
        store.update(added.id, QStringLiteral("final"), TodoPriority::high, std::nullopt);
        const TodoItem updated = store.items().first();
        QCOMPARE(updated.text, QStringLiteral("final"));
        QCOMPARE(updated.priority, TodoPriority::high);
        QVERIFY(!updated.dueAt);
        QCOMPARE(updated.createdAt, added.createdAt);
        QCOMPARE(updated.completedAt, completed.completedAt);
    }

    void completingTwiceKeepsFirstTime()
    {
        TodoStore store(freshDirectory(), tickingClock());
        const TodoItem added = store.add(QStringLiteral("once"), TodoPriority::normal, std::nullopt);
        store.setCompleted(added.id, true);
        const auto first = store.items().first().completedAt;
        QVERIFY(first);
        store.setCompleted(added.id, true);
        QCOMPARE(store.items().first().completedAt, first);
        QVERIFY(store.pendingItems().isEmpty());
        store.setCompleted(added.id, false);
        QVERIFY(!store.items().first().completedAt);
        QCOMPARE(store.pendingItems().size(), 1);
    }

    void newTaskTopsTheBoard()
    {
        Board board = boardABC();
        QCOMPARE(texts(board.store->pendingItems()), (QStringList{"a", "b", "c"}));
        board.store->movePending(board.ids["a"], board.ids["c"], true);
        QCOMPARE(texts(board.store->pendingItems()), (QStringList{"b", "c", "a"}));
        board.store->add(QStringLiteral("new"), TodoPriority::normal, std::nullopt);
        QCOMPARE(texts(board.store->pendingItems()), (QStringList{"new", "b", "c", "a"}));
        QCOMPARE(texts(board.store->items()), (QStringList{"new", "a", "b", "c"}));
    }

    void reopenedTaskReturnsToItsPlace_data()
    {
        QTest::addColumn<bool>("withBoardOrder");
        QTest::newRow("newest first, no stored order") << false;
        QTest::newRow("stored board order") << true;
    }

    void reopenedTaskReturnsToItsPlace()
    {
        QFETCH(bool, withBoardOrder);
        Board board = boardABC();
        QStringList expected{"a", "b", "c"};
        if (withBoardOrder) {
            board.store->movePending(board.ids["c"], board.ids["a"], false);
            expected = {"c", "a", "b"};
        }
        QCOMPARE(texts(board.store->pendingItems()), expected);
        const QUuid second = board.store->pendingItems()[1].id;
        board.store->setCompleted(second, true);
        QCOMPARE(board.store->pendingItems().size(), 2);
        board.store->setCompleted(second, false);
        QCOMPARE(texts(board.store->pendingItems()), expected);
    }

    void movesOnTheBoard_data()
    {
        QTest::addColumn<QString>("moved");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("after");
        QTest::addColumn<QStringList>("board");
        QTest::newRow("a before c") << "a" << "c" << false << QStringList{"b", "a", "c"};
        QTest::newRow("a after c") << "a" << "c" << true << QStringList{"b", "c", "a"};
        QTest::newRow("c before a") << "c" << "a" << false << QStringList{"c", "a", "b"};
        QTest::newRow("c after a") << "c" << "a" << true << QStringList{"a", "c", "b"};
        QTest::newRow("b after a stays") << "b" << "a" << true << QStringList{"a", "b", "c"};
        QTest::newRow("unknown task changes nothing") << "x" << "a" << false << QStringList{"a", "b", "c"};
        QTest::newRow("unknown target changes nothing") << "a" << "x" << true << QStringList{"a", "b", "c"};
    }

    void movesOnTheBoard()
    {
        QFETCH(QString, moved);
        QFETCH(QString, target);
        QFETCH(bool, after);
        QFETCH(QStringList, board);
        Board abc = boardABC();
        abc.store->movePending(abc.ids.value(moved, QUuid::createUuid()), abc.ids.value(target, QUuid::createUuid()), after);
        QCOMPARE(texts(abc.store->pendingItems()), board);
        QCOMPARE(texts(Archive::decode(bytesOf(abc.store->fileURL())).boardItems()), board);
    }

    void moveOntoItselfWritesNothing()
    {
        Board abc = boardABC();
        QFile::remove(abc.store->fileURL());
        abc.store->movePending(abc.ids["a"], abc.ids["a"], true);
        QVERIFY(!QFileInfo::exists(abc.store->fileURL()));
        QCOMPARE(texts(abc.store->pendingItems()), (QStringList{"a", "b", "c"}));
    }

    void movesAroundCompletedTasksChangeNothing_data()
    {
        QTest::addColumn<QString>("moved");
        QTest::addColumn<QString>("target");
        QTest::newRow("relative to a completed task") << "a" << "b";
        QTest::newRow("moving a completed task") << "b" << "c";
    }

    void movesAroundCompletedTasksChangeNothing()
    {
        QFETCH(QString, moved);
        QFETCH(QString, target);
        Board abc = boardABC();
        abc.store->setCompleted(abc.ids["b"], true);
        // An outside edit shows that the file is rewritten even though the board stays.
        QByteArray bytes = bytesOf(abc.store->fileURL());
        bytes.replace("\"version\": 1", "\"version\": 1, \"stray\": 0");
        writeBytes(abc.store->fileURL(), bytes);
        abc.store->movePending(abc.ids[moved], abc.ids[target], true);
        QCOMPARE(texts(abc.store->pendingItems()), (QStringList{"a", "c"}));
        QVERIFY(!bytesOf(abc.store->fileURL()).contains("stray"));
        QVERIFY(!bytesOf(abc.store->fileURL()).contains("boardOrder"));
    }

    void firstMoveStoresEveryId()
    {
        Board abc = boardABC();
        abc.store->setCompleted(abc.ids["b"], true);
        abc.store->movePending(abc.ids["c"], abc.ids["a"], false);
        const Archive onDisk = Archive::decode(bytesOf(abc.store->fileURL()));
        QVERIFY(onDisk.boardOrder);
        QCOMPARE(*onDisk.boardOrder, (QList<QUuid>{abc.ids["c"], abc.ids["a"], abc.ids["b"]}));
        QCOMPARE(texts(abc.store->pendingItems()), (QStringList{"c", "a"}));
    }

    void fileDeletedWhileRunning()
    {
        Board abc = boardABC();
        QVERIFY(QFile::remove(abc.store->fileURL()));
        const QList<TodoItem> before = abc.store->items();
        QCOMPARE(failureOf([&] { abc.store->setCompleted(abc.ids["b"], true); }), StorageError::Case::missingItem);
        QCOMPARE(failureOf([&] { abc.store->update(abc.ids["b"], QStringLiteral("z"), TodoPriority::low, std::nullopt); }),
                 StorageError::Case::missingItem);
        QVERIFY(!QFileInfo::exists(abc.store->fileURL()));
        QCOMPARE(abc.store->items(), before);

        const TodoItem fresh = abc.store->add(QStringLiteral("fresh"), TodoPriority::normal, std::nullopt);
        QCOMPARE(abc.store->items(), QList<TodoItem>{fresh});
        QCOMPARE(abc.store->pendingItems(), QList<TodoItem>{fresh});
        QCOMPARE(Archive::decode(bytesOf(abc.store->fileURL())).items, QList<TodoItem>{fresh});
    }

    void otherWritersChangesSurvive()
    {
        const QString directory = freshDirectory();
        TodoStore first(directory, tickingClock());
        TodoStore second(directory, tickingClock());
        first.add(QStringLiteral("from first"), TodoPriority::normal, std::nullopt);
        second.add(QStringLiteral("from second"), TodoPriority::normal, std::nullopt);
        QCOMPARE(second.items().size(), 2);
        QCOMPARE(first.items().size(), 1);
        first.add(QStringLiteral("first again"), TodoPriority::normal, std::nullopt);
        QCOMPARE(first.items().size(), 3);
    }

    void signalsJustBeforeTheListsChange()
    {
        TodoStore store(freshDirectory(), tickingClock());
        QList<qsizetype> sizesSeen;
        connect(&store, &TodoStore::willChange, this, [&] { sizesSeen.append(store.items().size()); });
        store.add(QStringLiteral("one"), TodoPriority::normal, std::nullopt);
        store.add(QStringLiteral("two"), TodoPriority::normal, std::nullopt);
        QCOMPARE(sizesSeen, (QList<qsizetype>{0, 1}));
        QVERIFY(failureOf([&] { store.add(QStringLiteral(" "), TodoPriority::normal, std::nullopt); }));
        QVERIFY(failureOf([&] { store.setCompleted(QUuid::createUuid(), true); }));
        QCOMPARE(sizesSeen.size(), 2);
    }

    void writeFailures_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("data directory below a regular file") << "directory";
        QTest::newRow("read-only data directory") << "permissions";
        QTest::newRow("file size limit reached while writing") << "size";
    }

    void writeFailures()
    {
        QFETCH(QString, how);
        QString directory = freshDirectory();
        if (how == "directory") {
            writeBytes(directory, "a file, not a folder");
            directory += "/inner";
        }
        TodoStore store(directory, tickingClock());
        QVERIFY(!store.loadIssue());
        if (how != "directory")
            store.add(QString(400, u'x'), TodoPriority::normal, std::nullopt);
        const QList<TodoItem> items = store.items();
        const QByteArray bytes = bytesOf(store.fileURL());

        rlimit previousLimit{};
        if (how == "permissions") {
            if (::geteuid() == 0)
                QSKIP("running as root: permissions don't stop writes (the other rows cover write failures)");
            QVERIFY(QFile::setPermissions(directory, QFile::ReadOwner | QFile::ExeOwner));
        } else if (how == "size") {
            // A file size limit stops writes for root too; ignore the signal so write() fails instead.
            std::signal(SIGXFSZ, SIG_IGN);
            QCOMPARE(::getrlimit(RLIMIT_FSIZE, &previousLimit), 0);
            rlimit small = previousLimit;
            small.rlim_cur = 256;
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        }
        const auto failure = failureOf([&] { store.add(QStringLiteral("more"), TodoPriority::high, std::nullopt); });
        if (how == "permissions")
            QFile::setPermissions(directory, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        else if (how == "size")
            ::setrlimit(RLIMIT_FSIZE, &previousLimit);

        QCOMPARE(failure, StorageError::Case::write);
        QCOMPARE(store.items(), items);
        QCOMPARE(bytesOf(store.fileURL()), bytes);
        const QStringList leftovers = QDir(QFileInfo(store.fileURL()).absolutePath()).entryList(QDir::Files);
        QVERIFY2(leftovers.size() <= 1, qPrintable(leftovers.join(u' ')));
    }

    void lockOfDeadWriterIsTakenOver()
    {
        const QString directory = freshDirectory();
        QDir().mkpath(directory);
        const QString lockPath = directory + "/todos.json.lock";
        // A child takes the lock and dies without releasing it, as a killed writer would.
        const pid_t child = ::fork();
        if (child == 0) {
            QLockFile lock(lockPath);
            ::_exit(lock.tryLock(0) ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QCOMPARE(WEXITSTATUS(status), 0);
        QVERIFY(QFileInfo::exists(lockPath));

        TodoStore store(directory, tickingClock());
        QElapsedTimer timer;
        timer.start();
        store.add(QStringLiteral("after the crash"), TodoPriority::normal, std::nullopt);
        QVERIFY2(timer.elapsed() < 2000, "a dead writer's lock held the change up");
        QCOMPARE(store.items().size(), 1);
        QVERIFY(!QFileInfo::exists(lockPath));
    }
};

QTEST_GUILESS_MAIN(TestTodoStore)
#include "TestTodoStore.moc"
