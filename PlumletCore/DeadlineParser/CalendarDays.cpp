#include "CalendarDays.h"

namespace DeadlineParser {

namespace {

void setMidnight(icu::Calendar &calendar)
{
    calendar.set(UCAL_HOUR_OF_DAY, 0);
    calendar.set(UCAL_MINUTE, 0);
    calendar.set(UCAL_SECOND, 0);
    calendar.set(UCAL_MILLISECOND, 0);
}

std::optional<Instant> timeOf(icu::Calendar &calendar)
{
    UErrorCode status = U_ZERO_ERROR;
    const UDate date = calendar.getTime(status);
    if (U_FAILURE(status))
        return std::nullopt;
    return fromUDate(date);
}

} // namespace

UDate toUDate(Instant instant)
{
    return secondsSince1970(instant) * 1000.0;
}

Instant fromUDate(UDate date)
{
    return instantFromSeconds(date / 1000.0);
}

icu::Calendar &workingCalendar(const icu::Calendar &calendar)
{
    // The copy as given, to tell whether the next caller's calendar is the same one.
    thread_local std::unique_ptr<icu::Calendar> given;
    thread_local std::unique_ptr<icu::Calendar> working;
    if (!given || !given->isEquivalentTo(calendar)) {
        given.reset(calendar.clone());
        working.reset(calendar.clone());
        working->setLenient(true);
        working->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
        working->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    }
    return *working;
}

std::optional<Instant> startOfDay(Instant instant, const icu::Calendar &calendar)
{
    icu::Calendar &working = workingCalendar(calendar);
    UErrorCode status = U_ZERO_ERROR;
    working.setTime(toUDate(instant), status);
    if (U_FAILURE(status))
        return std::nullopt;
    setMidnight(working);
    return timeOf(working);
}

std::optional<Instant> endOfDay(Instant instant, const icu::Calendar &calendar)
{
    icu::Calendar &working = workingCalendar(calendar);
    UErrorCode status = U_ZERO_ERROR;
    working.setTime(toUDate(instant), status);
    setMidnight(working);
    working.add(UCAL_DATE, 1, status);
    if (U_FAILURE(status))
        return std::nullopt;
    // Adding a day may have moved a midnight that does not exist; ask for it again.
    setMidnight(working);
    return timeOf(working);
}

std::optional<Instant> addDays(Instant instant, int days, const icu::Calendar &calendar)
{
    icu::Calendar &working = workingCalendar(calendar);
    UErrorCode status = U_ZERO_ERROR;
    working.setTime(toUDate(instant), status);
    working.add(UCAL_DATE, days, status);
    if (U_FAILURE(status))
        return std::nullopt;
    return timeOf(working);
}

std::optional<int> weekday(Instant instant, const icu::Calendar &calendar)
{
    icu::Calendar &working = workingCalendar(calendar);
    UErrorCode status = U_ZERO_ERROR;
    working.setTime(toUDate(instant), status);
    const int32_t day = working.get(UCAL_DAY_OF_WEEK, status);
    if (U_FAILURE(status))
        return std::nullopt;
    return day;
}

} // namespace DeadlineParser
