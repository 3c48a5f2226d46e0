/*
 * Checks how a draft decides its deadline, with the clock fixed so that every expected instant can
 * be written out as a wall time. A draft starts by taking the deadline from its text; a manual
 * change, or starting from an existing task, ends that. Saving asks for the deadline once more
 * with the time of saving, which matters for a recognised deadline that has passed in the
 * meantime. The recogniser reads the process's default zone, so the zone is set before the first
 * draft is made.
 */
#include "editor/NoteDraft.h"

#include <QTest>
#include <memory>
#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

namespace {

// Wall time in a zone, as an instant.
Instant wallTime(const char *zone, int year, int month, int day, int hour, int minute, int second = 0)
{
    // The calendar adopts the new zone and deletes it, so the raw pointer needs no owner here.
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(icu::TimeZone::createTimeZone(zone), status);
    // A new calendar holds the current time. Without clear() its milliseconds would stay in the
    // result, and exact comparisons would fail from run to run.
    calendar.clear();
    // ICU counts months from 0, so March goes in as 2.
    calendar.set(year, month - 1, day, hour, minute, second);
    // ICU gives milliseconds since the epoch, while instantFromSeconds() takes seconds.
    return instantFromSeconds(calendar.getTime(status) / 1000.0);
}

Instant shanghai(int year, int month, int day, int hour, int minute, int second = 0)
{
    return wallTime("Asia/Shanghai", year, month, day, hour, minute, second);
}

// The calendar takes over the zone, and the returned pointer owns the calendar.
std::unique_ptr<icu::Calendar> calendarIn(const char *zone)
{
    UErrorCode status = U_ZERO_ERROR;
    return std::unique_ptr<icu::Calendar>(
        icu::Calendar::createInstance(icu::TimeZone::createTimeZone(zone), icu::Locale::getUS(), status));
}

// Set before main() runs, and so before initTestCase() pins the default zone. That works because
// wallTime() names its zone. The 45 seconds are there to show whether they get dropped.
const Instant typingTime = shanghai(2025, 3, 10, 10, 37, 45);

// The instant is captured by copy, so the clock keeps working after this function returns and
// gives the same time on each call.
Clock fixedClock(Instant instant)
{
    return [instant] { return instant; };
}

// An open task with high priority, unlike the normal priority of a blank draft, so a test can tell
// that the value came from the task.
TodoItem task(const QString &text, std::optional<Instant> dueAt)
{
    return TodoItem{QUuid::createUuid(), text, TodoPriority::high, shanghai(2025, 3, 1, 9, 0), dueAt, std::nullopt};
}

} // namespace

// Lets both types serve as columns in the test data tables.
Q_DECLARE_METATYPE(Instant)
Q_DECLARE_METATYPE(std::optional<Instant>)

class TestNoteDraft : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The recogniser works in the process's default zone; pin it before ICU reads it.
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("Asia/Shanghai"));
    }

    void blankDraftStartsInferringWithoutDeadline()
    {
        const NoteDraft draft(fixedClock(typingTime));
        QVERIFY(!draft.identity().isNull());
        QVERIFY(!draft.id());
        QVERIFY(!draft.created());
        QVERIFY(!draft.completed());
        QCOMPARE(draft.text(), QString());
        QCOMPARE(draft.priority(), TodoPriority::normal);
        QVERIFY(!draft.hasDeadline());
        QVERIFY(draft.infersDeadline());
        // The date is filled in even with the deadline off: the same minute tomorrow, so 10 March
        // 10:37:45 gives 11 March 10:37. Saving still yields no deadline, because the flag
        // decides.
        QCOMPARE(draft.deadline(), shanghai(2025, 3, 11, 10, 37));
        QCOMPARE(draft.deadlineForSaving(typingTime), std::optional<Instant>());
    }

    void typingFollowsTheRecognisedDeadline()
    {
        NoteDraft draft(fixedClock(typingTime));
        draft.setText(QStringLiteral("明天交报告"));
        QVERIFY(draft.hasDeadline());
        // A day without a time lasts until its end: tomorrow is 11 March, so the deadline is the
        // midnight that opens 12 March.
        QCOMPARE(draft.deadline(), shanghai(2025, 3, 12, 0, 0));

        // Deleting the date clears the flag but keeps the instant for the date picker.
        draft.setText(QStringLiteral("交报告"));
        QVERIFY(!draft.hasDeadline());
        QCOMPARE(draft.deadline(), shanghai(2025, 3, 12, 0, 0));
        QVERIFY(draft.infersDeadline());
    }

    // The numbers 0, 1 and 2 choose the setter called in the test. Picking a date leaves the flag
    // alone, so the third row expects it to stay off.
    void manualChangesStopInferenceForGood_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("hasDeadline");
        QTest::newRow("deadline switched on") << 0 << true;
        QTest::newRow("deadline switched off") << 1 << false;
        QTest::newRow("date picked") << 2 << false;
    }

    void manualChangesStopInferenceForGood()
    {
        QFETCH(int, change);
        QFETCH(bool, hasDeadline);
        const Instant picked = shanghai(2025, 4, 2, 18, 0);
        NoteDraft draft(fixedClock(typingTime));
        if (change == 0)
            draft.setHasDeadlineByHand(true);
        else if (change == 1)
            draft.setHasDeadlineByHand(false);
        else
            draft.setDeadlineByHand(picked);
        QVERIFY(!draft.infersDeadline());
        // Read after the manual change and before the new text, so the check holds for the picked
        // date and for the default one alike.
        const Instant deadline = draft.deadline();

        draft.setText(QStringLiteral("明天交报告"));
        QCOMPARE(draft.hasDeadline(), hasDeadline);
        QCOMPARE(draft.deadline(), deadline);
        QCOMPARE(draft.text(), QStringLiteral("明天交报告"));
        QVERIFY(!draft.infersDeadline());
    }

    void draftOfATaskKeepsItsOwnDeadline_data()
    {
        QTest::addColumn<std::optional<Instant>>("dueAt");
        QTest::newRow("task with a deadline") << std::optional<Instant>(shanghai(2025, 5, 1, 8, 30));
        QTest::newRow("task without a deadline") << std::optional<Instant>();
    }

    void draftOfATaskKeepsItsOwnDeadline()
    {
        QFETCH(std::optional<Instant>, dueAt);
        // The text contains a date (明天, tomorrow) on purpose: a draft that still inferred would
        // show a deadline other than the task's own.
        const TodoItem item = task(QStringLiteral("明天开会"), dueAt);
        NoteDraft draft(item, fixedClock(typingTime));
        QCOMPARE(draft.id(), std::optional<QUuid>(item.id));
        QCOMPARE(draft.created(), std::optional<Instant>(item.createdAt));
        QCOMPARE(draft.priority(), TodoPriority::high);
        QVERIFY(!draft.infersDeadline());
        QCOMPARE(draft.hasDeadline(), dueAt.has_value());
        // A task without a deadline gets the default date as its starting value, with the flag
        // still off.
        QCOMPARE(draft.deadline(), dueAt.value_or(shanghai(2025, 3, 11, 10, 37)));

        draft.setText(QStringLiteral("后天下午3点开会"));
        QCOMPARE(draft.hasDeadline(), dueAt.has_value());
        QCOMPARE(draft.deadlineForSaving(typingTime), dueAt);
    }

    // identity() tells two drafts apart, while id() names the task they both edit. Code that
    // compares drafts must not use one for the other.
    void twoDraftsOfOneTaskHaveTheirOwnIdentity()
    {
        const TodoItem item = task(QStringLiteral("整理照片"), std::nullopt);
        const NoteDraft first(item);
        const NoteDraft second(item);
        QVERIFY(first.identity() != second.identity());
        QCOMPARE(first.id(), second.id());
    }

    void savingRecognisesAPassedDeadlineAgain()
    {
        NoteDraft draft(fixedClock(typingTime));
        draft.setText(QStringLiteral("明天交报告"));
        // Still ahead: saved as computed while typing.
        QCOMPARE(draft.deadlineForSaving(shanghai(2025, 3, 11, 20, 0)),
                 std::optional<Instant>(shanghai(2025, 3, 12, 0, 0)));
        // Passed meanwhile: "tomorrow" now counts from the saving.
        QCOMPARE(draft.deadlineForSaving(shanghai(2025, 3, 13, 9, 0)),
                 std::optional<Instant>(shanghai(2025, 3, 15, 0, 0)));
    }

    void savingKeepsAPassedManualDeadline()
    {
        NoteDraft draft(fixedClock(typingTime));
        const Instant past = shanghai(2025, 3, 1, 12, 0);
        draft.setHasDeadlineByHand(true);
        // Choosing a date does not switch the deadline on, so the line above is needed for
        // anything to be saved. A date set by hand is then kept even though it lies nine days
        // back.
        draft.setDeadlineByHand(past);
        QCOMPARE(draft.deadlineForSaving(typingTime), std::optional<Instant>(past));
    }

    void defaultDeadlineIsTheSameMinuteTomorrow_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<Instant>("now");
        QTest::addColumn<Instant>("expected");
        QTest::newRow("seconds are dropped")
            << QByteArray("Asia/Shanghai") << shanghai(2025, 3, 10, 10, 37, 45) << shanghai(2025, 3, 11, 10, 37);
        QTest::newRow("new year's eve rolls into January")
            << QByteArray("Asia/Shanghai") << shanghai(2025, 12, 31, 23, 59, 30) << shanghai(2026, 1, 1, 23, 59);
        // New York's clocks go forward on 9 March 2025, so these two wall times are only 23 hours
        // apart, less the 12 seconds. Adding 24 hours would give 11:00 instead of 10:00.
        QTest::newRow("same wall time across the spring change")
            << QByteArray("America/New_York") << wallTime("America/New_York", 2025, 3, 8, 10, 0, 12)
            << wallTime("America/New_York", 2025, 3, 9, 10, 0);
    }

    void defaultDeadlineIsTheSameMinuteTomorrow()
    {
        QFETCH(QByteArray, zone);
        QFETCH(Instant, now);
        QFETCH(Instant, expected);
        // The calendar is a temporary that lives until the comparison ends, long enough for the
        // call to use it by reference.
        QCOMPARE(NoteDraft::defaultDeadline(now, *calendarIn(zone.constData())), expected);
    }
};

QTEST_GUILESS_MAIN(TestNoteDraft)
#include "TestNoteDraft.moc"
