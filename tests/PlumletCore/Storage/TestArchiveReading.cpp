// Reading the data file where the reader takes short cuts: strings unescaped in place and
// scanned several bytes at a time, plain numbers read without std::from_chars, and files
// nested deeper than the app writes them.
#include "ArchiveTestSupport.h"

#include <QTest>
#include <charconv>
#include <cstring>

namespace {

// A file with one task; `text` and `createdAt` are put in as written, `rest` after the items.
QByteArray fileWith(const QByteArray &text, const QByteArray &createdAt = "1000", const QByteArray &rest = "")
{
    return fileJson(R"({"id":"AAAAAAAA-0000-4000-8000-000000000001","priority":"low","createdAt":)" + createdAt
                        + ",\"text\":\"" + text + "\"}",
                    rest);
}

quint64 bitsOf(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// `depth` arrays, one inside the other, around `inner`.
QByteArray nested(int depth, const QByteArray &inner)
{
    return QByteArray(depth, '[') + inner + QByteArray(depth, ']');
}

} // namespace

class TestArchiveReading : public QObject {
    Q_OBJECT

private slots:
    // Every escape after plain runs of every length up to past two 8-byte steps, so that it
    // falls at each place of a step, and a second escape a run later: the unescaped text
    // moves down over the escapes' extra bytes.
    void escapeAfterPlainRun_data()
    {
        QTest::addColumn<QByteArray>("escape");
        QTest::addColumn<QString>("character");

        QTest::newRow("quote") << QByteArray("\\\"") << QStringLiteral("\"");
        QTest::newRow("backslash") << QByteArray("\\\\") << QStringLiteral("\\");
        QTest::newRow("line break") << QByteArray("\\n") << QStringLiteral("\n");
        QTest::newRow("escaped control character") << QByteArray("\\u001b") << QStringLiteral("\x1b");
        QTest::newRow("escaped two-byte character") << QByteArray("\\u00e9") << QStringLiteral("é");
        QTest::newRow("escaped surrogate pair") << QByteArray("\\uD83C\\uDF89") << QStringLiteral("🎉");
        QTest::newRow("lone high surrogate") << QByteArray("\\uD800") << QStringLiteral("\uFFFD");
        QTest::newRow("raw three-byte character") << QByteArray("明") << QStringLiteral("明");
    }

    void escapeAfterPlainRun()
    {
        QFETCH(QByteArray, escape);
        QFETCH(QString, character);
        for (int before = 0; before <= 18; ++before) {
            for (int between = 0; between <= 9; between += 3) {
                const QByteArray plain(before, 'a');
                const QByteArray gap(between, 'b');
                const QString expected = QString::fromLatin1(plain) + character + QString::fromLatin1(gap) + character
                    + QStringLiteral("end");
                const QByteArray text = plain + escape + gap + escape + "end";
                // Once as the task's text, once again in an unknown key and value after it,
                // where the file's last bytes are read one at a time.
                const Archive archive = Archive::decode(fileWith(text, "1000", ",\"" + text + "\":\"" + text + "\""));
                QCOMPARE(archive.items.size(), 1);
                QCOMPARE(archive.items.first().text, expected);
                QCOMPARE(archive.items.first().id, idA);
            }
        }
    }

    // A raw control character ends a string's plain run as an error wherever it falls, the
    // ones from 0x1A up too (a 16-byte scan once let those through).
    void rawControlCharacterRefused_data()
    {
        QTest::addColumn<char>("control");

        QTest::newRow("U+0001") << '\x01';
        QTest::newRow("tab") << '\t';
        QTest::newRow("U+001A") << '\x1a';
        QTest::newRow("escape") << '\x1b';
        QTest::newRow("U+001F") << '\x1f';
    }

    void rawControlCharacterRefused()
    {
        QFETCH(char, control);
        for (int before = 0; before <= 18; ++before) {
            const QByteArray bytes = fileWith(QByteArray(before, 'a') + control + "z");
            const qsizetype at = bytes.indexOf(control);
            QCOMPARE(decodeFailure(bytes).payload(),
                     QStringLiteral("not valid JSON at byte %1: Invalid escape character in string.").arg(at));
        }
    }

    // A file cut off inside a string, at every length of it.
    void unterminatedString()
    {
        for (int length = 0; length <= 18; ++length) {
            const QByteArray bytes = "{\"version\":1,\"items\":[],\"x\":\"" + QByteArray(length, 'q');
            QCOMPARE(decodeFailure(bytes).payload(),
                     QStringLiteral("not valid JSON at byte %1: Missing a closing quotation mark in string.")
                         .arg(bytes.size()));
        }
    }

    // Whatever form a number takes, it reads as std::from_chars reads it, to the bit: as an
    // integer when it is written as one and fits, as a double otherwise.
    void numberAsFromChars_data()
    {
        QTest::addColumn<QByteArray>("number");

        for (const char *number :
             {"0", "-0", "0.0", "-0.0", "1", "-1", "1765000000000", "1765000200062.5", "-86400000", "-0.5", "0.1",
              "0.3", "2.675", "0.30000000000000004", "1765000000000.1", "1765000000000.0625", "9007199254740991",
              "9007199254740992", "9007199254740993", "900719925474099.2", "900719925474099.3", "9007199254740.993",
              "9007199254740.9925", "0.9007199254740993", "0.0000000000000000000001", "0.00000000000000000000001",
              "1.0000000000000000000001", "123456789012345678", "1234567890123456789", "9223372036854775807",
              "-9223372036854775807", "9223372036854775808", "-9223372036854775808", "12345678901234567890",
              "99999999999999999999.5", "1e3", "1.5E-3", "9.313225746154785e-07", "0e54", "-0e54", "1e-400",
              "4503599627370496.5", "4503599627370497.5", "1.7976931348623157e308"}) {
            QTest::newRow(number) << QByteArray(number);
        }
    }

    void numberAsFromChars()
    {
        QFETCH(QByteArray, number);
        double expected = 0;
        qint64 whole = 0;
        const bool integral = !number.contains('.') && !number.contains('e') && !number.contains('E');
        if (integral && std::from_chars(number.cbegin(), number.cend(), whole).ec == std::errc()) {
            expected = double(whole);
        } else {
            const auto [end, error] = std::from_chars(number.cbegin(), number.cend(), expected);
            QVERIFY(error == std::errc() || error == std::errc::result_out_of_range);
            if (error == std::errc::result_out_of_range)
                expected = number.startsWith('-') ? -0.0 : 0.0;  // only tiny ones here
            QCOMPARE(end, number.cend());
        }
        const Archive archive = Archive::decode(fileWith("t", number));
        QCOMPARE(bitsOf(secondsSince1970(archive.items.first().createdAt)), bitsOf(expected / 1000.0));
    }

    // Around the depth where the reader changes parsers, a file reads the same.
    void deepFiles_data()
    {
        QTest::addColumn<int>("depth");

        for (int depth : {1, 200, 252, 253, 254, 255, 256, 257, 300, 5000})
            QTest::addRow("%d deep", depth) << depth;
    }

    void deepFiles()
    {
        QFETCH(int, depth);
        const Archive archive = Archive::decode(fileWith("t", "1000", ",\"x\":" + nested(depth, "{\"items\":1}")));
        QCOMPARE(archive.items.size(), 1);
        QCOMPARE(archive.items.first().text, QStringLiteral("t"));

        const QByteArray broken = fileWith("t", "1000", ",\"x\":" + nested(depth, "1,"));
        const qsizetype at = broken.indexOf("1,]") + 2;
        QCOMPARE(decodeFailure(broken).payload(), QStringLiteral("not valid JSON at byte %1: Invalid value.").arg(at));

        const QByteArray unclosed = fileWith("t", "1000", ",\"x\":" + QByteArray(depth, '[') + "1");
        QCOMPARE(decodeFailure(unclosed).payload(),
                 QStringLiteral("not valid JSON at byte %1: Missing a comma or ']' after an array element.")
                     .arg(unclosed.size() - 1));
    }

    // What no value can start with, at the very start of a file.
    void openingPunctuation_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");

        QTest::newRow("colon") << QByteArray(":") << "not valid JSON at byte 0: The document is empty.";
        QTest::newRow("comma after white space") << QByteArray(" \n,{}") << "not valid JSON at byte 2: The document is empty.";
        QTest::newRow("closing bracket") << QByteArray("]") << "not valid JSON at byte 0: The document is empty.";
        QTest::newRow("closing brace") << QByteArray("}{") << "not valid JSON at byte 0: The document is empty.";
        QTest::newRow("letter") << QByteArray("x") << "not valid JSON at byte 0: Invalid value.";
        QTest::newRow("archive, then a colon") << QByteArray(R"({"version":1,"items":[]}:)")
                                               << "not valid JSON at byte 24: The document root must not be followed by other values.";
    }

    void openingPunctuation()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QCOMPARE(decodeFailure(bytes).payload(), reason);
    }
};

QTEST_GUILESS_MAIN(TestArchiveReading)
#include "TestArchiveReading.moc"
