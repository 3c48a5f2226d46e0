/*
 * Finds the deadline in a line of task text by trying its forms in a fixed order: a span from now,
 * a numeric or written date, a named day, a weekday, then a bare time. infer() folds the text and
 * wraps it in a Screen, and inferScreened() runs the rules over it. The first form that matches
 * decides; if its values make no sense the answer is nothing, and later forms are not tried. The
 * time of day is read once, before the dates, and combined with whichever day is found.
 */
#include "Infer.h"

#include "CalendarDays.h"
#include "Folding.h"
#include "MonthDay.h"
#include "Number.h"
#include "Patterns.h"
#include "ReadClock.h"
#include "WordTables.h"

#include <cmath>

namespace DeadlineParser {

namespace {

using namespace std::chrono_literals;

// The parts of a span from now, whichever form wrote it.
struct Span {
    // An empty string in a field means the text did not write that part.
    QString amount;
    QString andAHalf;
    QString unit;
    QString extraMinutes;
};

// The prefix pattern is tried first and has two shapes: one with its own hour groups, told by a
// non-empty hAmount, and one with the group names it shares with the suffix pattern. Both are
// brought to the same Span, so spanMinutes() needn't know which matched.
std::optional<Span> findSpan(const Screen &text)
{
    const auto written = [](const RuleMatch &found) {
        return Span{found.captured("amount"), found.captured("andAHalf"), found.captured("unit"),
                    found.captured("extra")};
    };
    if (const std::optional<RuleMatch> found = text.find(durationPrefix())) {
        const QString hours = found->captured("hAmount");
        if (!hours.isEmpty()) {
            const QString extra = found->captured("hExtra");
            // The minutes may stand in either of two groups; hExtra wins when both are filled. The
            // unit is set to "h", which spanMinutes() accepts as hours.
            return Span{hours, QString(), QStringLiteral("h"), extra.isEmpty() ? found->captured("hMinutes") : extra};
        }
        return written(*found);
    }
    if (const std::optional<RuleMatch> found = text.find(durationSuffix()))
        return written(*found);
    return std::nullopt;
}

// Minutes from now, or nothing when the span makes no sense (半分钟, 0分钟, 2分钟30分钟).
std::optional<qint64> spanMinutes(const Span &span)
{
    const bool hours = span.unit == u"h" || hourUnits().contains(span.unit);
    qint64 minutes = 0;
    // 半 alone is half of the unit and is taken only for hours, giving 30 minutes. A second half
    // after it makes no sense.
    if (span.amount == u"半") {
        if (!hours || !span.andAHalf.isEmpty())
            return std::nullopt;
        minutes = 30;
    } else {
        const std::optional<qint64> amount = number(span.amount);
        // The upper limit also keeps the product small: 999999 hours are 59999940 minutes.
        if (!amount || *amount < 1 || *amount > 999999)
            return std::nullopt;
        minutes = hours ? *amount * 60 : *amount;
    }
    if (!span.andAHalf.isEmpty()) {
        // 一个半小时: an hour and a half; nothing else may follow.
        if (!hours || !span.extraMinutes.isEmpty())
            return std::nullopt;
        minutes += 30;
    }
    // Extra minutes go only with hours and must stay below a full hour: 2 hours and 30 give 120 +
    // 30 = 150, while 2 hours and 75 give nothing.
    if (!span.extraMinutes.isEmpty()) {
        if (!hours)
            return std::nullopt;
        const std::optional<qint64> extra = number(span.extraMinutes);
        if (!extra || *extra > 59)
            return std::nullopt;
        minutes += *extra;
    }
    return minutes;
}

// Strictly later: a candidate equal to now is no deadline.
std::optional<Instant> laterThan(std::optional<Instant> candidate, Instant now)
{
    if (candidate && *candidate > now)
        return candidate;
    return std::nullopt;
}

std::optional<Instant> onNamedDay(int offset, const Clock &clock, Instant today, Instant now,
                                  const icu::Calendar &calendar)
{
    const std::optional<Instant> day = addDays(today, offset, calendar);
    if (!day)
        return std::nullopt;
    // A named day never rolls on: "今天9点" after nine has no deadline.
    return laterThan(clock.on(*day, calendar), now);
}

// Without a week word this finds the next such weekday, today included. With one, the day is fixed
// within that week and a time already past gives nothing.
std::optional<Instant> onWeekday(int target, const Clock &clock, Instant today, Instant now,
                                 const icu::Calendar &calendar, const Screen &text)
{
    const std::optional<int> todayNumber = weekday(today, calendar);
    if (!todayNumber)
        return std::nullopt;
    // The target counts from 0 (Sunday), the calendar's weekday from 1 (Sunday).
    const int t = target;
    const int w = *todayNumber;
    const std::optional<RuleMatch> week = text.find(specifiedWeek());
    int offset = 0;
    if (week) {
        const QString word = week->captured("week");
        // 下 means next week and 下下 the week after; any other word the pattern captures counts as
        // this week. Both remainders number the days from Monday as 0. On a Wednesday (w = 4),
        // Friday (t = 5) gives 4 - 2 = 2 and Sunday (t = 0) gives 6 - 2 = 4. Monday gives -2,
        // which is past, or 5 with 下.
        const int base = word == u"下下" ? 14 : word == u"下" ? 7 : 0;
        // Weeks run Monday to Sunday here: 本周日 is the coming Sunday, not the last one.
        offset = base + (t + 6) % 7 - (w + 5) % 7;
    } else {
        // Days ahead, from 0 to 6. The 8 makes up for the two ways of counting and keeps the sum
        // positive: from Wednesday (w = 4) to Friday (t = 5) is 9 % 7 = 2, and to Wednesday (t =
        // 3) is 7 % 7 = 0.
        offset = (t - w + 8) % 7;
    }
    const std::optional<Instant> day = addDays(today, offset, calendar);
    if (!day)
        return std::nullopt;
    const std::optional<Instant> candidate = clock.on(*day, calendar);
    if (!candidate)
        return std::nullopt;
    if (*candidate > now)
        return candidate;
    if (week)
        return std::nullopt;
    // Reached only when the weekday is today and its time has passed, so the same time a week on
    // is meant.
    const std::optional<Instant> nextWeek = addDays(*day, 7, calendar);
    return nextWeek ? clock.on(*nextWeek, calendar) : std::nullopt;
}

std::optional<Instant> inferScreened(const Screen &text, Instant now, const icu::Calendar &calendar)
{
    // Most keystrokes hold nothing any rule could match.
    if (!text.admitsAny())
        return std::nullopt;

    // Comes before all the other forms, so a past reference cancels the deadline even beside a
    // valid date.
    if (text.matches(pastDate()))
        return std::nullopt;

    // Tried before the clock is read, so a time of day elsewhere in the text doesn't affect a
    // span. The minutes are added to now as elapsed time, without asking the calendar.
    if (const std::optional<Span> span = findSpan(text)) {
        const std::optional<qint64> minutes = spanMinutes(*span);
        if (!minutes)
            return std::nullopt;
        return now + std::chrono::duration_cast<Seconds>(std::chrono::minutes(*minutes));
    }

    const Clock clock = readClock(text);
    // A senseless time cancels the whole text, even when it also names a valid day.
    if (clock.kind == Clock::Kind::invalid)
        return std::nullopt;

    // The start of today is the base for named days, weekdays and bare times, so day offsets are
    // counted from the day and not from the current hour.
    const std::optional<Instant> today = startOfDay(now, calendar);
    if (!today)
        return std::nullopt;

    if (const std::optional<RuleMatch> iso = text.find(isoDate())) {
        const std::optional<qint64> month = decimal(iso->captured("month"));
        const std::optional<qint64> day = decimal(iso->captured("day"));
        if (!month || !day || *month < 1 || *month > 12 || *day < 1 || *day > 31)
            return std::nullopt;
        return monthDay(decimal(iso->captured("year")), month, day, clock, now, calendar);
    }

    // A date may leave its year out; an empty group is passed on as no year.
    const auto optionalYear = [](const QString &group) {
        return group.isEmpty() ? std::nullopt : decimal(group);
    };
    if (const std::optional<RuleMatch> eastern = text.find(easternDate())) {
        // Read with number(), not decimal() as in the form above, since month and day may be
        // written in Chinese numerals.
        const std::optional<qint64> month = number(eastern->captured("month"));
        const std::optional<qint64> day = number(eastern->captured("day"));
        if (!month || !day || *month < 1 || *month > 12 || *day < 1 || *day > 31)
            return std::nullopt;
        return monthDay(optionalYear(eastern->captured("year")), month, day, clock, now, calendar);
    }

    const auto monthNumber = [](const QString &word) -> std::optional<qint64> {
        const auto found = months().constFind(word);
        if (found == months().constEnd())
            return std::nullopt;
        return *found;
    };
    // Month-first is tried before day-first, which settles a text both patterns match. A month
    // word missing from the table is passed to monthDay() as an empty value.
    for (const Rule *western : {&monthFirst(), &dayFirst()}) {
        if (const std::optional<RuleMatch> found = text.find(*western))
            return monthDay(optionalYear(found->captured("year")), monthNumber(found->captured("month")),
                            decimal(found->captured("day")), clock, now, calendar);
    }

    // The first matching entry wins, so the order of the table matters when a text matches
    // several.
    for (const NamedDay &named : namedDays()) {
        if (text.matches(named.rule))
            return onNamedDay(named.offset, clock, *today, now, calendar);
    }

    // The position in the table is the weekday, counted from 0 for Sunday as onWeekday() expects.
    for (int target = 0; target < int(weekdays().size()); ++target) {
        if (text.matches(weekdays()[size_t(target)]))
            return onWeekday(target, clock, *today, now, calendar, text);
    }

    // With no day named, a time is required; otherwise Clock::on() would give the end of today for
    // a text that names no deadline at all.
    if (clock.kind == Clock::Kind::unspecified)
        return std::nullopt;
    const std::optional<Instant> candidate = clock.on(*today, calendar);
    if (!candidate)
        return std::nullopt;
    if (*candidate > now)
        return candidate;
    // A bare time that has passed, or is exactly now, moves to tomorrow: 9:00 typed at 10:00 means
    // 9:00 the next day.
    const std::optional<Instant> tomorrow = addDays(*today, 1, calendar);
    return tomorrow ? clock.on(*tomorrow, calendar) : std::nullopt;
}

} // namespace

std::optional<Instant> infer(const QString &text, Instant now, const icu::Calendar &calendar, Screen::Mode mode)
{
    // No calendar places a NaN or infinite instant; without this a span ("in 2 hours")
    // would answer one.
    if (!std::isfinite(secondsSince1970(now)))
        return std::nullopt;
    try {
        // Needs a name: an unnamed temporary would end with this statement, and each calendar
        // question below would compare calendars again.
        const SameCalendar sameCalendar(calendar);
        const QString folded = fold(text);
        return inferScreened(Screen(folded, mode), now, calendar);
    } catch (const MatchAborted &) {
        // The engine gave up on this text; no deadline is better than a guessed one.
        return std::nullopt;
    }
}

std::optional<Instant> infer(const QString &text, Instant now, const icu::Calendar &calendar)
{
    return infer(text, now, calendar, Screen::Mode::quick);
}

} // namespace DeadlineParser
