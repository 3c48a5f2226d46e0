/*
 * Runs the app's reminder parts against a mock notification server and reads the server's log to
 * see what was shown. Except where the server is meant to be absent, a test starts the mock,
 * builds an App over a new directory, lets real time pass and counts the Notify calls. A second
 * App over the same directory stands for a restart. Actions go the other way, as signals the mock
 * is told to emit. The mock owns a well-known bus name, so cleanup has to stop it before the next
 * test.
 */
#include "Language/NoteLanguage.h"
#include "Storage/Archive.h"
#include "TodoStore.h"
#include "reminders/NotificationService.h"
#include "reminders/Reminders.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// Reminders through a real notification server: python3-dbusmock's notification daemon on
// the private session bus this test runs in (see the test's command: dbus-run-session).
class TestReminders : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_root;
    // Numbers both the daemon logs and the data directories, so no test reads another's calls or
    // tasks.
    int m_count = 0;
    std::unique_ptr<QProcess> m_daemon;
    QString m_log;

    // One process's worth of the app's reminder parts over a data directory and settings.
    struct App {
        // The order of these members matters: Reminders is built from the four before it, and
        // destruction runs in reverse, so it goes before the parts it was given.
        std::unique_ptr<QSettings> settings;
        std::unique_ptr<TodoStore> store;
        std::unique_ptr<NoteLanguage> language;
        std::unique_ptr<NotificationService> service;
        std::unique_ptr<Reminders> reminders;

        // Settings and store both live under the directory, so an App built there later finds what
        // this one saved.
        App(const QString &directory)
            : settings(std::make_unique<QSettings>(directory + "/settings/Plumlet.conf", QSettings::IniFormat)),
              store(std::make_unique<TodoStore>(directory)),
              language(std::make_unique<NoteLanguage>(*settings, [] { return QStringList{"en-US"}; })),
              service(std::make_unique<NotificationService>()),
              reminders(std::make_unique<Reminders>(*store, *language, *settings, *service))
        {
        }
    };

    // Succeeds once the server's name is on the bus, not merely once the process runs, since a
    // notification sent before that would find no server. Gives up after about ten seconds of
    // polling. The capabilities are the words the mock reports, such as "body actions".
    bool startDaemon(const QString &capabilities)
    {
        m_log = m_root.filePath(QStringLiteral("daemon%1.log").arg(++m_count));
        m_daemon = std::make_unique<QProcess>();
        m_daemon->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_daemon->start(QStringLiteral("/usr/bin/python3"),
                        {"-m", "dbusmock", "--template", "notification_daemon", "-l", m_log, "-p",
                         QStringLiteral(R"({"capabilities": "%1"})").arg(capabilities)});
        if (!m_daemon->waitForStarted(10000))
            return false;
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        for (int waited = 0; waited < 10000; waited += 50) {
            if (bus->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications")))
                return true;
            QTest::qWait(50);
        }
        return false;
    }

    void stopDaemon()
    {
        if (!m_daemon)
            return;
        // A process still running after five seconds is killed when reset() destroys the QProcess.
        m_daemon->terminate();
        m_daemon->waitForFinished(5000);
        m_daemon.reset();
        // The bus lets the name go a moment after the process ends; the next test's daemon
        // must not be taken for this one.
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        for (int waited = 0; waited < 10000 && bus->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications"));
             waited += 50)
            QTest::qWait(50);
    }

    // The Notify calls the daemon logged so far, one line each.
    QStringList notifyCalls() const
    {
        // A log that can't be opened counts as no calls, so a waiting test keeps polling until the
        // daemon has written one.
        QFile file(m_log);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList calls;
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (line.contains(" Notify "))
                calls.append(QString::fromUtf8(line));
        }
        return calls;
    }

    QString freshDirectory() { return m_root.filePath(QStringLiteral("data%1").arg(++m_count)); }

    static void invoke(uint id, const QString &action)
    {
        QDBusInterface mock(QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
                            QStringLiteral("org.freedesktop.DBus.Mock"));
        // Through its own interface the mock is told to send the signal a real server sends when
        // the user clicks a button. The signature "us" means an unsigned number and a string,
        // which is why the id is a uint.
        mock.call(QStringLiteral("EmitSignal"), QStringLiteral("org.freedesktop.Notifications"),
                  QStringLiteral("ActionInvoked"), QStringLiteral("us"), QVariantList{id, action});
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        // A skip in initTestCase skips the tests that follow as well.
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("needs a session bus: run it through dbus-run-session, as its test command does");
        // startDaemon waits for this name, so a server already holding it would be taken for the
        // mock, and its calls would be missing from the log.
        if (QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications")))
            QSKIP("a notification server already runs on this bus: run it through dbus-run-session");
        qputenv("TZ", "UTC");
    }

    // Runs after a failed test too, where the test function was left early with its daemon still
    // up.
    void cleanup() { stopDaemon(); }

    void aDeadlineBringsOneNotificationWhoseCompleteActionWorks()
    {
        QVERIFY(startDaemon(QStringLiteral("body actions")));
        const QString directory = freshDirectory();
        QUuid id;
        {
            App app(directory);
            // Due two seconds ahead, so the check below finds nothing to show yet, and the
            // notification has to come later without a second check.
            id = app.store->add(QStringLiteral("Call the dentist"), TodoPriority::high,
                                currentInstant() + Seconds(2)).id;
            app.reminders->check();
            QVERIFY(notifyCalls().isEmpty());
            QTRY_COMPARE_WITH_TIMEOUT(notifyCalls().size(), 1, 15000);
            const QString call = notifyCalls().first();
            QVERIFY2(call.contains("\"Call the dentist\""), qPrintable(call));
            QVERIFY2(call.contains("\"complete\", \"Complete\"") && call.contains("\"open\", \"Open\""), qPrintable(call));
            QVERIFY2(call.contains("io.github.tuvelle.Tuvelle"), qPrintable(call));
            // High priority is sent as urgency 2, the critical level of the notification protocol.
            // The hint is accepted in either quote style.
            QVERIFY2(call.contains("'urgency': 2") || call.contains("\"urgency\": 2"), qPrintable(call));
            // The mock numbers its notifications from 1.
            invoke(1, QStringLiteral("complete"));
            QTRY_VERIFY_WITH_TIMEOUT(app.store->pendingItems().isEmpty(), 15000);
            // Decodes the file itself, so the completion is shown to be saved and not just held in
            // memory.
            const Archive onDisk = Archive::decode([&] {
                QFile file(app.store->fileURL());
                return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            }());
            QVERIFY(onDisk.items.first().isCompleted());
            // Leaves time for an unwanted second notification, which the count below would catch.
            QTest::qWait(1500);
            QCOMPARE(notifyCalls().size(), 1);
        }
        // A restart, with the task reopened: its reminder was shown, so nothing comes.
        App again(directory);
        // Open again and past its deadline, the task would qualify for a reminder; what the first
        // App recorded has to hold it back.
        again.store->setCompleted(id, false);
        again.reminders->check();
        QTest::qWait(1500);
        QCOMPARE(notifyCalls().size(), 1);
    }

    void aShownReminderStaysShownAfterARestart()
    {
        QVERIFY(startDaemon(QStringLiteral("body actions")));
        const QString directory = freshDirectory();
        {
            // The scope ends the first App before the second opens the same directory. The daemon
            // and its log go on, so the last count covers both.
            App app(directory);
            app.store->add(QStringLiteral("water the plants"), TodoPriority::normal, currentInstant() + Seconds(1));
            app.reminders->check();
            QTRY_COMPARE_WITH_TIMEOUT(notifyCalls().size(), 1, 15000);
        }
        App again(directory);
        again.reminders->check();
        QTest::qWait(1500);
        QCOMPARE(notifyCalls().size(), 1);
    }

    // Deleting a task whose reminder came and taking the deletion back, or editing its
    // deadline away and back, brings the same reminder again only once it is a new deadline.
    void aShownReminderStaysShownWhenItsTaskComesBack()
    {
        QVERIFY(startDaemon(QStringLiteral("body actions")));
        App app(freshDirectory());
        // Kept in a variable because the deadline is later restored to exactly this value.
        const Instant due = currentInstant() + Seconds(1);
        const TodoItem task = app.store->add(QStringLiteral("feed the cat"), TodoPriority::normal, due);
        app.reminders->check();
        QTRY_COMPARE_WITH_TIMEOUT(notifyCalls().size(), 1, 15000);

        // A check runs after each step, also while the task is gone or has another deadline. A
        // record that forgot the reminder at such a moment would show it again at the end.
        const QList<RemovedTask> removed = app.store->remove({task.id});
        app.reminders->check();
        app.store->putBack(removed);
        app.reminders->check();
        app.store->update(task.id, task.text, task.priority, due + Seconds(3600));
        app.reminders->check();
        app.store->update(task.id, task.text, task.priority, due);
        app.reminders->check();
        QTest::qWait(1500);
        QCOMPARE(notifyCalls().size(), 1);

        // A deadline of right now is a new one, so a second reminder is due. No check is asked for
        // here: the change in the store has to bring it.
        app.store->update(task.id, task.text, task.priority, currentInstant());
        QTRY_COMPARE_WITH_TIMEOUT(notifyCalls().size(), 2, 15000);
    }

    void missedDeadlinesJoinOneSummary()
    {
        QVERIFY(startDaemon(QStringLiteral("body actions")));
        App app(freshDirectory());
        for (const char *text : {"pay rent", "send invoice", "book flight"})
            app.store->add(QString::fromUtf8(text), TodoPriority::normal, currentInstant() - Seconds(3600));
        // Not due yet, so it must stay out of the summary's count of three.
        app.store->add(QStringLiteral("later"), TodoPriority::normal, currentInstant() + Seconds(3600));
        app.reminders->check();
        QTRY_COMPARE_WITH_TIMEOUT(notifyCalls().size(), 1, 15000);
        QVERIFY2(notifyCalls().first().contains("\"3 tasks are overdue\""), qPrintable(notifyCalls().first()));
        QTest::qWait(500);
        QCOMPARE(notifyCalls().size(), 1);
    }

    void earlyReminderFollowsTheSetting()
    {
        QVERIFY(startDaemon(QStringLiteral("body")));
        App app(freshDirectory());
        // 14 * 60 + 1 = 841 seconds ahead, which is inside a lead of 15 minutes (900 seconds), so
        // nothing shows until that lead is chosen.
        app.store->add(QStringLiteral("meeting"), TodoPriority::normal, currentInstant() + Seconds(14 * 60 + 1));
        app.reminders->check();
        QTest::qWait(500);
        QVERIFY(notifyCalls().isEmpty());
        // With this lead the early moment passed 59 seconds ago, so changing the setting must
        // bring the reminder without a call to check().
        app.reminders->setLeadMinutes(15);
        QCOMPARE(app.settings->value("reminderLead").toInt(), 15);
        QTRY_COMPARE_WITH_TIMEOUT(notifyCalls().size(), 1, 15000);
        // A server without actions gets none.
        QVERIFY2(notifyCalls().first().contains("\"meeting\"") && !notifyCalls().first().contains("Complete"),
                 qPrintable(notifyCalls().first()));
    }

    void withoutAServerNothingFails()
    {
        App app(freshDirectory());
        app.store->add(QStringLiteral("no desktop"), TodoPriority::normal, currentInstant() - Seconds(1));
        // Has to come before the check that logs the message. QTest also fails the test if the
        // message doesn't appear, so this asserts that the missing server is reported.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^no notification service"));
        app.reminders->check();
        QTest::qWait(1000);
        app.store->add(QStringLiteral("still fine"), TodoPriority::normal, std::nullopt);
        QCOMPARE(app.store->pendingItems().size(), 2);
    }
};

QTEST_MAIN(TestReminders)
#include "TestReminders.moc"
