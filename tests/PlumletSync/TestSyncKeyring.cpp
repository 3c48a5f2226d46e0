/*
 * Runs the command line against a live Radicale server and a private secret service, and checks
 * where the CalDAV password ends up. The slots form one story and depend on Qt Test running them
 * in declaration order: setup stores the password, a plain sync uses it, the entry is cleared and
 * sync fails, then files and output are searched for it. m_desktop is built up step by step while
 * the services start, and later processes get a copy of it. The cli helper gathers all output in
 * m_everythingPrinted for the last check.
 */
#include "CliRun.h"
#include "RadicaleServer.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// tuvelle-cli with a real secret service: gnome-keyring on a private session bus, in a
// temporary home, so the user's own keyring is never touched.
class TestSyncKeyring : public QObject {
    Q_OBJECT

private:
    // Declared first so that it is destroyed last: the process members below go before the
    // directory they work in is removed.
    QTemporaryDir m_root;
    RadicaleServer m_server;
    QProcess m_bus;
    QProcess m_keyring;
    QProcessEnvironment m_desktop;  // secret-tool's: the private bus and the temporary home
    QString m_directory;
    QString m_everythingPrinted;    // all the command line said, its diagnostics included

    QProcessEnvironment cliEnvironmentHere() const
    {
        // Starts from the shared test environment, then overrides just the variables that lead to
        // the private bus and home. m_desktop must be complete by then, bus address included, or
        // empty values would be passed on.
        QProcessEnvironment env = cliEnvironment(m_directory);
        for (const char *name : {"HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "DBUS_SESSION_BUS_ADDRESS"})
            env.insert(QLatin1String(name), m_desktop.value(QLatin1String(name)));
        // Turns on the program's own log categories, so that a password leaking into a diagnostic
        // would be caught too.
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tuvelle.*=true"));
        return env;
    }

    CliResult cli(const QStringList &arguments)
    {
        const CliResult result = runCli(m_directory, arguments, cliEnvironmentHere());
        // Both streams are kept, whatever the exit code, since an error message could leak the
        // password as well.
        m_everythingPrinted += result.out + result.err;
        return result;
    }

    // The value of the entry's user attribute, which has to match what setup stores or lookups
    // find nothing. It contains the server's URL, so the server must be running first.
    QString key() const { return QStringLiteral("caldav %1 %2").arg(QLatin1String(RadicaleServer::user), m_server.url()); }

    // Runs secret-tool on the private bus; its standard output, or nothing when it fails.
    std::optional<QByteArray> secretTool(const QStringList &arguments, const QByteArray &input = {})
    {
        QProcess tool;
        tool.setProcessEnvironment(m_desktop);
        tool.start(QStringLiteral("secret-tool"), arguments);
        tool.write(input);
        tool.waitForBytesWritten(5000);
        // Closing the channel gives the tool its end of input, so it can't sit waiting for more
        // until the timeout.
        tool.closeWriteChannel();
        if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
            return std::nullopt;
        return tool.readAllStandardOutput();
    }

    std::optional<QByteArray> storedPassword()
    {
        return secretTool({QStringLiteral("lookup"), QStringLiteral("server"), QStringLiteral("io.github.tuvelle.Tuvelle"),
                           QStringLiteral("user"), key()});
    }

    bool startSecretService()
    {
        for (const char *folder : {"home", "home/share", "home/config", "run"})
            QDir().mkpath(m_root.filePath(QLatin1String(folder)));
        // Owner-only access, as the XDG base directory rules demand of a runtime directory.
        QFile::setPermissions(m_root.filePath(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_desktop = QProcessEnvironment::systemEnvironment();
        m_desktop.insert(QStringLiteral("HOME"), m_root.filePath(QStringLiteral("home")));
        m_desktop.insert(QStringLiteral("XDG_DATA_HOME"), m_root.filePath(QStringLiteral("home/share")));
        m_desktop.insert(QStringLiteral("XDG_CONFIG_HOME"), m_root.filePath(QStringLiteral("home/config")));
        m_desktop.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_root.filePath(QStringLiteral("run")));
        // Taken out of the copied system environment, so that processes started with it don't find
        // the user's X display.
        m_desktop.remove(QStringLiteral("DISPLAY"));

        m_bus.setProcessEnvironment(m_desktop);
        // With --nofork the daemon stays our child, so cleanup can end it, and --print-address=1
        // sends its address to standard output, where the loop below reads it.
        m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                    QStringLiteral("--print-address=1")});
        if (!m_bus.waitForStarted(10000))
            return false;
        // The address may arrive in pieces, so this waits for a whole line. It gives up when
        // nothing comes for ten seconds or the daemon exits.
        while (!m_bus.canReadLine()) {
            if (!m_bus.waitForReadyRead(10000))
                return false;
        }
        // Replaces any address inherited from the user's session. This has to happen before
        // m_desktop is handed to the keyring, because setProcessEnvironment takes a copy.
        m_desktop.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(m_bus.readLine()).trimmed());

        // A throwaway keyring, made and unlocked with a throwaway password read from stdin.
        m_keyring.setProcessEnvironment(m_desktop);
        m_keyring.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_keyring.start(QStringLiteral("gnome-keyring-daemon"), {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                                                                 QStringLiteral("--components=secrets")});
        if (!m_keyring.waitForStarted(10000))
            return false;
        m_keyring.write("unlock");
        m_keyring.waitForBytesWritten(5000);
        // The end of input marks the end of the password. No line break is written, so none can
        // become part of it.
        m_keyring.closeWriteChannel();
        // Ready once it owns the service's name. Asking the service itself sooner would have the
        // bus start a second, locked keyring.
        for (int attempt = 0; attempt < 100; ++attempt) {
            // The question goes to the bus daemon itself, which answers without starting the
            // service. With 100 attempts and a 100 ms pause after each, the pauses alone allow
            // about ten seconds.
            QProcess ask;
            ask.setProcessEnvironment(m_desktop);
            ask.start(QStringLiteral("dbus-send"), {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                                                    QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                    QStringLiteral("org.freedesktop.DBus.NameHasOwner"),
                                                    QStringLiteral("string:org.freedesktop.secrets")});
            if (ask.waitForFinished(5000) && ask.readAllStandardOutput().contains("boolean true"))
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    // Every file the command line keeps: the data, its sync state and backups, the settings.
    QStringList filesHoldingThePassword()
    {
        QStringList found;
        for (const QString &folder : {m_directory, m_directory + QStringLiteral("-settings")}) {
            // Hidden files and subfolders are included, so a dot file can't escape the search. The
            // match is on raw bytes, so it finds the password only where it is written verbatim.
            QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                QFile file(files.next());
                if (file.open(QIODevice::ReadOnly) && file.readAll().contains(RadicaleServer::password))
                    found << file.fileName();
            }
        }
        return found;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        QVERIFY2(startSecretService(), "the secret service doesn't start");
        QVERIFY2(m_server.start(), "Radicale doesn't start");
        m_directory = m_root.filePath(QStringLiteral("data"));
    }

    void setupKeepsThePasswordInTheSecretService()
    {
        // The keyring must start out empty, or the lookup after setup would prove nothing.
        QVERIFY(!storedPassword());
        const CliResult setup = cli({QStringLiteral("sync"), QStringLiteral("setup"), QStringLiteral("--url"), m_server.url(),
                                     QStringLiteral("--user"), RadicaleServer::user, QStringLiteral("--password-file"),
                                     m_server.passwordFile()});
        QCOMPARE(setup.exitCode, 0);
        QVERIFY2(!setup.out.contains(QStringLiteral("not remembered")), qPrintable(setup.out));
        QCOMPARE(storedPassword().value_or("nothing"), QByteArray(RadicaleServer::password));
    }

    void aLaterSyncTakesItFromThere()
    {
        QCOMPARE(cli({QStringLiteral("add"), QStringLiteral("Return the library books")}).exitCode, 0);
        // No password option is given here, unlike in setup, so the sync has to find the password
        // itself. The task just added is the one upload expected in "up 1, down 0".
        const CliResult synced = cli({QStringLiteral("sync")});
        QCOMPARE(synced.exitCode, 0);
        QVERIFY2(synced.out.contains(QStringLiteral("up 1, down 0")), qPrintable(synced.out + synced.err));
        // Shows that logging really was on. Without it the search of the output for the password
        // would pass while covering no diagnostics.
        QVERIFY2(synced.err.contains(QStringLiteral("tuvelle.sync")), "the diagnostics are on");
    }

    // Without the entry there is no password: the sync did take it from the secret service.
    void withoutTheEntryThereIsNoPassword()
    {
        // The entry stays cleared from here on, so a slot that needs a working sync must be
        // declared above this one.
        QVERIFY(secretTool({QStringLiteral("clear"), QStringLiteral("server"), QStringLiteral("io.github.tuvelle.Tuvelle"),
                            QStringLiteral("user"), key()}));
        QVERIFY(!storedPassword());
        const CliResult none = cli({QStringLiteral("sync")});
        QCOMPARE(none.exitCode, 1);
        QVERIFY2(none.err.contains(QStringLiteral("none is stored in the secret service")), qPrintable(none.err));
        QVERIFY2(none.err.contains(QStringLiteral("--password-file")), qPrintable(none.err));
    }

    void thePasswordIsKeptNowhereElse()
    {
        // This check and the next keep the test from passing on nothing: a sync must have written
        // its state, and output must have been gathered by the earlier slots.
        QVERIFY(QFile::exists(m_directory + QStringLiteral("/todos.json.sync")));
        QVERIFY(!m_everythingPrinted.isEmpty());
        QVERIFY(!m_everythingPrinted.contains(QLatin1String(RadicaleServer::password)));
        QCOMPARE(filesHoldingThePassword(), QStringList());
    }

    void cleanupTestCase()
    {
        m_server.stop();
        // The keyring goes first because it is a client of the bus. Each process gets five seconds
        // to end politely before it is killed.
        for (QProcess *process : {&m_keyring, &m_bus}) {
            process->terminate();
            if (!process->waitForFinished(5000)) {
                process->kill();
                process->waitForFinished();
            }
        }
    }
};

// Guiless, so only a core application is created and no display is needed. The .moc include below
// is required because the Q_OBJECT class lives in a source file.
QTEST_GUILESS_MAIN(TestSyncKeyring)
#include "TestSyncKeyring.moc"
