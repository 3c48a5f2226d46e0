/*
 * Builds the recogniser's rules from shared pattern pieces and word lists. Small helpers put the
 * regular expressions together, and each public function keeps its rules in a local static, built
 * on the first call and handed out by reference. Readers fetch captures by group name, so renaming
 * a group here breaks them. Some rules also carry a hand-written matcher, which has to give the
 * same answers as the pattern beside it.
 */
#include "Patterns.h"

#include "ClockWords.h"
#include "ClockMatchers.h"
#include "WordTables.h"

#include <algorithm>
#include <vector>

namespace DeadlineParser {

using namespace Qt::StringLiterals;

namespace {

// The words go in unescaped and in table order. An alternation takes the first word that lets the
// match succeed, so a longer word has to come before its own prefix.
QString joined(const auto &words)
{
    QStringList texts;
    for (const std::u16string_view word : words)
        texts.append(QStringView(word).toString());
    return texts.join(u'|');
}

QString written(std::u16string_view word)
{
    return QStringView(word).toString();
}

// A number in ASCII digits or in Chinese numerals.
const QString &numberPattern()
{
    // Digits and numerals are separate branches, so a mixed run such as 2十 is not one number. The
    // outer group keeps the `|` inside when the fragment is embedded.
    static const QString fragment = u"(?:[0-9]{1,"_s + QString::number(ClockWords::mostDigits) + u"}|["_s
                                    + written(ClockWords::numerals) + u"]{1,"_s
                                    + QString::number(ClockWords::mostNumerals) + u"})"_s;
    return fragment;
}

const QString &periodPattern()
{
    static const QString fragment = u"(?<period>"_s + joined(ClockWords::periods) + u")"_s;
    return fragment;
}

constexpr char16_t spanWord[] = u"(?:in|dans|daqui a|em)";

// A bare alternation: each use has to put it inside a group, or its `|` would split the whole
// pattern.
constexpr char16_t minuteUnits[] = u"minutes?|mins?|minutos?|分鐘|分钟|分|분";

// The pieces may be views of temporary strings, such as the result of `joined`. Those live until
// the calling expression ends, and the text is copied before that.
QString pattern(std::initializer_list<QStringView> pieces)
{
    QString text;
    for (QStringView piece : pieces)
        text += piece;
    return text;
}

// Extra minutes after the first amount: "1小时30分钟", "2 hours and 15 minutes".
QString extraMinutes()
{
    // The minute unit is required: in "2 hours and 15" the 15 is left out of the span.
    return pattern({uR"((?:\s*(?:(?:and|et|e)\s+)?(?<extra>)", numberPattern(), uR"()\s*(?:)", minuteUnits, u"))?"});
}

// The amount and its unit, shared by both span forms. "一个半小时" is an hour and a half,
// so 半 after 个 is captured rather than read as a new amount of its own.
QString spanCore()
{
    // 半 can also be the whole amount, as in 半小时. In 一个半小时 the amount is 一, `andAHalf` holds 半 and
    // the unit is 小时.
    return pattern({u"(?<amount>", numberPattern(), uR"(|半)\s*(?:(?:个|個)(?<andAHalf>半)?)?(?<unit>hours?|hrs?|heures?|horas?|小时|小時|時間|시간|)",
                    minuteUnits, u")", extraMinutes()});
}

// A rule for a list of words: those that may stand anywhere (Chinese, Japanese, Korean),
// then Latin words that must stand alone, not inside a longer word. Every keystroke after
// a day word asks for it, so it is matched by hand, trying the words in the same order.
Rule wordRule(std::vector<std::u16string_view> anywhere, std::vector<std::u16string_view> alone)
{
    QString source = joined(anywhere);
    if (!alone.empty())
        source += u"|(?<![a-z])(?:"_s + joined(alone) + u")(?![a-z])"_s;
    // The lists are copied because the rule outlives this call. The copies are still views, so the
    // words must be literals or otherwise last as long as the rule.
    return Rule(source, [anywhere, alone](QStringView text, qsizetype at, RuleMatch &found) {
        for (const std::u16string_view word : anywhere) {
            if (standsAt(text, at, word)) {
                found.end = at + qsizetype(word.size());
                return Rule::PlaceAnswer::match;
            }
        }
        // The lookbehind of the pattern. It depends on the place alone, so one test serves all the
        // Latin words.
        if (at > 0 && isLatinLetter(text[at - 1]))
            return Rule::PlaceAnswer::noMatch;
        for (const std::u16string_view word : alone) {
            const qsizetype end = at + qsizetype(word.size());
            // A word that runs on into a longer one is passed over, and the next is tried, as the
            // pattern would do.
            if (standsAt(text, at, word) && !(end < text.size() && isLatinLetter(text[end]))) {
                found.end = end;
                return Rule::PlaceAnswer::match;
            }
        }
        return Rule::PlaceAnswer::noMatch;
    });
}

} // namespace

const std::array<NamedDay, 4> &namedDays()
{
    // Longer phrases come first because they contain the shorter ones: 大后天 holds 后天, and "day
    // after tomorrow" holds "tomorrow". Asked in another order, the nearer day would win.
    static const std::array<NamedDay, 4> rules{
        NamedDay{wordRule({u"大后天", u"大後天"}, {}), 3},
        NamedDay{wordRule({u"后天", u"後天", u"明後日", u"모레"},
                          {u"day after tomorrow", u"apres-demain", u"apres demain", u"depois de amanha"}),
                 2},
        NamedDay{wordRule({u"明天", u"明日", u"明晚", u"明早", u"내일"}, {u"tomorrow", u"demain", u"amanha"}), 1},
        NamedDay{wordRule({u"今天", u"今日", u"今晚", u"今早", u"今夜", u"今晩", u"오늘"}, {u"today", u"aujourd'hui", u"hoje"}), 0},
    };
    return rules;
}

const std::array<Rule, 7> &weekdays()
{
    static const std::array<Rule, 7> rules = [] {
        struct Marks {
            QStringView chinese, japanese, korean, western;
        };
        // The position is the day number. Among the western names the long form leads: with
        // "segunda" first, "segunda-feira" would match only up to the hyphen, which is not a
        // letter.
        const Marks days[7] = {
            {u"[日天]", u"日", u"일", u"sunday|dimanche|domingo"},
            {u"一", u"月", u"월", u"monday|lundi|segunda-feira|segunda"},
            {u"二", u"火", u"화", u"tuesday|mardi|terca-feira|terca"},
            {u"三", u"水", u"수", u"wednesday|mercredi|quarta-feira|quarta"},
            {u"四", u"木", u"목", u"thursday|jeudi|quinta-feira|quinta"},
            {u"五", u"金", u"금", u"friday|vendredi|sexta-feira|sexta"},
            {u"六", u"土", u"토", u"saturday|samedi|sabado"},
        };
        // The Japanese and Korean marks count only with 曜 or 요일 behind them, so the 月 and 日 of
        // 3月5日 name no weekday.
        const auto build = [&](int day) {
            const Marks &marks = days[day];
            return Rule(pattern({u"(?:周|週|星期|礼拜|禮拜)", marks.chinese, u"|", marks.japanese, u"曜(?:日)?|",
                                 marks.korean, u"요일|(?<![a-z])(?:", marks.western, u")(?![a-z])"}));
        };
        return std::array<Rule, 7>{build(0), build(1), build(2), build(3), build(4), build(5), build(6)};
    }();
    return rules;
}

// A lookbehind guards 上: in 晚上周五 the 晚 before it keeps 上周 from being read as last week. The French
// and Portuguese words for "last" count on their own, so "lundi dernier" is found through
// "dernier".
const Rule &pastDate()
{
    // 早上, 晚上, 马上 (at once), 线上/网上 (online) end in 上 without meaning "last".
    static const Rule rule(
        uR"(昨天|昨日|昨晚|前天|一昨日|昨年|去年|(?<![早晚马馬线線网網])上(?:个|個)?(?:周|週|星期|礼拜|禮拜|月)|先週|先月|어제|그제|지난\s*주|(?<![a-z])(?:yesterday|last\s+(?:week|sunday|monday|tuesday|wednesday|thursday|friday|saturday)|hier|ontem|passad[oa]|dernier|derniere)(?![a-z]))"_s);
    return rule;
}

// Two branches: a span with a full unit word, and one with a bare "h". A group name may stand only
// once in a pattern, hence the separate `hAmount`, `hExtra` and `hMinutes`. "dans 1h30" fails the
// first branch, as "h" is no unit there, and gives `hAmount` 1 and `hMinutes` 30 in the second.
const Rule &durationPrefix()
{
    // "2h" is a span only after a standalone "in"/"dans"/"em": "check-in 14h" is a clock time.
    static const Rule rule(pattern({uR"((?<![a-z]))", spanWord, uR"(\s+)", spanCore(), u"(?![a-z0-9])|(?<!\\S)",
                                    spanWord, uR"(\s+(?<hAmount>[0-9]{1,6})h(?:\s*(?:(?:and|et|e)\s+)?(?<hExtra>)", numberPattern(),
                                    uR"()\s*(?:)", minuteUnits, uR"()|(?<hMinutes>[0-9]{1,2}))?(?![a-z0-9]))"}));
    return rule;
}

// The first lookbehind stops a match from starting inside a number: 1.5小时后 must not become five
// hours. The second looks back past up to two numerals, so in 三点二十五分后 a start at 五 is refused as
// well as one at 二.
const Rule &durationSuffix()
{
    // In "3点10分后" the minutes belong to the clock time, not to a span.
    static const Rule rule(pattern({uR"((?<![0-9.+-])(?<![0-9零〇一二两兩三四五六七八九十][点點时時시]\s{0,3}[零〇一二两兩三四五六七八九十]{0,2}))",
                                    spanCore(), uR"(\s*(?:后|後|内|以内|뒤|후|이내|from now\b))"}));
    return rule;
}

const Rule &easternClock()
{
    static const Rule rule = [] {
        using namespace ClockWords;
        QStringList marks;
        // A mark with an empty `notBefore` gets no lookahead at all, since an empty `(?!)` fails
        // everywhere and the mark could never match.
        for (const HourMark &hourMark : hourMarks)
            marks.append(written(hourMark.mark) + (hourMark.notBefore.empty() ? QString() : u"(?!"_s + written(hourMark.notBefore) + u')'));
        // Straight after one of `weeks`, a weekday numeral cannot start the hour, because it
        // belongs to the day. The fraction is tried before the minute, so that 一刻 is not cut down
        // to a minute of 一. `easternClockAt` has to follow any change made here.
        return Rule(pattern({uR"((?<![0-9.])(?:)", periodPattern(), uR"(\s*)?(?<hour>(?:[0-9]{1,)", QString::number(mostDigits),
                             u"}|(?:(?<!", joined(weeks), u")|(?![", written(weekdayNumerals), u"]))[", written(numerals), u"]{1,",
                             QString::number(mostNumerals), uR"(}))\s*(?:)", marks.join(u'|'), u")(?!", joined(nounsAfterMark),
                             uR"()\s*(?:(?<fraction>)", joined(fractions), u")|(?<minute>", numberPattern(), uR"()(?:\s*[)",
                             written(minuteMarks), u"])?)?"}),
                    easternClockAt);
    }();
    return rule;
}

// The digit runs are unbounded, so 25:99 still matches and `readClock` can call it invalid instead
// of passing it over.
const Rule &colonClock()
{
    static const Rule rule(pattern({uR"((?<![0-9:.])(?:)", periodPattern(),
                                    uR"(\s*)?(?<hour>[0-9]+):(?<minute>[0-9]+)(?:\s*(?<marker>a\.m\.|p\.m\.|am|pm)(?![a-z]))?)"}));
    return rule;
}

// "15h30" gives hour 15, marker "h" and trailing 30. The closing lookahead keeps "5 horas" from
// being read as "5 h".
const Rule &westernClock()
{
    static const Rule rule(uR"((?<![0-9.])(?<hour>[0-9]+)\s*(?<marker>a\.m\.|p\.m\.|am|pm|h)(?<trailing>[0-9]*)(?![a-z0-9]))"_s,
                           westernClockAt);
    return rule;
}

// One of the two hour groups is filled, never both. The lookahead after "at 5" leaves "at 5:30" to
// `colonClock`, and "a" needs the word for hours behind the number, being an English article too.
const Rule &introducedClock()
{
    static const Rule rule(
        uR"((?<![a-z])(?:(?:at|by)\s+(?<atHour>[0-9]{1,2})(?![a-z0-9:.])|(?:a|as)\s+(?<heuresHour>[0-9]{1,2})\s+(?:heures?|horas?)(?![a-z])))"_s);
    return rule;
}

// Only the shape is checked here: 2025-13-40 matches as well.
const Rule &isoDate()
{
    static const Rule rule(uR"((?<![0-9])(?<year>[0-9]{4})-(?<month>[0-9]{1,2})-(?<day>[0-9]{1,2})(?![0-9]))"_s);
    return rule;
}

// The year counts only with its 年 or 년, and the mark after the day may be missing, so 3月5 is a
// date too.
const Rule &easternDate()
{
    static const Rule rule(pattern({uR"((?:(?<year>[0-9]{4})\s*[年년]\s*)?(?<month>)", numberPattern(), uR"()\s*[月월]\s*(?<day>)", numberPattern(),
                                    uR"()(?:\s*[日号號일])?)"}));
    return rule;
}

// No digit may follow the day, so "march 2026" does not match with 20 as its day.
const Rule &monthFirst()
{
    static const Rule rule(pattern({u"(?<![a-z])", monthName(),
                                    uR"(\s+(?<day>[0-9]{1,2})(?:st|nd|rd|th)?(?![0-9])(?:,?\s+(?<year>[0-9]{4})(?![0-9]))?)"}));
    return rule;
}

// The year needs exactly four digits; otherwise the optional part drops out and the date stands
// without a year.
const Rule &dayFirst()
{
    static const Rule rule(pattern({uR"((?<![0-9])(?<day>[0-9]{1,2})(?:st|nd|rd|th|er)?\s+(?:de\s+)?)", monthName(),
                                    uR"((?![a-z])(?:\s+(?:de\s+)?(?<year>[0-9]{4})(?![0-9]))?)"}));
    return rule;
}

// The leftmost match wins, so 下下周一 is captured as 下下 and not as the 下周一 one character later. The
// weekday must be there but is not captured.
const Rule &specifiedWeek()
{
    static const Rule rule(u"(?<week>下下|下|本|这|這)(?:个|個)?(?:周|週|星期|礼拜|禮拜)[一二三四五六日天]"_s);
    return rule;
}

// `readClock` asks for this word and 下午 only after every clock pattern has failed, so 上午9点 is
// settled by its hour.
const Rule &morning()
{
    static const Rule rule = wordRule({u"上午"}, {});
    return rule;
}

const Rule &afternoon()
{
    static const Rule rule = wordRule({u"下午"}, {});
    return rule;
}

// The pointers lead into the static rules above, so they stay valid after the call. The list is
// kept by hand: a new rule has to be added here too. The first call builds all the rules at once.
const QList<const Rule *> &everyRule()
{
    static const QList<const Rule *> rules = [] {
        QList<const Rule *> all;
        for (const NamedDay &named : namedDays())
            all.append(&named.rule);
        for (const Rule &weekday : weekdays())
            all.append(&weekday);
        for (const Rule *rule : {&pastDate(), &durationPrefix(), &durationSuffix(), &easternClock(), &colonClock(),
                                 &westernClock(), &introducedClock(), &isoDate(), &easternDate(), &monthFirst(),
                                 &dayFirst(), &specifiedWeek(), &morning(), &afternoon()})
            all.append(rule);
        return all;
    }();
    return rules;
}

} // namespace DeadlineParser
