#pragma once

#include "Rule.h"

#include <array>

// Every pattern the recogniser searches folded text with, each compiled on first use.
// The comments give the capture groups in order.
namespace DeadlineParser {

struct NamedDay {
    Rule rule;
    int offset;
};

// 大后天 (3 days ahead), 后天 (2), tomorrow (1), today (0): tried in this order.
const std::array<NamedDay, 4> &namedDays();

// Sunday (0) to Saturday (6).
const std::array<Rule, 7> &weekdays();

// Yesterday, last week, last month, last year…: no groups.
const Rule &pastDate();

// "in 2 hours", "dans 1h30". 1 amount, 2 "半" after 个/個 (and a half), 3 unit word,
// 4 extra minutes; for an amount written straight before "h": 5 amount, 6 extra minutes
// with their unit, 7 minutes written straight after the "h".
const Rule &durationPrefix();

// "2小时后", "30분 후": 1 amount, 2 "半" after 个/個, 3 unit word, 4 extra minutes.
const Rule &durationSuffix();

// "下午3点半", "3시 10분": 1 period word, 2 hour, 3 fraction word, 4 minutes.
const Rule &easternClock();

// "15:30", "3:30 pm": 1 period word before, 2 hour, 3 minutes, 4 am/pm after.
const Rule &colonClock();

// "5pm", "15h30": 1 hour, 2 marker, 3 digits after the marker.
const Rule &westernClock();

// "at 5", "a 3 heures": 1 hour after at/by, 2 hour after a/as.
const Rule &introducedClock();

// "2025-06-11": 1 year, 2 month, 3 day.
const Rule &isoDate();

// "2026年3月5日", "3월 5일": 1 year, 2 month, 3 day.
const Rule &easternDate();

// "march 5th, 2026": 1 month word, 2 day, 3 year.
const Rule &monthFirst();

// "5 de marco de 2027", "1er mai": 1 day, 2 month word, 3 year.
const Rule &dayFirst();

// 本周/下周/下下周 + weekday: 1 the week word.
const Rule &specifiedWeek();

} // namespace DeadlineParser
