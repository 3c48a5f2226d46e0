/*
 * Checks the table that maps a Chinese key to its wording in the other languages. The first test
 * looks up single keys, one data row at a time. The others walk both tables through allEntries and
 * textsOf and hold the texts to rules on completeness, placeholders and punctuation, so a new
 * entry falls under those rules without a new test.
 */
#include "Language/Localization.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

Q_DECLARE_METATYPE(LanguageChoice)

namespace {

// Chinese has no text of its own here: the key is the Chinese wording, so a rule that must hold
// for it has to look at the key as well.
QStringList textsOf(const Translation &translation)
{
    return {translation.en.toString(), translation.ko.toString(), translation.ja.toString(),
            translation.pt.toString(), translation.fr.toString()};
}

// The catalogue and the extension table: every rule on texts holds for both.
QList<Localization::Entry> allEntries()
{
    // begin and end come from two separate calls, so entries() must hand out the same container
    // both times for the pair to be a valid range.
    QList<Localization::Entry> all(Localization::entries().begin(), Localization::entries().end());
    all.append(QList<Localization::Entry>(Localization::extensions().begin(), Localization::extensions().end()));
    return all;
}

} // namespace

class TestLocalization : public QObject {
    Q_OBJECT

private slots:
    void lookup_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<LanguageChoice>("language");
        QTest::addColumn<QString>("expected");
        const QString save = QStringLiteral("保存");
        QTest::newRow("Chinese shows the key") << save << LanguageChoice::zhHans << save;
        QTest::newRow("French") << save << LanguageChoice::fr << "Enregistrer";
        QTest::newRow("system reads as English") << save << LanguageChoice::system << "Save";
        QTest::newRow("English") << save << LanguageChoice::en << "Save";
        QTest::newRow("Korean") << save << LanguageChoice::ko << "저장";
        QTest::newRow("Japanese") << "已到期" << LanguageChoice::ja << "期限です";
        QTest::newRow("Portuguese") << "未能保存" << LanguageChoice::pt << "Não foi possível salvar";
        QTest::newRow("typographic apostrophe kept") << "未能保存" << LanguageChoice::en << "Couldn’t save";
        QTest::newRow("full-width corner brackets kept")
            << "已开启系统“减少透明度”" << LanguageChoice::ja << "macOSの「透明度を下げる」がオンです。";
        QTest::newRow("space before the French colon") << "恢复待办：%@" << LanguageChoice::fr << "Rouvrir : %@";
        // The rows from here on expect the key back unchanged, because it equals no entry exactly:
        // nothing is trimmed, and a translation is not looked up backwards.
        QTest::newRow("task text is no key") << "买牛奶" << LanguageChoice::en << "买牛奶";
        QTest::newRow("unknown key in Korean") << "买牛奶" << LanguageChoice::ko << "买牛奶";
        QTest::newRow("trailing space is not the key") << "保存 " << LanguageChoice::fr << "保存 ";
        QTest::newRow("English text is no key") << "Save" << LanguageChoice::fr << "Save";
        QTest::newRow("empty key") << "" << LanguageChoice::pt << "";
    }

    void lookup()
    {
        QFETCH(QString, key);
        QFETCH(LanguageChoice, language);
        QFETCH(QString, expected);
        QCOMPARE(Localization::text(key, language), expected);
    }

    // The map is built with every key of the list; a repeated key would stop the process,
    // so equal sizes show the list has none.
    void everyKeyIsInTheMapOnce()
    {
        // The number pins the main list, so adding or removing an entry there means changing it
        // here; the extension table may grow freely.
        QCOMPARE(qsizetype(Localization::entries().size()), 82);
        QCOMPARE(Localization::messages().size(),
                 qsizetype(Localization::entries().size() + Localization::extensions().size()));
        for (const Localization::Entry &entry : allEntries())
            QVERIFY2(Localization::messages().contains(entry.key), qPrintable(entry.key.toString()));
    }

    void everyEntryHasFiveTexts()
    {
        for (const Localization::Entry &entry : allEntries()) {
            QVERIFY(!entry.key.isEmpty());
            for (const QString &text : textsOf(entry.translation))
                QVERIFY2(!text.trimmed().isEmpty(), qPrintable(entry.key.toString()));
        }
    }

    void placeholdersSurviveTranslation()
    {
        const QString placeholder = QStringLiteral("%@");
        for (const Localization::Entry &entry : allEntries()) {
            // A key carries at most one %@, and a translation must carry as many as its key:
            // “恢复待办：%@” has one and so has “Rouvrir : %@”.
            const qsizetype inKey = entry.key.count(placeholder);
            QVERIFY2(inKey <= 1, qPrintable(entry.key.toString()));
            for (const QString &text : textsOf(entry.translation))
                QVERIFY2(text.count(placeholder) == inKey, qPrintable(entry.key.toString() + " → " + text));
        }
    }

    // %1 … %9 take what a failure names: each text of an entry has exactly the key's, in any order.
    void numberedPlaceholdersSurviveTranslation()
    {
        static const QRegularExpression numbered(QStringLiteral("%[1-9]"));
        const auto placeholders = [](const QString &text) {
            QStringList found;
            for (const QRegularExpressionMatch &match : numbered.globalMatch(text))
                found.append(match.captured());
            // Sorting makes the order irrelevant while repeats still count: “%2 … %1” and “%1 …
            // %2” both give [%1, %2], but “%1 %1” differs from “%1”.
            found.sort();
            return found;
        };
        for (const Localization::Entry &entry : allEntries()) {
            const QStringList inKey = placeholders(entry.key.toString());
            for (const QString &text : textsOf(entry.translation))
                QVERIFY2(placeholders(text) == inKey, qPrintable(entry.key.toString() + " → " + text));
        }
    }

    void typographicPunctuationOnly()
    {
        for (const Localization::Entry &entry : allEntries()) {
            QStringList texts = textsOf(entry.translation);
            texts.prepend(entry.key.toString());
            for (const QString &text : texts) {
                QVERIFY2(!text.contains(u'\'') && !text.contains(u'"') && !text.contains(QStringLiteral("...")),
                         qPrintable(text));
                QVERIFY2(text == text.trimmed() && !text.contains(QStringLiteral("  ")), qPrintable(text));
            }
            // A plain space, or a no-break one that keeps the colon on its word's line.
            const QString french = entry.translation.fr.toString();
            // Goes from colon to colon until indexOf gives -1. A colon at index 0 has nothing
            // before it, so that case is ruled out before at(colon - 1) is read. In “Rouvrir : %@”
            // the colon is at 8 and the space at 7. A clock time in a French text would fail here
            // as well.
            for (qsizetype colon = french.indexOf(u':'); colon >= 0; colon = french.indexOf(u':', colon + 1))
                QVERIFY2(colon > 0 && (french.at(colon - 1) == u' ' || french.at(colon - 1) == u'\u00A0'),
                         qPrintable(french));
        }
    }
};

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestLocalization)
#include "TestLocalization.moc"
