#include "DeadlineParser/Folding.h"
#include "DeadlineParser/Infer.h"
#include "DeadlineParser/Patterns.h"
#include "DeadlineParser/RequiredLiterals.h"
#include "InferTestSupport.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace DeadlineParser;

Q_DECLARE_METATYPE(QList<QStringList>)

namespace {

// Pieces to build texts from: every literal the rules look for, each also cut short, with
// fillers, spaces, digits and forms that folding changes (capitals, accents, full width).
QStringList pieces()
{
    QStringList all;
    for (const Rule *rule : everyRule()) {
        for (const QStringList &clause : requiredLiterals(rule->pattern())) {
            for (const QString &literal : clause) {
                all.append(literal);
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

QString generated(QRandomGenerator &random, const QStringList &from)
{
    QString text;
    const int count = 1 + int(random.bounded(7));
    for (int piece = 0; piece < count; ++piece)
        text += from[qsizetype(random.bounded(quint32(from.size())))];
    return text;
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
        row("each part of a sequence", uR"((?<![a-z])at\s+(?<hour>[0-9]{1,2}))"_s,
            {{u"at"_s}, {u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s}});
        row("listed alternatives multiply", u"(?:周|星期)[一二]"_s, {{u"周一"_s, u"周二"_s, u"星期一"_s, u"星期二"_s}});
        row("an optional tail keeps the shorter form", u"日曜(?:日)?"_s, {{u"日曜"_s}});
        row("look-ahead adds nothing", u"時(?!間)"_s, {{u"時"_s}});
        row("optional alone demands nothing", u"(?:am)?"_s, {});
        row("a negated class demands nothing", u"[^x]"_s, {});
        row("one side without a literal", uR"(a|\s)"_s, {});
        row("both sides of an or", uR"(a\s+b|c\s+d)"_s, {{u"a"_s, u"c"_s}, {u"a"_s, u"d"_s}, {u"b"_s, u"c"_s}, {u"b"_s, u"d"_s}});
        row("an unknown construct demands nothing", uR"(\p{L}x)"_s, {});
        row("escaped punctuation is literal", uR"(a\.m\.)"_s, {{u"a.m."_s}});
    }

    void requiredLiterals()
    {
        QFETCH(QString, pattern);
        QFETCH(QList<QStringList>, expected);
        QCOMPARE(DeadlineParser::requiredLiterals(pattern), expected);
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
        QRandomGenerator random(20250611);
        for (int round = 0; round < 300000; ++round) {
            const QString text = generated(random, from);
            const QString folded = fold(text);
            const Screen screen(folded);
            for (const Rule *rule : everyRule()) {
                if (!screen.admits(*rule) && rule->find(folded))
                    QFAIL(qPrintable(u"turned away a rule that matches "_s + text + u": "_s + rule->pattern()));
            }
            if (round % 3 != 0)
                continue;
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
        for (int round = 0; round < 3; ++round) {
            QCOMPARE(shanghai.show(DeadlineParser::infer(u"明天9点"_s, now, *shanghai.calendar)), u"2025-06-12 09:00"_s);
            QCOMPARE(newYork.show(DeadlineParser::infer(u"明天9点"_s, now, *newYork.calendar)), u"2025-06-11 09:00"_s);
        }
    }
};

QTEST_GUILESS_MAIN(TestScreen)
#include "TestScreen.moc"
