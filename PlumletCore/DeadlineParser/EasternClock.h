#pragma once

#include "Rule.h"

// The 点/時/시 clock-time pattern (下午3点半, 3시 10분, 午後3時) matched by hand. Lines in
// Chinese, Japanese and Korean run it on every keystroke from the hour mark on, where the
// regular-expression engine, trying alternatives and look-arounds one after another, costs
// more than the rest of the recogniser. It gives the pattern's own matches and groups
// (period, hour, fraction, minute), and leaves to the engine a place with a long run of
// white space, where the engine's own limits decide.
namespace DeadlineParser {

Rule::PlaceAnswer easternClockAt(QStringView text, qsizetype at, RuleMatch &found);

} // namespace DeadlineParser
