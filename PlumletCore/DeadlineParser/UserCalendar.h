#pragma once

#include <memory>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
class TimeZone;
U_NAMESPACE_END

// The user's calendar in the default time zone, with the wall-time rules the recogniser
// relies on (skipped times move forward, repeated times take their first occurrence).
std::unique_ptr<icu::Calendar> userCalendar();

// The same, in another time zone.
std::unique_ptr<icu::Calendar> userCalendar(const icu::TimeZone &zone);
