/*
 * Builds a calendar for ICU's default locale, falling back to a Gregorian one, and gives either
 * the same lenient and wall-time settings.
 */
#include "UserCalendar.h"

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

std::unique_ptr<icu::Calendar> userCalendar()
{
    const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    return userCalendar(*zone);
}

std::unique_ptr<icu::Calendar> userCalendar(const icu::TimeZone &zone)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(zone, icu::Locale::getDefault(), status));
    if (U_FAILURE(status) || !calendar) {
        // ICU calls return at once when handed a failed status, so it must be cleared before the
        // second attempt.
        status = U_ZERO_ERROR;
        calendar = std::make_unique<icu::GregorianCalendar>(zone, status);
    }
    calendar->setLenient(true);
    calendar->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    return calendar;
}
