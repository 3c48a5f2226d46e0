#include "StoreTestSupport.h"

#include <QSignalSpy>

// Reading the file again after another process changed it.
class TestStoreRefresh : public QObject {
    Q_OBJECT

private:
    DataDirectories m_directories;

private slots:
    void initTestCase() { QVERIFY(m_directories.isValid()); }

    void anotherWritersChangeShows()
    {
        Board board(m_directories.fresh());
        // Works on the same directory with its own lists. Its clock stands still, so "from
        // elsewhere" is created at exactly 1766000000.
        TodoStore other(QFileInfo(board.store->fileURL()).absolutePath(), [] { return instantFromSeconds(1766000000); });
        other.add(QStringLiteral("from elsewhere"), TodoPriority::normal, std::nullopt);
        other.setCompleted(board.ids["b"], true);

        QSignalSpy changes(board.store.get(), &TodoStore::willChange);
        board.store->refresh();
        // Two changes were written, but refresh takes in the file as a whole and signals once.
        QCOMPARE(changes.size(), 1);
        QCOMPARE(texts(board.store->pendingItems()), (QStringList{"from elsewhere", "a", "c"}));
        QCOMPARE(board.store->items(), other.items());
    }

    void theSameBytesChangeNothing()
    {
        Board board(m_directories.fresh());
        QSignalSpy changes(board.store.get(), &TodoStore::willChange);
        board.store->refresh();
        // Rewritten with the very same bytes (a sync tool putting the file back): still nothing.
        QVERIFY(writeBytes(board.store->fileURL(), bytesOf(board.store->fileURL())));
        board.store->refresh();
        QCOMPARE(changes.size(), 0);

        // No file before and no file now is also no change.
        TodoStore empty(m_directories.fresh(), tickingClock());
        QSignalSpy none(&empty, &TodoStore::willChange);
        empty.refresh();
        QCOMPARE(none.size(), 0);
    }

    void anUnreadableFileKeepsTheListsUntilItIsGoodAgain()
    {
        Board board(m_directories.fresh());
        const QList<TodoItem> items = board.store->items();
        const QByteArray good = bytesOf(board.store->fileURL());
        QSignalSpy issues(board.store.get(), &TodoStore::loadIssueChanged);

        QVERIFY(writeBytes(board.store->fileURL(), "{half a file"));
        board.store->refresh();
        // The count goes from 1 for the broken file, through an unchanged 1 for the same bytes, to
        // 2 once the issue is cleared.
        QCOMPARE(issues.size(), 1);
        QVERIFY(board.store->loadIssue());
        QCOMPARE(board.store->loadIssue()->kind(), StorageError::Case::read);
        // The lists last read stay visible. A store that is opened on a broken file has empty
        // lists instead.
        QCOMPARE(board.store->items(), items);
        // Changes are refused, so the broken file is not overwritten.
        QCOMPARE(failureOf([&] { board.store->add(QStringLiteral("x"), TodoPriority::normal, std::nullopt); }),
                 StorageError::Case::read);
        QCOMPARE(failureOf([&] { board.store->remove({board.ids["a"]}); }), StorageError::Case::read);
        QCOMPARE(bytesOf(board.store->fileURL()), QByteArray("{half a file"));
        // Refreshing again with the same broken bytes reports nothing new.
        board.store->refresh();
        QCOMPARE(issues.size(), 1);

        // These bytes equal the last good ones. Comparing with those alone would make refresh skip
        // the file and leave the issue standing, so recovery has to be noticed even when the lists
        // don't change.
        QVERIFY(writeBytes(board.store->fileURL(), good));
        board.store->refresh();
        QCOMPARE(issues.size(), 2);
        QVERIFY(!board.store->loadIssue());
        QCOMPARE(board.store->items(), items);
        board.store->add(QStringLiteral("allowed again"), TodoPriority::normal, std::nullopt);
        // The three tasks of the board plus the new one.
        QCOMPARE(board.store->pendingItems().size(), 4);
    }

    void aFileThatWasBrokenAtStartIsReadOnceMended()
    {
        const QString directory = m_directories.fresh();
        QDir().mkpath(directory);
        QVERIFY(writeBytes(directory + "/todos.json", R"({"version":9,"items":[]})"));
        TodoStore store(directory, tickingClock());
        QCOMPARE(store.loadIssue()->kind(), StorageError::Case::unsupportedVersion);
        // There are no earlier lists to fall back on here, so "mended" can only come from the
        // second read.
        QVERIFY(writeBytes(directory + "/todos.json",
                           R"({"version":1,"items":[{"id":"AAAA0000-0000-4000-8000-000000000001","text":"mended","priority":"low","createdAt":3000}]})"));
        store.refresh();
        QVERIFY(!store.loadIssue());
        QCOMPARE(texts(store.items()), (QStringList{"mended"}));
    }

    void aDeletedFileEmptiesTheLists()
    {
        Board board(m_directories.fresh());
        QVERIFY(QFile::remove(board.store->fileURL()));
        // A missing file is an empty list and not an issue, so refresh drops the tasks. A failed
        // change after a deletion, by contrast, leaves the lists alone.
        board.store->refresh();
        QVERIFY(!board.store->loadIssue());
        QVERIFY(board.store->items().isEmpty());
        QVERIFY(board.store->pendingItems().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestStoreRefresh)
#include "TestStoreRefresh.moc"
