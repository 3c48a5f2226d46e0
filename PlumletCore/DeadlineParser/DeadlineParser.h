#pragma once

#include "Instant.h"

#include <QString>
#include <optional>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace DeadlineParser {

// The deadline one line of task text names, in Chinese (simplified or traditional),
// English, Korean, Japanese, Portuguese or French: a span from now, a date, a named day or a
// weekday, with the time of day written anywhere in the text; or nothing. A reference to
// the past anywhere cancels it. Pure: any text gives an instant or nothing, never an error.
std::optional<Instant> infer(const QString &text, Instant now, const icu::Calendar &calendar);

} // namespace DeadlineParser
