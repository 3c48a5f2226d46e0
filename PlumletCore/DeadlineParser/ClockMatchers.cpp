#include "ClockMatchers.h"

#include "ClockWords.h"

#include <unicode/uchar.h>

#include <algorithm>

namespace DeadlineParser {

namespace {

using namespace ClockWords;

// Longer runs of white space or digits go to the engine, which may give up on them.
constexpr qsizetype longestSpaceRun = 256;
constexpr qsizetype longestDigitRun = 256;

// The eastern pattern's groups, in the order of their opening parentheses.
enum Group { period, hour, fraction, minute, groupCount };

bool isDigit(QChar unit)
{
    return unit >= u'0' && unit <= u'9';
}

bool isNumeral(QChar unit)
{
    return numerals.find(unit.unicode()) != std::u16string_view::npos;
}

// The end of the white space from `at` on (the engine's \s, Unicode White_Space), or
// nothing when the run is too long to answer for.
std::optional<qsizetype> afterSpace(QStringView text, qsizetype at)
{
    const qsizetype from = at;
    while (at < text.size() && u_isUWhiteSpace(text[at].unicode())) {
        if (++at - from > longestSpaceRun)
            return std::nullopt;
    }
    return at;
}

// The end of a run of units `is` accepts from `at`, at most `most` long.
qsizetype runEnd(QStringView text, qsizetype at, qsizetype most, bool (*is)(QChar))
{
    const qsizetype limit = std::min(text.size(), at + most);
    while (at < limit && is(text[at]))
        ++at;
    return at;
}

bool afterWeekWord(QStringView text, qsizetype at)
{
    return std::any_of(std::begin(weeks), std::end(weeks), [&](std::u16string_view week) {
        return qsizetype(week.size()) <= at && standsAt(text, at - qsizetype(week.size()), week);
    });
}

// The end of the hour from `at`, or nothing. A run longer than the pattern takes cannot
// match at all: the next unit is then another digit, where no hour mark stands.
std::optional<qsizetype> hourEnd(QStringView text, qsizetype at)
{
    if (at >= text.size())
        return std::nullopt;
    if (isDigit(text[at])) {
        const qsizetype end = runEnd(text, at, mostDigits + 1, isDigit);
        return end - at > mostDigits ? std::nullopt : std::optional(end);
    }
    if (!isNumeral(text[at]))
        return std::nullopt;
    if (afterWeekWord(text, at) && weekdayNumerals.find(text[at].unicode()) != std::u16string_view::npos)
        return std::nullopt;
    const qsizetype end = runEnd(text, at, mostNumerals + 1, isNumeral);
    return end - at > mostNumerals ? std::nullopt : std::optional(end);
}

// The minutes or fraction after the hour mark's white space; the match ends where they do,
// or at `at` when there are none. Nothing when the spaces before a minute mark run too long.
std::optional<qsizetype> readTail(QStringView text, qsizetype at, RuleMatch &found)
{
    for (const std::u16string_view word : fractions) {
        if (standsAt(text, at, word)) {
            found.groups[fraction] = {at, at + qsizetype(word.size())};
            return at + qsizetype(word.size());
        }
    }
    if (at >= text.size())
        return at;
    qsizetype end = at;
    if (isDigit(text[at]))
        end = runEnd(text, at, mostDigits, isDigit);
    else if (isNumeral(text[at]))
        end = runEnd(text, at, mostNumerals, isNumeral);
    else
        return at;
    found.groups[minute] = {at, end};
    // A minute mark may follow after white space; without one the spaces are not taken.
    const std::optional<qsizetype> mark = afterSpace(text, end);
    if (!mark)
        return std::nullopt;
    if (*mark < text.size() && minuteMarks.find(text[*mark].unicode()) != std::u16string_view::npos)
        return *mark + 1;
    return end;
}

// The match from an hour at `at`, the period word's group already set.
Rule::PlaceAnswer fromHour(QStringView text, qsizetype at, RuleMatch &found)
{
    const std::optional<qsizetype> afterHour = hourEnd(text, at);
    if (!afterHour)
        return Rule::PlaceAnswer::noMatch;
    const std::optional<qsizetype> markAt = afterSpace(text, *afterHour);
    if (!markAt)
        return Rule::PlaceAnswer::declined;
    for (const HourMark &hourMark : hourMarks) {
        if (!standsAt(text, *markAt, hourMark.mark))
            continue;
        const qsizetype afterMark = *markAt + qsizetype(hourMark.mark.size());
        if (!hourMark.notBefore.empty() && standsAt(text, afterMark, hourMark.notBefore))
            continue;
        const bool noun = std::any_of(std::begin(nounsAfterMark), std::end(nounsAfterMark),
                                      [&](std::u16string_view word) { return standsAt(text, afterMark, word); });
        // A shorter mark may still do (点钟子 reads as 点, then 钟子).
        if (noun)
            continue;
        const std::optional<qsizetype> tailAt = afterSpace(text, afterMark);
        if (!tailAt)
            return Rule::PlaceAnswer::declined;
        found.groups[hour] = {at, *afterHour};
        const std::optional<qsizetype> end = readTail(text, *tailAt, found);
        if (!end)
            return Rule::PlaceAnswer::declined;
        found.end = *end;
        return Rule::PlaceAnswer::match;
    }
    return Rule::PlaceAnswer::noMatch;
}

} // namespace

Rule::PlaceAnswer easternClockAt(QStringView text, qsizetype at, RuleMatch &found)
{
    if (at > 0 && (isDigit(text[at - 1]) || text[at - 1] == u'.'))
        return Rule::PlaceAnswer::noMatch;
    found.groups.resize(groupCount, RuleMatch::Span{-1, -1});
    for (const std::u16string_view word : periods) {
        if (!standsAt(text, at, word))
            continue;
        // At most one period word stands here; without it the hour would have to begin
        // with the word itself, which no hour does.
        const std::optional<qsizetype> hourAt = afterSpace(text, at + qsizetype(word.size()));
        if (!hourAt)
            return Rule::PlaceAnswer::declined;
        found.groups[period] = {at, at + qsizetype(word.size())};
        return fromHour(text, *hourAt, found);
    }
    return fromHour(text, at, found);
}

Rule::PlaceAnswer westernClockAt(QStringView text, qsizetype at, RuleMatch &found)
{
    // The western pattern's groups, in order.
    enum { hourGroup, markerGroup, trailingGroup, westernGroups };
    // In the order the pattern tries them.
    static constexpr std::u16string_view markers[] = {u"a.m.", u"p.m.", u"am", u"pm", u"h"};

    if (at > 0 && (isDigit(text[at - 1]) || text[at - 1] == u'.'))
        return Rule::PlaceAnswer::noMatch;
    // The hour takes every digit: with fewer, a digit would stand where white space or a
    // marker must.
    const qsizetype hourEnd = runEnd(text, at, longestDigitRun + 1, isDigit);
    if (hourEnd == at)
        return Rule::PlaceAnswer::noMatch;
    if (hourEnd - at > longestDigitRun)
        return Rule::PlaceAnswer::declined;
    const std::optional<qsizetype> markerAt = afterSpace(text, hourEnd);
    if (!markerAt)
        return Rule::PlaceAnswer::declined;
    for (const std::u16string_view marker : markers) {
        if (!standsAt(text, *markerAt, marker))
            continue;
        const qsizetype trailingAt = *markerAt + qsizetype(marker.size());
        const qsizetype trailingEnd = runEnd(text, trailingAt, longestDigitRun + 1, isDigit);
        if (trailingEnd - trailingAt > longestDigitRun)
            return Rule::PlaceAnswer::declined;
        // A letter right after: this marker is the start of a word; a later one may do.
        if (trailingEnd < text.size() && isLatinLetter(text[trailingEnd]))
            continue;
        found.groups.resize(westernGroups);
        found.groups[hourGroup] = {at, hourEnd};
        found.groups[markerGroup] = {*markerAt, trailingAt};
        found.groups[trailingGroup] = {trailingAt, trailingEnd};
        found.end = trailingEnd;
        return Rule::PlaceAnswer::match;
    }
    return Rule::PlaceAnswer::noMatch;
}

} // namespace DeadlineParser
