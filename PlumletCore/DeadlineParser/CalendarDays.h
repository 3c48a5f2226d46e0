#pragma once

#include "Instant.h"

#include <unicode/calendar.h>

#include <memory>
#include <optional>

// Day arithmetic on the caller's calendar and time zone. Every function works on a copy of
// the calendar, so the caller's calendar is never changed.
namespace DeadlineParser {

UDate toUDate(Instant instant);
Instant fromUDate(UDate date);

// A copy of `calendar` with the wall-time rules the recogniser relies on: a time that is
// skipped by a daylight-saving change resolves to the first instant after the gap, and a
// time that occurs twice to its first occurrence. Copying a calendar costs more than the
// arithmetic, so each thread keeps one copy and makes a new one only when asked for an
// other calendar. Every use sets the copy's time (or clears it) first.
icu::Calendar &workingCalendar(const icu::Calendar &calendar);

// For as long as it lives, this thread's copy is taken to be of `calendar` without asking
// again: one recognition asks the calendar several questions, and telling two calendars
// apart (their zones' rules) costs about as much as an answer. Made once per recognition,
// while `calendar` cannot change.
class SameCalendar {
public:
    explicit SameCalendar(const icu::Calendar &calendar);
    ~SameCalendar();
    SameCalendar(const SameCalendar &) = delete;
    SameCalendar &operator=(const SameCalendar &) = delete;
};

// One question to the calendar: its kind, the instant it starts from and up to two numbers.
struct CalendarQuestion {
    enum Kind { startOfDay, endOfDay, addDays, weekday, wallTime };
    Kind kind;
    UDate at;
    int first = 0;
    int second = 0;
    friend bool operator==(const CalendarQuestion &, const CalendarQuestion &) = default;
};

// The answer `work` gives on this thread's working copy of `calendar`, or the same answer
// given to the same question a moment ago: this thread keeps its latest answers for as long
// as it is asked about the same calendar.
std::optional<UDate> answer(const icu::Calendar &calendar, const CalendarQuestion &question,
                            std::optional<UDate> (*work)(icu::Calendar &working, const CalendarQuestion &question));

// The first instant of the day that contains `instant`.
std::optional<Instant> startOfDay(Instant instant, const icu::Calendar &calendar);

// The first instant of the day after the one that contains `instant`.
std::optional<Instant> endOfDay(Instant instant, const icu::Calendar &calendar);

// The same wall time `days` calendar days later.
std::optional<Instant> addDays(Instant instant, int days, const icu::Calendar &calendar);

// 1 = Sunday … 7 = Saturday.
std::optional<int> weekday(Instant instant, const icu::Calendar &calendar);

} // namespace DeadlineParser
