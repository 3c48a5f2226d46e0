/*
 * Runs the command-line program as a separate process against a Python server that misbehaves on
 * request. The server starts once for all tests; setModes() picks its faults, and each test works
 * in a data directory of its own made by setUpDirectory(). A test usually adds tasks, sets a mode,
 * syncs, and then looks at the exit code, the printed report, the server's counters and the task
 * file. The counters start again with each change of modes, so they have to be read before the
 * next setModes(). Several tests then clear the fault and sync again to see that the work is
 * finished and not repeated.
 */
#include "CliRun.h"
#include "Storage/Archive.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// tuvelle-cli against a scripted server that answers with broken items, hostile XML,
// errors and silence: the bad parts are skipped or reported, nothing local is lost.
class TestSyncFaults : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_root;
    QProcess m_server;
    QString m_url;
    // Numbers the data directories, so no test finds tasks or sync state left by another.
    int m_count = 0;

    QString passwordFile()
    {
        const QString path = m_root.filePath(QStringLiteral("password"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("anything\n");
        return path;
    }

    CliResult cli(const QString &directory, const QStringList &arguments)
    {
        QProcessEnvironment env = cliEnvironment(directory);
        // Points the session bus at a socket that doesn't exist, so the program can't reach
        // services of the desktop session the tests happen to run in.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
        return runCli(directory, arguments, env);
    }

    CliResult sync(const QString &directory, const QStringList &extra = {})
    {
        return cli(directory, QStringList{QStringLiteral("sync"), QStringLiteral("--password-file"), passwordFile()} + extra);
    }

    // Posts the mode names to the server and waits for the reply, so the mode is in force before
    // the next program run. An empty string turns the faults off.
    void setModes(const QByteArray &modes)
    {
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(m_url + QStringLiteral("control")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/plain"));
        QNetworkReply *reply = network.post(request, modes);
        // The reply finishes through the event loop, which runs only inside wait(), so a spy made
        // after the post still sees the signal.
        QSignalSpy done(reply, &QNetworkReply::finished);
        QVERIFY(done.wait(10000));
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        reply->deleteLater();
    }

    // The scripted server's control answer at `path`, one "key value" pair a line.
    QList<std::pair<QString, QString>> controlLines(const QString &path)
    {
        QNetworkAccessManager network;
        QNetworkReply *reply = network.get(QNetworkRequest(QUrl(m_url + path)));
        QSignalSpy done(reply, &QNetworkReply::finished);
        done.wait(10000);
        QList<std::pair<QString, QString>> lines;
        for (const QByteArray &line : reply->readAll().split('\n')) {
            // "puts 12" becomes the pair puts and 12. Lines without exactly two fields are
            // dropped, among them the empty piece after the last newline.
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() == 2)
                lines.append({QString::fromLatin1(parts[0]), QString::fromLatin1(parts[1])});
        }
        reply->deleteLater();
        return lines;
    }

    // What the server counted since the last change of modes.
    QHash<QString, int> serverCounts()
    {
        QHash<QString, int> counts;
        for (const auto &[name, value] : controlLines(QStringLiteral("control")))
            counts.insert(name, value.toInt());
        return counts;
    }

    // What each write since the last change of modes did: outcome → the items' names.
    QMultiHash<QString, QString> serverPuts()
    {
        // A multi-hash keeps every item that shares an outcome, where a plain hash would keep only
        // the last.
        QMultiHash<QString, QString> puts;
        for (const auto &[outcome, name] : controlLines(QStringLiteral("control/puts")))
            puts.insert(outcome, name);
        return puts;
    }

    // Starts the program once per task. The texts end in the index, from "parallel 0" to "parallel
    // 11" for twelve, so tests can look for each by name.
    void addTasks(const QString &directory, const QString &prefix, int count)
    {
        for (int i = 0; i < count; ++i)
            QCOMPARE(cli(directory, {QStringLiteral("add"), QStringLiteral("%1 %2").arg(prefix).arg(i)}).exitCode, 0);
    }

    QString setUpDirectory()
    {
        const QString directory = m_root.filePath(QStringLiteral("data%1").arg(++m_count));
        const CliResult setup = cli(directory, {QStringLiteral("sync"), QStringLiteral("setup"), QStringLiteral("--url"),
                                                m_url + QStringLiteral("cal/"), QStringLiteral("--user"), QStringLiteral("someone"),
                                                QStringLiteral("--password-file"), passwordFile()});
        // QVERIFY returns without a value and can't be used in a function that returns one, so a
        // failed setup ends the whole test program here.
        if (setup.exitCode != 0)
            qFatal("setup failed: %s", qPrintable(setup.err));
        return directory;
    }

    // Reads the task file directly instead of asking the program, so the result shows what was
    // really stored. A missing file gives an empty list.
    QStringList textsIn(const QString &directory)
    {
        QFile file(directory + QStringLiteral("/todos.json"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList texts;
        for (const TodoItem &task : Archive::decode(file.readAll()).items)
            texts << task.text;
        return texts;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_server.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(FAKE_DAV)});
        // The server's first line of output is its port number. Waiting for it shows that the
        // server is up and also gives the address the tests use.
        QVERIFY(m_server.waitForReadyRead(10000));
        m_url = QStringLiteral("http://127.0.0.1:%1/").arg(QString::fromLatin1(m_server.readLine().trimmed()));
    }

    // Runs before each test function, so a fault set by one test, even one that failed halfway,
    // doesn't reach the next.
    void init() { setModes(""); }

    void badItemsAreSkippedTheRestSyncs()
    {
        const QString directory = setUpDirectory();
        const CliResult result = sync(directory);
        // Broken items are reported but don't make the run fail.
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(result.out.contains(QStringLiteral("skipped 3")), qPrintable(result.out + result.err));
        QVERIFY2(result.err.contains(QStringLiteral("without UID")), qPrintable(result.err));
        QVERIFY2(result.err.contains(QStringLiteral("bad-date")), qPrintable(result.err));
        QVERIFY2(result.err.contains(QStringLiteral("bytes")), qPrintable(result.err));
        // Comparing the whole list also shows that nothing of the skipped items was stored.
        QCOMPARE(textsIn(directory), QStringList{QStringLiteral("The good one")});
    }

    void hostileXmlCostsOnlyItself()
    {
        // The mode is set before the setup, so the setup has to succeed under it as well.
        setModes("hostile-multiget");
        const QString directory = setUpDirectory();
        const CliResult result = sync(directory);
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(result.err.contains(QStringLiteral("document type")), qPrintable(result.err));
        QCOMPARE(textsIn(directory), QStringList{QStringLiteral("The good one")});
    }

    void aServerErrorKeepsLocalTasks()
    {
        const QString directory = setUpDirectory();
        QCOMPARE(cli(directory, {QStringLiteral("add"), QStringLiteral("written during a failure")}).exitCode, 0);
        // Set only after the setup and the local add, so the fault first meets the sync.
        setModes("fail-put");
        const CliResult failed = sync(directory);
        QCOMPARE(failed.exitCode, 1);
        QVERIFY2(failed.err.contains(QStringLiteral("HTTP 500")), qPrintable(failed.err));
        QVERIFY(textsIn(directory).contains(QStringLiteral("written during a failure")));
        // The server's own task has arrived although the upload failed: a failed write doesn't
        // throw away what the same run received.
        QVERIFY(textsIn(directory).contains(QStringLiteral("The good one")));
        setModes("");
        const CliResult recovered = sync(directory);
        QCOMPARE(recovered.exitCode, 0);
        QVERIFY2(recovered.out.contains(QStringLiteral("up 1")), qPrintable(recovered.out + recovered.err));
        QVERIFY(textsIn(directory).contains(QStringLiteral("written during a failure")));
    }

    // Reads "up N" from a sync's report.
    static int upCount(const CliResult &result)
    {
        // "up 12," gives 12. Without a match captured(1) is empty and toInt() gives 0.
        return QRegularExpression(QStringLiteral("\\bup (\\d+),")).match(result.out).captured(1).toInt();
    }

    // A first upload doesn't wait for each write before sending the next, and every write is
    // still conditional.
    void writesGoOutSeveralAtOnce()
    {
        const QString directory = setUpDirectory();
        addTasks(directory, QStringLiteral("parallel"), 12);
        setModes("slow-put");
        const CliResult first = sync(directory);
        QCOMPARE(first.exitCode, 0);
        // Read before setModes("") below, which starts the counters again.
        const QHash<QString, int> counts = serverCounts();
        QVERIFY2(upCount(first) >= 12, qPrintable(first.out));
        QCOMPARE(counts.value(QStringLiteral("puts")), upCount(first));
        // With twelve tasks to send, the server must have seen more than one write at a time but
        // no more than six.
        QVERIFY2(counts.value(QStringLiteral("parallel-puts")) > 1, "one write at a time");
        QVERIFY(counts.value(QStringLiteral("parallel-puts")) <= 6);
        QCOMPARE(counts.value(QStringLiteral("unconditional-puts")), 0);
        for (int i = 0; i < 12; ++i)
            QVERIFY(textsIn(directory).contains(QStringLiteral("parallel %1").arg(i)));

        // The second run must have nothing to send, by its own report as well as by the server's
        // fresh count.
        setModes("");
        const CliResult again = sync(directory);
        QCOMPARE(upCount(again), 0);
        QCOMPARE(serverCounts().value(QStringLiteral("puts")), 0);
    }

    // Some writes of a batch fail: those that went through are known as written and never
    // sent again; the others go up on the next run.
    void aBatchPartlyRefusedIsFinishedNextTime()
    {
        const QString directory = setUpDirectory();
        addTasks(directory, QStringLiteral("halfway"), 8);
        setModes("fail-every-other-put");
        const CliResult failed = sync(directory);
        QCOMPARE(failed.exitCode, 1);
        QVERIFY2(failed.err.contains(QStringLiteral("HTTP 500")), qPrintable(failed.err));
        const int tried = serverCounts().value(QStringLiteral("puts"));
        // All eight new tasks were tried in spite of the failures, so one refused write doesn't
        // stop the rest of the batch.
        QVERIFY(tried >= 8);
        // Which writes fail depends on the order they reach the server in, so the next run
        // is judged by name: what went through is never sent again, every new task that
        // failed goes up.
        const QMultiHash<QString, QString> first = serverPuts();
        const QList<QString> wentThrough = first.values(QStringLiteral("written"));
        const QList<QString> failedNew = first.values(QStringLiteral("failed-new"));
        // Without a failed new task the loop over failedNew below would check nothing.
        QVERIFY(!failedNew.isEmpty());

        // Clears the fault and starts the record of writes again, so the names of the first run
        // had to be fetched before this.
        setModes("");
        const CliResult recovered = sync(directory);
        QCOMPARE(recovered.exitCode, 0);
        const QHash<QString, int> counts = serverCounts();
        const QList<QString> rewritten = serverPuts().values(QStringLiteral("written"));
        // Equal numbers mean that every write of this run went through.
        QCOMPARE(counts.value(QStringLiteral("puts")), rewritten.size());
        QCOMPARE(upCount(recovered), rewritten.size());
        for (const QString &name : rewritten)
            QVERIFY2(!wentThrough.contains(name), qPrintable(name + QStringLiteral(" was written twice")));
        for (const QString &name : failedNew)
            QVERIFY2(rewritten.contains(name), qPrintable(name + QStringLiteral(" never went up")));
        QCOMPARE(counts.value(QStringLiteral("refused-puts")), 0);
        for (int i = 0; i < 8; ++i)
            QVERIFY(textsIn(directory).contains(QStringLiteral("halfway %1").arg(i)));

        setModes("");
        // A third run finds nothing left over from the interrupted batch.
        QCOMPARE(upCount(sync(directory)), 0);
        QCOMPARE(serverCounts().value(QStringLiteral("puts")), 0);
    }

    void aSilentServerTimesOut()
    {
        const QString directory = setUpDirectory();
        QCOMPARE(cli(directory, {QStringLiteral("add"), QStringLiteral("kept through a timeout")}).exitCode, 0);
        // Set after the setup, which needs a server that answers in time.
        setModes("slow");
        const CliResult result = sync(directory, {QStringLiteral("--timeout"), QStringLiteral("1")});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(QStringLiteral("did not answer within 1 seconds")), qPrintable(result.err));
        // The list holds the local task alone: it is kept, and nothing came in from the server.
        QCOMPARE(textsIn(directory), QStringList{QStringLiteral("kept through a timeout")});
    }

    void cleanupTestCase()
    {
        m_server.kill();
        // Waits for the killed process to end, since a QProcess shouldn't be destroyed while its
        // process runs.
        m_server.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(TestSyncFaults)
#include "TestSyncFaults.moc"
