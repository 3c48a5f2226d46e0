#pragma once

#include "Clock.h"

namespace DeadlineParser {

// A written date with the text's clock time. Without a year, the first of this year and
// the next eight in which the date exists and lies after `now`; with one, that year only.
std::optional<Instant> monthDay(std::optional<qint64> year, std::optional<qint64> month, std::optional<qint64> day,
                                const Clock &clock, Instant now, const icu::Calendar &calendar);

} // namespace DeadlineParser
