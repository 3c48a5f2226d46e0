#pragma once

#include "Rule.h"

#include <array>

// Every pattern the recogniser searches folded text with, each compiled on first use.
// The comments name the capture groups, in order.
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

// "in 2 hours", "dans 1h30": amount, andAHalf ("半" after 个/個), unit (the unit word),
// extra (more minutes); for an amount written straight before "h": hAmount, hExtra (more
// minutes with their unit), hMinutes (minutes written straight after the "h").
const Rule &durationPrefix();

// "2小时后", "30분 후": amount, andAHalf ("半" after 个/個), unit, extra (more minutes).
const Rule &durationSuffix();

// "下午3点半", "3시 10분": period (word), hour, fraction (word), minute.
const Rule &easternClock();

// "15:30", "3:30 pm": period (word before), hour, minute, marker (am/pm after).
const Rule &colonClock();

// "5pm", "15h30": hour, marker, trailing (digits after the marker).
const Rule &westernClock();

// "at 5", "a 3 heures": atHour (after at/by), heuresHour (after a/as).
const Rule &introducedClock();

// "2025-06-11": year, month, day.
const Rule &isoDate();

// "2026年3月5日", "3월 5일": year, month, day.
const Rule &easternDate();

// "march 5th, 2026": month (word), day, year.
const Rule &monthFirst();

// "5 de marco de 2027", "1er mai": day, month (word), year.
const Rule &dayFirst();

// 本周/下周/下下周 + weekday: week (the week word).
const Rule &specifiedWeek();

// 上午 (morning) and 下午 (afternoon) on their own, for a half of the day without an hour.
const Rule &morning();
const Rule &afternoon();

// Every rule above.
const QList<const Rule *> &everyRule();

} // namespace DeadlineParser
