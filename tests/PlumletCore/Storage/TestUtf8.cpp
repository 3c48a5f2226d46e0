// The data file's UTF-8 check, which passes over ASCII several bytes at a time: every
// sequence is judged the same wherever it falls against those steps.
#include "Storage/Utf8.h"

#include <QTest>

class TestUtf8 : public QObject {
    Q_OBJECT

private slots:
    void sequenceAtEveryPlace_data()
    {
        QTest::addColumn<QByteArray>("sequence");
        QTest::addColumn<bool>("valid");

        QTest::newRow("two-byte character") << QByteArray("é") << true;
        QTest::newRow("three-byte character") << QByteArray("明") << true;
        QTest::newRow("four-byte character") << QByteArray("🎉") << true;
        // U+FFFF, the last character that fits in three bytes; the next row is U+10FFFF, the last
        // one Unicode has.
        QTest::newRow("highest BMP character") << QByteArray("\xef\xbf\xbf") << true;
        QTest::newRow("highest character") << QByteArray("\xf4\x8f\xbf\xbf") << true;
        // Ten characters, 30 bytes without any ASCII between them, so the check has to go from one
        // sequence straight to the next.
        QTest::newRow("run of three-byte characters") << QByteArray("明天下午给妈妈打电话") << true;
        QTest::newRow("stray continuation byte") << QByteArray("\x80") << false;
        QTest::newRow("bytes FF FE") << QByteArray("\xff\xfe") << false;
        // 0x2F spread over two bytes. UTF-8 allows only the shortest form, so the longer spellings
        // here and in the next row are invalid although their bits add up to a slash.
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << false;
        QTest::newRow("overlong three-byte form") << QByteArray("\xe0\x80\xaf") << false;
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << false;
        // U+110000, one past the highest character: only the second byte, 90 instead of 8F, gives
        // it away.
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << false;
        // The first two bytes of 明. With ASCII after it the next byte is no continuation, and with
        // nothing after it the text ends too early.
        QTest::newRow("lead byte without its continuation") << QByteArray("\xe6\x98") << false;
        QTest::newRow("valid character, then a stray byte") << QByteArray("明\x80") << false;
    }

    void sequenceAtEveryPlace()
    {
        QFETCH(QByteArray, sequence);
        QFETCH(bool, valid);
        // Up to 40 bytes before shift the sequence across the borders of the multi-byte steps, and
        // up to 17 after decide whether more ASCII follows or the text ends: 41 × 18 = 738
        // placings a row.
        for (int before = 0; before <= 40; ++before) {
            for (int after = 0; after <= 17; ++after) {
                const QByteArray bytes = QByteArray(before, 'a') + sequence + QByteArray(after, 'z');
                QVERIFY2(Utf8::isValid(bytes) == valid, qPrintable(QStringLiteral("%1 bytes before, %2 after").arg(before).arg(after)));
            }
        }
        // Cut short at the end, a character is incomplete wherever the text stops.
        if (valid && sequence.size() > 1) {
            // Dropping the last byte of é leaves a lone lead byte; in the long run only the final
            // character is damaged, so the end has to be checked as strictly as the rest.
            for (int before = 0; before <= 40; ++before)
                QVERIFY(!Utf8::isValid(QByteArray(before, 'a') + sequence.chopped(1)));
        }
    }

    void emptyAndPlainAscii()
    {
        QVERIFY(Utf8::isValid(QByteArray()));
        // Lengths up to 70 cover whole steps as well as leftovers: for steps of eight bytes, 70 is
        // eight steps and six bytes.
        for (int length = 1; length <= 70; ++length)
            QVERIFY(Utf8::isValid(QByteArray(length, '~')));
    }
};

QTEST_GUILESS_MAIN(TestUtf8)
#include "TestUtf8.moc"
