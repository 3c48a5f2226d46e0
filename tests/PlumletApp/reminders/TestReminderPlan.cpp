/*
 * Checks the decision half of reminders: given tasks, a moment, a lead time and the keys already
 * handled, ReminderPlan::check says what to show now, what is overdue and when to look again. The
 * moment is passed in, so the tests run against a fixed clock and wait for nothing. The keys one
 * check reports as handled are fed to the next, and stillLive prunes that record against the
 * current tasks.
 */
#include "reminders/ReminderPlan.h"

#include "Uuid.h"

#include <QTest>

// QTest keeps column values as meta types, so this type has to be declared before a column can
// hold it.
Q_DECLARE_METATYPE(std::optional<double>)

// Which reminders a moment brings: on time, early, overdue, or none yet.
class TestReminderPlan : public QObject {
    Q_OBJECT

private:
    // Due times below are offsets in seconds from this fixed moment, so no result depends on when
    // the test runs.
    static constexpr double now = 1800000000;

    // Each call makes a new id, so two tasks with equal arguments are still different tasks.
    // Without dueIn there is no deadline; a completed task was finished ten seconds before now.
    static TodoItem task(const QString &text, std::optional<double> dueIn, bool completed = false)
    {
        TodoItem made{QUuid::createUuid(), text, TodoPriority::normal, instantFromSeconds(now - 86400), std::nullopt,
                      std::nullopt};
        if (dueIn)
            made.dueAt = instantFromSeconds(now + *dueIn);
        if (completed)
            made.completedAt = instantFromSeconds(now - 10);
        return made;
    }

    // Marks early entries in the text, so one list comparison checks the tasks, their order and
    // the kind of reminder.
    static QStringList textsOf(const QList<ReminderPlan::Due> &due)
    {
        QStringList result;
        for (const ReminderPlan::Due &entry : due)
            result.append(entry.task.text + (entry.early ? QStringLiteral(" (early)") : QString()));
        return result;
    }

private slots:
    void check_data()
    {
        QTest::addColumn<std::optional<double>>("dueIn");
        QTest::addColumn<double>("leadMinutes");
        QTest::addColumn<QStringList>("onTime");
        QTest::addColumn<int>("overdue");
        QTest::addColumn<std::optional<double>>("nextIn");
        const std::optional<double> none;
        QTest::newRow("no deadline") << none << 0.0 << QStringList{} << 0 << none;
        QTest::newRow("deadline ahead") << std::optional(90.0) << 0.0 << QStringList{} << 0 << std::optional(90.0);
        // The early moment is 3600 - 15 * 60 = 2700 seconds ahead, before the deadline, so that is
        // when to look next.
        QTest::newRow("early reminder comes first") << std::optional(3600.0) << 15.0 << QStringList{} << 0
                                                    << std::optional(2700.0);
        QTest::newRow("deadline just now") << std::optional(0.0) << 0.0 << QStringList{"t"} << 0 << none;
        // Two seconds late still counts as on time, while the hour in the next row makes the task
        // overdue.
        QTest::newRow("a timer firing a little late") << std::optional(-2.0) << 0.0 << QStringList{"t"} << 0 << none;
        QTest::newRow("passed long ago: overdue") << std::optional(-3600.0) << 15.0 << QStringList{} << 1 << none;
        // A lead of 15 minutes is 900 seconds, so the early moment falls exactly on now. The
        // deadline itself is still to come and becomes the next moment.
        QTest::newRow("early moment now") << std::optional(900.0) << 15.0 << QStringList{"t (early)"} << 0
                                          << std::optional(900.0);
        // The early moment was at 300 - 900 = -600, ten minutes ago, but its reminder is still
        // shown because the deadline lies ahead.
        QTest::newRow("early moment found late, deadline ahead") << std::optional(300.0) << 15.0
                                                                 << QStringList{"t (early)"} << 0 << std::optional(300.0);
    }

    void check()
    {
        QFETCH(std::optional<double>, dueIn);
        QFETCH(double, leadMinutes);
        QFETCH(QStringList, onTime);
        QFETCH(int, overdue);
        QFETCH(std::optional<double>, nextIn);
        const ReminderPlan::Outcome outcome =
            ReminderPlan::check({task("t", dueIn)}, instantFromSeconds(now), Seconds(leadMinutes * 60), {});
        QCOMPARE(textsOf(outcome.onTime), onTime);
        QCOMPARE(outcome.overdue.size(), overdue);
        // A mismatch here ends the test before an empty optional would be read below.
        QCOMPARE(outcome.next.has_value(), nextIn.has_value());
        if (nextIn)
            QCOMPARE(secondsSince1970(*outcome.next), now + *nextIn);
    }

    void shownOnceAndArmedAgainByANewDeadline()
    {
        TodoItem due = task("t", -1.0);
        const QString shownKey = ReminderPlan::key(due, false);
        const ReminderPlan::Outcome first = ReminderPlan::check({due}, instantFromSeconds(now), Seconds(900), {});
        QCOMPARE(first.onTime.size(), 1);
        // Both of its reminders count as handled: the early one has nothing left to say.
        QVERIFY(first.handled.contains(ReminderPlan::key(due, false)));
        QVERIFY(first.handled.contains(ReminderPlan::key(due, true)));
        const ReminderPlan::Outcome again = ReminderPlan::check({due}, instantFromSeconds(now + 5), Seconds(900), first.handled);
        QVERIFY(again.onTime.isEmpty() && again.overdue.isEmpty() && again.handled.isEmpty());

        due.dueAt = instantFromSeconds(now + 120);
        // The old keys are passed in again, yet the moved task is due at now + 120: a key stands
        // for one deadline of a task, not for the task.
        const ReminderPlan::Outcome moved = ReminderPlan::check({due}, instantFromSeconds(now), Seconds(0), first.handled);
        QCOMPARE(secondsSince1970(*moved.next), now + 120);
        QVERIFY(!ReminderPlan::stillLive(first.handled, {due}).contains(shownKey));
    }

    void completedTasksHaveNoReminders()
    {
        // One deadline has just passed and one lies ahead, but both tasks are completed, so
        // neither a notice nor a next moment comes of them.
        const ReminderPlan::Outcome outcome =
            ReminderPlan::check({task("done", -1.0, true), task("later", 60, true)}, instantFromSeconds(now), Seconds(0), {});
        QVERIFY(outcome.onTime.isEmpty() && outcome.overdue.isEmpty() && !outcome.next);
        // Its record stays, so reopening it doesn't remind again of a deadline already shown.
        const TodoItem done = task("done", -1.0, true);
        QVERIFY(ReminderPlan::stillLive({ReminderPlan::key(done, false)}, {done}).contains(ReminderPlan::key(done, false)));
    }

    void onlyKeysOfTasksStillDueThenStayInTheRecord()
    {
        const TodoItem open = task("open", 600);
        const TodoItem done = task("done", -60, true);
        TodoItem moved = task("moved", -60);
        // Taken before the deadline moves, so this key belongs to a deadline the task no longer
        // has.
        const QString movedKey = ReminderPlan::key(moved, false);
        moved.dueAt = instantFromSeconds(now + 60);
        const TodoItem deleted = task("deleted", -60);
        const QString id = QString::fromLatin1(Uuid::canonicalText(open.id));
        // Besides real keys the record holds malformed ones: a bare id, an id with an empty or
        // unreadable time, a key with text in front. stillLive must drop them.
        const QSet<QString> shown{ReminderPlan::key(open, false), ReminderPlan::key(open, true),
                                  ReminderPlan::key(done, false), movedKey, ReminderPlan::key(deleted, true),
                                  id, id + QStringLiteral("@"), id + QStringLiteral("@x-early"),
                                  QStringLiteral("@") + ReminderPlan::key(open, false), QStringLiteral("not a key")};
        // The completed task keeps its key, while the moved and the deleted task lose theirs.
        const QSet<QString> expected{ReminderPlan::key(open, false), ReminderPlan::key(open, true),
                                     ReminderPlan::key(done, false)};
        QCOMPARE(ReminderPlan::stillLive(shown, {open, done, moved, task("undated", std::nullopt)}), expected);
        QVERIFY(ReminderPlan::stillLive({}, {open}).isEmpty());
    }

    void overdueOnesAreGatheredAndTheNextIsTheEarliest()
    {
        // Overdue tasks come in the order given, not by age: c is the oldest but stays second. Of
        // the two ahead, d at 120 seconds comes before b at 600.
        const QList<TodoItem> tasks{task("a", -7200), task("b", 600), task("c", -86400), task("d", 120), task("e", -300)};
        const ReminderPlan::Outcome outcome = ReminderPlan::check(tasks, instantFromSeconds(now), Seconds(0), {});
        QStringList overdue;
        for (const TodoItem &entry : outcome.overdue)
            overdue.append(entry.text);
        QCOMPARE(overdue, (QStringList{"a", "c", "e"}));
        QCOMPARE(secondsSince1970(*outcome.next), now + 120);
    }
};

QTEST_GUILESS_MAIN(TestReminderPlan)
#include "TestReminderPlan.moc"
