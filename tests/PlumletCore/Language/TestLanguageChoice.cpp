/*
 * Checks how the language setting is stored, shown and guessed. rawValue and fromRawValue must be
 * exact inverses, so that a stored choice reads back as the same one, and fromRawValue refuses any
 * spelling but the exact one in the rows tried. matching is the lenient counterpart: it takes a
 * locale identifier, ignores region, script and letter case, and returns nothing when the language
 * is not offered. The order of allCases is fixed too.
 */
#include "Language/LanguageChoice.h"

#include <QTest>

Q_DECLARE_METATYPE(LanguageChoice)
Q_DECLARE_METATYPE(std::optional<LanguageChoice>)

class TestLanguageChoice : public QObject {
    Q_OBJECT

private slots:
    void rawValues_data()
    {
        QTest::addColumn<LanguageChoice>("choice");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("nativeName");
        QTest::addColumn<QString>("localeIdentifier");
        // system has an empty locale identifier, as it names no language itself. The bare literals
        // work in QString columns because QTest converts a const char * from UTF-8.
        QTest::newRow("system") << LanguageChoice::system << "system" << "System" << "";
        QTest::newRow("Simplified Chinese") << LanguageChoice::zhHans << "zh-Hans" << "简体中文" << "zh-Hans";
        QTest::newRow("Korean") << LanguageChoice::ko << "ko" << "한국어" << "ko";
        QTest::newRow("English") << LanguageChoice::en << "en" << "English" << "en";
        QTest::newRow("Japanese") << LanguageChoice::ja << "ja" << "日本語" << "ja";
        QTest::newRow("Portuguese") << LanguageChoice::pt << "pt" << "Português" << "pt";
        QTest::newRow("French") << LanguageChoice::fr << "fr" << "Français" << "fr";
    }

    void rawValues()
    {
        QFETCH(LanguageChoice, choice);
        QFETCH(QString, raw);
        QFETCH(QString, nativeName);
        QFETCH(QString, localeIdentifier);
        QCOMPARE(Language::rawValue(choice), raw);
        // The way back from the raw value must give the same choice, so changing a raw value would
        // leave settings saved under the old one unreadable.
        QCOMPARE(Language::fromRawValue(raw), std::optional(choice));
        QCOMPARE(Language::nativeName(choice), nativeName);
        QCOMPARE(Language::localeIdentifier(choice), localeIdentifier);
    }

    void pickerOrder()
    {
        QStringList raws;
        for (LanguageChoice choice : Language::allCases)
            raws << Language::rawValue(choice);
        // Compares the order as well as the members: system first, then the six languages. A new
        // language has to be added here at its place.
        QCOMPARE(raws, QStringList({"system", "zh-Hans", "ko", "en", "ja", "pt", "fr"}));
    }

    void unknownRawValues_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::newRow("a seventh language") << "de";
        // The comparison is exact: case, an added region and a leading space each make the value
        // unknown. matching below accepts fr-CA as French, while fromRawValue must not.
        QTest::newRow("other letter case") << "zh-hans";
        QTest::newRow("region added") << "fr-CA";
        QTest::newRow("padded") << " ko";
        QTest::newRow("empty") << "";
    }

    void unknownRawValues()
    {
        QFETCH(QString, raw);
        // Unknown input gives nullopt, not a fallback to system, which leaves the choice of a
        // default to the caller.
        QCOMPARE(Language::fromRawValue(raw), std::nullopt);
    }

    void matching_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<std::optional<LanguageChoice>>("expected");
        const std::optional<LanguageChoice> none;
        QTest::newRow("Simplified Chinese") << "zh-Hans" << std::optional(LanguageChoice::zhHans);
        // Chinese in whatever script or region appears in these rows leads to zhHans, the one
        // Chinese choice, even for Hant.
        QTest::newRow("Traditional Chinese, Taiwan") << "zh-Hant-TW" << std::optional(LanguageChoice::zhHans);
        // Underscores separate the parts as hyphens do, so zh_CN and pt_BR are understood.
        QTest::newRow("POSIX-style Chinese") << "zh_CN" << std::optional(LanguageChoice::zhHans);
        QTest::newRow("Korean, Korea") << "ko-KR" << std::optional(LanguageChoice::ko);
        QTest::newRow("British English") << "en-GB" << std::optional(LanguageChoice::en);
        QTest::newRow("upper-case tag") << "EN-US" << std::optional(LanguageChoice::en);
        // Extensions after the language are ignored; the trailing word japanese names a calendar,
        // and the leading ja decides.
        QTest::newRow("Japanese with calendar extension")
            << "ja-JP-u-ca-japanese" << std::optional(LanguageChoice::ja);
        QTest::newRow("POSIX-style Brazilian Portuguese") << "pt_BR" << std::optional(LanguageChoice::pt);
        QTest::newRow("European Portuguese") << "pt-PT" << std::optional(LanguageChoice::pt);
        QTest::newRow("Canadian French") << "fr-CA" << std::optional(LanguageChoice::fr);
        QTest::newRow("German") << "de-DE" << none;
        // jp is the country code of Japan; the language code is ja, so this must not match.
        QTest::newRow("wrong code for Japanese") << "jp" << none;
        // system is a valid raw value but no language tag, so matching does not return it as a
        // choice.
        QTest::newRow("the system raw value") << "system" << none;
        QTest::newRow("C locale") << "C" << none;
        QTest::newRow("empty") << "" << none;
    }

    void matching()
    {
        QFETCH(QString, identifier);
        QFETCH(std::optional<LanguageChoice>, expected);
        QCOMPARE(Language::matching(identifier), expected);
    }
};

QTEST_GUILESS_MAIN(TestLanguageChoice)
#include "TestLanguageChoice.moc"
