/*
 * Plays the part of a user editing a date and time piece by piece in DateTimeFieldModel. Tests set
 * a language and a value, then type digits or step a piece chosen by its index, and compare the
 * joined text of the pieces. An index is a position in the order of the current language, so the
 * same index can mean the year in one language and the month in another. The tests also follow
 * which piece should have the focus next and when the edited signal is sent.
 */
#include "editor/DateTimeFieldModel.h"

#include <QSignalSpy>
#include <QTest>
#include <unicode/timezone.h>

namespace {

// 2026-01-31 23:59 in Paris.
constexpr double endOfJanuary = 1769900340;

// A separator belongs to the piece before it, so joining text and separator in order gives back
// the complete date as displayed.
QString shown(const DateTimeFieldModel &model)
{
    QString text;
    for (const QVariant &segment : model.segments())
        text += segment.toMap().value("text").toString() + segment.toMap().value("separator").toString();
    return text;
}

} // namespace

class TestDateTimeFieldModel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Sets ICU's default zone for the whole process, before the first test. The expected texts
        // are Paris wall-clock times and would otherwise depend on the machine. ICU takes
        // ownership of the zone.
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("Europe/Paris"));
    }

    // In zh-Hans the indexes are 0 year, 1 month, 2 day, 3 hour and 4 minute. The last column is
    // what typeDigit returns for the final digit.
    void typing_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QList<int>>("digits");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("nextIndex");
        QTest::newRow("two-digit month") << 1 << QList{1, 2} << "2026/12/31 23:59" << 2;
        // No month starts with 4 and has a second digit, so April is set at once and the focus
        // moves on. The 31st becomes the 30th.
        QTest::newRow("a month digit no second digit can follow completes it")
            << 1 << QList{4} << "2026/04/30 23:59" << 2;
        // A lone 0 is no month, so January stays in place and so does the focus.
        QTest::newRow("leading zero waits for the second digit") << 1 << QList{0} << "2026/01/31 23:59" << 1;
        QTest::newRow("year needs all four digits") << 0 << QList{2, 0, 3} << "2026/01/31 23:59" << 0;
        QTest::newRow("four-digit year") << 0 << QList{2, 0, 3, 0} << "2030/01/31 23:59" << 1;
        QTest::newRow("minute, last piece stays focused") << 4 << QList{0, 5} << "2026/01/31 23:05" << 4;
        // 27 is past 23, so the hour stays at the 2 already typed, and the focus still goes on to
        // the minute.
        QTest::newRow("hour too large is refused") << 3 << QList{2, 7} << "2026/01/31 02:59" << 4;
    }

    void typing()
    {
        QFETCH(int, index);
        QFETCH(QList<int>, digits);
        QFETCH(QString, expected);
        QFETCH(int, nextIndex);
        DateTimeFieldModel model;
        model.setLanguageTag("zh-Hans");
        model.setValue(endOfJanuary);
        int focus = index;
        // Digits go to the starting index, not to the returned one, so a row tests a single piece.
        for (int digit : digits)
            focus = model.typeDigit(index, digit);
        QCOMPARE(shown(model), expected);
        QCOMPARE(focus, nextIndex);
    }

    void thirtyFebruaryIsClampedAsItIsTyped()
    {
        DateTimeFieldModel model;
        model.setLanguageTag("zh-Hans");
        model.setValue(endOfJanuary);
        QCOMPARE(model.typeDigit(1, 0), 1);
        QCOMPARE(model.typeDigit(1, 2), 2); // February: the 31st became the 28th
        // The 3 may still become a two-digit day, so the focus waits. The 0 then makes 30, which
        // February 2026 lacks, and the day ends as 28.
        QCOMPARE(model.typeDigit(2, 3), 2);
        QCOMPARE(model.typeDigit(2, 0), 3);
        QCOMPARE(shown(model), "2026/02/28 23:59");
    }

    void aYearShowsItsDigitsWhileTyped()
    {
        DateTimeFieldModel model;
        model.setLanguageTag("zh-Hans");
        model.setValue(endOfJanuary);
        model.typeDigit(0, 2);
        model.typeDigit(0, 0);
        // The unfinished year is kept apart from the value, and finishTyping drops it: "20" does
        // not become a year and 2026 remains.
        QCOMPARE(model.typedYear(), "20");
        QCOMPARE(model.typingIndex(), 0);
        model.finishTyping();
        QCOMPARE(model.typedYear(), QString());
        QCOMPARE(shown(model), "2026/01/31 23:59");
    }

    void onlyUserChangesAreReported()
    {
        DateTimeFieldModel model;
        model.setLanguageTag("en");
        // The spy is attached before setValue, so it would catch a signal sent for a value set by
        // the program.
        QSignalSpy edited(&model, &DateTimeFieldModel::edited);
        model.setValue(endOfJanuary);
        QCOMPARE(edited.size(), 0);
        // ICU may put a narrow no-break space, U+202F, before PM. It is turned into a plain space
        // so that the expected text can be typed normally.
        QCOMPARE(shown(model).replace(QChar(0x202F), ' '), "01/31/2026, 11:59 PM");
        model.step(0, 1); // month first in English
        QCOMPARE(edited.size(), 1);
        QCOMPARE(shown(model).replace(QChar(0x202F), ' '), "02/28/2026, 11:59 PM");
        // The signal carries the new value as its first argument, and it must agree with what the
        // model now holds.
        QCOMPARE(edited.first().first().toDouble(), model.value());
    }

    void changingTheLanguageReordersThePieces()
    {
        DateTimeFieldModel model;
        // The value is set before any language here, so it has to survive both language changes
        // while the pieces are arranged anew.
        model.setValue(endOfJanuary);
        model.setLanguageTag("fr");
        QCOMPARE(shown(model), "31/01/2026 23:59");
        model.setLanguageTag("ko");
        QCOMPARE(shown(model), "2026. 01. 31. 오후 11:59");
    }
};

QTEST_GUILESS_MAIN(TestDateTimeFieldModel)
#include "TestDateTimeFieldModel.moc"
