#pragma once

#include "DeadlineParser.h"
#include "Screen.h"

namespace DeadlineParser {

// The recogniser on either path: with the quick screen (what `infer` does), or running
// every rule on every text, to prove the two answer the same.
std::optional<Instant> infer(const QString &text, Instant now, const icu::Calendar &calendar, Screen::Mode mode);

} // namespace DeadlineParser
