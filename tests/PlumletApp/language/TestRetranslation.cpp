#include "WindowFixture.h"

#include "Language/Localization.h"

#include <QEvent>
#include <QRegularExpression>
#include <QTest>

namespace {

const QString placeholderKey = QStringLiteral("记下一件事…");

QString placeholder(const WindowFixture &app)
{
    return app.find(QStringLiteral("quickTaskText"))->property("placeholderText").toString();
}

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
        const QString pinKey = app.find(QStringLiteral("pinButton"))->property("text").toString();
        app.lang.setSelectionRawValue(QStringLiteral("fr"));
        const QString french = Localization::text(placeholderKey, LanguageChoice::fr);
        QVERIFY(french != placeholderKey);
        QCOMPARE(placeholder(app), french);
        QCOMPARE(app.find(QStringLiteral("pinButton"))->property("text").toString(),
                 Localization::text(pinKey, LanguageChoice::fr));
        app.lang.setSelectionRawValue(QStringLiteral("zh-Hans"));
        QCOMPARE(placeholder(app), placeholderKey);
    }

    void followingTheSystemRewordsWhenItsLanguageChanges()
    {
        WindowFixture app;
        QVERIFY(app.ready());
        QCOMPARE(app.lang.selection(), LanguageChoice::system);
        QCOMPARE(placeholder(app), placeholderKey);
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
        app.preferred = QStringList{QStringLiteral("pt-BR")};
        announceLocaleChange();
        QCOMPARE(placeholder(app), korean);
    }
};

QTEST_MAIN(TestRetranslation)
#include "TestRetranslation.moc"
