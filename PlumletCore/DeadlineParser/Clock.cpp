/*
 * Places a time of day on a calendar day. Clock::on() settles the cases without a wall time first,
 * then checks the range and asks answer() for the rest, with the hour and minute as the question's
 * two numbers. The work behind it sets the fields, reads them back to learn whether that time
 * exists, and moves on when a daylight-saving gap swallowed it.
 */
#include "Clock.h"

#include "CalendarDays.h"

#include <cmath>

namespace DeadlineParser {

namespace {

std::optional<UDate> wallTime(icu::Calendar &working, const CalendarQuestion &question)
{
    const int hour = question.first;
    const int minute = question.second;
    UErrorCode status = U_ZERO_ERROR;
    working.setTime(question.at, status);
    working.set(UCAL_HOUR_OF_DAY, hour);
    working.set(UCAL_MINUTE, minute);
    working.set(UCAL_SECOND, 0);
    working.set(UCAL_MILLISECOND, 0);
    const UDate resolved = working.getTime(status);
    if (U_FAILURE(status))
        return std::nullopt;
    // Reading the same hour and minute back proves the time exists on that day; after a gap they
    // differ.
    if (working.get(UCAL_HOUR_OF_DAY, status) == hour && working.get(UCAL_MINUTE, status) == minute)
        return U_FAILURE(status) ? std::nullopt : std::optional(resolved);

    // In a gap the calendar gave its first instant after the gap (03:00 for a skipped
    // 02:30); the user meant the same minutes past the hour, so go on to the next 03:30.
    const double reached = (working.get(UCAL_MINUTE, status) * 60.0 + working.get(UCAL_SECOND, status)) * 1000.0
                           + working.get(UCAL_MILLISECOND, status);
    if (U_FAILURE(status))
        return std::nullopt;
    constexpr double hourInMilliseconds = 3600.0 * 1000.0;
    // For 02:30 resolved to 03:00 this is 30 - 0 + 60 = 90 minutes, modulo 60 gives 30, so 03:30.
    // The added hour keeps the value positive, as fmod keeps the sign: 02:15 resolved to 02:30
    // gives 45, so 03:15.
    const double ahead = std::fmod(minute * 60.0 * 1000.0 - reached + hourInMilliseconds, hourInMilliseconds);
    return resolved + ahead;
}

} // namespace

std::optional<Instant> Clock::on(Instant day, const icu::Calendar &calendar) const
{
    switch (kind) {
    case Kind::invalid:
        return std::nullopt;
    case Kind::unspecified:
        return endOfDay(day, calendar);
    case Kind::time:
        break;
    }
    // Must come before the range check, which refuses hour 24; 24:30 is still refused there.
    if (hour == 24 && minute == 0)
        return endOfDay(day, calendar);
    // Also bounds the 64-bit values before they are narrowed to int for the question.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return std::nullopt;
    const std::optional<UDate> time =
        answer(calendar, {CalendarQuestion::wallTime, toUDate(day), int(hour), int(minute)}, wallTime);
    return time ? std::optional(fromUDate(*time)) : std::nullopt;
}

} // namespace DeadlineParser
