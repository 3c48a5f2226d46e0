/*
 * Runs the delete command as a user would and checks its exit code, its output and the data file
 * it leaves behind. A test seeds its own directory with the same three tasks, hands that directory
 * to runCli, then decodes the file again or compares its raw bytes. The _data slots feed rows to
 * the slot of the same name, so cases that share a check differ only in arguments and expected
 * values.
 */
#include "CliRun.h"
#include "Storage/Archive.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Completed on 2026-11-30 at 23:00 UTC, on 2026-12-01 at 08:00 UTC, and an open task.
const QByteArray fixture = R"({"version":1,"boardOrder":["AAAA0000-0000-4000-8000-000000000001","BBBB0000-0000-4000-8000-000000000002","CCCC0000-0000-4000-8000-000000000003"],"items":[
    {"id":"AAAA0000-0000-4000-8000-000000000001","text":"open task","priority":"low","createdAt":3000000},
    {"id":"BBBB0000-0000-4000-8000-000000000002","text":"done in November","priority":"normal","createdAt":2000000,"completedAt":1796079600000},
    {"id":"CCCC0000-0000-4000-8000-000000000003","text":"done in December","priority":"high","createdAt":1000000,"completedAt":1796112000000}]})";

// Texts come in the order of the stored items, not of boardOrder. Comparing the whole list shows
// both what was deleted and what stayed.
QStringList textsIn(const QString &directory)
{
    QStringList texts;
    for (const TodoItem &task : Archive::decode(dataFileBytes(directory)).items)
        texts.append(task.text);
    return texts;
}

} // namespace

class TestDeleteCommand : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_root;
    int m_count = 0;

    QString seeded()
    {
        // The counter goes up before it is used, giving data1, data2 and so on, so no test or data
        // row sees a file that another one changed.
        const QString directory = m_root.filePath(QStringLiteral("data%1").arg(++m_count));
        writeDataFile(directory, fixture);
        return directory;
    }

private slots:
    void initTestCase() { QVERIFY(m_root.isValid()); }

    void deletesByIdPrefix()
    {
        const QString directory = seeded();
        // The id is stored in capitals, so the lower-case prefix also shows that matching ignores
        // case.
        const CliResult r = runCli(directory, {"delete", "bbbb"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QStringLiteral("deleted BBBB0000  done in November\n"));
        QCOMPARE(textsIn(directory), (QStringList{"open task", "done in December"}));
        const Archive archive = Archive::decode(dataFileBytes(directory));
        // The id has to leave boardOrder as well as items: three entries before, two after.
        QCOMPARE(archive.boardOrder->size(), 2);
    }

    void deletesSeveralAsJson()
    {
        const QString directory = seeded();
        const CliResult r = runCli(directory, {"delete", "AAAA", "CCCC", "--json"});
        QCOMPARE(r.exitCode, 0);
        const QJsonArray deleted = QJsonDocument::fromJson(r.out.toUtf8()).array();
        QCOMPARE(deleted.size(), 2);
        QCOMPARE(deleted[0].toObject()["text"].toString(), QStringLiteral("open task"));
        QCOMPARE(deleted[1].toObject()["completedAt"].toDouble(), 1796112000000.0);
        QCOMPARE(textsIn(directory), (QStringList{"done in November"}));
    }

    void deletesCompletedBefore_data()
    {
        QTest::addColumn<QString>("cutoff");
        QTest::addColumn<QStringList>("left");
        // Read as UTC, the cutoff is one hour after the November completion and eight hours before
        // the December one.
        QTest::newRow("a day: before its start") << "2026-12-01" << QStringList{"open task", "done in December"};
        QTest::newRow("a later day") << "2026-12-02" << QStringList{"open task"};
        // With UTC as local time this is one second after the December completion. In a zone an
        // hour or more ahead, the cutoff would fall before it and that task would stay.
        QTest::newRow("a local time") << "2026-12-01T08:00:01" << QStringList{"open task"};
        QTest::newRow("before both") << "2026-11-01" << QStringList{"open task", "done in November", "done in December"};
    }

    void deletesCompletedBefore()
    {
        QFETCH(QString, cutoff);
        QFETCH(QStringList, left);
        const QString directory = seeded();
        const CliResult r = runCli(directory, {"delete", "--done-before", cutoff});
        QCOMPARE(r.exitCode, 0);
        // The count is derived from the three seeded tasks: two left means 1 deleted, and the row
        // that keeps all three expects 0 with a successful exit.
        QVERIFY2(r.out.endsWith(QStringLiteral("%1 completed task(s) deleted\n").arg(3 - left.size())), qPrintable(r.out));
        QCOMPARE(textsIn(directory), left);
    }

    void refusesMistakes_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing named") << QStringList{"delete"} << "give task ids or --done-before";
        QTest::newRow("both ids and a date") << QStringList{"delete", "AAAA", "--done-before", "2026-12-01"}
                                             << "give task ids or --done-before";
        QTest::newRow("no such task") << QStringList{"delete", "DDDD"} << "no task with id 'DDDD'";
        // AAAA does exist, but the byte comparison in refusesMistakes demands that it stays too:
        // one unknown id stops the whole command.
        QTest::newRow("one of two ids unknown") << QStringList{"delete", "AAAA", "DDDD"} << "no task with id 'DDDD'";
        QTest::newRow("a date that doesn't exist") << QStringList{"delete", "--done-before", "2026-02-30"}
                                                   << "'2026-02-30' is not a date";
        QTest::newRow("words for a date") << QStringList{"delete", "--done-before", "yesterday"}
                                          << "'yesterday' is not a local time";
    }

    void refusesMistakes()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const QString directory = seeded();
        const CliResult r = runCli(directory, arguments);
        QVERIFY(r.exitCode != 0);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(dataFileBytes(directory), fixture);
    }
};

QTEST_GUILESS_MAIN(TestDeleteCommand)
#include "TestDeleteCommand.moc"
