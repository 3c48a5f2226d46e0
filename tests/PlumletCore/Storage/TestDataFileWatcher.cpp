#include "Storage/DataFileWatcher.h"
#include "StoreTestSupport.h"

#include <QSignalSpy>

// Another process's change to the data file is noticed within a second, again and again.
class TestDataFileWatcher : public QObject {
    Q_OBJECT

private:
    DataDirectories m_directories;

    // Waits for the signal a change should give, then a little longer, and says how many came.
    static qsizetype signalsAfter(QSignalSpy &spy, const std::function<void()> &change)
    {
        spy.clear();
        change();
        if (!spy.wait(1000))
            return 0;
        QTest::qWait(300);
        return spy.size();
    }

private slots:
    void initTestCase() { QVERIFY(m_directories.isValid()); }

    void seesAtomicReplacesOneAfterAnother()
    {
        const QString directory = m_directories.fresh();
        TodoStore writer(directory, tickingClock());
        writer.add(QStringLiteral("first"), TodoPriority::normal, std::nullopt);
        DataFileWatcher watcher(writer.fileURL());
        QSignalSpy spy(&watcher, &DataFileWatcher::changed);
        // Each change is a lock, a temporary file and a rename: one signal for all of it.
        for (int round = 0; round < 3; ++round) {
            QCOMPARE(signalsAfter(spy, [&] { writer.add(QStringLiteral("more"), TodoPriority::normal, std::nullopt); }), 1);
        }
    }

    void seesWritesInPlace()
    {
        const QString directory = m_directories.fresh();
        TodoStore writer(directory, tickingClock());
        writer.add(QStringLiteral("first"), TodoPriority::normal, std::nullopt);
        DataFileWatcher watcher(writer.fileURL());
        QSignalSpy spy(&watcher, &DataFileWatcher::changed);
        QCOMPARE(signalsAfter(spy, [&] {
                     QFile file(writer.fileURL());
                     QVERIFY(file.open(QIODevice::Append));
                     file.write("\n");
                 }),
                 1);
    }

    void seesAFolderThatAppearsLater()
    {
        const QString directory = m_directories.fresh() + "/not/yet";
        DataFileWatcher watcher(directory + "/todos.json");
        QSignalSpy spy(&watcher, &DataFileWatcher::changed);
        TodoStore writer(directory, tickingClock());
        QVERIFY(signalsAfter(spy, [&] { writer.add(QStringLiteral("first"), TodoPriority::normal, std::nullopt); }) >= 1);
        QCOMPARE(signalsAfter(spy, [&] { writer.add(QStringLiteral("second"), TodoPriority::normal, std::nullopt); }), 1);
    }

    void followsALinkToItsTarget()
    {
        const QString real = m_directories.fresh();
        const QString linked = m_directories.fresh();
        TodoStore writer(real, tickingClock());
        writer.add(QStringLiteral("first"), TodoPriority::normal, std::nullopt);
        QDir().mkpath(linked);
        QVERIFY(QFile::link(writer.fileURL(), linked + "/todos.json"));
        DataFileWatcher watcher(linked + "/todos.json");
        QSignalSpy spy(&watcher, &DataFileWatcher::changed);
        QCOMPARE(signalsAfter(spy, [&] { writer.add(QStringLiteral("second"), TodoPriority::normal, std::nullopt); }), 1);
    }

    // The data folder moved away and another put in its place, as a folder or as a link to
    // one (data moved to a synced folder): changes there are seen, not those of the old one.
    void followsAFolderPutInPlaceOfTheWatchedOne_data()
    {
        QTest::addColumn<bool>("link");
        QTest::newRow("folder") << false;
        QTest::newRow("link to a folder") << true;
    }

    void followsAFolderPutInPlaceOfTheWatchedOne()
    {
        QFETCH(bool, link);
        const QString root = m_directories.fresh();
        const QString data = root + "/data";
        TodoStore first(data, tickingClock());
        first.add(QStringLiteral("first"), TodoPriority::normal, std::nullopt);
        DataFileWatcher watcher(first.fileURL());
        QSignalSpy spy(&watcher, &DataFileWatcher::changed);
        QVERIFY(QDir().rename(data, root + "/old"));
        const QString other = link ? root + "/elsewhere" : data;
        TodoStore second(other, tickingClock());
        second.add(QStringLiteral("second"), TodoPriority::normal, std::nullopt);
        if (link)
            QVERIFY(QFile::link(other, data));
        QTest::qWait(300);
        QCOMPARE(signalsAfter(spy, [&] { second.add(QStringLiteral("third"), TodoPriority::normal, std::nullopt); }), 1);
    }
};

QTEST_GUILESS_MAIN(TestDataFileWatcher)
#include "TestDataFileWatcher.moc"
