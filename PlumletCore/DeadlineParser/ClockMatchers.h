#pragma once

#include "Rule.h"

// The clock-time patterns matched by hand. A typed line runs its clock pattern on every
// keystroke from the hour on, where the regular-expression engine, trying alternatives and
// look-arounds one after another, costs more than the rest of the recogniser. Each gives
// its pattern's own matches and groups, and leaves to the engine a place with a long run of
// white space or digits, where the engine's own limits decide.
namespace DeadlineParser {

// 下午3点半, 3시 10분, 午後3時: period, hour, fraction, minute.
Rule::PlaceAnswer easternClockAt(QStringView text, qsizetype at, RuleMatch &found);

// 5pm, 15h30, 9 a.m.: hour, marker, trailing.
Rule::PlaceAnswer westernClockAt(QStringView text, qsizetype at, RuleMatch &found);

} // namespace DeadlineParser
