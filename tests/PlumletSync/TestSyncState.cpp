/*
 * Checks that SyncState survives being saved and loaded, that a missing file gives an empty state,
 * and that unusable contents raise a SyncError. All slots work in one temporary directory but
 * under different file names, so they don't depend on each other's files.
 */
#include "SyncState.h"
#include "SyncError.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestSyncState : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_root;

private slots:
    void roundTrips()
    {
        SyncState state;
        // The values are picked to be easy to spoil in storage: accented letters in text and URLs,
        // quotes inside an etag, CRLF line ends, half a second in a time, an unset completion and
        // a negative sort key.
        state.account = {QUrl(QStringLiteral("https://dav.example.org/")), QStringLiteral("zoé"),
                         QUrl(QStringLiteral("https://dav.example.org/zoé/tasks/")), QStringLiteral("Tâches"), "ab12"};
        state.syncToken = QStringLiteral("http://example.org/sync/42");
        state.dataHash = SyncState::hashOf("{}");
        const QUuid id = QUuid::createUuid();
        state.entries.insert(id, SyncEntry{QStringLiteral("foreign-uid@phone"), QStringLiteral("/zoé/tasks/x.ics"),
                                           QStringLiteral("\"etag\""), "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n",
                                           SyncedTask{TodoItem{id, QStringLiteral("Appeler “Zoé”"), TodoPriority::high,
                                                               instantFromSeconds(1765000000.5), instantFromSeconds(1766000000),
                                                               std::nullopt},
                                                      -2048}});
        const QString path = SyncState::pathFor(m_root.filePath(QStringLiteral("todos.json")));
        QCOMPARE(path, m_root.filePath(QStringLiteral("todos.json.sync")));
        state.save(path);
        // Neither the group nor others may read the file, which holds task texts and the account.
        QCOMPARE(QFile(path).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());

        const SyncState loaded = SyncState::load(path);
        QCOMPARE(loaded.account, state.account);
        QCOMPARE(loaded.syncToken, state.syncToken);
        QCOMPARE(loaded.dataHash, state.dataHash);
        // Checked before the lookup, because value() would hand back a default entry for an id
        // that isn't there.
        QCOMPARE(loaded.entries.size(), 1);
        const SyncEntry &entry = loaded.entries.value(id);
        QCOMPARE(entry.uid, QStringLiteral("foreign-uid@phone"));
        QCOMPARE(entry.path, QStringLiteral("/zoé/tasks/x.ics"));
        QCOMPARE(entry.ics, state.entries.value(id).ics);
        QCOMPARE(entry.base.task, state.entries.value(id).base.task);
        QCOMPARE(entry.base.sortKey, std::optional<qint64>(-2048));
    }

    void noFileIsAFreshState()
    {
        // Nothing writes this file, so load must return normally here instead of throwing. Callers
        // can thus load before the first sync without testing for the file.
        const SyncState state = SyncState::load(m_root.filePath(QStringLiteral("none.sync")));
        QVERIFY(!state.account.isSetUp());
        QVERIFY(state.entries.isEmpty());
    }

    void damagedFileIsAnError_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The rows fail at different depths: this one can't be parsed at all, while the next two
        // are well-formed JSON with an unexpected version or an incomplete entry.
        QTest::newRow("not JSON") << QByteArray("{{{");
        QTest::newRow("another version") << QByteArray(R"({"version":9})");
        QTest::newRow("an entry without its task")
            << QByteArray(R"({"version":1,"synced":[],"entries":[{"id":"11111111-2222-4333-8444-555555555555"}]})");
    }

    void damagedFileIsAnError()
    {
        QFETCH(QByteArray, bytes);
        const QString path = m_root.filePath(QStringLiteral("damaged.sync"));
        QFile file(path);
        // The rows share one path, so each run must truncate what the previous one left.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        // Closing flushes the bytes to disk. Without it load could see an empty or partial file.
        file.close();
        try {
            SyncState::load(path);
            // Reached only when load returns normally. An exception of another type isn't caught
            // below, so it fails the test as well.
            QFAIL("a damaged state was read");
        } catch (const SyncError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("damaged")), qPrintable(error.message()));
        }
    }
};

QTEST_GUILESS_MAIN(TestSyncState)
#include "TestSyncState.moc"
