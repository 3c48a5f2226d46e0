#include "RadicaleServer.h"
#include "SyncState.h"
#include "WindowFixture.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

// The sync dialog and status line in the real window, against a real Radicale, with
// python3-caldav as the other client.
class TestSyncView : public QObject {
    Q_OBJECT

private:
    RadicaleServer m_server;

    // Summaries of the calendar's tasks as the other client sees them.
    QStringList peerSummaries(const QString &calendarUrl)
    {
        QProcess process;
        process.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(CALDAV_PEER), calendarUrl, RadicaleServer::user,
                                                           RadicaleServer::password, QStringLiteral("list")});
        if (!process.waitForFinished(60000))
            return {};
        QStringList summaries;
        const QRegularExpression summary(QStringLiteral("\"summary\": \"([^\"]*)\""));
        for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n'))
            summaries << summary.match(line).captured(1);
        return summaries;
    }

    void peer(const QString &calendarUrl, const QStringList &command)
    {
        QProcess process;
        process.start(QStringLiteral("/usr/bin/python3"),
                      QStringList{QStringLiteral(CALDAV_PEER), calendarUrl, RadicaleServer::user, RadicaleServer::password}
                          + command);
        process.waitForFinished(60000);
    }

private slots:
    void initTestCase()
    {
        // No secret service here: the app keeps the password for the session and says so.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
        QVERIFY2(m_server.start(), "Radicale doesn't start");
    }

    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void theMenuOpensTheDialog()
    {
        WindowFixture app;
        QVERIFY(app.ready());
        QVERIFY(!app.find("syncStatusLine")->isVisible());
        app.menu.trigger(int(MenuCommand::sync));
        QTRY_VERIFY(app.find("syncDialog") && app.find("syncDialog")->isVisible());
        app.press(Qt::Key_Escape);
        QTRY_VERIFY(!app.find("syncDialog")->isVisible());
    }

    // Chosen with the pointer from the menu, the dialog keeps the keyboard once the menu has
    // closed: what is typed goes into its fields, not into the board behind it; closed, it
    // gives the keyboard back.
    void theDialogFromTheMenuTakesTheKeys()
    {
        WindowFixture app;
        QVERIFY(app.ready());
        QTRY_VERIFY(app.find("quickTaskText")->hasActiveFocus());
        app.click(app.find(QStringLiteral("menuTitle-tuvelle")));
        const QString item = "menuItem-" + QString::number(int(MenuCommand::sync));
        QTRY_VERIFY(app.find(item) && app.find(item)->isVisible());
        app.click(app.find(item));
        QTRY_VERIFY(app.find("syncDialog") && app.find("syncDialog")->isVisible());
        QTRY_VERIFY(!app.find(item)->isVisible());
        QTest::qWait(50);
        app.type(QStringLiteral("dav"));
        QCOMPARE(app.find("syncServer")->property("text").toString(), QStringLiteral("dav"));
        QCOMPARE(app.view.quickAdd()->text(), QString());

        // Closed, it hands the keyboard back to the board.
        app.press(Qt::Key_Escape);
        QTRY_VERIFY(!app.find("syncDialog")->isVisible());
        QTRY_VERIFY(app.find("quickTaskText")->hasActiveFocus());
        app.type(QStringLiteral("tea"));
        QCOMPARE(app.view.quickAdd()->text(), QStringLiteral("tea"));
    }

    // The narrowest window, in the language with the longest labels: every field and button
    // stays inside the dialog.
    void theDialogFitsANarrowWindow()
    {
        WindowFixture app(QStringLiteral("fr"));
        QVERIFY(app.ready());
        app.window->resize(320, app.window->height());
        QTRY_COMPARE(app.window->width(), 320);
        app.menu.trigger(int(MenuCommand::sync));
        QTRY_VERIFY(app.find("syncDialog") && app.find("syncDialog")->isVisible());
        QQuickItem *content = app.find("syncDialog");
        QTRY_VERIFY(content->width() <= 320);
        const auto inside = [content](const char *name) {
            QQuickItem *item = content->findChild<QQuickItem *>(QLatin1String(name));
            const QRectF box = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
            return box.left() >= 0 && box.right() <= content->width() + 0.5;
        };
        for (const char *name : {"syncServer", "syncCalendar", "syncClose", "syncNow"})
            QTRY_VERIFY2(inside(name), name);
    }

    void syncsThroughTheDialogBothWays()
    {
        WindowFixture app(QStringLiteral("en"));
        QVERIFY(app.ready());
        app.menu.trigger(int(MenuCommand::sync));
        QTRY_VERIFY(app.find("syncDialog") && app.find("syncDialog")->isVisible());
        app.find("syncServer")->setProperty("text", m_server.url());
        app.find("syncUser")->setProperty("text", QString::fromLatin1(RadicaleServer::user));
        app.find("syncPassword")->setProperty("text", QString::fromLatin1(RadicaleServer::password));
        app.click(app.find("syncNow"));
        QTRY_VERIFY_WITH_TIMEOUT(app.sync.configured(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(app.sync.status().startsWith(QStringLiteral("Last synced")), 30000);
        QTRY_VERIFY(app.sync.sessionPasswordOnly());
        QCOMPARE(app.find("syncDialogStatus")->property("text").toString(), app.sync.status());
        app.press(Qt::Key_Escape);
        QTRY_VERIFY(app.find("syncStatusLine")->isVisible());
        QCOMPARE(app.find("syncStatusLine")->property("text").toString(), app.sync.status());
        // The line is worded again when the language changes.
        app.lang.setSelectionRawValue(QStringLiteral("fr"));
        QVERIFY(!app.sync.status().startsWith(QStringLiteral("Last synced")));
        QCOMPARE(app.find("syncStatusLine")->property("text").toString(), app.sync.status());
        app.lang.setSelectionRawValue(QStringLiteral("en"));
        // The line opens the dialog too.
        app.click(app.find("syncStatusLine"));
        QTRY_VERIFY(app.find("syncDialog")->isVisible());
        app.press(Qt::Key_Escape);
        QTRY_VERIFY(!app.find("syncDialog")->isVisible());

        // A task added here goes up a few seconds later, without asking.
        const QString calendar =
            SyncState::load(SyncState::pathFor(app.store.fileURL())).account.calendar.toString();
        app.store.add(QStringLiteral("Added in the window"), TodoPriority::normal, std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(peerSummaries(calendar).contains(QStringLiteral("Added in the window")), 30000);

        // One completed by the other client leaves the board on "Sync Now".
        const TodoItem task = app.store.pendingItems().first();
        QTRY_VERIFY_WITH_TIMEOUT(!app.sync.running(), 30000);
        peer(calendar, {QStringLiteral("complete"), task.id.toString(QUuid::WithoutBraces).toUpper()});
        app.sync.syncNow();
        QTRY_VERIFY_WITH_TIMEOUT(app.store.pendingItems().isEmpty(), 30000);
        QVERIFY(app.store.items().first().isCompleted());
    }

    // Why it failed reads in the window's language, and again in the next one chosen.
    void aFailureReadsInTheWindowsLanguage()
    {
        WindowFixture app(QStringLiteral("fr"));
        QVERIFY(app.ready());
        app.menu.trigger(int(MenuCommand::sync));
        QTRY_VERIFY(app.find("syncDialog") && app.find("syncDialog")->isVisible());
        app.find("syncServer")->setProperty("text", m_server.url());
        app.find("syncUser")->setProperty("text", QString::fromLatin1(RadicaleServer::user));
        app.find("syncPassword")->setProperty("text", QStringLiteral("wrong horse"));
        app.click(app.find("syncNow"));
        QTRY_VERIFY_WITH_TIMEOUT(app.sync.failed(), 30000);
        QVERIFY(!app.sync.configured());
        const QQuickItem *status = app.find("syncDialogStatus");
        QCOMPARE(status->property("text").toString(),
                 QStringLiteral("Échec de la synchronisation\u00A0: le serveur a refusé le nom d’utilisateur ou le mot de passe"));
        app.lang.setSelectionRawValue(QStringLiteral("ja"));
        QCOMPARE(status->property("text").toString(),
                 QStringLiteral("同期に失敗しました：サーバがユーザ名またはパスワードを拒否しました"));
    }

    void cleanupTestCase() { m_server.stop(); }
};

QTEST_MAIN(TestSyncView)
#include "TestSyncView.moc"
