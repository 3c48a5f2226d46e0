/*
 * Tests the shortcut that lets the parser pass over rules without changing its answers.
 * requiredLiterals reads from a pattern which strings a match must contain, matchLeads reads which
 * strings a match can begin with, and Screen turns rules away for a given text before they run.
 * The two readers are checked on small patterns first. The shortcut is then compared with trying
 * everything, over many generated texts, both rule by rule and through infer. A last case checks
 * that answers for one time zone do not reach another.
 */
#include "DeadlineParser/Folding.h"
#include "DeadlineParser/Infer.h"
#include "DeadlineParser/Patterns.h"
#include "DeadlineParser/RequiredLiterals.h"
#include "InferTestSupport.h"
#include "RecogniserTexts.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace DeadlineParser;

Q_DECLARE_METATYPE(QList<QStringList>)
Q_DECLARE_METATYPE(std::optional<QStringList>)

namespace {

// Pieces to build texts from: every literal the rules look for, each also cut short, with
// fillers, spaces, digits and forms that folding changes (capitals, accents, full width).
QStringList pieces()
{
    QStringList all;
    for (const Rule *rule : everyRule()) {
        // The result is a list of clauses: a match needs at least one literal from each of them,
        // so the literals within a clause are joined by "or" and the clauses by "and".
        for (const QStringList &clause : requiredLiterals(rule->pattern())) {
            for (const QString &literal : clause) {
                all.append(literal);
                // A literal with its last unit cut off is a near miss that should not satisfy the
                // clause by itself. A literal of one unit becomes empty here and is dropped at the
                // end.
                all.append(literal.left(literal.size() - 1));
            }
        }
    }
    all.append({u" "_s, u"  "_s, u"\t"_s, u"1"_s, u"12"_s, u"7"_s, u"30"_s, u"2025"_s, u"0"_s, u"十"_s, u"二十"_s, u"半"_s,
                u":"_s, u"-"_s, u"."_s, u","_s, u"后"_s, u"분"_s, u"시"_s, u"点"_s, u"時"_s, u"h"_s, u"pm"_s, u"of"_s,
                u"x"_s, u"Call mom "_s, u"À"_s, u"DEMAIN"_s, u"Amanhã"_s, u"３"_s, u"１５ｈ"_s, u"　"_s, u"’"_s,
                u"设计组"_s, u"会議"_s, u"회의"_s, u"の"_s, u"が"_s, u"e\u0301"_s, u"가\u11A8"_s, u"😀"_s});
    all.removeAll(QString());
    return all;
}

} // namespace

class TestScreen : public QObject {
    Q_OBJECT

private slots:
    void requiredLiterals_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QList<QStringList>>("expected");
        const auto row = [](const char *name, const QString &pattern, const QList<QStringList> &expected) {
            QTest::newRow(name) << pattern << expected;
        };
        row("alternation", u"明天|明日"_s, {{u"明天"_s, u"明日"_s}});
        // Two clauses: the word at, and one of the ten digits. The look-behind and the white space
        // between them contribute no literal.
        row("each part of a sequence", uR"((?<![a-z])at\s+(?<hour>[0-9]{1,2}))"_s,
            {{u"at"_s}, {u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s}});
        // Neighbouring choices are joined into whole strings, 2 × 2 = 4, which are rarer in a text
        // than their single characters and so turn more texts away.
        row("listed alternatives multiply", u"(?:周|星期)[一二]"_s, {{u"周一"_s, u"周二"_s, u"星期一"_s, u"星期二"_s}});
        // 日曜日 contains 日曜, so asking for the shorter form covers both.
        row("an optional tail keeps the shorter form", u"日曜(?:日)?"_s, {{u"日曜"_s}});
        row("look-ahead adds nothing", u"時(?!間)"_s, {{u"時"_s}});
        row("optional alone demands nothing", u"(?:am)?"_s, {});
        row("a negated class demands nothing", u"[^x]"_s, {});
        // White space has no literal to look for, so a match may come without an a. One such side
        // empties the demand of the whole alternation.
        row("one side without a literal", uR"(a|\s)"_s, {});
        // (a and b) or (c and d), rewritten as clauses, becomes (a or c) and (a or d) and (b or c)
        // and (b or d).
        row("both sides of an or", uR"(a\s+b|c\s+d)"_s, {{u"a"_s, u"c"_s}, {u"a"_s, u"d"_s}, {u"b"_s, u"c"_s}, {u"b"_s, u"d"_s}});
        // A pattern that cannot be read demands nothing, not even its plain x. That costs a
        // needless try of the rule but cannot lose a match.
        row("an unknown construct demands nothing", uR"(\p{L}x)"_s, {});
        row("escaped punctuation is literal", uR"(a\.m\.)"_s, {{u"a.m."_s}});
    }

    void requiredLiterals()
    {
        QFETCH(QString, pattern);
        QFETCH(QList<QStringList>, expected);
        QCOMPARE(DeadlineParser::requiredLiterals(pattern), expected);
    }

    void matchLeads_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<std::optional<QStringList>>("expected");
        // nullopt means that a match may begin anywhere, so no place in the text can be passed
        // over.
        const auto row = [](const char *name, const QString &pattern, const std::optional<QStringList> &expected) {
            QTest::newRow(name) << pattern << expected;
        };
        row("words", u"明天|明日"_s, QStringList{u"明天"_s, u"明日"_s});
        row("look-behind begins nothing", uR"((?<![a-z])(?:at|by)\s+[0-9])"_s, QStringList{u"at"_s, u"by"_s});
        // The period may be absent, so a match can begin with the period or directly with a digit.
        // The expected list is in sorted order, digits first.
        row("an optional part and what follows", uR"((?:(?<p>上午|下午)\s*)?[0-9]+点)"_s,
            QStringList{u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s, u"上午"_s, u"下午"_s});
        // Wherever maio begins, mai begins too, so the longer word adds no new place. march shares
        // just ma and has to stay.
        row("a longer word after its start is covered", u"mai|maio|march"_s, QStringList{u"mai"_s, u"march"_s});
        row("a class then words", u"[ab](?:x|y)"_s, QStringList{u"ax"_s, u"ay"_s, u"bx"_s, u"by"_s});
        row("a match may be empty", u"(?:am)?"_s, std::nullopt);
        row("any unit may begin", uR"(\s*at)"_s, std::nullopt);
        row("a negated class may begin", u"[^x]y"_s, std::nullopt);
        row("not read", uR"(\p{L}x)"_s, std::nullopt);
    }

    void matchLeads()
    {
        QFETCH(QString, pattern);
        QFETCH(std::optional<QStringList>, expected);
        QCOMPARE(DeadlineParser::matchLeads(pattern), expected);
    }

    void everyRuleIsScreened()
    {
        // A rule without literals would make the quick look let every text through.
        for (const Rule *rule : everyRule())
            QVERIFY2(!DeadlineParser::requiredLiterals(rule->pattern()).isEmpty(), qPrintable(rule->pattern()));
    }

    // A rule the screen turns away never matches, and the recogniser answers the same on
    // both paths, over texts made of the rules' own literals, near misses and fillers.
    void quickPathAnswersAsTheFullPath()
    {
        const QStringList from = pieces();
        const TestZone shanghai("Asia/Shanghai");
        const TestZone newYork("America/New_York");
        const Instant nows[] = {shanghai.at(u"2025-06-11 10:00"_s), shanghai.at(u"2025-12-31 23:59"_s),
                                newYork.at(u"2025-03-08 10:00"_s)};
        // A fixed seed gives the same texts on each run, so a failure can be repeated.
        QRandomGenerator random(20250611);
        for (int round = 0; round < 300000; ++round) {
            const QString text = generated(random, from, 7);
            const QString folded = fold(text);
            const Screen screen(folded);
            for (const Rule *rule : everyRule()) {
                // The test is one-sided: admitting a rule that then finds nothing is allowed, but
                // turning away one that matches would lose an answer.
                if (!screen.admits(*rule)) {
                    if (rule->find(folded))
                        QFAIL(qPrintable(u"turned away a rule that matches "_s + text + u": "_s + rule->pattern()));
                    continue;
                }
                // Trying only where a match can begin finds what trying everywhere finds.
                const std::optional<RuleMatch> quick = rule->find(folded);
                const std::optional<RuleMatch> everywhere = rule->find(folded, 0, Rule::Places::everywhere);
                // Writes the span of the match and of its groups as text, for instance "0-4 0-1
                // 2-4". Two matches over the same range with different groups therefore still
                // count as different.
                const auto shown = [](const std::optional<RuleMatch> &found) {
                    if (!found)
                        return u"none"_s;
                    QStringList spans{u"%1-%2"_s.arg(found->start).arg(found->end)};
                    for (const RuleMatch::Span &group : found->groups)
                        spans.append(u"%1-%2"_s.arg(group.start).arg(group.end));
                    return spans.join(u' ');
                };
                if (shown(quick) != shown(everywhere))
                    QFAIL(qPrintable(u"places differ on "_s + text + u": "_s + shown(quick) + u" against "_s
                                     + shown(everywhere) + u" for "_s + rule->pattern()));
            }
            // infer is compared on one round in three, 100000 of the 300000; the rule checks above
            // run on all of them.
            if (round % 3 != 0)
                continue;
            // Among the rounds left, which are multiples of 3, the zone alternates and the instant
            // cycles through three: round 0 takes Shanghai with the first, round 3 New York with
            // the second, round 6 Shanghai with the third. After six such rounds each zone has met
            // each instant.
            const TestZone &zone = round % 2 ? newYork : shanghai;
            const Instant now = nows[(round / 3) % 3];
            const std::optional<Instant> quick = infer(text, now, *zone.calendar, Screen::Mode::quick);
            const std::optional<Instant> full = infer(text, now, *zone.calendar, Screen::Mode::everyRule);
            if (quick != full)
                QFAIL(qPrintable(u"paths differ on "_s + text + u": "_s + zone.show(quick) + u" against "_s + zone.show(full)));
        }
    }

    void answersFollowTheCalendarAsked()
    {
        // The calendar's answers are kept between calls; another zone must not get them.
        const TestZone shanghai("Asia/Shanghai");
        const TestZone newYork("America/New_York");
        const Instant now = shanghai.at(u"2025-06-11 10:00"_s);
        // Repeating the pair makes each zone ask again right after the other has had its answer.
        for (int round = 0; round < 3; ++round) {
            QCOMPARE(shanghai.show(DeadlineParser::infer(u"明天9点"_s, now, *shanghai.calendar)), u"2025-06-12 09:00"_s);
            // 10:00 on 11 June in Shanghai is 22:00 on 10 June in New York, so tomorrow is the
            // 12th in one and the 11th in the other.
            QCOMPARE(newYork.show(DeadlineParser::infer(u"明天9点"_s, now, *newYork.calendar)), u"2025-06-11 09:00"_s);
        }
    }
};

QTEST_GUILESS_MAIN(TestScreen)
#include "TestScreen.moc"
