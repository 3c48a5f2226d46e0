/*
 * Table-driven checks of two free functions: number, which turns ASCII digits or Chinese numerals
 * into a 64-bit integer, and readClock, which finds a time of day in a piece of text. A slot
 * ending in _data fills the rows, and Qt Test then runs the slot without that suffix once per row,
 * fetching the columns by name and type. The toString specialisations serve the failure messages.
 * readClock has three kinds of answer: a time, unspecified when no single time can be read from
 * the text, and invalid when the text names an impossible one.
 */
#include "DeadlineParser/Number.h"
#include "DeadlineParser/ReadClock.h"

#include <QTest>

using namespace Qt::StringLiterals;
// Instant.h has its own Clock (a source of the current time); this is the time of day.
using TimeOfDay = DeadlineParser::Clock;

Q_DECLARE_METATYPE(TimeOfDay)
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace QTest {
// QCOMPARE calls this to print a failed comparison and frees the result with delete[], so it has
// to return a qstrdup copy. The specialisation must stand before the first QCOMPARE on the type.
template <>
char *toString(const TimeOfDay &clock)
{
    switch (clock.kind) {
    case TimeOfDay::Kind::invalid:
        return qstrdup("invalid");
    case TimeOfDay::Kind::unspecified:
        return qstrdup("unspecified");
    case TimeOfDay::Kind::time:
        break;
    }
    // Minutes are padded to two digits, so hour 9 and minute 5 print as 9:05.
    return qstrdup(QByteArray::number(clock.hour) + ':' + QByteArray::number(clock.minute).rightJustified(2, '0'));
}

template <>
char *toString(const std::optional<qint64> &value)
{
    return qstrdup(value ? QByteArray::number(*value) : QByteArray("no value"));
}
} // namespace QTest

class TestReadClock : public QObject {
    Q_OBJECT

private slots:
    void number_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<qint64>>("expected");
        const auto row = [](const char *name, const QString &text, std::optional<qint64> expected) {
            QTest::newRow(name) << text << expected;
        };
        row("十", u"十"_s, 10);
        row("十五", u"十五"_s, 15);
        row("二十", u"二十"_s, 20);
        // A numeral before 十 multiplies and one after it adds: 2 × 10 + 5 = 25. A bare 十 counts as
        // 10.
        row("二十五", u"二十五"_s, 25);
        row("两", u"两"_s, 2);
        row("兩", u"兩"_s, 2);
        row("〇", u"〇"_s, 0);
        // Without 十 the characters are read as decimal places: 一二 is 1 × 10 + 2 = 12.
        row("digit by digit: 一二", u"一二"_s, 12);
        row("digit by digit: 三零", u"三零"_s, 30);
        row("two characters after 十", u"二十五十"_s, std::nullopt);
        row("two characters before 十", u"一二十"_s, std::nullopt);
        row("unknown numeral 百", u"百"_s, std::nullopt);
        row("empty", QString(), std::nullopt);
        row("leading zeros", u"007"_s, 7);
        row("signed", u"-12"_s, -12);
        row("plus sign", u"+5"_s, 5);
        row("sign alone", u"-"_s, std::nullopt);
        // Both ends of qint64 must parse. The smallest has a magnitude one above the largest, so
        // reading the digits as a positive qint64 and negating afterwards would overflow. One step
        // past the largest gives no value instead of wrapping.
        row("largest 64-bit", u"9223372036854775807"_s, std::numeric_limits<qint64>::max());
        row("smallest 64-bit", u"-9223372036854775808"_s, std::numeric_limits<qint64>::min());
        row("beyond 64 bits", u"9223372036854775808"_s, std::nullopt);
        row("mixed scripts", u"1十"_s, std::nullopt);
        row("full-width digits are not ASCII", u"３"_s, std::nullopt);
    }

    void number()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, expected);
        // The qualifier is needed: inside the class, the slot of the same name hides the free
        // function.
        QCOMPARE(DeadlineParser::number(text), expected);
    }

    void readClock_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<TimeOfDay>("expected");
        const auto row = [](const char *name, const QString &text, TimeOfDay expected) {
            QTest::newRow(name) << text << expected;
        };
        row("点 and 半", u"3点半"_s, TimeOfDay::at(3, 30));
        row("一刻", u"三点一刻"_s, TimeOfDay::at(3, 15));
        row("三刻", u"三点三刻"_s, TimeOfDay::at(3, 45));
        row("반", u"3시 반"_s, TimeOfDay::at(3, 30));
        row("minutes with 分", u"下午3点20分"_s, TimeOfDay::at(15, 20));
        row("Chinese numeral minutes", u"十点二十五"_s, TimeOfDay::at(10, 25));
        row("hour 25", u"25点"_s, TimeOfDay::invalid());
        row("minute 60", u"3点60"_s, TimeOfDay::invalid());
        // Hour 24 stays distinct from 0:00 as the end of the day. It is accepted with zero
        // minutes, and refused with 30 minutes or after 下午.
        row("24 alone is the end of the day", u"24点"_s, TimeOfDay::at(24, 0));
        row("24 with minutes", u"24点30分"_s, TimeOfDay::invalid());
        row("24 with a pm word", u"下午24点"_s, TimeOfDay::invalid());
        // A period word that contradicts the hour makes the time invalid; the word is not dropped
        // to rescue the hour.
        row("am word with hour 0", u"上午0点"_s, TimeOfDay::invalid());
        row("pm word with hour 13", u"下午13点"_s, TimeOfDay::invalid());
        // On the 12-hour clock 12am becomes 0 and 12pm stays 12, while 5 p.m. becomes 5 + 12 = 17.
        row("am 12 is midnight", u"12am"_s, TimeOfDay::at(0, 0));
        row("pm 12 is noon", u"12pm"_s, TimeOfDay::at(12, 0));
        row("pm 5", u"5 p.m."_s, TimeOfDay::at(17, 0));
        // After 中午 the hours 1 and 10 move to the afternoon side, 1 + 12 = 13 and 10 + 12 = 22,
        // but 11 and 12 stay as written.
        row("中午1点", u"中午1点"_s, TimeOfDay::at(13, 0));
        row("中午10点", u"中午10点"_s, TimeOfDay::at(22, 0));
        row("中午11点", u"中午11点"_s, TimeOfDay::at(11, 0));
        row("中午12点", u"中午12点"_s, TimeOfDay::at(12, 0));
        // Twelve after 晚上 is the midnight that ends the day, 24:00. A half hour more would be
        // 24:30, past the end of the day, so the next row is invalid.
        row("晚上12点 is midnight", u"晚上12点"_s, TimeOfDay::at(24, 0));
        row("今晚12点半", u"今晚12点半"_s, TimeOfDay::invalid());
        row("明晚12:00", u"明晚12:00"_s, TimeOfDay::at(24, 0));
        row("傍晚12点 stays noon", u"傍晚12点"_s, TimeOfDay::at(12, 0));
        // 저녁 moves 4 to 4 + 12 = 16, while 밤 below leaves 3 alone, because the small hours also
        // count as night.
        row("저녁 4시 is the first evening hour", u"저녁 4시"_s, TimeOfDay::at(16, 0));
        row("夜11時", u"夜11時"_s, TimeOfDay::at(23, 0));
        row("밤 3시 stays", u"밤 3시"_s, TimeOfDay::at(3, 0));
        row("夜0時 stays", u"夜0時"_s, TimeOfDay::at(0, 0));
        row("夜21時 stays", u"夜21時"_s, TimeOfDay::at(21, 0));
        row("夜24時 is the end of the day", u"夜24時"_s, TimeOfDay::at(24, 0));
        row("夜24時30分", u"夜24時30分"_s, TimeOfDay::invalid());
        row("밤 25시", u"밤 25시"_s, TimeOfDay::invalid());
        row("今晩12:00 is midnight", u"今晩12:00"_s, TimeOfDay::at(24, 0));
        row("今晩 is the Japanese 晩, 今晚 the Chinese", u"今晩7:15"_s, TimeOfDay::at(19, 15));
        row("colon with period word", u"下午3:15"_s, TimeOfDay::at(15, 15));
        row("colon with marker", u"3:15 pm"_s, TimeOfDay::at(15, 15));
        row("colon with both", u"上午9:00am"_s, TimeOfDay::invalid());
        row("colon minute 75", u"9:75"_s, TimeOfDay::invalid());
        // The hour has twenty digits and does not fit qint64. The text still has the shape of a
        // clock, so the answer is invalid, not unspecified.
        row("colon hour too long for 64 bits", u"99999999999999999999:00"_s, TimeOfDay::invalid());
        row("h and minutes", u"15h30"_s, TimeOfDay::at(15, 30));
        row("h with a space", u"9 h"_s, TimeOfDay::at(9, 0));
        row("pm and more digits", u"5pm30"_s, TimeOfDay::invalid());
        row("13pm", u"13pm"_s, TimeOfDay::invalid());
        row("at", u"at 7"_s, TimeOfDay::at(7, 0));
        row("at 25", u"at 25"_s, TimeOfDay::invalid());
        row("a heures", u"a 8 heures"_s, TimeOfDay::at(8, 0));
        // A half-day word alone stands for the end of that half: 18:00 for 下午, 12:00 for 上午. With
        // both present neither wins.
        row("下午 alone", u"下午开会"_s, TimeOfDay::at(18, 0));
        row("上午 alone", u"上午开会"_s, TimeOfDay::at(12, 0));
        row("上午 and 下午", u"上午或下午"_s, TimeOfDay::unspecified());
        row("晚上 alone", u"晚上"_s, TimeOfDay::unspecified());
        row("no time", u"buy milk"_s, TimeOfDay::unspecified());
        // The kind of clock decides, not its position: 15:00 comes first in the text, yet 3点 gives
        // the answer.
        row("点 before colon wherever they stand", u"15:00 或 3点"_s, TimeOfDay::at(3, 0));
        row("点子 is no clock", u"3点子"_s, TimeOfDay::unspecified());
        row("时间 is no clock", u"3时间"_s, TimeOfDay::unspecified());
        // 快一点 means a bit faster, not one o'clock. Minutes after it, as in 快一点十分 below, turn it
        // back into a time, 1:10.
        row("一点 as a little is skipped", u"快一点"_s, TimeOfDay::unspecified());
        row("skipped 一点 then a colon time", u"早一点，9:30"_s, TimeOfDay::at(9, 30));
        row("一点点 is skipped", u"一点点"_s, TimeOfDay::unspecified());
        row("一点 with minutes is a time", u"快一点十分"_s, TimeOfDay::at(1, 10));
        // 五 belongs to 周五, which leaves 十 = 10. Taken together, 五十 would be 50 and no valid hour.
        row("weekday numeral is not the hour", u"周五十点"_s, TimeOfDay::at(10, 0));
        row("weekday numeral then 两", u"周一两点"_s, TimeOfDay::at(2, 0));
    }

    void readClock()
    {
        QFETCH(QString, text);
        QFETCH(TimeOfDay, expected);
        QCOMPARE(DeadlineParser::readClock(text), expected);
    }
};

// Runs the slots under a QCoreApplication, without a display. The .moc include has to follow the
// class, because Q_OBJECT is used in a .cpp file and the generated code needs the full class
// definition.
QTEST_GUILESS_MAIN(TestReadClock)
#include "TestReadClock.moc"
