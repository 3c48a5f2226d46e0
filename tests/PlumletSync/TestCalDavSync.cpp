#include "CliRun.h"
#include "RadicaleServer.h"
#include "Storage/Archive.h"
#include "Storage/Backups.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A file that can't be opened reads as empty, the same as an empty file, so a check that something
// is absent needs a separate check that the file exists.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the whole array was accepted; a short write counts as a failure. The old content
// is dropped first.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

// tuvelle-cli and python3-caldav sharing one calendar on a real Radicale.
class TestCalDavSync : public QObject {
    Q_OBJECT

private:
    // Holds the data directories and is deleted with the test object.
    QTemporaryDir m_root;
    RadicaleServer m_server;
    // Numbers the data directories: data1, data2 and so on, so that no two set-ups share a state
    // file.
    int m_count = 0;
    // The calendar that peer() works on. It stays empty until setUpDirectory() has run once, so a
    // test calls that before peer().
    QString m_calendarUrl;

    QString freshDirectory() { return m_root.filePath(QStringLiteral("data%1").arg(++m_count)); }

    // The other client's view: one JSON object per task.
    QList<QJsonObject> peer(const QStringList &command)
    {
        // The script gets the calendar address, user and password first and then the command with
        // its own arguments, for example "edit", a UID and the new title.
        QProcess process;
        process.start(QStringLiteral("/usr/bin/python3"),
                      QStringList{QStringLiteral(CALDAV_PEER), m_calendarUrl, RadicaleServer::user, RadicaleServer::password}
                          + command);
        // A hanging peer ends the whole run, since the tests that follow need it as well.
        if (!process.waitForFinished(60000))
            qFatal("the peer client hangs");
        // A failed command only warns; the test goes on and is expected to fail at its next
        // comparison, with this message above it in the log.
        if (process.exitCode() != 0)
            qWarning("peer %s failed: %s", qPrintable(command.join(u' ')), process.readAllStandardError().constData());
        QList<QJsonObject> tasks;
        // The output ends in a newline, so splitting it leaves an empty last piece, which must not
        // become an empty task.
        for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
            if (!line.trimmed().isEmpty())
                tasks.append(QJsonDocument::fromJson(line).object());
        }
        return tasks;
    }

    // Lists the calendar anew at each call. An unknown UID gives an empty object, whose values
    // read as empty strings, so a comparison with the expected text fails.
    QJsonObject peerTask(const QString &uid)
    {
        for (const QJsonObject &task : peer({QStringLiteral("list")})) {
            if (task.value(QStringLiteral("uid")).toString() == uid)
                return task;
        }
        return {};
    }

    // The CLI calls of the tests go through here, so that they share one environment; the
    // directory decides which machine is being played.
    CliResult cli(const QString &directory, const QStringList &arguments)
    {
        QProcessEnvironment env = cliEnvironment(directory);
        // No secret service here: the password comes from a file.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
        return runCli(directory, arguments, env);
    }

    // The extra arguments go last, which is how a test adds --force. The password file is written
    // again on each call.
    CliResult sync(const QString &directory, const QStringList &extra = {})
    {
        return cli(directory, QStringList{QStringLiteral("sync"), QStringLiteral("--password-file"), m_server.passwordFile()} + extra);
    }

    // A data directory set up with the shared calendar.
    QString setUpDirectory()
    {
        const QString directory = freshDirectory();
        const CliResult setup = cli(directory, {QStringLiteral("sync"), QStringLiteral("setup"), QStringLiteral("--url"), m_server.url(),
                                                QStringLiteral("--user"), RadicaleServer::user, QStringLiteral("--password-file"),
                                                m_server.passwordFile()});
        // QVERIFY leaves its function with a plain return, which doesn't work in a helper that
        // returns a value, so a failed setup stops the run here.
        if (setup.exitCode != 0)
            qFatal("setup failed: %s", qPrintable(setup.err));
        // Setup prints the chosen calendar as a line with a star, the name, two spaces and the
        // address. The multiline option lets ^ and $ match at that line within longer output;
        // without a match the address is empty.
        const QRegularExpression chosen(QStringLiteral("^\\* tuvelle  (\\S+)$"), QRegularExpression::MultilineOption);
        const QString url = chosen.match(setup.out).captured(1);
        if (m_calendarUrl.isEmpty())
            m_calendarUrl = url;
        else if (url != m_calendarUrl)
            qFatal("a second calendar was made: %s", qPrintable(setup.out));
        return directory;
    }

    // Returns the short id, the first run of exactly eight upper-case hex digits standing alone in
    // the output, or an empty string if there is none. The CLI takes this id in edit, move and
    // done.
    QString addTask(const QString &directory, const QStringList &arguments)
    {
        const CliResult added = cli(directory, QStringList{QStringLiteral("add")} + arguments);
        const QRegularExpression id(QStringLiteral("\\b([0-9A-F]{8})\\b"));
        return id.match(added.out).captured(1);
    }

    // Decodes the file from disk at each call, so an Archive fetched before a sync doesn't show
    // what that sync changed.
    Archive archiveIn(const QString &directory) { return Archive::decode(bytesOf(directory + QStringLiteral("/todos.json"))); }

    // Keeps the order of the list, so comparing two results compares the order of the tasks too.
    static QStringList texts(const QList<TodoItem> &tasks)
    {
        QStringList result;
        for (const TodoItem &task : tasks)
            result << task.text;
        return result;
    }

    // The first task with exactly this text, as a copy that stays valid after a temporary archive
    // is gone. With two equal texts the second is never seen.
    static std::optional<TodoItem> taskNamed(const Archive &archive, const QString &text)
    {
        for (const TodoItem &task : archive.items) {
            if (task.text == text)
                return task;
        }
        return std::nullopt;
    }

    // The UID under which a task made by the CLI is found on the server; its first eight
    // characters are the short id. A task made by the peer keeps the peer's UID there, so look it
    // up by that one.
    static QString uidOf(const TodoItem &task) { return task.id.toString(QUuid::WithoutBraces).toUpper(); }

private slots:
    // Qt Test runs this before the other slots and skips them if a check here fails, so no test
    // runs without a server.
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        QVERIFY2(m_server.start(), "Radicale doesn't start");
    }

    void setupMakesTheCalendarOnce()
    {
        const QString first = setUpDirectory();
        QVERIFY(!m_calendarUrl.isEmpty());
        // Checked before the content, because a missing file would read as empty and pass the next
        // check.
        QVERIFY(QFile::exists(first + QStringLiteral("/todos.json.sync")));
        // The state file holds no password.
        QVERIFY(!bytesOf(first + QStringLiteral("/todos.json.sync")).contains(RadicaleServer::password));
        // The check is inside the helper: it stops the run if this second directory is given
        // another calendar address than the first.
        setUpDirectory();
    }

    void plainHttpToAnotherComputerIsRefused()
    {
        // The test server's own address is plain http too and setup accepts it, so the refusal has
        // to depend on the host.
        const CliResult result = cli(freshDirectory(), {QStringLiteral("sync"), QStringLiteral("setup"), QStringLiteral("--url"),
                                                        QStringLiteral("http://calendar.example.org/"), QStringLiteral("--user"),
                                                        QStringLiteral("a"), QStringLiteral("--password-file"), m_server.passwordFile()});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(QStringLiteral("plain http")), qPrintable(result.err));
    }

    void wrongPasswordIsNamed()
    {
        const QString file = m_root.filePath(QStringLiteral("wrong"));
        QVERIFY(writeBytes(file, "not it\n"));
        const CliResult result = cli(freshDirectory(), {QStringLiteral("sync"), QStringLiteral("setup"), QStringLiteral("--url"),
                                                        m_server.url(), QStringLiteral("--user"), RadicaleServer::user,
                                                        QStringLiteral("--password-file"), file});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(QStringLiteral("refused the user name or password")), qPrintable(result.err));
        // The message may name the problem but must not repeat the password that was tried.
        QVERIFY(!result.err.contains(QStringLiteral("not it")));
    }

    void tasksMadeHereAppearThere()
    {
        const QString directory = setUpDirectory();
        addTask(directory, {QStringLiteral("Water the plants"), QStringLiteral("--priority"), QStringLiteral("low")});
        addTask(directory, {QStringLiteral("Send the invoice"), QStringLiteral("--priority"), QStringLiteral("high"),
                            QStringLiteral("--due"), QStringLiteral("2026-12-24T17:00")});
        const CliResult result = sync(directory);
        QCOMPARE(result.exitCode, 0);
        // The calendar is still empty here, because slots run in the order they are declared and
        // the earlier ones add no tasks. A test placed before this one that leaves tasks behind
        // could change these counts.
        QVERIFY2(result.out.contains(QStringLiteral("up 2, down 0, merged 0")), qPrintable(result.out + result.err));

        const Archive archive = archiveIn(directory);
        const QJsonObject invoice = peerTask(uidOf(*taskNamed(archive, QStringLiteral("Send the invoice"))));
        QCOMPARE(invoice.value(QStringLiteral("summary")).toString(), QStringLiteral("Send the invoice"));
        // The due time was typed without a zone, and the same clock time is expected in UTC.
        QCOMPARE(invoice.value(QStringLiteral("due")).toString(), QStringLiteral("20261224T170000Z"));
        // High goes out as 1 and low, checked below, as 9: in iCalendar the smaller number is the
        // more urgent.
        QCOMPARE(invoice.value(QStringLiteral("priority")).toString(), QStringLiteral("1"));
        QCOMPARE(invoice.value(QStringLiteral("status")).toString(), QStringLiteral("NEEDS-ACTION"));
        const QJsonObject plants = peerTask(uidOf(*taskNamed(archive, QStringLiteral("Water the plants"))));
        QCOMPARE(plants.value(QStringLiteral("priority")).toString(), QStringLiteral("9"));
        // The board order: the invoice (added last) on top, so the smaller sort key.
        QVERIFY(invoice.value(QStringLiteral("sortOrder")).toString().toLongLong()
                < plants.value(QStringLiteral("sortOrder")).toString().toLongLong());

        // A second run with no change in between must be idle; the tasks just uploaded may not
        // come back as news from the server.
        const CliResult again = sync(directory);
        QVERIFY2(again.out.contains(QStringLiteral("up 0, down 0, merged 0")), qPrintable(again.out + again.err));
    }

    void theOtherClientsChangesArrive()
    {
        const QString directory = setUpDirectory();
        peer({QStringLiteral("add"), QStringLiteral("peer-made-1"), QStringLiteral("Book the dentist"), QStringLiteral("PRIORITY:2"),
              QStringLiteral("DUE:20261230T090000Z")});
        QCOMPARE(sync(directory).exitCode, 0);
        std::optional<TodoItem> dentist = taskNamed(archiveIn(directory), QStringLiteral("Book the dentist"));
        QVERIFY(dentist);
        // The peer wrote 2, not the 1 that this program writes for high, so a neighbouring value
        // has to be read as high as well.
        QCOMPARE(dentist->priority, TodoPriority::high);
        QCOMPARE(secondsSince1970(*dentist->dueAt), double(QDateTime(QDate(2026, 12, 30), QTime(9, 0), Qt::UTC).toSecsSinceEpoch()));

        peer({QStringLiteral("edit"), QStringLiteral("peer-made-1"), QStringLiteral("Book the dentist for Monday")});
        QCOMPARE(sync(directory).exitCode, 0);
        QVERIFY(taskNamed(archiveIn(directory), QStringLiteral("Book the dentist for Monday")));

        peer({QStringLiteral("complete"), QStringLiteral("peer-made-1")});
        QCOMPARE(sync(directory).exitCode, 0);
        QVERIFY(taskNamed(archiveIn(directory), QStringLiteral("Book the dentist for Monday"))->isCompleted());

        peer({QStringLiteral("delete"), QStringLiteral("peer-made-1")});
        const QString dataFile = directory + QStringLiteral("/todos.json");
        // Taken after the peer's deletion but before the sync, so that a backup found later under
        // a new name must come from that sync.
        const QStringList backupsBefore = Backups::list(dataFile);
        const CliResult deleted = sync(directory);
        QCOMPARE(deleted.exitCode, 0);
        QVERIFY(!taskNamed(archiveIn(directory), QStringLiteral("Book the dentist for Monday")));
        // The file as it was before the server's deletion is kept.
        bool kept = false;
        // One new backup that still contains the title is enough; older ones are passed over,
        // since they could hold it from an earlier sync.
        for (const QString &name : Backups::list(dataFile)) {
            if (!backupsBefore.contains(name))
                kept = kept || Backups::read(dataFile, name).contains("Book the dentist for Monday");
        }
        QVERIFY(kept);
    }

    void propertiesOnlyTheOtherClientKnowsSurvive()
    {
        const QString directory = setUpDirectory();
        peer({QStringLiteral("add"), QStringLiteral("peer-made-2"), QStringLiteral("Fix the bike"),
              QStringLiteral("DESCRIPTION:Rear brake squeaks"), QStringLiteral("CATEGORIES:errands,outdoor")});
        QCOMPARE(sync(directory).exitCode, 0);
        const TodoItem bike = *taskNamed(archiveIn(directory), QStringLiteral("Fix the bike"));
        const QString id = uidOf(bike).left(8);
        // Changes the title alone. The upload that follows must carry the description and
        // categories along, although the edit never mentions them.
        QCOMPARE(cli(directory, {QStringLiteral("edit"), id, QStringLiteral("--text"), QStringLiteral("Fix the bike brakes")}).exitCode, 0);
        QCOMPARE(sync(directory).exitCode, 0);
        const QJsonObject seen = peerTask(QStringLiteral("peer-made-2"));
        QCOMPARE(seen.value(QStringLiteral("summary")).toString(), QStringLiteral("Fix the bike brakes"));
        QCOMPARE(seen.value(QStringLiteral("description")).toString(), QStringLiteral("Rear brake squeaks"));
        // Looks for one category within the value, so the check doesn't depend on how the peer
        // joins the list.
        QVERIFY2(seen.value(QStringLiteral("categories")).toString().contains(QStringLiteral("outdoor")),
                 qPrintable(seen.value(QStringLiteral("categories")).toString()));
    }

    void completingARecurringTaskKeepsItsSeries()
    {
        const QString directory = setUpDirectory();
        peer({QStringLiteral("add"), QStringLiteral("peer-weekly"), QStringLiteral("Take the bins out"),
              QStringLiteral("DTSTART:20261207T180000Z"), QStringLiteral("DUE:20261207T190000Z"), QStringLiteral("RRULE:FREQ=WEEKLY")});
        QCOMPARE(sync(directory).exitCode, 0);
        const TodoItem bins = *taskNamed(archiveIn(directory), QStringLiteral("Take the bins out"));
        // Marks one occurrence as done, not the series: the weekly rule has to survive and the
        // task has to be open again after the sync.
        QCOMPARE(cli(directory, {QStringLiteral("done"), uidOf(bins).left(8)}).exitCode, 0);
        QCOMPARE(sync(directory).exitCode, 0);
        const QJsonObject seen = peerTask(QStringLiteral("peer-weekly"));
        QCOMPARE(seen.value(QStringLiteral("rrule")).toString(), QStringLiteral("FREQ=WEEKLY"));
        QCOMPARE(seen.value(QStringLiteral("status")).toString(), QStringLiteral("NEEDS-ACTION"));
        // One week on from the first due time: 7 December 19:00 UTC becomes 14 December 19:00 UTC.
        QCOMPARE(seen.value(QStringLiteral("due")).toString(), QStringLiteral("20261214T190000Z"));
        // Here too it is open again, due at the next occurrence.
        const TodoItem next = *taskNamed(archiveIn(directory), QStringLiteral("Take the bins out"));
        QVERIFY(!next.isCompleted());
        QCOMPARE(secondsSince1970(*next.dueAt), double(QDateTime(QDate(2026, 12, 14), QTime(19, 0), Qt::UTC).toSecsSinceEpoch()));
    }

    void twoMachinesConverge()
    {
        const QString a = setUpDirectory();
        const QString b = setUpDirectory();
        QCOMPARE(sync(a).exitCode, 0);
        QCOMPARE(sync(b).exitCode, 0);
        // These ids are used with both directories: after A has uploaded and B has downloaded, the
        // same id names the same task on B.
        const QString one = addTask(a, {QStringLiteral("converge one")});
        const QString two = addTask(a, {QStringLiteral("converge two")});
        const QString three = addTask(a, {QStringLiteral("converge three")});
        QCOMPARE(sync(a).exitCode, 0);
        QCOMPARE(sync(b).exitCode, 0);
        // Between syncs: B moves a task and retitles one; A edits that same task's priority
        // and retitles it too (the server's title wins), and completes another.
        QCOMPARE(cli(b, {QStringLiteral("move"), one, QStringLiteral("--before"), three}).exitCode, 0);
        QCOMPARE(cli(b, {QStringLiteral("edit"), two, QStringLiteral("--text"), QStringLiteral("converge two (B)")}).exitCode, 0);
        QCOMPARE(cli(a, {QStringLiteral("edit"), two, QStringLiteral("--text"), QStringLiteral("converge two (A)"),
                         QStringLiteral("--priority"), QStringLiteral("high")}).exitCode, 0);
        QCOMPARE(cli(a, {QStringLiteral("done"), three}).exitCode, 0);
        // B goes first, so its title is already on the server when A syncs. In the other order it
        // would be B that merges, and A's title would win.
        QCOMPARE(sync(b).exitCode, 0);
        const CliResult merged = sync(a);
        // Only "converge two" was changed on both sides. The move on B and the completion on A
        // touch different tasks and need no merge.
        QVERIFY2(merged.out.contains(QStringLiteral("merged 1")), qPrintable(merged.out + merged.err));
        // B needs this second run to fetch the priority and the completion that A has just
        // uploaded.
        QCOMPARE(sync(b).exitCode, 0);

        const Archive left = archiveIn(a);
        const Archive right = archiveIn(b);
        // Compares the order as well, so B's move has to have reached A.
        QCOMPARE(texts(left.boardItems()), texts(right.boardItems()));
        const TodoItem twoHere = *taskNamed(left, QStringLiteral("converge two (B)"));
        QCOMPARE(twoHere.priority, TodoPriority::high);
        QVERIFY(taskNamed(right, QStringLiteral("converge three"))->isCompleted());
        // This includes the tasks that earlier tests left on the calendar. They are matched by
        // text, and the ids must agree too, so a task that was copied instead of recognised fails
        // here.
        for (const TodoItem &task : left.items) {
            const auto there = taskNamed(right, task.text);
            QVERIFY2(there, qPrintable(task.text));
            QCOMPARE(there->id, task.id);
            QCOMPARE(there->priority, task.priority);
            QCOMPARE(there->isCompleted(), task.isCompleted());
        }
    }

    void aRaceOnTheServerIsMergedNotOverwritten()
    {
        const QString a = setUpDirectory();
        const QString b = setUpDirectory();
        const QString id = addTask(a, {QStringLiteral("race task")});
        QCOMPARE(sync(a).exitCode, 0);
        QCOMPARE(sync(b).exitCode, 0);
        // B changes the task on the server; A then believes it saw the newest listing (its
        // token is B's), so only its conditional write can notice.
        QCOMPARE(cli(b, {QStringLiteral("edit"), id, QStringLiteral("--priority"), QStringLiteral("high")}).exitCode, 0);
        QCOMPARE(sync(b).exitCode, 0);
        // A run keeps the token it listed with, from before its own writes: the next one's is after.
        QCOMPARE(sync(b).exitCode, 0);
        // Puts B's newer sync token into A's state and leaves the rest of that state as it was
        // after A's own last sync. Asked for changes since that token, the server has no reason to
        // report B's edit.
        QJsonObject stateA = QJsonDocument::fromJson(bytesOf(a + QStringLiteral("/todos.json.sync"))).object();
        const QJsonObject stateB = QJsonDocument::fromJson(bytesOf(b + QStringLiteral("/todos.json.sync"))).object();
        stateA.insert(QStringLiteral("syncToken"), stateB.value(QStringLiteral("syncToken")));
        QVERIFY(writeBytes(a + QStringLiteral("/todos.json.sync"), QJsonDocument(stateA).toJson()));
        QCOMPARE(cli(a, {QStringLiteral("edit"), id, QStringLiteral("--text"), QStringLiteral("race task, edited in A")}).exitCode, 0);
        const CliResult raced = sync(a);
        QCOMPARE(raced.exitCode, 0);
        // The conflict is reported on the error stream, yet the run counts as a success because it
        // was resolved within the same run.
        QVERIFY2(raced.err.contains(QStringLiteral("changed on the server meanwhile")), qPrintable(raced.err));
        QCOMPARE(sync(b).exitCode, 0);
        // Both edits must survive in both places: the title from A and the priority from B.
        for (const QString &directory : {a, b}) {
            const auto task = taskNamed(archiveIn(directory), QStringLiteral("race task, edited in A"));
            QVERIFY2(task, qPrintable(directory));
            QCOMPARE(task->priority, TodoPriority::high);
        }
    }

    void aRunCutShortBeforeItsStateIsRepaired()
    {
        const QString directory = setUpDirectory();
        QCOMPARE(sync(directory).exitCode, 0);
        // One new task on each side, so the interrupted run has both an upload and a download that
        // the restored state knows nothing about.
        addTask(directory, {QStringLiteral("cut short here")});
        peer({QStringLiteral("add"), QStringLiteral("peer-cut-short"), QStringLiteral("cut short there")});
        const QString statePath = directory + QStringLiteral("/todos.json.sync");
        const QByteArray stateBefore = bytesOf(statePath);
        QCOMPARE(sync(directory).exitCode, 0);
        // As if killed after the data file was written but before the state was.
        QVERIFY(writeBytes(statePath, stateBefore));
        // The data file and the server already hold both tasks while the state is older than
        // either, so this run has to recognise them instead of adding them again.
        const CliResult repaired = sync(directory);
        QCOMPARE(repaired.exitCode, 0);
        QVERIFY2(repaired.err.contains(QStringLiteral("comparing every task")), qPrintable(repaired.err));
        const Archive archive = archiveIn(directory);
        // Exactly one: a second copy would give 2 and a lost task 0.
        QCOMPARE(texts(archive.items).count(QStringLiteral("cut short here")), 1);
        QCOMPARE(texts(archive.items).count(QStringLiteral("cut short there")), 1);
        int onServer = 0;
        // The common start of the two titles finds both tasks and any copies; no other test may
        // use it for a title.
        for (const QJsonObject &task : peer({QStringLiteral("list")}))
            onServer += task.value(QStringLiteral("summary")).toString().startsWith(QStringLiteral("cut short")) ? 1 : 0;
        QCOMPARE(onServer, 2);
    }

    void aStoppedServerLosesNothing()
    {
        const QString directory = setUpDirectory();
        QCOMPARE(sync(directory).exitCode, 0);
        m_server.stop();
        addTask(directory, {QStringLiteral("made while offline")});
        const CliResult offline = sync(directory);
        QCOMPARE(offline.exitCode, 1);
        QVERIFY2(offline.err.contains(QStringLiteral("can’t be reached")), qPrintable(offline.err));
        // The failed sync must leave the local file with the new task in it.
        QVERIFY(taskNamed(archiveIn(directory), QStringLiteral("made while offline")));
        // The same port and storage are used again, so the calendar address in A's state and in
        // m_calendarUrl still fits.
        QVERIFY(m_server.start());
        QCOMPARE(sync(directory).exitCode, 0);
        const TodoItem task = *taskNamed(archiveIn(directory), QStringLiteral("made while offline"));
        QCOMPARE(peerTask(uidOf(task)).value(QStringLiteral("summary")).toString(), QStringLiteral("made while offline"));
    }

    void deletingMostTasksNeedsForce()
    {
        // A calendar of its own, so the other tests' tasks don't count.
        const QString directory = freshDirectory();
        const CliResult setup = cli(directory, {QStringLiteral("sync"), QStringLiteral("setup"), QStringLiteral("--url"), m_server.url(),
                                                QStringLiteral("--user"), RadicaleServer::user, QStringLiteral("--calendar"),
                                                QStringLiteral("few"), QStringLiteral("--password-file"), m_server.passwordFile()});
        QCOMPARE(setup.exitCode, 0);
        // peer() follows m_calendarUrl, so it points to the small calendar for the length of this
        // test. Calling setUpDirectory() meanwhile would stop the run, because the address it
        // finds would differ.
        const QString saved = m_calendarUrl;
        m_calendarUrl = QRegularExpression(QStringLiteral("^\\* few  (\\S+)$"), QRegularExpression::MultilineOption)
                            .match(setup.out)
                            .captured(1);
        for (const char *uid : {"few-1", "few-2", "few-3"})
            peer({QStringLiteral("add"), QString::fromLatin1(uid), QString::fromLatin1(uid)});
        QCOMPARE(sync(directory).exitCode, 0);
        QCOMPARE(archiveIn(directory).items.size(), 3);
        for (const char *uid : {"few-1", "few-2", "few-3"})
            peer({QStringLiteral("delete"), QString::fromLatin1(uid)});
        // All three of three tasks are gone on the server. Without --force the run must refuse
        // and, as checked below, leave the local three alone.
        const CliResult refused = sync(directory);
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(QStringLiteral("--force")), qPrintable(refused.err));
        QCOMPARE(archiveIn(directory).items.size(), 3);
        // The refusal must not have marked the deletions as handled: the same three are still
        // pending here and are now carried out.
        QCOMPARE(sync(directory, {QStringLiteral("--force")}).exitCode, 0);
        QCOMPARE(archiveIn(directory).items.size(), 0);
        m_calendarUrl = saved;
    }

    void cleanupTestCase() { m_server.stop(); }
};

// Needs no display, as this main creates a QCoreApplication. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestCalDavSync)
#include "TestCalDavSync.moc"
