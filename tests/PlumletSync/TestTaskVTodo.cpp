/*
 * Checks the translation between tasks and iCalendar VTODO items, in both directions. Most tests
 * read or write one item and then look for exact content lines, while others read the written text
 * back and compare tasks. When an edit is written, the earlier calendar text is passed along, and
 * the tests check that foreign properties survive in it. Due times without a zone depend on the
 * local time zone, which initTestCase fixes before the other slots run.
 */
#include "RemoteUid.h"
#include "TaskVTodo.h"

#include <QDateTime>
#include <QTest>

namespace {

// This is 2025-12-10 20:53:20 UTC, the stamp expected in LAST-MODIFIED and DTSTAMP. It is passed
// in rather than read from the clock, so the output is predictable.
const Instant writtenAt = instantFromSeconds(1765400000);

// Every line passed in must end with CRLF, since END:VTODO is appended directly. The foreign
// PRODID lets a test see that writing keeps it.
QByteArray calendar(const QByteArray &todoLines)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//Client//EN\r\nBEGIN:VTODO\r\n" + todoLines
        + "END:VTODO\r\nEND:VCALENDAR\r\n";
}

Instant utc(const char *iso)
{
    return instantFromSeconds(QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toSecsSinceEpoch());
}

// Ends the whole test program on failure, because QVERIFY can't be used in a function that returns
// a value. Tests of refused input call TaskVTodo::read directly.
TaskVTodo::Read readOrFail(const QByteArray &ics)
{
    QString reason;
    const auto read = TaskVTodo::read(ics, reason);
    if (!read)
        qFatal("not read: %s", qPrintable(reason));
    return *read;
}

// Unfolded content lines, so a test can look for one property.
QList<QByteArray> lines(const QByteArray &ics)
{
    QByteArray unfolded = ics;
    // Folds have to be joined first: a long line continues after CRLF and a space. Once the next
    // step has turned CRLF into a plain line break, this pattern would no longer match.
    unfolded.replace("\r\n ", "");
    unfolded.replace("\r\n", "\n");
    return unfolded.split('\n');
}

bool hasLine(const QByteArray &ics, const QByteArray &line)
{
    // Matches a whole line and its case, so PRIORITY:1 is not found in PRIORITY:10.
    return lines(ics).contains(line);
}

// An item as another client might write it, mixing properties that map to a task with ones that
// don't: a description, categories, an X- property and an alarm.
const QByteArray foreignTask = calendar(
    "UID:phone-task-42@example.org\r\nDTSTAMP:20261201T080000Z\r\nCREATED:20261201T080000Z\r\n"
    "SUMMARY:Call the plumber\r\nDESCRIPTION:Ask about the boiler\\, too\r\nCATEGORIES:home,urgent\r\n"
    "X-OTHER-CLIENT-FLAG:keep me\r\nPRIORITY:3\r\nDUE:20261220T170000Z\r\n"
    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Reminder\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n");

} // namespace

class TestTaskVTodo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Paris is an hour ahead of UTC in December, so a mix-up between local time and UTC shows
        // in the results.
        qputenv("TZ", "Europe/Paris");
    }

    void newTaskRoundTrips()
    {
        const QUuid id = QUuid::createUuid();
        const SyncedTask task{TodoItem{id, QStringLiteral("Écrire à Zoé “vite”"), TodoPriority::high, utc("2026-12-01T10:00:00Z"),
                                       utc("2026-12-24T17:00:00Z"), std::nullopt},
                              4096};
        // The empty third argument means there is no earlier calendar text to preserve, so the
        // item is built from the task alone.
        const QByteArray ics = TaskVTodo::write(task, RemoteUid::forTask(id), {}, writtenAt);
        QVERIFY(hasLine(ics, "UID:" + RemoteUid::forTask(id).toLatin1()));
        QVERIFY(hasLine(ics, "PRIORITY:1"));
        QVERIFY(hasLine(ics, "DUE:20261224T170000Z"));
        QVERIFY(hasLine(ics, "STATUS:NEEDS-ACTION"));
        QVERIFY(hasLine(ics, "X-APPLE-SORT-ORDER:4096"));
        QVERIFY(hasLine(ics, "LAST-MODIFIED:20251210T205320Z"));
        QVERIFY(hasLine(ics, "DTSTAMP:20251210T205320Z"));
        const TaskVTodo::Read read = readOrFail(ics);
        QCOMPARE(read.synced.task, task.task);
        QCOMPARE(read.synced.sortKey, task.sortKey);
    }

    void completionRoundTrips()
    {
        const QUuid id = QUuid::createUuid();
        const SyncedTask task{TodoItem{id, QStringLiteral("done"), TodoPriority::low, utc("2026-12-01T10:00:00Z"), std::nullopt,
                                       utc("2026-12-02T09:30:00Z")},
                              std::nullopt};
        const QByteArray ics = TaskVTodo::write(task, RemoteUid::forTask(id), {}, writtenAt);
        QVERIFY(hasLine(ics, "STATUS:COMPLETED"));
        QVERIFY(hasLine(ics, "COMPLETED:20261202T093000Z"));
        QVERIFY(hasLine(ics, "PRIORITY:9"));
        QCOMPARE(readOrFail(ics).synced.task, task.task);

        SyncedTask reopened = task;
        reopened.task.completedAt.reset();
        // The completed item is passed as the earlier text, so writing has to remove its COMPLETED
        // property and not merely leave it out.
        const QByteArray again = TaskVTodo::write(reopened, RemoteUid::forTask(id), ics, writtenAt);
        QVERIFY(hasLine(again, "STATUS:NEEDS-ACTION"));
        // The colon matters: it finds the COMPLETED property but not a STATUS:COMPLETED line,
        // which the check above covers.
        QVERIFY(!again.contains("COMPLETED:"));
        QVERIFY(!readOrFail(again).synced.task.isCompleted());
    }

    void priorities_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<TodoPriority>("expected");
        // The rows sit at the edges of the ranges: 1 to 4 read as high, 5 as normal and 6 to 9 as
        // low. Zero, which iCalendar defines as undefined, and a missing property both read as
        // normal.
        QTest::newRow("1 is high") << QByteArray("PRIORITY:1\r\n") << TodoPriority::high;
        QTest::newRow("4 is high") << QByteArray("PRIORITY:4\r\n") << TodoPriority::high;
        QTest::newRow("5 is normal") << QByteArray("PRIORITY:5\r\n") << TodoPriority::normal;
        QTest::newRow("0 is normal") << QByteArray("PRIORITY:0\r\n") << TodoPriority::normal;
        QTest::newRow("absent is normal") << QByteArray() << TodoPriority::normal;
        QTest::newRow("6 is low") << QByteArray("PRIORITY:6\r\n") << TodoPriority::low;
        QTest::newRow("9 is low") << QByteArray("PRIORITY:9\r\n") << TodoPriority::low;
    }

    void priorities()
    {
        QFETCH(QByteArray, line);
        QFETCH(TodoPriority, expected);
        const auto read = readOrFail(calendar("UID:p\r\nDTSTAMP:20261201T080000Z\r\nSUMMARY:x\r\n" + line));
        QCOMPARE(read.synced.task.priority, expected);
    }

    void dueTimes_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("UTC") << QByteArray("DUE:20261220T170000Z") << QStringLiteral("2026-12-20T17:00:00Z");
        // The day ends at midnight in Paris, 2026-12-21 00:00, which is 23:00 UTC on the 20th.
        QTest::newRow("a date alone is the end of that day")
            << QByteArray("DUE;VALUE=DATE:20261220") << QStringLiteral("2026-12-20T23:00:00Z");
        // With neither Z nor TZID, 17:00 is taken as Paris time and so becomes 16:00 UTC.
        QTest::newRow("floating time is the user's wall time")
            << QByteArray("DUE:20261220T170000") << QStringLiteral("2026-12-20T16:00:00Z");
        // New York is five hours behind UTC in December, so noon there is 17:00 UTC.
        QTest::newRow("a named zone") << QByteArray("DUE;TZID=America/New_York:20261220T120000")
                                      << QStringLiteral("2026-12-20T17:00:00Z");
    }

    void dueTimes()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, expected);
        const auto read = readOrFail(calendar("UID:d\r\nDTSTAMP:20261201T080000Z\r\nSUMMARY:x\r\n" + line + "\r\n"));
        // Must come before the dereference below, since an unread DUE would leave the optional
        // empty.
        QVERIFY(read.synced.task.dueAt);
        QCOMPARE(QDateTime::fromSecsSinceEpoch(qint64(secondsSince1970(*read.synced.task.dueAt)), Qt::UTC)
                     .toString(Qt::ISODate),
                 expected);
    }

    void foreignUidMapsToAStableId()
    {
        const auto read = readOrFail(foreignTask);
        QCOMPARE(read.uid, QStringLiteral("phone-task-42@example.org"));
        QCOMPARE(read.synced.task.id, RemoteUid::taskId(read.uid));
        // Version 5, a hash of a name, so the same foreign UID gives the same task id on each read
        // without a stored table.
        QCOMPARE(read.synced.task.id.version(), QUuid::Sha1);
        const QUuid ours = QUuid::createUuid();
        // For our own ids the two functions are inverses, and this holds even if the UID comes
        // back in lower case.
        QCOMPARE(RemoteUid::taskId(RemoteUid::forTask(ours)), ours);
        QCOMPARE(RemoteUid::taskId(RemoteUid::forTask(ours).toLower()), ours);
    }

    void editKeepsWhatIsNotOurs()
    {
        TaskVTodo::Read read = readOrFail(foreignTask);
        read.synced.task.text = QStringLiteral("Call the plumber today");
        // Only the title was changed, and the original text goes in as the third argument. That
        // text is where the description, categories and alarm come from, as SyncedTask was not
        // given them here.
        const QByteArray ics = TaskVTodo::write(read.synced, read.uid, foreignTask, writtenAt);
        QVERIFY(hasLine(ics, "SUMMARY:Call the plumber today"));
        QVERIFY(hasLine(ics, "UID:phone-task-42@example.org"));
        QVERIFY(hasLine(ics, "DESCRIPTION:Ask about the boiler\\, too"));
        // libical may split a list property into one line per value; both values stay.
        QVERIFY(hasLine(ics, "CATEGORIES:home,urgent")
                || (hasLine(ics, "CATEGORIES:home") && hasLine(ics, "CATEGORIES:urgent")));
        QVERIFY(hasLine(ics, "X-OTHER-CLIENT-FLAG:keep me"));
        QVERIFY(hasLine(ics, "BEGIN:VALARM"));
        QVERIFY(hasLine(ics, "TRIGGER:-PT15M"));
        QVERIFY(hasLine(ics, "PRODID:-//Other//Client//EN"));
        // Unchanged fields keep the other client's own spelling.
        QVERIFY(hasLine(ics, "PRIORITY:3"));
        QVERIFY(hasLine(ics, "DUE:20261220T170000Z"));
        QCOMPARE(readOrFail(ics).synced.task, read.synced.task);
    }

    void completingARecurringTaskMovesItToTheNextOccurrence()
    {
        const QByteArray weekly = calendar("UID:weekly-bins\r\nDTSTAMP:20261201T080000Z\r\nSUMMARY:Put the bins out\r\n"
                                           "DTSTART:20261207T180000Z\r\nDUE:20261207T190000Z\r\nRRULE:FREQ=WEEKLY\r\n");
        TaskVTodo::Read read = readOrFail(weekly);
        QVERIFY(read.recurring);
        // Completing a repeating item ends just this occurrence. Start and due both move a week,
        // from the 7th to the 14th, keeping their one-hour gap, and the item written is open
        // again.
        read.synced.task.completedAt = utc("2026-12-07T18:30:00Z");
        const QByteArray ics = TaskVTodo::write(read.synced, read.uid, weekly, writtenAt);
        QVERIFY(hasLine(ics, "RRULE:FREQ=WEEKLY"));
        QVERIFY(hasLine(ics, "DTSTART:20261214T180000Z"));
        QVERIFY(hasLine(ics, "DUE:20261214T190000Z"));
        QVERIFY(hasLine(ics, "STATUS:NEEDS-ACTION"));
        const auto next = readOrFail(ics);
        QVERIFY(!next.synced.task.isCompleted());
        QCOMPARE(*next.synced.task.dueAt, utc("2026-12-14T19:00:00Z"));
    }

    void endedSeriesCompletesForGood()
    {
        // COUNT=1 makes the first occurrence the last. With no next date to move to, the
        // completion is written as for an ordinary task.
        const QByteArray once = calendar("UID:once\r\nDTSTAMP:20261201T080000Z\r\nSUMMARY:Last one\r\n"
                                         "DUE:20261207T190000Z\r\nRRULE:FREQ=DAILY;COUNT=1\r\n");
        TaskVTodo::Read read = readOrFail(once);
        read.synced.task.completedAt = utc("2026-12-07T18:30:00Z");
        const QByteArray ics = TaskVTodo::write(read.synced, read.uid, once, writtenAt);
        QVERIFY(hasLine(ics, "STATUS:COMPLETED"));
    }

    void badItemsAreRefusedWithAReason_data()
    {
        QTest::addColumn<QByteArray>("ics");
        QTest::addColumn<QString>("reasonPart");
        QTest::newRow("no UID") << calendar("DTSTAMP:20261201T080000Z\r\nSUMMARY:x\r\n") << QStringLiteral("UID");
        QTest::newRow("no summary") << calendar("UID:a\r\nDTSTAMP:20261201T080000Z\r\n") << QStringLiteral("summary");
        QTest::newRow("a due date that is not a date")
            << calendar("UID:a\r\nSUMMARY:x\r\nDUE:20261399T999999Z\r\n") << QStringLiteral("DUE");
        // Two limits are told apart by the wording of the reason: 10 << 20 is 10,485,760 bytes and
        // is refused for its bytes, while the 20,000 characters of the next row are refused for
        // their length as a summary.
        QTest::newRow("a summary of megabytes")
            << calendar("UID:a\r\nSUMMARY:" + QByteArray(10 << 20, 'x') + "\r\n") << QStringLiteral("bytes");
        QTest::newRow("a long summary") << calendar("UID:a\r\nSUMMARY:" + QByteArray(20000, 'x') + "\r\n")
                                        << QStringLiteral("characters");
        QTest::newRow("not iCalendar") << QByteArray("<html>nope</html>") << QStringLiteral("no task");
        QTest::newRow("an event, not a task")
            << QByteArray("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:e\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
            << QStringLiteral("no task");
    }

    void badItemsAreRefusedWithAReason()
    {
        QFETCH(QByteArray, ics);
        QFETCH(QString, reasonPart);
        QString reason;
        // On refusal the function returns nothing and fills in reason. Only a part of the reason
        // is compared, so its wording may change around that word.
        QVERIFY(!TaskVTodo::read(ics, reason));
        QVERIFY2(reason.contains(reasonPart, Qt::CaseInsensitive), qPrintable(reason));
    }

    void calendarFileHoldsEveryTask()
    {
        QList<TaskVTodo::Read> tasks;
        for (int i = 0; i < 3; ++i) {
            TaskVTodo::Read task;
            task.synced.task = TodoItem{QUuid::createUuid(), QStringLiteral("task %1").arg(i), TodoPriority::normal,
                                        utc("2026-12-01T10:00:00Z"), std::nullopt, std::nullopt};
            task.uid = RemoteUid::forTask(task.synced.task.id);
            tasks.append(task);
        }
        // This UID no longer follows from the task's id, so finding it again shows that the
        // calendar stores the given UID and doesn't derive it anew.
        tasks[1].uid = QStringLiteral("kept-foreign-uid");
        QStringList skipped;
        const QList<TaskVTodo::Read> read = TaskVTodo::readAll(TaskVTodo::writeCalendar(tasks, writtenAt), skipped);
        QVERIFY(skipped.isEmpty());
        QCOMPARE(read.size(), 3);
        // Looking up by index relies on tasks coming back in the order they were written.
        QCOMPARE(read[1].uid, QStringLiteral("kept-foreign-uid"));
        QCOMPARE(read[2].synced.task, tasks[2].synced.task);
    }
};

QTEST_GUILESS_MAIN(TestTaskVTodo)
#include "TestTaskVTodo.moc"
