#include "DeadlineParser.h"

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
    QString amount;
    QString andAHalf;
    QString unit;
    QString extraMinutes;
};

std::optional<Span> findSpan(const QString &text)
{
    if (const std::optional<QStringList> groups = durationPrefix().match(text)) {
        const QStringList &g = *groups;
        if (!g[4].isEmpty())
            return Span{g[4], QString(), QStringLiteral("h"), g[5].isEmpty() ? g[6] : g[5]};
        return Span{g[0], g[1], g[2], g[3]};
    }
    if (const std::optional<QStringList> groups = durationSuffix().match(text)) {
        const QStringList &g = *groups;
        return Span{g[0], g[1], g[2], g[3]};
    }
    return std::nullopt;
}

// Minutes from now, or nothing when the span makes no sense (半分钟, 0分钟, 2分钟30分钟).
std::optional<qint64> spanMinutes(const Span &span)
{
    const bool hours = span.unit == u"h" || hourUnits().contains(span.unit);
    qint64 minutes = 0;
    if (span.amount == u"半") {
        if (!hours || !span.andAHalf.isEmpty())
            return std::nullopt;
        minutes = 30;
    } else {
        const std::optional<qint64> amount = number(span.amount);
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

std::optional<Instant> onWeekday(int target, const Clock &clock, Instant today, Instant now,
                                 const icu::Calendar &calendar, const QString &text)
{
    const std::optional<int> todayNumber = weekday(today, calendar);
    if (!todayNumber)
        return std::nullopt;
    // The target counts from 0 (Sunday), the calendar's weekday from 1 (Sunday).
    const int t = target;
    const int w = *todayNumber;
    const std::optional<QStringList> week = specifiedWeek().match(text);
    int offset = 0;
    if (week) {
        const QString &word = (*week)[0];
        const int base = word == u"下下" ? 14 : word == u"下" ? 7 : 0;
        // Weeks run Monday to Sunday here: 本周日 is the coming Sunday, not the last one.
        offset = base + (t + 6) % 7 - (w + 5) % 7;
    } else {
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
    const std::optional<Instant> nextWeek = addDays(*day, 7, calendar);
    return nextWeek ? clock.on(*nextWeek, calendar) : std::nullopt;
}

std::optional<Instant> inferFolded(const QString &text, Instant now, const icu::Calendar &calendar)
{
    if (pastDate().match(text))
        return std::nullopt;

    if (const std::optional<Span> span = findSpan(text)) {
        const std::optional<qint64> minutes = spanMinutes(*span);
        if (!minutes)
            return std::nullopt;
        return now + std::chrono::duration_cast<Seconds>(std::chrono::minutes(*minutes));
    }

    const Clock clock = readClock(text);
    if (clock.kind == Clock::Kind::invalid)
        return std::nullopt;

    const std::optional<Instant> today = startOfDay(now, calendar);
    if (!today)
        return std::nullopt;

    if (const std::optional<QStringList> iso = isoDate().match(text)) {
        const std::optional<qint64> month = decimal((*iso)[1]);
        const std::optional<qint64> day = decimal((*iso)[2]);
        if (!month || !day || *month < 1 || *month > 12 || *day < 1 || *day > 31)
            return std::nullopt;
        return monthDay(decimal((*iso)[0]), month, day, clock, now, calendar);
    }

    if (const std::optional<QStringList> eastern = easternDate().match(text)) {
        const std::optional<qint64> year = (*eastern)[0].isEmpty() ? std::nullopt : decimal((*eastern)[0]);
        const std::optional<qint64> month = number((*eastern)[1]);
        const std::optional<qint64> day = number((*eastern)[2]);
        if (!month || !day || *month < 1 || *month > 12 || *day < 1 || *day > 31)
            return std::nullopt;
        return monthDay(year, month, day, clock, now, calendar);
    }

    const auto optionalYear = [](const QString &group) {
        return group.isEmpty() ? std::nullopt : decimal(group);
    };
    const auto monthNumber = [](const QString &word) -> std::optional<qint64> {
        const auto found = months().constFind(word);
        if (found == months().constEnd())
            return std::nullopt;
        return *found;
    };
    if (const std::optional<QStringList> western = monthFirst().match(text))
        return monthDay(optionalYear((*western)[2]), monthNumber((*western)[0]), decimal((*western)[1]), clock, now,
                        calendar);
    if (const std::optional<QStringList> western = dayFirst().match(text))
        return monthDay(optionalYear((*western)[2]), monthNumber((*western)[1]), decimal((*western)[0]), clock, now,
                        calendar);

    for (const NamedDay &named : namedDays()) {
        if (named.rule.match(text))
            return onNamedDay(named.offset, clock, *today, now, calendar);
    }

    for (int target = 0; target < int(weekdays().size()); ++target) {
        if (weekdays()[size_t(target)].match(text))
            return onWeekday(target, clock, *today, now, calendar, text);
    }

    if (clock.kind == Clock::Kind::unspecified)
        return std::nullopt;
    const std::optional<Instant> candidate = clock.on(*today, calendar);
    if (!candidate)
        return std::nullopt;
    if (*candidate > now)
        return candidate;
    const std::optional<Instant> tomorrow = addDays(*today, 1, calendar);
    return tomorrow ? clock.on(*tomorrow, calendar) : std::nullopt;
}

} // namespace

std::optional<Instant> infer(const QString &text, Instant now, const icu::Calendar &calendar)
{
    // No calendar places a NaN or infinite instant; without this a span ("in 2 hours")
    // would answer one.
    if (!std::isfinite(secondsSince1970(now)))
        return std::nullopt;
    try {
        return inferFolded(fold(text), now, calendar);
    } catch (const MatchAborted &) {
        // The engine gave up on this text; no deadline is better than a guessed one.
        return std::nullopt;
    }
}

} // namespace DeadlineParser
