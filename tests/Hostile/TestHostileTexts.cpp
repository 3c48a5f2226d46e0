// Texts and instants no user types but a damaged file or a stray call could bring: the
// recogniser and the deadline label answer soundly, never with a crash or a wild value.
#include "Language/Deadline.h"
#include "DeadlineParser/DeadlineParser.h"
#include "DeadlineParser/UserCalendar.h"

#include <QTest>
#include <cmath>
#include <limits>
#include <unicode/calendar.h>
#include <unicode/timezone.h>

namespace {

const icu::Calendar &shanghai()
{
    static const std::unique_ptr<icu::Calendar> calendar = [] {
        std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone("Asia/Shanghai"));
        return userCalendar(*zone);
    }();
    return *calendar;
}

constexpr double june2025 = 1749636000.0; // Wednesday 11 June 2025, 18:00 in Shanghai

} // namespace

class TestHostileTexts : public QObject {
    Q_OBJECT

private slots:
    void inferWithOddNow_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("now");
        QTest::addColumn<bool>("answers");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double infinity = std::numeric_limits<double>::infinity();
        QTest::newRow("span from a NaN now") << QStringLiteral("99分钟后") << nan << false;
        QTest::newRow("span from an infinite now") << QStringLiteral("in 2 hours") << infinity << false;
        QTest::newRow("span from minus infinity") << QStringLiteral("2小时后") << -infinity << false;
        QTest::newRow("named day from a NaN now") << QStringLiteral("明天下午3点") << nan << false;
        QTest::newRow("span from an ordinary now") << QStringLiteral("in 2 hours") << june2025 << true;
    }

    void inferWithOddNow()
    {
        QFETCH(QString, text);
        QFETCH(double, now);
        QFETCH(bool, answers);
        const std::optional<Instant> deadline = DeadlineParser::infer(text, instantFromSeconds(now), shanghai());
        QCOMPARE(deadline.has_value(), answers);
        if (deadline)
            QVERIFY(std::isfinite(secondsSince1970(*deadline)));
    }

    void inferWithHugeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("a megabyte of digits") << QString(1 << 20, QLatin1Char('9'));
        QTest::newRow("a long run of date words") << QStringLiteral("明天后天下周三 ").repeated(20000);
        QTest::newRow("unpaired surrogates") << QString(4096, QChar(0xD800)) + QStringLiteral("明天");
        QTest::newRow("nothing but nulls") << QString(65536, QChar(0));
    }

    void inferWithHugeText()
    {
        QFETCH(QString, text);
        const std::optional<Instant> deadline = DeadlineParser::infer(text, instantFromSeconds(june2025), shanghai());
        if (deadline)
            QVERIFY(std::isfinite(secondsSince1970(*deadline)));
    }

    // A date that a hand-edited file can hold: the label is produced, with a positive count,
    // in every language.
    void labelForAbsurdDates_data()
    {
        QTest::addColumn<double>("dueAt");
        QTest::addColumn<double>("now");
        QTest::newRow("1e305 seconds ahead") << 1e305 << june2025;
        QTest::newRow("1e305 seconds overdue") << -1e305 << june2025;
        QTest::newRow("largest double ahead of the lowest") << std::numeric_limits<double>::max()
                                                             << -std::numeric_limits<double>::max();
        QTest::newRow("just past the 64-bit day count") << 9.3e18 * 86400.0 << 0.0;
        QTest::newRow("smallest step overdue") << june2025 - 1e-6 << june2025;
    }

    void labelForAbsurdDates()
    {
        QFETCH(double, dueAt);
        QFETCH(double, now);
        for (const LanguageChoice language : Language::allCases) {
            const QString label = Deadline::label(instantFromSeconds(dueAt), instantFromSeconds(now), language);
            QVERIFY2(!label.isEmpty(), qPrintable(Language::rawValue(language)));
            QVERIFY2(!label.contains(QLatin1Char('-')), qPrintable(label));
            QVERIFY2(!label.contains(QLatin1String("nan"), Qt::CaseInsensitive), qPrintable(label));
        }
    }
};

QTEST_GUILESS_MAIN(TestHostileTexts)
#include "TestHostileTexts.moc"
