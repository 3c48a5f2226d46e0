/*
 * Checks the Eastern and Western clock rules by running each search two ways, by plain find and
 * with Places::everywhere, and comparing the results as strings of positions. Hand-written rows
 * pin down which units each group covers. The remaining tests give no expected answer; they only
 * demand that both ways agree, on prefixes of typed lines, on the fuzz corpus and on random texts
 * joined from pieces. These go through firstDifference, whose non-empty return is the failure
 * message.
 */
#include "DeadlineParser/ClockWords.h"
#include "DeadlineParser/Folding.h"
#include "DeadlineParser/Patterns.h"
#include "RecogniserTexts.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace DeadlineParser;

namespace {

// A search's answer as positions: the match, then every group.
QString shown(const std::optional<RuleMatch> &found)
{
    // No match has its own word, so it can't be confused with a match whose groups are all unset.
    if (!found)
        return u"none"_s;
    // The whole match comes first and the groups follow in rule order. A group that took no part
    // shows as -1--1 (start -1, end -1), while one that matched nothing at position 11 shows as
    // 11-11, so the comparison tells the two apart.
    QStringList spans{u"%1-%2"_s.arg(found->start).arg(found->end)};
    for (const RuleMatch::Span &group : found->groups)
        spans.append(u"%1-%2"_s.arg(group.start).arg(group.end));
    return spans.join(u' ');
}

// The first search where the hand-written matcher and the engine answer differently, or
// nothing: from the start, from the second unit, and on from the end of each match found,
// as the recogniser goes on past a match it passes over.
QString firstDifference(const QString &text, const Rule &rule = easternClock())
{
    // The list grows while it is walked, so the loop goes by index; an append may move the storage
    // and would invalidate iterators.
    QList<qsizetype> froms{0, 1};
    for (qsizetype at = 0; at < froms.size(); ++at) {
        const qsizetype from = froms[at];
        // A start equal to the size is still searched, at the very end of the text. For an empty
        // text this skips the start at 1.
        if (from > text.size())
            continue;
        const std::optional<RuleMatch> byHand = rule.find(text, from);
        const std::optional<RuleMatch> byEngine = rule.find(text, from, Rule::Places::everywhere);
        // The last three values go in through one arg call, so a "%3" inside the tested text is
        // left alone instead of being taken for a placeholder.
        if (shown(byHand) != shown(byEngine))
            return u"from %1 in \"%2\": %3 against the engine's %4"_s.arg(from).arg(text, shown(byHand), shown(byEngine));
        // The next start is the match's end, but at least one unit past its beginning, so an empty
        // match can't hold the search in place. A match at 2-7 continues from 7.
        const qsizetype next = byHand ? std::max(byHand->end, byHand->start + 1) : -1;
        // Starts already listed are not added again. As none lies beyond the text's end by more
        // than the skip above allows, the loop runs out.
        if (next >= 0 && !froms.contains(next))
            froms.append(next);
    }
    return QString();
}

// Pieces of the clock pattern itself (period, week and hour words, numerals, fractions,
// minute marks, the words that make a mark a noun), every kind of white space, long runs
// of it, and neighbours the look-arounds watch for.
QStringList pieces()
{
    using namespace ClockWords;
    QStringList all;
    // Copies the view into a QString, so the pieces own their text.
    const auto add = [&](std::u16string_view word) { all.append(QStringView(word).toString()); };
    for (std::u16string_view word : periods)
        add(word);
    for (std::u16string_view word : weeks)
        add(word);
    for (std::u16string_view word : nounsAfterMark)
        add(word);
    for (std::u16string_view word : fractions)
        add(word);
    for (const HourMark &mark : hourMarks) {
        add(mark.mark);
        // A mark without its first unit gives random texts broken marks. A one-unit mark leaves an
        // empty string here, which is removed at the end.
        add(mark.mark.substr(1));
        add(mark.notBefore);
    }
    // These two are sets of single characters, so each unit becomes a piece of its own.
    for (const std::u16string_view units : {numerals, minuteMarks})
        for (const char16_t unit : units)
            all.append(QString(QChar(unit)));
    // The digit runs sit on both sides of the limit of six, and the numeral runs on both sides of
    // three. The last entries add a surrogate pair and a lone low surrogate.
    all.append({u"3"_s, u"12"_s, u"0"_s, u"123456"_s, u"1234567"_s, u"二十"_s, u"十二三"_s, u"一二三四"_s, u"."_s, u":"_s,
                u"x"_s, u"和"_s, u"刻"_s, u" "_s, u"  "_s, u"\t"_s, u"\n"_s, u"\u3000"_s, u"\u00a0"_s, u"\u2028"_s,
                u"\u0085"_s, u"\u1680"_s, u"\u200b"_s, u"\u180e"_s, QString(300, u' '), u"😀"_s, QString(QChar(0xDC00))});
    // Empty pieces would take up draws without adding text.
    all.removeAll(QString());
    return all;
}

// The same for "5pm", "15h30": digits, markers and their pieces, letters after them.
QStringList westernPieces()
{
    // Markers appear whole and in parts, so that draws can build "a.m", "p.m.m" or "5h7" as well
    // as proper times. The run of 300 sevens is far longer than an hour can be.
    return {u"5"_s, u"15"_s, u"0"_s, u"a.m."_s, u"p.m."_s, u"am"_s, u"pm"_s, u"h"_s, u"a"_s, u"p"_s, u"m"_s, u"."_s,
            u"x"_s, u"s"_s, u" "_s, u"\t"_s, u"\u3000"_s, u"\u00a0"_s, u"-"_s, u"点"_s, QString(300, u' '),
            QString(300, u'7')};
}

} // namespace

// The hand-written clock matchers against the patterns they stand in for, run by the
// regular-expression engine.
class TestClockMatchers : public QObject {
    Q_OBJECT

private slots:
    void readsTheParts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Match, then period, hour, fraction, minute.
        QTest::newRow("period, hour and half") << u"明天下午3点半开会"_s << u"2-7 2-4 4-5 6-7 -1--1"_s;
        // The minute group covers the digits at 3-5; the space and 分 after them belong to the
        // match but to no group.
        QTest::newRow("minutes and their mark") << u"3시 10 분"_s << u"0-7 -1--1 0-1 -1--1 3-5"_s;
        // The match runs on over both spaces to 7 and stops before the x.
        QTest::newRow("spaces after the mark") << u"午後 3時  x"_s << u"0-7 0-2 3-4 -1--1 -1--1"_s;
        // 点钟 is refused before 子, so the match falls back to 点 alone and ends at 2.
        QTest::newRow("a longer mark gives way to a shorter") << u"3点钟子"_s << u"0-2 -1--1 0-1 -1--1 -1--1"_s;
        QTest::newRow("duration is no time") << u"3時間"_s << u"none"_s;
        // 五 belongs to 周, which leaves 十 at 2-3 as the hour.
        QTest::newRow("weekday numeral is not the hour") << u"周五十点"_s << u"2-4 -1--1 2-3 -1--1 -1--1"_s;
        // An hour takes three numerals at most, so the match begins one unit later, at 二. A run of
        // digits that is too long gets no such second chance, as the next row shows.
        QTest::newRow("too many numerals start later") << u"一二三四点"_s << u"1-5 -1--1 1-4 -1--1 -1--1"_s;
        QTest::newRow("too many digits") << u"1234567点"_s << u"none"_s;
        // The minute group stops at 8, after six digits; the seventh stays outside the match.
        QTest::newRow("only six minute digits") << u"3点1234567"_s << u"0-8 -1--1 0-1 -1--1 2-8"_s;
        QTest::newRow("after a decimal point") << u"1.5点"_s << u"none"_s;
    }

    void readsTheParts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // Both ways are held to the written answer, so a mistake they share still fails here.
        QCOMPARE(shown(easternClock().find(text)), expected);
        QCOMPARE(shown(easternClock().find(text, 0, Rule::Places::everywhere)), expected);
    }

    void westernReadsTheParts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Match, then hour, marker, trailing.
        QTest::newRow("hour and marker") << u"call at 5pm"_s << u"8-11 8-9 9-11 11-11"_s;
        // The digits after h form the trailing group, 5-7. In the rows where nothing follows the
        // marker, that group is empty at the match's end.
        QTest::newRow("h and minutes") << u"a 15h30"_s << u"2-7 2-4 4-5 5-7"_s;
        QTest::newRow("dotted marker after a space") << u"9 a.m., ok"_s << u"0-6 0-1 2-6 6-6"_s;
        QTest::newRow("a word after the marker") << u"5 hours"_s << u"none"_s;
        // The x spoils the first marker, and the search goes on to "6h" at 7-9.
        QTest::newRow("a later marker may do") << u"5a.m.x 6h"_s << u"7-9 7-8 8-9 9-9"_s;
        QTest::newRow("after a decimal point") << u"1.5h"_s << u"none"_s;
    }

    void westernReadsTheParts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(shown(westernClock().find(text)), expected);
        QCOMPARE(shown(westernClock().find(text, 0, Rule::Places::everywhere)), expected);
    }

    void answersAsTheEngineOnTypedLines()
    {
        for (const QString &line : {u"明天下午3点和设计组开会"_s, u"내일 오후 3시 회의"_s, u"明後日の午後3時に会議"_s,
                                    u"下周三晚上8点半 review"_s, u"后天早上九点一刻"_s, u"오후 3시 30분"_s,
                                    u"call mom tomorrow at 5pm"_s, u"rendez-vous demain à 15h"_s, u"lunch 12:30 p.m."_s}) {
            // Each prefix stands for the text at one moment of typing, so words and numbers are
            // also seen cut short.
            for (qsizetype length = 1; length <= line.size(); ++length) {
                for (const Rule *rule : {&easternClock(), &westernClock()}) {
                    // The lines are folded first, which turns "à 15h" into "a 15h" before the
                    // rules see it.
                    const QString difference = firstDifference(fold(line.left(length)), *rule);
                    QVERIFY2(difference.isEmpty(), qPrintable(difference));
                }
            }
        }
    }

    void answersAsTheEngineOnTheFuzzCorpus()
    {
        const QList<std::pair<QString, QString>> corpus = fuzzCorpusTexts();
        // An unreadable corpus comes back empty, and the loop would then pass without testing
        // anything.
        QVERIFY(!corpus.isEmpty());
        for (const auto &[name, text] : corpus) {
            // The raw form keeps accents, capitals and full-width characters that folding would
            // change.
            for (const QString &form : {text, fold(text)}) {
                for (const Rule *rule : {&easternClock(), &westernClock()}) {
                    const QString difference = firstDifference(form, *rule);
                    QVERIFY2(difference.isEmpty(), qPrintable(name + u": "_s + difference));
                }
            }
        }
    }

    void answersAsTheEngineOnGeneratedTexts()
    {
        const QStringList from = pieces();
        // The fixed seed gives the same texts on every run, so a failure can be repeated.
        QRandomGenerator random(20261216);
        for (int round = 0; round < 300000; ++round) {
            const QString difference = firstDifference(generated(random, from, 8));
            if (!difference.isEmpty())
                QFAIL(qPrintable(difference));
        }
    }

    void westernAnswersAsTheEngineOnGeneratedTexts()
    {
        const QStringList from = westernPieces();
        QRandomGenerator random(20261217);
        for (int round = 0; round < 100000; ++round) {
            // The rule must be named here, as firstDifference falls back to the Eastern one.
            const QString difference = firstDifference(generated(random, from, 8), westernClock());
            if (!difference.isEmpty())
                QFAIL(qPrintable(difference));
        }
    }
};

QTEST_GUILESS_MAIN(TestClockMatchers)
#include "TestClockMatchers.moc"
