/*
 * Checks how the command-line program treats the certificate of an https server. Two certificates
 * are made at the start and Radicale serves the first; the program is then set up with no pin, the
 * right pin or a wrong one. A refused run is judged by comparing the data file byte for byte with
 * a copy taken before. For an accepted run, a separate CalDAV client lists what the server holds,
 * so the program's own report isn't the only evidence. One test swaps the certificate between runs
 * and must put the first one back before that client can connect again.
 */
#include "CliRun.h"
#include "RadicaleServer.h"
#include "Storage/Archive.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// tuvelle-cli against a real Radicale serving https with a self-signed certificate: refused
// unless the user pinned that very certificate, and a refused run changes nothing.
class TestSyncHttps : public QObject {
    Q_OBJECT

private:
    // Holds the certificates, their keys and the data directories, and removes them when the test
    // object goes.
    QTemporaryDir m_root;
    RadicaleServer m_server;
    int m_count = 0;
    QString m_fingerprint;       // the certificate the server shows
    QString m_otherFingerprint;  // one it doesn't

    // A fresh self-signed certificate for 127.0.0.1; its SHA-256 fingerprint as openssl prints it.
    QString makeCertificate(const QString &name)
    {
        // serveWith() and serverSummaries() build the same paths from the name, so the endings
        // must stay alike in all three.
        const QString certificate = m_root.filePath(name + QStringLiteral(".pem"));
        const QString key = m_root.filePath(name + QStringLiteral(".key"));
        QProcess openssl;
        // "-nodes" leaves the key unencrypted, so the server can load it without a passphrase. The
        // subjectAltName entry names the IP address, which a verifying client compares with the
        // address it connects to.
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                       QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                       QStringLiteral("-keyout"), key, QStringLiteral("-out"), certificate, QStringLiteral("-days"),
                       QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1")});
        // This function returns a value, so QVERIFY can't be used; without a certificate no test
        // here could run, and the program ends.
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            qFatal("openssl can't make a certificate: %s", openssl.readAllStandardError().constData());
        openssl.start(QStringLiteral("openssl"), {QStringLiteral("x509"), QStringLiteral("-in"), certificate, QStringLiteral("-noout"),
                                                  QStringLiteral("-fingerprint"), QStringLiteral("-sha256")});
        openssl.waitForFinished(30000);
        const QString printed = QString::fromLatin1(openssl.readAllStandardOutput()).trimmed();
        // openssl prints a label, "=" and the fingerprint, so a line ending in "=AB:CD" gives
        // "AB:CD".
        return printed.section(u'=', 1);
    }

    // Restarts Radicale with the named certificate and key. The calendar address stored at setup
    // is used again after a restart, so the server has to come back at the same address with its
    // tasks kept.
    void serveWith(const QString &name)
    {
        m_server.stop();
        m_server.useCertificate(m_root.filePath(name + QStringLiteral(".pem")), m_root.filePath(name + QStringLiteral(".key")));
        QVERIFY2(m_server.start(), "Radicale doesn't start");
    }

    // Returns a new path at each call without creating the directory.
    QString freshDirectory() { return m_root.filePath(QStringLiteral("data%1").arg(++m_count)); }

    CliResult cli(const QString &directory, const QStringList &arguments)
    {
        QProcessEnvironment env = cliEnvironment(directory);
        // No session bus can be reached at this address, so the run doesn't depend on services of
        // the desktop it is started from.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
        return runCli(directory, arguments, env);
    }

    CliResult setup(const QString &directory, const QString &url, const QString &pin)
    {
        QStringList arguments{QStringLiteral("sync"),   QStringLiteral("setup"), QStringLiteral("--url"),
                              url,                      QStringLiteral("--user"), RadicaleServer::user,
                              QStringLiteral("--password-file"), m_server.passwordFile()};
        // An empty pin leaves the option out altogether, so the certificate has to pass the
        // ordinary check.
        if (!pin.isEmpty())
            arguments << QStringLiteral("--pin-sha256") << pin;
        return cli(directory, arguments);
    }

    CliResult sync(const QString &directory)
    {
        return cli(directory, {QStringLiteral("sync"), QStringLiteral("--password-file"), m_server.passwordFile()});
    }

    // The summaries the server holds, as python3-caldav sees them, verifying the certificate.
    QStringList serverSummaries(const QString &calendarUrl)
    {
        QProcess peer;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The client accepts the "served" certificate alone, so this function works only while the
        // server shows that one.
        env.insert(QStringLiteral("CALDAV_PEER_CA"), m_root.filePath(QStringLiteral("served.pem")));
        peer.setProcessEnvironment(env);
        peer.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(CALDAV_PEER), calendarUrl, RadicaleServer::user,
                                                         RadicaleServer::password, QStringLiteral("list")});
        if (!peer.waitForFinished(60000) || peer.exitCode() != 0)
            qFatal("the peer client fails: %s", peer.readAllStandardError().constData());
        QStringList summaries;
        for (const QByteArray &line : peer.readAllStandardOutput().split('\n')) {
            // The client prints one JSON object a line; the blank piece after the last newline is
            // skipped.
            if (!line.trimmed().isEmpty())
                summaries << QJsonDocument::fromJson(line).object().value(QStringLiteral("summary")).toString();
        }
        // Sorted, so the result doesn't depend on the order the server lists its items in.
        summaries.sort();
        return summaries;
    }

    static QString chosenCalendar(const QString &setupOutput)
    {
        // A line "* tuvelle  X" gives X. The multiline option lets ^ and $ match at each line of
        // the output; without a match the result is empty.
        const QRegularExpression chosen(QStringLiteral("^\\* tuvelle  (\\S+)$"), QRegularExpression::MultilineOption);
        return chosen.match(setupOutput).captured(1);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_fingerprint = makeCertificate(QStringLiteral("served"));
        m_otherFingerprint = makeCertificate(QStringLiteral("other"));
        // 31 pairs with a colon and one without make the 32 bytes of a SHA-256. Empty or
        // unexpected openssl output is caught here.
        QVERIFY(m_fingerprint.contains(QRegularExpression(QStringLiteral("^([0-9A-F]{2}:){31}[0-9A-F]{2}$"))));
        QVERIFY(m_fingerprint != m_otherFingerprint);
        serveWith(QStringLiteral("served"));
    }

    void setupChecksTheCertificate_data()
    {
        QTest::addColumn<QString>("address");  // "server" for the running Radicale
        QTest::addColumn<QString>("pin");      // "served", "other" or none
        QTest::addColumn<QString>("refusal");  // what the error says; empty when it works

        QTest::newRow("certificate that doesn't verify") << "server" << "" << "can’t be trusted";
        QTest::newRow("that certificate pinned") << "server" << "served" << "";
        QTest::newRow("another certificate pinned") << "server" << "other" << "can’t be trusted";
        // The address belongs to a block reserved for documentation. The expected refusal speaks
        // of plain http, so an error about an unreachable server would not pass.
        QTest::newRow("plain http to another computer") << "http://192.0.2.10:5232/" << "" << "plain http";
    }

    void setupChecksTheCertificate()
    {
        QFETCH(QString, address);
        QFETCH(QString, pin);
        QFETCH(QString, refusal);
        const QString directory = freshDirectory();
        QCOMPARE(cli(directory, {QStringLiteral("add"), QStringLiteral("Renew the passport")}).exitCode, 0);
        // Taken after the task is added, so the comparisons below protect real content.
        const QByteArray before = dataFileBytes(directory);

        const QString url = address == QLatin1String("server") ? m_server.url() : address;
        const QString fingerprint = pin == QLatin1String("served") ? m_fingerprint
                                  : pin == QLatin1String("other")  ? m_otherFingerprint
                                                                   : QString();
        const CliResult result = setup(directory, url, fingerprint);
        if (!refusal.isEmpty()) {
            QCOMPARE(result.exitCode, 1);
            QVERIFY2(result.err.contains(refusal), qPrintable(result.err));
            // The error text must not show the password that was passed in.
            QVERIFY(!result.err.contains(QLatin1String(RadicaleServer::password)));
            // The message gives the fingerprint without colons, so "AB:CD" is looked for as
            // "ABCD", in either case. With the other certificate pinned it still has to name the
            // one the server shows.
            if (refusal == QLatin1String("can’t be trusted"))  // it names what the user could pin
                QVERIFY2(result.err.contains(QString(m_fingerprint).remove(u':'), Qt::CaseInsensitive), qPrintable(result.err));
            QCOMPARE(dataFileBytes(directory), before);
            // A refused setup leaves no sync state behind, and the sync that follows must fail too
            // and leave the data alone.
            QVERIFY(!QFile::exists(directory + QStringLiteral("/todos.json.sync")));
            QCOMPARE(sync(directory).exitCode, 1);
            QCOMPARE(dataFileBytes(directory), before);
            return;
        }
        QCOMPARE(result.exitCode, 0);
        const QString calendar = chosenCalendar(result.out);
        // Also catches an empty result, in case the setup marked no calendar as chosen.
        QVERIFY2(calendar.startsWith(m_server.url()), qPrintable(result.out));
        const CliResult synced = sync(directory);
        QCOMPARE(synced.exitCode, 0);
        QVERIFY2(synced.out.contains(QStringLiteral("up 1")), qPrintable(synced.out + synced.err));
        QVERIFY(serverSummaries(calendar).contains(QStringLiteral("Renew the passport")));
    }

    // The server shows another certificate after setup (a new one, or someone in between):
    // nothing goes either way until the pinned one is back, and nothing local is lost.
    void aChangedCertificateStopsTheSync()
    {
        const QString directory = freshDirectory();
        QCOMPARE(cli(directory, {QStringLiteral("add"), QStringLiteral("Feed the cat")}).exitCode, 0);
        const CliResult set = setup(directory, m_server.url(), m_fingerprint);
        QCOMPARE(set.exitCode, 0);
        const QString calendar = chosenCalendar(set.out);
        // Uploads the first task now, so "up 1" at the end can only count the one added later.
        QCOMPARE(sync(directory).exitCode, 0);

        serveWith(QStringLiteral("other"));
        QCOMPARE(cli(directory, {QStringLiteral("add"), QStringLiteral("Call the plumber")}).exitCode, 0);
        // Both files are copied after the second task is added and just before the refused run, so
        // any difference comes from that run.
        const QByteArray data = dataFileBytes(directory);
        QFile stateFile(directory + QStringLiteral("/todos.json.sync"));
        QVERIFY(stateFile.open(QIODevice::ReadOnly));
        const QByteArray state = stateFile.readAll();
        stateFile.close();

        const CliResult refused = sync(directory);
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(QStringLiteral("can’t be trusted")), qPrintable(refused.err));
        QCOMPARE(dataFileBytes(directory), data);
        // Opened again to read what is on disk now, from the start.
        QVERIFY(stateFile.open(QIODevice::ReadOnly));
        QCOMPARE(stateFile.readAll(), state);
        stateFile.close();

        // The first certificate has to be back before the server is asked, as the checking client
        // trusts no other.
        serveWith(QStringLiteral("served"));
        // Asked before the next sync, which would upload the task and hide whether the refused run
        // had already sent it.
        QVERIFY(!serverSummaries(calendar).contains(QStringLiteral("Call the plumber")));
        const CliResult resumed = sync(directory);
        QCOMPARE(resumed.exitCode, 0);
        QVERIFY2(resumed.out.contains(QStringLiteral("up 1")), qPrintable(resumed.out + resumed.err));
        QVERIFY(serverSummaries(calendar).contains(QStringLiteral("Call the plumber")));
        QStringList texts;
        for (const TodoItem &task : Archive::decode(dataFileBytes(directory)).items)
            texts << task.text;
        // Exactly one of each: neither task was lost, and the repeated syncs made no second copy.
        QCOMPARE(texts.count(QStringLiteral("Feed the cat")), 1);
        QCOMPARE(texts.count(QStringLiteral("Call the plumber")), 1);
    }

    void cleanupTestCase() { m_server.stop(); }
};

QTEST_GUILESS_MAIN(TestSyncHttps)
#include "TestSyncHttps.moc"
