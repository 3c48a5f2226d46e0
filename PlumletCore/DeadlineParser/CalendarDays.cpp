/*
 * Turns instants into ICU dates and back, and answers day questions with calendar field arithmetic
 * on a per-thread copy of the caller's calendar. Each day function packs its arguments into a
 * CalendarQuestion and hands it, with a captureless lambda, to answer(), which returns a
 * remembered value or runs the lambda on the copy. The copy and the answers are thread_local, so
 * no locking is needed. A living SameCalendar lets forCalendar() compare calendars once instead of
 * at each question.
 */
#include "CalendarDays.h"

#include <array>

namespace DeadlineParser {

namespace {

// Only marks the fields; ICU works out the instant at the next read. Where midnight is skipped,
// the copy's wall-time option then gives the first instant after the gap, such as 01:00.
void setMidnight(icu::Calendar &calendar)
{
    calendar.set(UCAL_HOUR_OF_DAY, 0);
    calendar.set(UCAL_MINUTE, 0);
    calendar.set(UCAL_SECOND, 0);
    calendar.set(UCAL_MILLISECOND, 0);
}

// The pending field changes are resolved here, so this is where an impossible combination would
// show as a failure.
std::optional<UDate> timeOf(icu::Calendar &calendar)
{
    UErrorCode status = U_ZERO_ERROR;
    const UDate date = calendar.getTime(status);
    if (U_FAILURE(status))
        return std::nullopt;
    return date;
}

// A failed question is stored too, as an empty value, so it is not worked out again.
struct Answer {
    CalendarQuestion question;
    std::optional<UDate> value;
};

// This thread's copy of the caller's calendar, and its latest answers. Typing one line asks
// the same few questions at every keystroke (today's start, tomorrow, 15:00 on it), and the
// calendar's field arithmetic costs more than all the matching.
struct ThreadCalendar {
    // The copy as given, to tell whether the next caller's calendar is the same one.
    std::unique_ptr<icu::Calendar> given;
    std::unique_ptr<icu::Calendar> working;
    std::array<Answer, 16> answers;
    // Counts the answers stored since the calendar last changed, not the slots in use, so it may
    // exceed 16.
    size_t stored = 0;
    // The calendar of the living SameCalendar, and the same once the copy was checked
    // against it.
    const icu::Calendar *scope = nullptr;
    const icu::Calendar *vouched = nullptr;

    // Inside a SameCalendar the first call marks the calendar as vouched but still falls through
    // to the comparison; later calls return on the pointer check alone. Outside one, each call
    // compares.
    icu::Calendar &forCalendar(const icu::Calendar &calendar)
    {
        if (&calendar == vouched)
            return *working;
        if (&calendar == scope)
            vouched = scope;
        // The comparison uses the untouched copy, because the working one has altered wall-time
        // options and might not count as equivalent. Equivalence ignores the time a calendar is
        // set to.
        if (!given || !given->isEquivalentTo(calendar)) {
            given.reset(calendar.clone());
            working.reset(calendar.clone());
            // ICU applies the skipped-time option only to a lenient calendar; a strict one reports
            // an error for such a time.
            working->setLenient(true);
            working->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
            working->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
            // The old answers belong to another calendar or zone, and the questions themselves
            // don't record which.
            stored = 0;
        }
        return *working;
    }
};

thread_local ThreadCalendar threadCalendar;

} // namespace

SameCalendar::SameCalendar(const icu::Calendar &calendar)
{
    // Checked on the first question only: most texts ask none.
    threadCalendar.scope = &calendar;
    // Makes the first question compare again, even when a calendar at the same address was vouched
    // for earlier.
    threadCalendar.vouched = nullptr;
}

// Once the scope ends, another calendar may take the same address or this one may change, so
// neither pointer may survive. They are cleared rather than restored: after an inner scope ends,
// an outer one falls back to comparing at each question.
SameCalendar::~SameCalendar()
{
    threadCalendar.scope = nullptr;
    threadCalendar.vouched = nullptr;
}

UDate toUDate(Instant instant)
{
    // ICU dates are milliseconds in a double: 1.5 seconds becomes 1500.0, and fractions of a
    // second are kept.
    return secondsSince1970(instant) * 1000.0;
}

Instant fromUDate(UDate date)
{
    return instantFromSeconds(date / 1000.0);
}

icu::Calendar &workingCalendar(const icu::Calendar &calendar)
{
    return threadCalendar.forCalendar(calendar);
}

// The kind stands for the work in the comparison, so one kind must go with one function. The work
// must depend on nothing but the question and the calendar, since a remembered value is returned
// without running it.
std::optional<UDate> answer(const icu::Calendar &calendar, const CalendarQuestion &question,
                            std::optional<UDate> (*work)(icu::Calendar &working, const CalendarQuestion &question))
{
    icu::Calendar &working = threadCalendar.forCalendar(calendar);
    // Only slots filled since the last reset may be read: 3 stored answers give 3, and 20 give 16.
    const size_t known = std::min(threadCalendar.stored, threadCalendar.answers.size());
    for (size_t index = 0; index < known; ++index) {
        const Answer &earlier = threadCalendar.answers[index];
        if (earlier.question == question)
            return earlier.value;
    }
    const std::optional<UDate> value = work(working, question);
    // The slots are used as a ring: with 16 stored, 16 % 16 is 0, so the next answer replaces the
    // oldest.
    threadCalendar.answers[threadCalendar.stored % threadCalendar.answers.size()] = {question, value};
    ++threadCalendar.stored;
    return value;
}

std::optional<Instant> startOfDay(Instant instant, const icu::Calendar &calendar)
{
    const auto work = [](icu::Calendar &working, const CalendarQuestion &question) -> std::optional<UDate> {
        UErrorCode status = U_ZERO_ERROR;
        working.setTime(question.at, status);
        if (U_FAILURE(status))
            return std::nullopt;
        setMidnight(working);
        return timeOf(working);
    };
    const std::optional<UDate> start = answer(calendar, {CalendarQuestion::startOfDay, toUDate(instant)}, work);
    return start ? std::optional(fromUDate(*start)) : std::nullopt;
}

std::optional<Instant> endOfDay(Instant instant, const icu::Calendar &calendar)
{
    const auto work = [](icu::Calendar &working, const CalendarQuestion &question) -> std::optional<UDate> {
        UErrorCode status = U_ZERO_ERROR;
        working.setTime(question.at, status);
        setMidnight(working);
        // Adds a calendar day, not 24 hours, so days of 23 or 25 hours come out right. ICU calls
        // do nothing once the status holds a failure, so one check afterwards covers setTime as
        // well.
        working.add(UCAL_DATE, 1, status);
        if (U_FAILURE(status))
            return std::nullopt;
        // Adding a day may have moved a midnight that does not exist; ask for it again.
        setMidnight(working);
        return timeOf(working);
    };
    const std::optional<UDate> end = answer(calendar, {CalendarQuestion::endOfDay, toUDate(instant)}, work);
    return end ? std::optional(fromUDate(*end)) : std::nullopt;
}

std::optional<Instant> addDays(Instant instant, int days, const icu::Calendar &calendar)
{
    // The lambda becomes a plain function pointer and can't capture, so the number of days travels
    // in the question's first number. That also keeps different day counts apart among the stored
    // answers.
    const auto work = [](icu::Calendar &working, const CalendarQuestion &question) -> std::optional<UDate> {
        UErrorCode status = U_ZERO_ERROR;
        working.setTime(question.at, status);
        working.add(UCAL_DATE, question.first, status);
        if (U_FAILURE(status))
            return std::nullopt;
        return timeOf(working);
    };
    const std::optional<UDate> later = answer(calendar, {CalendarQuestion::addDays, toUDate(instant), days}, work);
    return later ? std::optional(fromUDate(*later)) : std::nullopt;
}

std::optional<int> weekday(Instant instant, const icu::Calendar &calendar)
{
    const auto work = [](icu::Calendar &working, const CalendarQuestion &question) -> std::optional<UDate> {
        UErrorCode status = U_ZERO_ERROR;
        working.setTime(question.at, status);
        const int32_t day = working.get(UCAL_DAY_OF_WEEK, status);
        if (U_FAILURE(status))
            return std::nullopt;
        // The day number travels as a UDate so that it can share the answer store; 1 to 7 are
        // exact in a double, and the caller turns it back into an int.
        return day;
    };
    const std::optional<UDate> day = answer(calendar, {CalendarQuestion::weekday, toUDate(instant)}, work);
    return day ? std::optional(int(*day)) : std::nullopt;
}

} // namespace DeadlineParser
