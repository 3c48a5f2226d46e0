/*
 * Finds the first instant after `now` that fits a written month and day with a clock time.
 * `monthDay` checks the ranges and walks the candidate years upwards, `dateOf` tells whether the
 * day exists in each, and the clock adds the time. Both functions share one working calendar,
 * whose fields `dateOf` resets at each call.
 */
#include "MonthDay.h"

#include "CalendarDays.h"

#include <limits>

namespace DeadlineParser {

namespace {

// The first instant of year-month-day, or nothing when the calendar has no such day
// (30 February, 31 April, 29 February of a common year).
std::optional<Instant> dateOf(qint64 year, int month, int day, icu::Calendar &calendar)
{
    // ICU takes 32-bit years, so the cast below would turn a wider one into some other year.
    if (year < std::numeric_limits<int32_t>::min() || year > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    calendar.clear();
    calendar.set(int32_t(year), month - 1, day);
    UErrorCode status = U_ZERO_ERROR;
    const UDate date = calendar.getTime(status);
    // A lenient calendar rolls 30 February over into March without an error; only reading the
    // fields back shows it.
    const bool exists = calendar.get(UCAL_YEAR, status) == year && calendar.get(UCAL_MONTH, status) == month - 1
                        && calendar.get(UCAL_DATE, status) == day;
    if (U_FAILURE(status) || !exists)
        return std::nullopt;
    return fromUDate(date);
}

} // namespace

std::optional<Instant> monthDay(std::optional<qint64> year, std::optional<qint64> month, std::optional<qint64> day,
                                const Clock &clock, Instant now, const icu::Calendar &calendar)
{
    if (!month || !day || *month < 1 || *month > 12 || *day < 1 || *day > 31)
        return std::nullopt;

    icu::Calendar &working = workingCalendar(calendar);
    qint64 first = 0;
    qint64 last = 0;
    if (year) {
        first = last = *year;
    } else {
        UErrorCode status = U_ZERO_ERROR;
        working.setTime(toUDate(now), status);
        first = working.get(UCAL_YEAR, status);
        if (U_FAILURE(status))
            return std::nullopt;
        // Nine years always reach the next 29 February.
        last = first + 8;
    }

    for (qint64 candidate = first; candidate <= last; ++candidate) {
        const std::optional<Instant> date = dateOf(candidate, int(*month), int(*day), working);
        if (!date)
            continue;
        const std::optional<Instant> due = clock.on(*date, calendar);
        // On 10 March, 5 March of this year is past, so the loop goes on to next year.
        if (due && *due > now)
            return due;
    }
    return std::nullopt;
}

} // namespace DeadlineParser
