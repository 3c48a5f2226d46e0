#include "Storage/Backups.h"
#include "StoreTestSupport.h"

#include <QFileInfo>
#include <sys/stat.h>

// Copies of the data file: made on the first change of a day, private, the newest kept,
// brought back as a change.
class TestBackups : public QObject {
    Q_OBJECT

private:
    // fresh() only hands out a new path and creates nothing, so a test that writes a file before
    // any store or backup call has made the folder must call mkpath first.
    DataDirectories m_directories;

    // The mask drops the file type bits and keeps the permission, set-id and sticky bits. A path
    // that can't be read gives 0, which matches neither 0600 nor 0700, so a missing copy fails the
    // comparison.
    static mode_t modeOf(const QString &path)
    {
        struct stat status {};
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
    }

private slots:
    void initTestCase() { QVERIFY(m_directories.isValid()); }

    void firstChangeOfTheDayKeepsTheFileAsItStood()
    {
        const QString directory = m_directories.fresh();
        TodoStore store(directory, tickingClock());
        store.add(QStringLiteral("first"), TodoPriority::normal, std::nullopt);
        // There was no file before the first change: nothing to keep.
        QVERIFY(Backups::list(store.fileURL()).isEmpty());

        // Read between the two changes: the copy must hold the state before "second", not the one
        // after it.
        const QByteArray before = bytesOf(store.fileURL());
        store.add(QStringLiteral("second"), TodoPriority::normal, std::nullopt);
        const QStringList names = Backups::list(store.fileURL());
        QCOMPARE(names.size(), 1);
        // The date in the name is the real one. The ticking clock given to the store starts in
        // December 2025 and has no say in it.
        QVERIFY2(names.first().startsWith("todos-" + QDate::currentDate().toString("yyyy-MM-dd-")), qPrintable(names.first()));
        const QString copy = directory + "/backups/" + names.first();
        QCOMPARE(bytesOf(copy), before);
        QCOMPARE(modeOf(copy), mode_t(0600));
        QCOMPARE(modeOf(directory + "/backups"), mode_t(0700));

        // Later changes the same day, from this store or another one, add no copy.
        store.add(QStringLiteral("third"), TodoPriority::normal, std::nullopt);
        // A second store has no memory of the first one's copy, so the limit of one a day has to
        // hold across stores on the same folder.
        TodoStore other(directory, tickingClock());
        other.add(QStringLiteral("fourth"), TodoPriority::normal, std::nullopt);
        QCOMPARE(Backups::list(store.fileURL()).size(), 1);
    }

    void aLinkedFileIsBackedUpBesideItsTarget()
    {
        const QString real = m_directories.fresh();
        const QString linked = m_directories.fresh();
        QDir().mkpath(real);
        QDir().mkpath(linked);
        QVERIFY(writeBytes(real + "/todos.json", R"({"version":1,"items":[]})"));
        QVERIFY(QFile::link(real + "/todos.json", linked + "/todos.json"));
        TodoStore store(linked, tickingClock());
        // The store was opened through the link, yet the folder is worked out from the link's
        // target. Otherwise copies would gather beside the link, which the last check rules out.
        QCOMPARE(Backups::folder(store.fileURL()), real + "/backups");
        QVERIFY(!Backups::copyNow(store.fileURL()).isEmpty());
        QCOMPARE(QDir(real + "/backups").entryList(QDir::Files).size(), 1);
        QVERIFY(!QFileInfo::exists(linked + "/backups"));
    }

    void keepsTheNewestFourteen()
    {
        const QString directory = m_directories.fresh();
        const QString file = directory + "/todos.json";
        QDir().mkpath(directory);
        const QDateTime start(QDate(2026, 3, 1), QTime(9, 0));
        // The content is the day's number, so a copy can be told by its bytes as well as its name:
        // day 0 is 1 March and day 19 is 20 March.
        for (int day = 0; day < 20; ++day)
            Backups::keep(file, QByteArray::number(day), start.addDays(day));
        const QStringList names = Backups::list(file);
        // With 20 copies made and 14 kept, the six oldest go, 1 to 6 March. The list runs newest
        // first, from 20 March down to 7 March, and madeOn agrees at that border.
        QCOMPARE(names.size(), Backups::kept);
        QCOMPARE(names.first(), QStringLiteral("todos-2026-03-20-090000.json"));
        QCOMPARE(names.last(), QStringLiteral("todos-2026-03-07-090000.json"));
        QCOMPARE(Backups::read(file, names.first()), QByteArray("19"));
        QVERIFY(Backups::madeOn(file, QDate(2026, 3, 7)));
        QVERIFY(!Backups::madeOn(file, QDate(2026, 3, 6)));
    }

    void copiesWithinOneSecondGetTheirOwnNames()
    {
        const QString file = m_directories.fresh() + "/todos.json";
        const QDateTime at(QDate(2026, 5, 1), QTime(12, 0));
        const QString first = Backups::keep(file, "one", at);
        const QString second = Backups::keep(file, "two", at);
        const QString third = Backups::keep(file, "three", at);
        QCOMPARE(first, QStringLiteral("todos-2026-05-01-120000.json"));
        QCOMPARE(second, QStringLiteral("todos-2026-05-01-120000-2.json"));
        // Newest first must hold within one second too. A plain descending sort of the names would
        // put the unnumbered one first, since '-' sorts before '.', so the order has to take the
        // number into account.
        QCOMPARE(Backups::list(file), (QStringList{third, second, first}));
        QCOMPARE(Backups::read(file, second), QByteArray("two"));
    }

    void readRefusesOtherNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("a path outside") << "../todos.json";
        QTest::newRow("the data file") << "todos.json";
        QTest::newRow("a hidden partial copy") << ".todos-2026-05-01-120000.json.1.part";
        // This name has the right form, so it is refused because no such file exists.
        QTest::newRow("no such backup") << "todos-2001-01-01-000000.json";
        // Also a well-formed name, and the test does put something there: a link to the data file.
        // Being a link is what must get it refused.
        QTest::newRow("a link") << "todos-2026-05-01-120001.json";
    }

    void readRefusesOtherNames()
    {
        QFETCH(QString, name);
        const QString directory = m_directories.fresh();
        const QString file = directory + "/todos.json";
        // Keeping a copy first creates the backups folder, which the link below needs.
        QVERIFY(!Backups::keep(file, "kept", QDateTime(QDate(2026, 5, 1), QTime(12, 0))).isEmpty());
        QVERIFY(writeBytes(file, "secret"));
        QVERIFY(QFile::link(file, directory + "/backups/todos-2026-05-01-120001.json"));
        QCOMPARE(failureOf([&] { Backups::read(file, name); }), StorageError::Case::read);
    }

    void restoreIsAChangeThatCanBeRestoredItself()
    {
        const QString directory = m_directories.fresh();
        TodoStore store(directory, tickingClock());
        store.add(QStringLiteral("kept"), TodoPriority::normal, std::nullopt);
        // Taken on request, while the file holds only "kept"; this is the state restored below.
        const QString early = Backups::copyNow(store.fileURL());
        const QByteArray earlyBytes = bytesOf(store.fileURL());
        store.add(QStringLiteral("added later"), TodoPriority::normal, std::nullopt);
        const QByteArray laterBytes = bytesOf(store.fileURL());

        // The returned name is that of a copy of the state being replaced. It is made even though
        // today already has a copy, which is what lets the restore itself be undone.
        const QString previous = store.restoreBackup(early);
        QCOMPARE(texts(store.items()), (QStringList{"kept"}));
        QCOMPARE(bytesOf(store.fileURL()), earlyBytes);
        QCOMPARE(Backups::read(store.fileURL(), previous), laterBytes);
        // A failed restore must throw before it changes anything: the list checked next is still
        // the restored one.
        QCOMPARE(failureOf([&] { store.restoreBackup(QStringLiteral("todos-1999-01-01-000000.json")); }),
                 StorageError::Case::read);
        QCOMPARE(texts(store.items()), (QStringList{"kept"}));
    }

    void restoreMendsAnUnreadableFile()
    {
        const QString directory = m_directories.fresh();
        TodoStore writer(directory, tickingClock());
        writer.add(QStringLiteral("good"), TodoPriority::normal, std::nullopt);
        const QString good = Backups::copyNow(writer.fileURL());
        QVERIFY(writeBytes(writer.fileURL(), "{broken"));

        // Opened after the damage, since the issue is found on loading; `writer` still holds the
        // good list from before.
        TodoStore store(directory, tickingClock());
        QVERIFY(store.loadIssue());
        const QString previous = store.restoreBackup(good);
        QVERIFY(!store.loadIssue());
        QCOMPARE(texts(store.items()), (QStringList{"good"}));
        // The broken bytes are not lost either.
        QCOMPARE(Backups::read(store.fileURL(), previous), QByteArray("{broken"));
    }

    void aBackupOfAnotherVersionIsNotRestored()
    {
        const QString directory = m_directories.fresh();
        TodoStore store(directory, tickingClock());
        store.add(QStringLiteral("mine"), TodoPriority::normal, std::nullopt);
        const QByteArray bytes = bytesOf(store.fileURL());
        // keep stores the bytes without judging them, so a copy with a version the store doesn't
        // support can be planted here. It is restoreBackup that has to check the content, and do
        // so before the data file is touched.
        const QString name = Backups::keep(store.fileURL(), R"({"version":2,"items":[]})", QDateTime::currentDateTime());
        QCOMPARE(failureOf([&] { store.restoreBackup(name); }), StorageError::Case::unsupportedVersion);
        QCOMPARE(bytesOf(store.fileURL()), bytes);
    }
};

QTEST_GUILESS_MAIN(TestBackups)
#include "TestBackups.moc"
