/*
 * Checks the regular-expression layer of the parser from two sides. Rule and RuleMatch are
 * exercised with small patterns, and the shared rules built from the pattern and word tables are
 * held to their exact text and to sample matches. builtPatterns compares a rule's pattern with a
 * string assembled here, so a change in how it is put together shows even when no sample text
 * notices. patterns runs shared rules on short texts and compares the captures in order. One case
 * uses a shared rule from four threads at once.
 */
#include "DeadlineParser/Patterns.h"
#include "DeadlineParser/WordTables.h"

#include <QTest>
#include <thread>

using namespace Qt::StringLiterals;
using namespace DeadlineParser;

Q_DECLARE_METATYPE(std::optional<QStringList>)

namespace QTest {
// A match without groups prints as [] and a missing match as "no match", which keeps the two apart
// in a failure message.
template <>
char *toString(const std::optional<QStringList> &captures)
{
    if (!captures)
        return qstrdup("no match");
    // Empty captures stay visible between the bars: maio, 5 and an empty year print as [maio|5|].
    return qstrdup(('[' + captures->join(u'|') + ']').toUtf8());
}
} // namespace QTest

namespace {

// mai stands before maio, and the longer word is still found by backtracking: on "maio 5" the
// engine first takes mai, meets o where monthFirst demands white space, and goes back to try maio.
// The words carry no accents, so they fit text whose accents have already been folded away.
const QString monthWords = QString::fromUtf16(
    u"(?<month>abril|agosto|aout|april|august|avril|december|decembre|dezembro|february|fevereiro|fevrier|janeiro|january|janvier|juillet|juin|julho|july|june|junho|mai|maio|march|marco|mars|may|november|novembre|novembro|october|octobre|outubro|september|septembre|setembro)");

} // namespace

class TestRule : public QObject {
    Q_OBJECT

private slots:
    void match_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QStringList>>("expected");
        // An empty list means the rule matched and has no groups; nullopt means it did not match.
        // The two must not be merged.
        QTest::newRow("no groups, match") << u"明天"_s << u"去明天"_s << std::optional(QStringList());
        QTest::newRow("no groups, no match") << u"明天"_s << u"后天"_s << std::optional<QStringList>();
        QTest::newRow("leftmost match") << u"([0-9])"_s << u"a7b8"_s << std::optional(QStringList{u"7"_s});
        // A group that took no part keeps its place as an empty string, so the index of a later
        // capture does not depend on which alternative matched.
        QTest::newRow("group that took no part is empty")
            << u"(a)|(b)"_s << u"b"_s << std::optional(QStringList{QString(), u"b"_s});
        // The emoji is two UTF-16 units but one character, so the dot must take both halves and
        // the capture must return both.
        QTest::newRow("captures beyond the BMP")
            << u"x(.)y"_s << u"x😀y"_s << std::optional(QStringList{u"😀"_s});
    }

    void match()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(std::optional<QStringList>, expected);
        QCOMPARE(Rule(pattern).match(text), expected);
    }

    void findFromAnOffsetStillLooksBehind()
    {
        // The search starts at offset 1, yet the look-behind must still see the a at offset 0.
        // Cutting the text at the offset before matching would lose that letter and the match with
        // it.
        const Rule digitAfterLetter(u"(?<=[a-z])([0-9])"_s);
        const std::optional<RuleMatch> found = digitAfterLetter.find(u"a1b2"_s, 1);
        QVERIFY(found);
        QCOMPARE(found->captures(), QStringList{u"1"_s});
        QCOMPARE(found->start, 1);
        // Offset 2 is the end of the text and offset 5 lies beyond it; both must give no match.
        QVERIFY(!digitAfterLetter.find(u"a1"_s, 2));
        QVERIFY(!digitAfterLetter.find(u"a1"_s, 5));
    }

    void groupsAreReadByName()
    {
        const Rule clock(u"(?:(?<period>am|pm) )?(?<hour>[0-9]+):(?<minute>[0-9]+)"_s);
        // Positions in "at 9:45": the 9 is at 3, the colon at 4 and the minutes fill 5 and 6. The
        // end is exclusive, hence 7.
        const std::optional<RuleMatch> found = clock.find(u"at 9:45"_s);
        QVERIFY(found);
        QCOMPARE(found->captured("hour"), u"9"_s);
        QCOMPARE(found->captured("minute"), u"45"_s);
        QCOMPARE(found->capturedStart("minute"), 5);
        QCOMPARE(found->capturedEnd("minute"), 7);
        // The optional period took no part, which shows as an empty string and a start of -1.
        // Position 0 could not serve as the mark, since a group can really start there.
        QCOMPARE(found->captured("period"), QString());
        QCOMPARE(found->capturedStart("period"), -1);
    }

    void rulesAreBuiltOnceAndSharedAcrossThreads()
    {
        // The first use happens on several threads at once.
        QStringList days[4];
        // Each thread appends to its own list, days[t], so the lists need no lock; what the
        // threads share is the rule.
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([t, &days] {
                for (int day = 1; day <= 28; ++day) {
                    // The day is shifted by the thread number, so threads tend to ask for
                    // different days and a capture leaking from one to another would show. The
                    // largest is 28 + 3 = 31, still two digits.
                    const std::optional<QStringList> found = monthFirst().match(u"meet on march %1"_s.arg(day + t));
                    // Captures come as month, day, year, so index 1 is the day.
                    days[t].append(found ? found->at(1) : u"none"_s);
                }
            });
        }
        // All threads are joined before the lists are read. The comparisons stay in the test's own
        // thread, because a failing QCOMPARE returns from the function it stands in, which inside
        // the lambda would end that thread's work and not the test.
        for (std::thread &thread : threads)
            thread.join();
        for (int t = 0; t < 4; ++t) {
            for (int day = 1; day <= 28; ++day)
                QCOMPARE(days[t].at(day - 1), QString::number(day + t));
        }
    }

    // The comparison is on the pattern's characters, so reordering alternatives or rewriting a
    // group into an equivalent one fails here too. Change the assembled text together with the
    // rule.
    void builtPatterns_data()
    {
        QTest::addColumn<QString>("built");
        QTest::addColumn<QString>("assembled");
        QTest::newRow("monthName") << monthName() << monthWords;
        // The look-ahead after the day stops a year from being cut up: in "march 2026" the day
        // could take 20 or 2, but a digit follows either way, so there is no match.
        QTest::newRow("monthFirst")
            << monthFirst().pattern()
            << u"(?<![a-z])"_s + monthWords + uR"(\s+(?<day>[0-9]{1,2})(?:st|nd|rd|th)?(?![0-9])(?:,?\s+(?<year>[0-9]{4})(?![0-9]))?)"_s;
        QTest::newRow("dayFirst") << dayFirst().pattern()
                                  << uR"((?<![0-9])(?<day>[0-9]{1,2})(?:st|nd|rd|th|er)?\s+(?:de\s+)?)"_s + monthWords
                                         + uR"((?![a-z])(?:\s+(?:de\s+)?(?<year>[0-9]{4})(?![0-9]))?)"_s;
        // Index 0 is Sunday and 6 is Saturday, the order weekdays() must keep. The Latin names are
        // fenced against neighbouring letters, while the others may stand directly against other
        // text. segunda-feira comes before segunda because the fence lets a hyphen pass, so the
        // short form would win and leave -feira behind.
        const char16_t *const days[] = {
            u"(?:周|週|星期|礼拜|禮拜)[日天]|日曜(?:日)?|일요일|(?<![a-z])(?:sunday|dimanche|domingo)(?![a-z])",
            u"(?:周|週|星期|礼拜|禮拜)一|月曜(?:日)?|월요일|(?<![a-z])(?:monday|lundi|segunda-feira|segunda)(?![a-z])",
            u"(?:周|週|星期|礼拜|禮拜)二|火曜(?:日)?|화요일|(?<![a-z])(?:tuesday|mardi|terca-feira|terca)(?![a-z])",
            u"(?:周|週|星期|礼拜|禮拜)三|水曜(?:日)?|수요일|(?<![a-z])(?:wednesday|mercredi|quarta-feira|quarta)(?![a-z])",
            u"(?:周|週|星期|礼拜|禮拜)四|木曜(?:日)?|목요일|(?<![a-z])(?:thursday|jeudi|quinta-feira|quinta)(?![a-z])",
            u"(?:周|週|星期|礼拜|禮拜)五|金曜(?:日)?|금요일|(?<![a-z])(?:friday|vendredi|sexta-feira|sexta)(?![a-z])",
            u"(?:周|週|星期|礼拜|禮拜)六|土曜(?:日)?|토요일|(?<![a-z])(?:saturday|samedi|sabado)(?![a-z])",
        };
        const char *const names[] = {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};
        for (int day = 0; day < 7; ++day)
            QTest::newRow(names[day]) << weekdays()[size_t(day)].pattern() << QString::fromUtf16(days[day]);

        // The span patterns as mended: 个半 captured (andAHalf), and in the "in" form a bare
        // "h" straight after digits with its minutes (hAmount, hExtra, hMinutes).
        const QString number = uR"((?:[0-9]{1,6}|[零〇一二两兩三四五六七八九十]{1,3}))"_s;
        const QString minutes = u"minutes?|mins?|minutos?|分鐘|分钟|分|분"_s;
        // The pieces break inside groups: a parenthesis at the start of one closes a group opened
        // in the piece before. The bar after 시간 joins the minute words to the hour words in unit,
        // and the optional tail puts further minutes in extra. "1 hour and 20 minutes" gives
        // amount 1, unit hour, extra 20.
        const QString core = u"(?<amount>"_s + number + uR"(|半)\s*(?:(?:个|個)(?<andAHalf>半)?)?(?<unit>hours?|hrs?|heures?|horas?|小时|小時|時間|시간|)"_s
                             + minutes + uR"()(?:\s*(?:(?:and|et|e)\s+)?(?<extra>)"_s + number + uR"()\s*(?:)"_s + minutes + u"))?"_s;
        // Two alternatives: a worded unit, or a bare h. Before the leading word the first merely
        // rules out a letter, while the second demands white space or the start of the text.
        QTest::newRow("durationPrefix")
            << durationPrefix().pattern()
            << uR"((?<![a-z])(?:in|dans|daqui a|em)\s+)"_s + core
                   + uR"((?![a-z0-9])|(?<!\S)(?:in|dans|daqui a|em)\s+(?<hAmount>[0-9]{1,6})h(?:\s*(?:(?:and|et|e)\s+)?(?<hExtra>)"_s
                   + number + uR"()\s*(?:)"_s + minutes + uR"()|(?<hMinutes>[0-9]{1,2}))?(?![a-z0-9]))"_s;
        // The second look-behind keeps the minutes of a clock from being read as a span. It allows
        // up to two numerals between the hour mark and the start, so a match cannot slip in at the
        // second or third character of the minutes either.
        QTest::newRow("durationSuffix")
            << durationSuffix().pattern()
            << uR"((?<![0-9.+-])(?<![0-9零〇一二两兩三四五六七八九十][点點时時시]\s{0,3}[零〇一二两兩三四五六七八九十]{0,2}))"_s
                   + core + uR"(\s*(?:后|後|内|以内|뒤|후|이내|from now\b))"_s;
    }

    void builtPatterns()
    {
        QFETCH(QString, built);
        QFETCH(QString, assembled);
        QCOMPARE(built, assembled);
    }

    void patterns_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QStringList>>("expected");
        const auto row = [](const char *name, const QString &rule, const QString &text, std::optional<QStringList> expected) {
            QTest::newRow(name) << rule << text << expected;
        };
        const auto none = std::optional<QStringList>();
        row("weekday word then letter", u"monday"_s, u"mondays"_s, none);
        row("weekday word then comma", u"monday"_s, u"monday,"_s, QStringList());
        // The whole run of digits is captured as the hour, so 12:30 is not picked out of 112:30 as
        // if it were a time.
        row("colon time starts at the first digit", u"colon"_s, u"112:30"_s, QStringList{QString(), u"112"_s, u"30"_s, QString()});
        row("colon time after a period", u"colon"_s, u"v1.2:30"_s, none);
        row("three colon numbers", u"colon"_s, u"12:30:45"_s, QStringList{QString(), u"12"_s, u"30"_s, QString()});
        row("western h and minutes", u"western"_s, u"15h30"_s, QStringList{u"15"_s, u"h"_s, u"30"_s});
        row("western never hours", u"western"_s, u"3 hours"_s, none);
        row("western p.m.", u"western"_s, u"5 p.m."_s, QStringList{u"5"_s, u"p.m."_s, QString()});
        row("maio after mai", u"monthFirst"_s, u"maio 5"_s, QStringList{u"maio"_s, u"5"_s, QString()});
        row("month first ordinal and year", u"monthFirst"_s, u"july 4th, 2026"_s, QStringList{u"july"_s, u"4"_s, u"2026"_s});
        // mai is followed by o and maio by x, so the look-ahead against letters refuses both.
        row("day first rejects a longer word", u"dayFirst"_s, u"5 maiox"_s, none);
        row("day first er and de", u"dayFirst"_s, u"1er de maio de 2026"_s, QStringList{u"1"_s, u"maio"_s, u"2026"_s});
        row("eastern date without day mark", u"easternDate"_s, u"3月5"_s, QStringList{QString(), u"3"_s, u"5"_s});
        row("eastern date with year", u"easternDate"_s, u"2026年3月5日"_s, QStringList{u"2026"_s, u"3"_s, u"5"_s});
        row("eastern date in numerals", u"easternDate"_s, u"三月五日"_s, QStringList{QString(), u"三"_s, u"五"_s});
        row("eastern date in Korean", u"easternDate"_s, u"3월 5일"_s, QStringList{QString(), u"3"_s, u"5"_s});
        row("past 上周", u"past"_s, u"上周"_s, QStringList());
        row("past 上个月", u"past"_s, u"上个月"_s, QStringList());
        row("上午 is not past", u"past"_s, u"上午"_s, none);
        // The characters 上周 do occur here, but 上 belongs to 早上, so finding the pair is not enough.
        row("早上周会 is not past", u"past"_s, u"早上周会"_s, none);
        row("hour mark before 間", u"eastern"_s, u"3時間"_s, none);
        row("点水 is no clock", u"eastern"_s, u"3点水"_s, none);
        row("点 then 半", u"eastern"_s, u"3点半"_s, QStringList{QString(), u"3"_s, u"半"_s, QString()});
        // 五 is part of 星期五, so the hour is 十 and not 五十.
        row("weekday numeral skipped", u"eastern"_s, u"星期五十点"_s, QStringList{QString(), u"十"_s, QString(), QString()});
        // 半 after 个 lands in andAHalf, the second capture, and leaves 一 as the amount: one and a
        // half hours.
        row("个半", u"suffix"_s, u"一个半小时后"_s, QStringList{u"一"_s, u"半"_s, u"小时"_s, QString()});
        // A start at 二 has 3点 and one space behind it, and a start at 十 has the same plus one
        // numeral. The look-behind refuses both.
        row("clock minutes are no span", u"suffix"_s, u"3点 二十分后"_s, none);
        // A bare h is no unit word, so amount, andAHalf, unit and extra stay empty. The second
        // alternative fills hAmount with 1 and hMinutes with 30, and hExtra between them stays
        // empty.
        row("bare h after in", u"prefix"_s, u"in 1h30"_s,
            QStringList{QString(), QString(), QString(), QString(), u"1"_s, QString(), u"30"_s});
        // The hyphen before in is not white space, so the bare h form refuses it, and the worded
        // form finds no unit in 14h.
        row("bare h after a hyphenated word", u"prefix"_s, u"check-in 14h"_s, none);
        row("bare h needs digits", u"prefix"_s, u"in 二h"_s, none);
        row("day word inside a longer word", u"tomorrow"_s, u"xtomorrow"_s, none);
        row("day word then letter", u"tomorrow"_s, u"tomorrows"_s, none);
        row("day word then comma", u"tomorrow"_s, u"tomorrow,"_s, QStringList());
        // Letters touching 明天 do not block it, unlike the letter before tomorrow above.
        row("day word between ideographs", u"tomorrow"_s, u"x明天x"_s, QStringList());
        row("apres demain with a space", u"dayAfter"_s, u"d'apres demain"_s, QStringList());
        row("apres-demain with a hyphen", u"dayAfter"_s, u"apres-demain"_s, QStringList());
        row("apres_demain", u"dayAfter"_s, u"apres_demain"_s, none);
    }

    void patterns()
    {
        QFETCH(QString, rule);
        QFETCH(QString, text);
        QFETCH(std::optional<QStringList>, expected);
        // Maps the names used in the rows to the shared rules. A name missing here makes value()
        // return a null pointer, which the next line dereferences, so add the entry together with
        // the row. The indexes matter too: weekdays()[1] is Monday, and in namedDays() 1 is the
        // day after tomorrow and 2 is tomorrow.
        const QHash<QString, const Rule *> rules{
            {u"monday"_s, &weekdays()[1]},     {u"colon"_s, &colonClock()},       {u"western"_s, &westernClock()},
            {u"monthFirst"_s, &monthFirst()},  {u"dayFirst"_s, &dayFirst()},      {u"easternDate"_s, &easternDate()},
            {u"past"_s, &pastDate()},          {u"eastern"_s, &easternClock()},   {u"suffix"_s, &durationSuffix()},
            {u"prefix"_s, &durationPrefix()},  {u"tomorrow"_s, &namedDays()[2].rule}, {u"dayAfter"_s, &namedDays()[1].rule},
        };
        QCOMPARE(rules.value(rule)->match(text), expected);
    }
};

QTEST_GUILESS_MAIN(TestRule)
#include "TestRule.moc"
