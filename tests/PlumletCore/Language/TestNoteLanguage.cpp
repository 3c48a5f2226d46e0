/*
 * Checks how the language choice is kept in the settings, how the language in use and its ICU
 * locale follow from that choice and the user's preferred languages, and how texts, failures and
 * dates are then worded. init gives each test an emptied settings file and American English as the
 * only preferred language. makeLanguage ties a NoteLanguage to both, so a test can alter the
 * settings or the preferred list behind a living object and see what it makes of that. The date
 * tests also depend on ICU's default time zone, which they set themselves.
 */
#include "Language/NoteLanguage.h"
#include "Storage/StorageError.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <stdexcept>
#include <unicode/timezone.h>

Q_DECLARE_METATYPE(LanguageChoice)

namespace {

// 2025-03-09 23:30 UTC: already the 10th in East Asia, still the 9th in Toronto.
const Instant sample = instantFromSeconds(1'741'563'000);

} // namespace

class TestNoteLanguage : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // NoteLanguage gets a reference to this object, so it must outlive every language made from
    // it. The tests keep theirs in a local variable, which is gone before init replaces the
    // settings.
    std::unique_ptr<QSettings> m_settings;
    // What the callback in makeLanguage returns; a test may change it before or after the language
    // is made.
    QStringList m_preferred;

    // The lambda reads m_preferred at the time of the call instead of copying it, so a later
    // change reaches a language that already exists. A second call gives another object on the
    // same settings, much as a restart of the program would.
    std::unique_ptr<NoteLanguage> makeLanguage()
    {
        return std::make_unique<NoteLanguage>(*m_settings, [this] { return m_preferred; });
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // what another one stored.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_settings = std::make_unique<QSettings>(m_dir.filePath(QStringLiteral("settings.ini")),
                                                 QSettings::IniFormat);
        // All tests use the same file in one directory, so values stored by an earlier test would
        // still be there without this.
        m_settings->clear();
        m_preferred = {QStringLiteral("en-US")};
    }

    // A stored value counts if it is exactly one of the known raw values; anything else reads as
    // `system` and is left in the settings as it was.
    void storedSelection_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<LanguageChoice>("expected");
        QTest::newRow("nothing stored") << QVariant() << LanguageChoice::system;
        QTest::newRow("French") << QVariant("fr") << LanguageChoice::fr;
        QTest::newRow("Simplified Chinese") << QVariant("zh-Hans") << LanguageChoice::zhHans;
        QTest::newRow("system") << QVariant("system") << LanguageChoice::system;
        QTest::newRow("a seventh language") << QVariant("de") << LanguageChoice::system;
        QTest::newRow("other letter case") << QVariant("FR") << LanguageChoice::system;
        QTest::newRow("empty text") << QVariant("") << LanguageChoice::system;
        QTest::newRow("not text at all") << QVariant(QStringList{"ko", "ja"}) << LanguageChoice::system;
    }

    void storedSelection()
    {
        QFETCH(QVariant, stored);
        QFETCH(LanguageChoice, expected);
        // An invalid variant marks the row in which the key has to stay absent, so nothing is
        // written for it.
        if (stored.isValid())
            m_settings->setValue(QStringLiteral("language"), stored);
        const auto language = makeLanguage();
        QCOMPARE(language->selection(), expected);
        // Reading the choice never writes one.
        QCOMPARE(m_settings->value(QStringLiteral("language")), stored);
    }

    // willChange must come while both the object and the settings hold the old value, and changed
    // once both hold the new one. Each signal therefore records the pair “selection/stored value”
    // as it stands at that moment.
    void selectionIsStoredOnEveryAssignment()
    {
        const auto language = makeLanguage();
        QStringList seen;
        connect(language.get(), &NoteLanguage::willChange, this, [&] {
            seen << "will:" + language->selectionRawValue() + "/" + m_settings->value("language").toString();
        });
        connect(language.get(), &NoteLanguage::changed, this, [&] {
            seen << "did:" + language->selectionRawValue() + "/" + m_settings->value("language").toString();
        });

        language->setSelection(LanguageChoice::ko);
        // Takes the value away behind the object's back. Assigning the same language again must
        // still signal and store it, which shows as “will:ko/” with nothing stored, followed by
        // “did:ko/ko”.
        m_settings->remove(QStringLiteral("language"));
        language->setSelection(LanguageChoice::ko);
        language->setSelectionRawValue(QStringLiteral("ja"));

        QCOMPARE(seen, QStringList({"will:system/", "did:ko/ko", "will:ko/", "did:ko/ko", "will:ko/ko", "did:ja/ja"}));
        // A second object on the same settings finds the last assignment, so the value was stored
        // and not merely remembered.
        QCOMPARE(makeLanguage()->selection(), LanguageChoice::ja);
    }

    void unknownRawSelectionChangesNothing()
    {
        const auto language = makeLanguage();
        language->setSelection(LanguageChoice::pt);
        // The spies start after the assignment of Portuguese, so its two signals are not counted
        // below.
        QSignalSpy willChange(language.get(), &NoteLanguage::willChange);
        QSignalSpy changed(language.get(), &NoteLanguage::changed);
        language->setSelectionRawValue(QStringLiteral("de"));
        QCOMPARE(language->selection(), LanguageChoice::pt);
        QCOMPARE(m_settings->value("language").toString(), QStringLiteral("pt"));
        QCOMPARE(willChange.count(), 0);
        QCOMPARE(changed.count(), 0);
    }

    // The language in use is the chosen one or, for `system`, the first preferred language that
    // has texts. The locale takes script and region from the first preferred entry in that
    // language and is the bare language if there is none.
    void currentAndLocale_data()
    {
        QTest::addColumn<LanguageChoice>("selection");
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<LanguageChoice>("current");
        QTest::addColumn<QString>("locale");
        // German has no texts and is passed over; zh-Hant-TW then counts as Chinese. The texts are
        // the Simplified ones, but the locale stays zh_Hant_TW, and the English entry after it is
        // not reached.
        QTest::newRow("Traditional Chinese preferred after German")
            << LanguageChoice::system << QStringList{"de-DE", "zh-Hant-TW", "en-US"} << LanguageChoice::zhHans
            << "zh_Hant_TW";
        QTest::newRow("no preferred language spoken")
            << LanguageChoice::system << QStringList{"de-DE", "it-IT"} << LanguageChoice::en << "en";
        QTest::newRow("no preferred languages at all") << LanguageChoice::system << QStringList{} << LanguageChoice::en
                                                       << "en";
        // The choice fixes the language, yet the preferred list is still searched for its region:
        // fr-CA is second and is found all the same.
        QTest::newRow("chosen French takes Canadian conventions")
            << LanguageChoice::fr << QStringList{"en-US", "fr-CA"} << LanguageChoice::fr << "fr_CA";
        QTest::newRow("chosen Korean, not preferred")
            << LanguageChoice::ko << QStringList{"en-US"} << LanguageChoice::ko << "ko";
        QTest::newRow("chosen Chinese, not preferred")
            << LanguageChoice::zhHans << QStringList{"ja-JP"} << LanguageChoice::zhHans << "zh_Hans";
        QTest::newRow("first match wins")
            << LanguageChoice::system << QStringList{"pt-BR", "pt-PT"} << LanguageChoice::pt << "pt_BR";
        // “C” names no language with texts, and the underscore in ja_JP is read like a hyphen.
        QTest::newRow("POSIX-style identifier") << LanguageChoice::system << QStringList{"C", "ja_JP"}
                                                << LanguageChoice::ja << "ja_JP";
    }

    void currentAndLocale()
    {
        QFETCH(LanguageChoice, selection);
        QFETCH(QStringList, preferred);
        QFETCH(LanguageChoice, current);
        QFETCH(QString, locale);
        m_preferred = preferred;
        const auto language = makeLanguage();
        // Rows with `system` assign nothing, so they run on settings that hold no language at all.
        if (selection != LanguageChoice::system)
            language->setSelection(selection);
        QCOMPARE(language->current(), current);
        QCOMPARE(language->currentRawValue(), Language::rawValue(current));
        QCOMPARE(QString::fromLatin1(language->locale().getName()), locale);
    }

    // The same object must answer differently once the list changes, without a setter being
    // called. Keeping the first answer would leave the texts in English here.
    void preferredLanguagesAreAskedAnew()
    {
        const auto language = makeLanguage();
        QCOMPARE(language->t(QStringLiteral("保存")), QStringLiteral("Save"));
        m_preferred = {QStringLiteral("ko-KR")};
        QCOMPARE(language->current(), LanguageChoice::ko);
        QCOMPARE(language->t(QStringLiteral("保存")), QStringLiteral("저장"));
    }

    void format_data()
    {
        QTest::addColumn<LanguageChoice>("selection");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("expected");
        QTest::newRow("English") << LanguageChoice::en << "恢复待办：%@" << "Buy milk" << "Reopen: Buy milk";
        QTest::newRow("Chinese fills the key") << LanguageChoice::zhHans << "恢复待办：%@" << "Buy milk"
                                               << "恢复待办：Buy milk";
        QTest::newRow("French") << LanguageChoice::fr << "调整顺序：%@" << "Pain" << "Réorganiser : Pain";
        QTest::newRow("key outside the catalogue, every occurrence")
            << LanguageChoice::ja << "%@ 和 %@" << "x" << "x 和 x";
        // The text is filled in a single pass. Searching the result again would also replace the
        // %@ that came with “100%@home”.
        QTest::newRow("argument holding the placeholder is not expanded again")
            << LanguageChoice::en << "标记完成：%@" << "100%@home" << "Mark complete: 100%@home";
        QTest::newRow("empty argument") << LanguageChoice::ko << "识别到截止时间：%@" << "" << "인식된 마감: ";
        QTest::newRow("no placeholder") << LanguageChoice::pt << "保存" << "ignored" << "Salvar";
    }

    void format()
    {
        QFETCH(LanguageChoice, selection);
        QFETCH(QString, key);
        QFETCH(QString, argument);
        QFETCH(QString, expected);
        const auto language = makeLanguage();
        language->setSelection(selection);
        QCOMPARE(language->format(key, argument), expected);
    }

    // The wording depends on the kind of failure alone. The payload of a StorageError and the
    // what() of any other exception do not show up in the expected texts.
    void error_data()
    {
        QTest::addColumn<LanguageChoice>("selection");
        QTest::addColumn<std::shared_ptr<std::exception>>("error");
        QTest::addColumn<QString>("expected");
        // Taking `error` by value as `auto` keeps its concrete type, and make_shared copies that
        // type into the row. A copy made as a plain std::exception would lose the kind that the
        // wording depends on.
        const auto add = [](const char *name, LanguageChoice selection, auto error, const char *expected) {
            QTest::newRow(name) << selection << std::shared_ptr<std::exception>(std::make_shared<decltype(error)>(error))
                                << QString::fromUtf8(expected);
        };
        const auto en = LanguageChoice::en;
        add("read", en, StorageError::read("disk on fire"),
            "Couldn’t read the tasks. The original file was preserved.");
        add("write", en, StorageError::write("No space left on device"),
            "Couldn’t save. Check available storage and file permissions, then try again.");
        add("write with another payload", en, StorageError::write(""),
            "Couldn’t save. Check available storage and file permissions, then try again.");
        add("empty text", en, StorageError::emptyText(), "Enter a task first.");
        add("missing item", en, StorageError::missingItem(), "This task no longer exists.");
        add("unsupported version", en, StorageError::unsupportedVersion(),
            "Update tuvelle to open this newer data file.");
        add("duplicate id", en, StorageError::duplicateID(),
            "Duplicate records were found. The original file was preserved.");
        // An exception that is no StorageError gets the general sentence; “boom” is not shown.
        add("foreign error", en, std::runtime_error("boom"), "Something went wrong. Please try again.");
        add("read in Korean", LanguageChoice::ko, StorageError::read("x"),
            "할 일을 읽을 수 없습니다. 원본 파일은 보존되었습니다.");
        add("write in Chinese", LanguageChoice::zhHans, StorageError::write("x"),
            "未能保存这次更改，请检查可用空间和文件权限后重试。");
        add("duplicate id in French", LanguageChoice::fr, StorageError::duplicateID(),
            "Des doublons ont été détectés. Le fichier d’origine a été conservé.");
        add("foreign error in Japanese", LanguageChoice::ja, std::bad_alloc(),
            "操作に失敗しました。もう一度お試しください。");
    }

    void error()
    {
        QFETCH(LanguageChoice, selection);
        QFETCH(std::shared_ptr<std::exception>, error);
        QFETCH(QString, expected);
        const auto language = makeLanguage();
        language->setSelection(selection);
        QCOMPARE(language->error(*error), expected);
    }

    void deadlineUsesTheCurrentLanguage()
    {
        m_preferred = {QStringLiteral("pt-BR")};
        const auto language = makeLanguage();
        // The deadline comes first and the present second: 7200 seconds ahead are the two hours in
        // the text. Nothing is chosen, so Portuguese comes from the preferred list.
        QCOMPARE(language->deadline(sample + Seconds(7200), sample), QStringLiteral("Faltam 2 horas"));
    }

    // The row names give the expected pattern. The one instant, 23:30 UTC, becomes 07:30 on the
    // 10th in Shanghai (UTC+8), 00:30 on the 10th in Paris (UTC+1) and 19:30 on the 9th in
    // Toronto, where summer time makes it UTC-4. The separators, and the U+202F before AM, come
    // from ICU's locale data.
    void date_data()
    {
        QTest::addColumn<QString>("preferred");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("dateOnly");
        QTest::addColumn<QString>("withTime");
        QTest::newRow("zh-Hans y/MM/dd HH:mm")
            << "zh-Hans" << "Asia/Shanghai" << "2025/03/10" << "2025/03/10 07:30";
        QTest::newRow("en-US MM/dd/y, h:mm a")
            << "en-US" << "Asia/Shanghai" << "03/10/2025" << "03/10/2025, 7:30\u202FAM";
        QTest::newRow("fr-CA y-MM-dd HH 'h' mm")
            << "fr-CA" << "America/Toronto" << "2025-03-09" << "2025-03-09 19 h 30";
        QTest::newRow("fr dd/MM/y HH:mm") << "fr-FR" << "Europe/Paris" << "10/03/2025" << "10/03/2025 00:30";
        QTest::newRow("ko y. MM. dd. a h:mm")
            << "ko" << "Asia/Seoul" << "2025. 03. 10." << "2025. 03. 10. 오전 8:30";
        QTest::newRow("ja y/MM/dd H:mm") << "ja" << "Asia/Tokyo" << "2025/03/10" << "2025/03/10 8:30";
    }

    void date()
    {
        QFETCH(QString, preferred);
        QFETCH(QString, zone);
        QFETCH(QString, dateOnly);
        QFETCH(QString, withTime);
        // adoptDefault takes ownership of the zone and sets it for the whole process. It is not
        // put back afterwards, so a test whose result depends on the zone has to set its own. ICU
        // answers an unknown zone name with GMT instead of an error, so a misspelt name would show
        // as a wrong time.
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(icu::UnicodeString(zone.utf16(), zone.size())));
        m_preferred = {preferred};
        const auto language = makeLanguage();
        QCOMPARE(language->date(sample, false), dateOnly);
        QCOMPARE(language->date(sample, true), withTime);
    }

    // The first date() call matters: it gives the object the chance to keep a formatter for Tokyo.
    // The second must still use Los Angeles, where 23:30 UTC is 4:30 PM on the 9th (UTC-7).
    void dateFollowsAChangedTimeZone()
    {
        const auto language = makeLanguage();
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("Asia/Tokyo"));
        QCOMPARE(language->date(sample, true), QStringLiteral("03/10/2025, 8:30\u202FAM"));
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("America/Los_Angeles"));
        QCOMPARE(language->date(sample, true), QStringLiteral("03/09/2025, 4:30\u202FPM"));
    }
};

QTEST_GUILESS_MAIN(TestNoteLanguage)
#include "TestNoteLanguage.moc"
