#pragma once

#include <string_view>

// The words the 点/時/시 clock pattern is written from, shared by the pattern and by the
// hand-written matcher that stands in for it, so the two read the same words.
namespace DeadlineParser::ClockWords {

// Chinese numerals a number may be written in.
inline constexpr std::u16string_view numerals = u"零〇一二两兩三四五六七八九十";

// Period words before an hour. None begins another; the evening words come last, 今夜 and
// 今晩 (Japanese 晩) before 夜.
inline constexpr std::u16string_view periods[] = {
    u"早上", u"上午", u"中午", u"下午", u"晚上", u"凌晨", u"傍晚", u"午前", u"午後", u"오전",
    u"오후", u"今晚", u"明晚", u"今早", u"明早", u"今夜", u"今晩", u"저녁", u"밤",   u"夜",
};

// Week words: a numeral right after one of them names a weekday (周五十点 is Friday at ten).
inline constexpr std::u16string_view weeks[] = {u"周", u"週", u"星期", u"礼拜", u"禮拜"};
inline constexpr std::u16string_view weekdayNumerals = u"一二三四五六";

// Hour marks in the order they are tried, each with the text that must not follow it
// (時間 is a duration, not a clock time).
struct HourMark {
    std::u16string_view mark;
    std::u16string_view notBefore;
};
inline constexpr HourMark hourMarks[] = {
    {u"点钟", {}}, {u"點鐘", {}}, {u"点", {}}, {u"點", {}}, {u"時", u"間"}, {u"时", u"间"}, {u"시", u"간"},
};

// Words after an hour mark that make it a noun (点水, 点子, 建议…), not a time.
inline constexpr std::u16string_view nounsAfterMark[] = {u"水", u"子", u"建议", u"意见", u"理由", u"要求", u"原则", u"想法"};

// Fractions of an hour written after the mark.
inline constexpr std::u16string_view fractions[] = {u"半", u"반", u"一刻", u"三刻"};

// Minute marks after the minutes.
inline constexpr std::u16string_view minuteMarks = u"分분";

// At most this many digits or numerals make an hour or a minute.
inline constexpr int mostDigits = 6;
inline constexpr int mostNumerals = 3;

} // namespace DeadlineParser::ClockWords
