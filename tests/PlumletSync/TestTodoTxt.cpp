#include "RemoteUid.h"
#include "TaskVTodo.h"
#include "TodoTxt.h"

#include <QDateTime>
#include <QTest>

namespace {

// Handed to read as the current time, which becomes the creation time of a line that states none.
const Instant now = instantFromSeconds(1765400000);

// Gives seconds as a double so that rows can hold it directly and use -1 for a missing time.
double utc(int year, int month, int day, int hour = 0, int minute = 0)
{
    return double(QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC).toSecsSinceEpoch());
}

} // namespace

class TestTodoTxt : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("TZ", "UTC"); }

    void readsLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("text");
        QTest::addColumn<TodoPriority>("priority");
        QTest::addColumn<double>("created");
        QTest::addColumn<double>("due");        // -1 for none
        QTest::addColumn<double>("completed");  // -1 for none

        QTest::newRow("plain text") << QByteArray("Buy milk") << QStringLiteral("Buy milk") << TodoPriority::normal
                                    << secondsSince1970(now) << -1.0 << -1.0;
        QTest::newRow("priority A and a creation date")
            << QByteArray("(A) 2026-12-01 Call mom +family @phone") << QStringLiteral("Call mom +family @phone")
            << TodoPriority::high << utc(2026, 12, 1) << -1.0 << -1.0;
        QTest::newRow("priority C is low") << QByteArray("(C) Sweep") << QStringLiteral("Sweep") << TodoPriority::low
                                           << secondsSince1970(now) << -1.0 << -1.0;
        // The end of the 24th is midnight at the start of the 25th, hence the later day in the
        // expected value.
        QTest::newRow("a due date is the end of that day")
            << QByteArray("Pay rent due:2026-12-24") << QStringLiteral("Pay rent") << TodoPriority::normal
            << secondsSince1970(now) << utc(2026, 12, 25) << -1.0;
        QTest::newRow("a due time in UTC") << QByteArray("Train due:2026-12-24T17:05:00Z") << QStringLiteral("Train")
                                           << TodoPriority::normal << secondsSince1970(now) << utc(2026, 12, 24, 17, 5) << -1.0;
        // After the x comes the completion date, then the creation date. The priority of a done
        // task is read from the pri: tag, which is removed from the text like a valid due: tag.
        QTest::newRow("done with both dates and pri:")
            << QByteArray("x 2026-12-03 2026-11-30 File taxes pri:A") << QStringLiteral("File taxes") << TodoPriority::high
            << utc(2026, 11, 30) << -1.0 << utc(2026, 12, 3);
        // Only a due: tag that parses is taken out, so a word that merely looks like one isn't
        // lost from the task.
        QTest::newRow("a due: that is no date stays text")
            << QByteArray("Read due:someday") << QStringLiteral("Read due:someday") << TodoPriority::normal
            << secondsSince1970(now) << -1.0 << -1.0;
    }

    void readsLines()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, text);
        QFETCH(TodoPriority, priority);
        QFETCH(double, created);
        QFETCH(double, due);
        QFETCH(double, completed);
        QStringList skipped;
        const QList<TodoItem> tasks = TodoTxt::read(line, now, skipped);
        // Checked before first() is used, which must not be called on an empty list.
        QCOMPARE(tasks.size(), 1);
        const TodoItem &task = tasks.first();
        QCOMPARE(task.text, text);
        QCOMPARE(task.priority, priority);
        QCOMPARE(secondsSince1970(task.createdAt), created);
        QCOMPARE(task.dueAt ? secondsSince1970(*task.dueAt) : -1.0, due);
        // An absent time is mapped to -1, matching the marker in the table.
        QCOMPARE(task.completedAt ? secondsSince1970(*task.completedAt) : -1.0, completed);
        // The same line always names the same task.
        QCOMPARE(TodoTxt::read(line, now, skipped).first().id, task.id);
    }

    void writtenLinesReadBack()
    {
        const QList<TodoItem> tasks{
            {QUuid::createUuid(), QStringLiteral("Two\nlines"), TodoPriority::high, instantFromSeconds(utc(2026, 12, 1, 9)),
             instantFromSeconds(utc(2026, 12, 25)), std::nullopt},
            {QUuid::createUuid(), QStringLiteral("Done low"), TodoPriority::low, instantFromSeconds(utc(2026, 11, 2)),
             instantFromSeconds(utc(2026, 12, 24, 17, 30)), instantFromSeconds(utc(2026, 12, 5))},
        };
        const QByteArray text = TodoTxt::write(tasks);
        // One line break per task, so the one inside "Two\nlines" wasn't written as such. It reads
        // back as a space.
        QCOMPARE(text.count('\n'), 2);
        // Midnight on the 25th is written as the bare date of the 24th, the reverse of reading.
        // The trailing space rules out the longer form with a time, which the 17:30 task needs.
        QVERIFY(text.contains("due:2026-12-24 "));
        QVERIFY(text.contains("due:2026-12-24T17:30:00Z"));
        QVERIFY(text.contains("id:" + RemoteUid::forTask(tasks[0].id).toLatin1()));
        QStringList skipped;
        const QList<TodoItem> back = TodoTxt::read(text, now, skipped);
        QCOMPARE(back.size(), 2);
        // The id survives because it is written as an id: tag.
        QCOMPARE(back[0].id, tasks[0].id);
        QCOMPARE(back[0].text, QStringLiteral("Two lines"));
        QCOMPARE(back[0].priority, TodoPriority::high);
        QCOMPARE(*back[0].dueAt, *tasks[0].dueAt);
        QCOMPARE(back[1].priority, TodoPriority::low);
        QCOMPARE(*back[1].completedAt, *tasks[1].completedAt);
        QCOMPARE(*back[1].dueAt, *tasks[1].dueAt);
    }

    void linesWithoutTextAreSkipped()
    {
        QStringList skipped;
        QVERIFY(TodoTxt::read("\n(A) 2026-12-01\n   \n", now, skipped).isEmpty());
        QCOMPARE(skipped, QStringList{QStringLiteral("line 2 holds no task text")});
    }

    // A line no one would type, such as a whole file without line breaks, would make one task
    // the window takes long to lay out: it is refused as a calendar's summary would be.
    void aTaskTooLongIsSkipped()
    {
        QStringList skipped;
        const QByteArray longest(TaskVTodo::maxSummaryLength, 'a');
        const QList<TodoItem> tasks =
            TodoTxt::read("short\n" + longest + "b\n" + longest + " id:00000000-0000-4000-8000-000000000001\n", now, skipped);
        QCOMPARE(tasks.size(), 2);
        // The bound is on the task's text: tags don't count.
        QCOMPARE(tasks[1].text.size(), TaskVTodo::maxSummaryLength);
        // The message gives the actual length, 16385, which is one more than maxSummaryLength.
        QCOMPARE(skipped, QStringList{QStringLiteral("line 2 holds a task of 16385 characters")});
    }
};

QTEST_GUILESS_MAIN(TestTodoTxt)
#include "TestTodoTxt.moc"
