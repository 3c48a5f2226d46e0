/*
 * Checks DeadlineParser::fold in two ways: against written results for typical words, and against
 * foldThroughIcu as the reference. The comparison covers accented Latin letters beside many
 * neighbours, then the fuzz corpus, so a shortcut in fold that depends on what stands next to a
 * letter shows up as a difference.
 */
#include "DeadlineParser/Folding.h"
#include "RecogniserTexts.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestFolding : public QObject {
    Q_OBJECT

private slots:
    void fold_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("accents, capitals, full width, CJK and Hangul")
            << u"Amanhã À 3 HEURES ＡＢＣ１２３ 내일 明後日"_s << u"amanha a 3 heures abc123 내일 明後日"_s;
        QTest::newRow("plain ASCII") << u"Call Mom at 5PM"_s << u"call mom at 5pm"_s;
        QTest::newRow("French words") << u"Après-demain, Février, Août, DERNIÈRE"_s << u"apres-demain, fevrier, aout, derniere"_s;
        QTest::newRow("Portuguese words") << u"Terça, Sábado, Março"_s << u"terca, sabado, marco"_s;
        // The combining grave is dropped, so five units become four.
        QTest::newRow("decomposed accents") << u"mai\u0300s"_s << u"mais"_s;
        QTest::newRow("typographic apostrophe") << u"Aujourd’hui"_s << u"aujourd'hui"_s;
        QTest::newRow("ideographic space and full-width colon") << u"下午\u30003：30"_s << u"下午 3:30"_s;
        // Simplified and traditional forms stay distinct: 礼拜 and 禮拜 are not merged, so word lists
        // need both.
        QTest::newRow("vocabulary stays") << u"點鐘 礼拜 禮拜 週 後 小時 오후 시간 曜日 午前"_s
                                          << u"點鐘 礼拜 禮拜 週 後 小時 오후 시간 曜日 午前"_s;
        // The lone surrogate passes through and the letter after it still folds.
        QTest::newRow("unpaired surrogate kept") << QString(QChar(0xD800)) + u"É"_s << QString(QChar(0xD800)) + u"e"_s;
        QTest::newRow("empty") << QString() << QString();
    }

    void fold()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(DeadlineParser::fold(text), expected);
    }

    // Latin letters with accents fold one by one; alone, next to each other, to ASCII and
    // to text that folding keeps, they fold as ICU folds the whole text.
    void latinFoldsAsIcu()
    {
        // U+0301 matters most here: placed after a letter, it is an accent that belongs to that
        // letter.
        QStringList neighbours{u"明"_s, u"내"_s, u"の"_s, u"\u0301"_s, u"😀"_s};
        for (char16_t unit = 0x20; unit <= 0x17F; ++unit)
            neighbours.append(QString(QChar(unit)));
        for (char16_t unit = 0x80; unit <= 0x17F; ++unit) {
            const QString alone(QChar{unit});
            QCOMPARE(DeadlineParser::fold(alone), DeadlineParser::foldThroughIcu(alone));
            for (const QString &neighbour : neighbours) {
                // The third form puts the pair between ASCII and a Han character, so the letter is
                // at neither end of the text.
                for (const QString &text : {alone + neighbour, neighbour + alone, u"Ab"_s + alone + neighbour + u"Z明"_s}) {
                    if (DeadlineParser::fold(text) != DeadlineParser::foldThroughIcu(text))
                        QFAIL(qPrintable(u"folds differ on "_s + text));
                }
            }
        }
    }

    void foldsAsIcuOnTheFuzzCorpus()
    {
        const QList<std::pair<QString, QString>> corpus = fuzzCorpusTexts();
        QVERIFY(!corpus.isEmpty());
        // The corpus holds each file in two readings; the UTF-16 one takes raw bytes as units and
        // so may contain unpaired surrogates.
        for (const auto &[name, text] : corpus)
            QVERIFY2(DeadlineParser::fold(text) == DeadlineParser::foldThroughIcu(text), qPrintable(name));
    }
};

QTEST_GUILESS_MAIN(TestFolding)
#include "TestFolding.moc"
