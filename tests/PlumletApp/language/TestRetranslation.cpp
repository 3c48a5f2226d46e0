/*
 * Checks that a window already on screen changes its wording when the language does, without being
 * rebuilt. The language changes in two ways: by a selection in the app, or by a locale event while
 * the app follows the system, whose preferred languages the fixture supplies. After either, the
 * tests read the items at once and without waiting, so the new words must be in place when the
 * call returns. Texts are looked up anew for every check.
 */
#include "WindowFixture.h"

#include "Language/Localization.h"

#include <QEvent>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <chrono>

namespace {

// The Chinese text is both the key for the translations and what the window shows in Chinese, so
// one constant serves for lookup and comparison.
const QString placeholderKey = QStringLiteral("记下一件事…");

QString placeholder(const WindowFixture &app)
{
    return app.find(QStringLiteral("quickTaskText"))->property("placeholderText").toString();
}

// Every text the window shows, in the visual tree, where rows and loaded items live.
QStringList shownTexts(const QQuickItem *item)
{
    QStringList texts;
    // inherits() also accepts types derived from the Quick text item. Visibility is not checked,
    // so texts of hidden items are in the list too.
    if (item->inherits("QQuickText"))
        texts << item->property("text").toString();
    // childItems() follows visual parents. Rows made by a view hang there, while the QObject
    // children may not include them.
    for (const QQuickItem *child : item->childItems())
        texts << shownTexts(child);
    return texts;
}

// Sends the event straight to the application object. sendEvent() returns only after it has been
// handled, so the event can live on the stack and the caller can check the result at once.
void announceLocaleChange()
{
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
}

} // namespace

class TestRetranslation : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }

    void choosingALanguageRewordsTheLiveWindow()
    {
        WindowFixture app;
        QVERIFY(app.ready());
        QCOMPARE(placeholder(app), placeholderKey);
        // Read while the window is still in Chinese, so that it can serve as the key for the
        // French text below.
        const QString pinKey = app.find(QStringLiteral("pinButton"))->property("text").toString();
        app.lang.setSelectionRawValue(QStringLiteral("fr"));
        const QString french = Localization::text(placeholderKey, LanguageChoice::fr);
        // If the French text equalled the key, the next check would pass even with a window that
        // never changed.
        QVERIFY(french != placeholderKey);
        QCOMPARE(placeholder(app), french);
        QCOMPARE(app.find(QStringLiteral("pinButton"))->property("text").toString(),
                 Localization::text(pinKey, LanguageChoice::fr));
        app.lang.setSelectionRawValue(QStringLiteral("zh-Hans"));
        QCOMPARE(placeholder(app), placeholderKey);
    }

    // Dates and countdowns are worded by the language too, not by the translator alone.
    void choosingALanguageRewordsTheDatesShown()
    {
        WindowFixture app;
        QVERIFY(app.ready());
        // 24 * 5 + 6 is 126 hours, so the deadline is five days and six hours ahead.
        const Instant due = std::chrono::system_clock::now() + std::chrono::hours(24 * 5 + 6);
        const TodoItem task = app.store.add(QStringLiteral("call the bank"), TodoPriority::normal, due);
        // Collects the texts again on each call and looks for one that matches as a whole.
        const auto shows = [&app](const QString &text) { return shownTexts(app.window->contentItem()).contains(text); };
        QTRY_VERIFY(shows(app.lang.date(task.createdAt, false)));
        for (const QString &language : {QStringLiteral("en"), QStringLiteral("ko")}) {
            app.lang.setSelectionRawValue(language);
            // The expected wording is asked for after the switch, because date() and deadline()
            // answer in the language then selected.
            const QString created = app.lang.date(task.createdAt, false);
            const QString left = app.lang.deadline(due, std::chrono::system_clock::now());
            QVERIFY2(shows(created), qPrintable(created));
            QVERIFY2(shows(left), qPrintable(left));
        }
        // The history words its dates inside translated labels.
        app.view.history();
        // Here the date is only part of a longer label, so a substring is enough where shows()
        // would find nothing.
        const auto showsPart = [&app](const QString &part) {
            const QStringList texts = shownTexts(app.window->contentItem());
            return std::any_of(texts.cbegin(), texts.cend(), [&part](const QString &text) { return text.contains(part); });
        };
        QTRY_VERIFY(showsPart(app.lang.date(due, true)));
        app.lang.setSelectionRawValue(QStringLiteral("fr"));
        QVERIFY2(showsPart(app.lang.date(due, true)), qPrintable(app.lang.date(due, true)));
    }

    void followingTheSystemRewordsWhenItsLanguageChanges()
    {
        WindowFixture app;
        QVERIFY(app.ready());
        QCOMPARE(app.lang.selection(), LanguageChoice::system);
        QCOMPARE(placeholder(app), placeholderKey);
        // The list is changed before the event is sent, so whoever handles the event finds the new
        // language. The region is ignored in the match: ja-JP leads to ja.
        app.preferred = QStringList{QStringLiteral("ja-JP")};
        announceLocaleChange();
        QCOMPARE(placeholder(app), Localization::text(placeholderKey, LanguageChoice::ja));
    }

    void aChosenLanguageIgnoresTheSystemsChange()
    {
        WindowFixture app;
        QVERIFY(app.ready());
        app.lang.setSelectionRawValue(QStringLiteral("ko"));
        const QString korean = Localization::text(placeholderKey, LanguageChoice::ko);
        QCOMPARE(placeholder(app), korean);
        // Portuguese is a language the app has, so the text stays Korean because of the selection
        // and not for want of a translation.
        app.preferred = QStringList{QStringLiteral("pt-BR")};
        announceLocaleChange();
        QCOMPARE(placeholder(app), korean);
    }
};

QTEST_MAIN(TestRetranslation)
#include "TestRetranslation.moc"
