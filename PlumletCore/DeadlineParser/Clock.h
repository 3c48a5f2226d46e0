#pragma once

#include "Instant.h"

#include <QtGlobal>
#include <optional>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace DeadlineParser {

// The time of day a text names: a time (hour 0 … 23, or 24:00 for the end of the day),
// a time expression that makes no sense (the text then has no deadline), or none at all.
struct Clock {
    enum class Kind { time, invalid, unspecified };

    Kind kind = Kind::unspecified;
    qint64 hour = 0;
    qint64 minute = 0;

    static Clock at(qint64 hour, qint64 minute) { return {Kind::time, hour, minute}; }
    static Clock invalid() { return {Kind::invalid, 0, 0}; }
    static Clock unspecified() { return {Kind::unspecified, 0, 0}; }

    // This time on the calendar day that contains `day`. No time, or 24:00, is the end of
    // that day. A time skipped by a daylight-saving change moves to the next existing time
    // with the same minutes; a time that occurs twice takes its first occurrence.
    std::optional<Instant> on(Instant day, const icu::Calendar &calendar) const;

    friend bool operator==(const Clock &, const Clock &) = default;
};

} // namespace DeadlineParser
