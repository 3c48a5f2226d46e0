/*
 * Checks the functions in DateTimeFields that split an instant into localized pieces and change
 * one piece of it. Most tests start from the same evening at the end of January, apply step or
 * assign, and render the result with segments in zh-Hans, whose fixed year-to-minute order makes
 * the outcome easy to read. That start is chosen well for edge cases: day 31, hour 23 and minute
 * 59 are each the last of their range. Other tests cover the order of pieces in several languages
 * and the letters that select morning or afternoon.
 */
#include "editor/DateTimeFields.h"

#include <QTest>
#include <unicode/timezone.h>

using DateTimeFields::Field;

namespace {

// 2026-01-31 23:59 in Paris.
Instant endOfJanuary() { return instantFromSeconds(1769900340); }

// Keeps the kind of each piece and drops its text, so the order can be checked apart from how the
// pieces are written.
QList<Field> fieldsOf(const QList<DateTimeFields::Segment> &segments)
{
    QList<Field> fields;
    for (const auto &segment : segments)
        fields.append(segment.field);
    return fields;
}

QString joined(const QList<DateTimeFields::Segment> &segments)
{
    QString text;
    for (const auto &segment : segments)
        text += segment.text + segment.separator;
    return text;
}

} // namespace

// Test data columns carry their values through Qt's meta type system, which has to know both
// types. The macro must stand at global scope, hence after the unnamed namespace.
Q_DECLARE_METATYPE(QList<Field>)
Q_DECLARE_METATYPE(Field)

class TestDateTimeFields : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The functions under test take no time zone, so the expected local times rest on ICU's
        // process-wide default being Paris.
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("Europe/Paris"));
    }

    void localeOrder_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QList<Field>>("fields");
        QTest::addColumn<QString>("text");
        using enum Field;
        // The braces deduce QList<Field>, which has to be the exact type of the column, as QTest
        // checks the types of the data it is given.
        QTest::newRow("Chinese: year first") << "zh-Hans" << QList{year, month, day, hour, minute} << "2026/01/31 23:59";
        QTest::newRow("Japanese") << "ja" << QList{year, month, day, hour, minute} << "2026/01/31 23:59";
        QTest::newRow("English: month first, twelve-hour clock")
            << "en" << QList{month, day, year, hour, minute, period} << "01/31/2026, 11:59 PM";
        // The period comes before the hour here and after the minute in English, so its place
        // cannot be assumed from the clock being a twelve-hour one.
        QTest::newRow("Korean: period before the hour")
            << "ko" << QList{year, month, day, period, hour, minute} << "2026. 01. 31. 오후 11:59";
        QTest::newRow("French: day first") << "fr" << QList{day, month, year, hour, minute} << "31/01/2026 23:59";
        QTest::newRow("Portuguese: day first") << "pt" << QList{day, month, year, hour, minute} << "31/01/2026, 23:59";
    }

    void localeOrder()
    {
        QFETCH(QString, locale);
        QFETCH(QList<Field>, fields);
        QFETCH(QString, text);
        const auto segments = DateTimeFields::segments(endOfJanuary(), locale);
        // The text alone would not show that a piece is labelled with the right field: a month and
        // a day are both two digits.
        QCOMPARE(fieldsOf(segments), fields);
        QCOMPARE(joined(segments).replace(QChar(0x202F), u' '), text);
    }

    // Stepping wraps inside the field and carries nothing into the larger ones.
    void stepping_data()
    {
        QTest::addColumn<Field>("field");
        QTest::addColumn<int>("delta");
        QTest::addColumn<QString>("expected"); // zh_Hans text
        // 59 plus 1 gives 00, while the hour stays 23.
        QTest::newRow("minute wraps within the hour") << Field::minute << 1 << "2026/01/31 23:00";
        QTest::newRow("minute down") << Field::minute << -1 << "2026/01/31 23:58";
        QTest::newRow("hour wraps within the day") << Field::hour << 1 << "2026/01/31 00:59";
        QTest::newRow("day wraps within the month") << Field::day << 1 << "2026/01/01 23:59";
        // February 2026 has 28 days, so the 31st is lowered to the 28th instead of running into
        // March.
        QTest::newRow("month keeps the day inside the month") << Field::month << 1 << "2026/02/28 23:59";
        // January minus 1 gives December of the same year, 2026.
        QTest::newRow("month down wraps to December") << Field::month << -1 << "2026/12/31 23:59";
        QTest::newRow("year") << Field::year << -1 << "2025/01/31 23:59";
        // With two periods, a step up from the afternoon wraps to the morning: 23 becomes 11 on
        // the same day.
        QTest::newRow("period to morning") << Field::period << 1 << "2026/01/31 11:59";
    }

    void stepping()
    {
        QFETCH(Field, field);
        QFETCH(int, delta);
        QFETCH(QString, expected);
        const Instant stepped = DateTimeFields::step(endOfJanuary(), field, delta);
        QCOMPARE(joined(DateTimeFields::segments(stepped, QStringLiteral("zh-Hans"))), expected);
    }

    // A value outside the field's range leaves the instant as it was, which is why the refused
    // rows expect the starting text.
    void typing_data()
    {
        QTest::addColumn<Field>("field");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("twelveHour");
        QTest::addColumn<QString>("expected");
        QTest::newRow("month clamps the day") << Field::month << 2 << false << "2026/02/28 23:59";
        QTest::newRow("month zero is refused") << Field::month << 0 << false << "2026/01/31 23:59";
        QTest::newRow("day") << Field::day << 7 << false << "2026/01/07 23:59";
        // No month has a 32nd, so it is refused. A day that is missing just from the current month
        // is treated differently, as the last test shows.
        QTest::newRow("day 32 is refused") << Field::day << 32 << false << "2026/01/31 23:59";
        QTest::newRow("hour, 24-hour clock") << Field::hour << 8 << false << "2026/01/31 08:59";
        QTest::newRow("hour 24 is refused") << Field::hour << 24 << false << "2026/01/31 23:59";
        // The time was in the afternoon half, and 12 typed on a twelve-hour clock stays in that
        // half: 12:59, not 00:59.
        QTest::newRow("12 in the evening, 12-hour clock") << Field::hour << 12 << true << "2026/01/31 12:59";
        // A twelve-hour clock runs from 1 to 12, so 0 is out of range there.
        QTest::newRow("hour 0 on a 12-hour clock is refused") << Field::hour << 0 << true << "2026/01/31 23:59";
        QTest::newRow("minute") << Field::minute << 5 << false << "2026/01/31 23:05";
        QTest::newRow("minute 60 is refused") << Field::minute << 60 << false << "2026/01/31 23:59";
        // For the period, 0 is morning and 1 is afternoon. Going to the morning takes 12 hours
        // off: 23 becomes 11.
        QTest::newRow("morning") << Field::period << 0 << true << "2026/01/31 11:59";
        QTest::newRow("year") << Field::year << 2030 << false << "2030/01/31 23:59";
    }

    void typing()
    {
        QFETCH(Field, field);
        QFETCH(int, value);
        QFETCH(bool, twelveHour);
        QFETCH(QString, expected);
        const Instant typed = DateTimeFields::assign(endOfJanuary(), field, value, twelveHour);
        QCOMPARE(joined(DateTimeFields::segments(typed, QStringLiteral("zh-Hans"))), expected);
    }

    void periodLetters_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("period"); // -1: names neither or both
        QTest::newRow("a in English") << "en" << "a" << 0;
        // Case does not matter, so a capital P finds PM.
        QTest::newRow("capital P in English") << "en" << "P" << 1;
        QTest::newRow("a letter of neither") << "en" << "x" << -1;
        // Morning is 오전 and afternoon is 오후. The shared first letter decides nothing, so the
        // second one has to.
        QTest::newRow("the first letter of both Korean names") << "ko" << "오" << -1;
        QTest::newRow("the letter that tells Korean morning") << "ko" << "전" << 0;
        QTest::newRow("the letter that tells Korean afternoon") << "ko" << "후" << 1;
        QTest::newRow("Chinese afternoon") << "zh-Hans" << "下" << 1;
    }

    void periodLetters()
    {
        QFETCH(QString, language);
        QFETCH(QString, typed);
        QFETCH(int, period);
        // An empty result becomes -1, which is no period, so the table can hold it in a plain int
        // column.
        QCOMPARE(DateTimeFields::periodTyped(typed, language).value_or(-1), period);
    }

    void aDayTheMonthLacksBecomesItsLastDay()
    {
        const Instant february = DateTimeFields::assign(endOfJanuary(), Field::month, 2, false);
        // The month change has already lowered the day to 28. Typing 30 must leave it there:
        // rolling over would show 2 March instead.
        const Instant typed = DateTimeFields::assign(february, Field::day, 30, false);
        QCOMPARE(joined(DateTimeFields::segments(typed, QStringLiteral("zh-Hans"))), QStringLiteral("2026/02/28 23:59"));
    }
};

QTEST_GUILESS_MAIN(TestDateTimeFields)
#include "TestDateTimeFields.moc"
