/*
 * Runs the real command-line program as a child process and checks what a user or script sees of
 * it: exit code, standard output, standard error and the data file left behind. A case takes a new
 * directory, often fills it with the three-task fixture, starts the program through run() and
 * compares the results. Exit code 1 stands for an operation that failed and 2 for a command line
 * that makes no sense, and both must leave the file untouched. The environment of the child is
 * pinned, so time zone, language and settings of the machine don't change the expected text.
 */
#include "Storage/Archive.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What one run left behind. The -1 stays when the program didn't finish in time; it matches none
// of the codes 0, 1 and 2 that the tests expect, so a hang fails the first comparison.
struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

// Two tasks sharing the prefix AAAA and a completed one.
const QByteArray fixture = R"({"version":1,"items":[
    {"id":"AAAA0000-0000-4000-8000-000000000001","text":"first","priority":"low","createdAt":3000},
    {"id":"AAAA1111-0000-4000-8000-000000000002","text":"second","priority":"high","createdAt":2000},
    {"id":"CCCCCCCC-0000-4000-8000-000000000003","text":"done","priority":"normal","createdAt":1000,"completedAt":4000}]})";

// A missing or unreadable file gives an empty array. The comparisons here are against non-empty
// content, so a file that vanished shows up as a difference.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The table-driven tests come in pairs: QTest calls name_data() once to fill the rows, then name()
// once per row. Column names and types must agree with the QFETCH lines of the partner, or the
// fetch fails at run time.
class TestCli : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_root;
    int m_count = 0;

    // Returns data1, data2 and so on under m_root without creating the directory. Tests rely on
    // that: some check that the program creates it when it first saves, others that help leaves it
    // absent.
    QString freshDirectory() { return m_root.filePath(QStringLiteral("data%1").arg(++m_count)); }

    // Starts from the system environment, so the child keeps PATH and the library paths, and then
    // overrides what would change the output. The zone is a parameter because due dates are typed
    // and shown in local time.
    static QProcessEnvironment environment(const QString &directory, const QString &timeZone = QStringLiteral("UTC"))
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PLUMLET_DATA_DIR"), directory);
        env.insert(QStringLiteral("TZ"), timeZone);
        // Settings of their own (no stored language) and an English system: English output.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), directory + QStringLiteral("-settings"));
        // By the gettext convention LANGUAGE is consulted before LC_ALL for messages, so a value
        // inherited from the developer's shell could bring back another language.
        env.remove(QStringLiteral("LANGUAGE"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
        return env;
    }

    // Starts the program directly, with no shell between, so spaces, newlines and control
    // characters in an argument arrive exactly as written. It blocks until the child ends or 30
    // seconds have passed.
    static Result run(const QString &directory, const QStringList &arguments, const QString &timeZone = QStringLiteral("UTC"))
    {
        QProcess process;
        process.setProcessEnvironment(environment(directory, timeZone));
        process.start(QStringLiteral(TUVELLE_CLI), arguments);
        if (!process.waitForFinished(30000))
            return {};
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // Creates the directory, since opening a file for writing doesn't, and returns the path so
    // that the caller can compare the bytes later. The QFile is closed when the function returns,
    // so a program started afterwards reads the whole content.
    static QString writeFixture(const QString &directory, const QByteArray &bytes)
    {
        QDir().mkpath(directory);
        QFile file(directory + "/todos.json");
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return file.fileName();
    }

private slots:
    void initTestCase() { QVERIFY(m_root.isValid()); }

    // One task's life in a single directory: the steps build on each other, and later ones need
    // the ids and the order left by earlier ones.
    void addListCompleteEditMove()
    {
        const QString directory = freshDirectory();
        // The text comes as two arguments, which the program joins with one space, as the next
        // check shows.
        Result r = run(directory, {"add", "buy", "milk", "--priority", "high", "--due", "2026-12-24T18:00"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(QRegularExpression("^added [0-9A-F]{8}  buy milk\n$").match(r.out).hasMatch(), qPrintable(r.out));
        // "added " is six characters long, so the short id is the eight characters from index 6.
        const QString milk = r.out.mid(6, 8);
        // Surrounding spaces and the line break have to be trimmed, or the listing below wouldn't
        // hold each task on one line.
        r = run(directory, {"add", "  call mom \n"});
        QCOMPARE(r.exitCode, 0);
        const QString mom = r.out.mid(6, 8);

        r = run(directory, {"list"});
        QCOMPARE(r.exitCode, 0);
        QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        // The task added last is listed first, so mom stands above milk.
        QVERIFY2(lines[0].startsWith(mom) && lines[0].contains("[ ]") && lines[0].contains("call mom"), qPrintable(lines[0]));
        // The exclamation mark shows the high priority. U+202F is the narrow no-break space that
        // the English time format puts before PM; an ordinary space there would not match.
        QVERIFY2(lines[1].startsWith(milk) && lines[1].contains("!") && lines[1].contains("Due 12/24/2026, 6:00\u202FPM"),
                 qPrintable(lines[1]));

        // Five lower-case characters are enough to name the task: a prefix of the id will do, and
        // case doesn't matter.
        QCOMPARE(run(directory, {"done", milk.toLower().left(5)}).exitCode, 0);
        // A plain list leaves out completed tasks, so only mom remains; milk is then found with
        // --done.
        QCOMPARE(run(directory, {"list"}).out.split(u'\n', Qt::SkipEmptyParts).size(), 1);
        r = run(directory, {"list", "--done"});
        QVERIFY2(r.out.startsWith(milk) && r.out.contains("[x]"), qPrintable(r.out));
        QCOMPARE(run(directory, {"reopen", milk}).exitCode, 0);

        // The order was mom, milk; afterwards it is milk, mom, which also makes milk the first
        // board item read from the file below.
        QCOMPARE(run(directory, {"move", mom, "--after", milk}).exitCode, 0);
        lines = run(directory, {"list"}).out.split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(lines[0].startsWith(milk) && lines[1].startsWith(mom));

        QCOMPARE(run(directory, {"edit", milk, "--text", "buy oat milk", "--no-due", "--priority", "low"}).exitCode, 0);
        // Reads the saved file instead of the listing, to prove that the edit was stored and not
        // merely printed.
        const Archive archive = Archive::decode(bytesOf(directory + "/todos.json"));
        const TodoItem edited = archive.boardItems().first();
        QCOMPARE(edited.text, QStringLiteral("buy oat milk"));
        QCOMPARE(edited.priority, TodoPriority::low);
        // --no-due removes the deadline given when the task was added, leaving the optional empty.
        QVERIFY(!edited.dueAt);
        QCOMPARE(archive.items.size(), 2);
    }

    // The same wall-clock time is a different instant in each zone. Tokyo is nine hours ahead of
    // UTC, so its value is 32,400,000 ms smaller than the UTC row. New York in July is four hours
    // behind, so 09:30:15 there is 13:30:15 UTC.
    void dueIsLocalTime_data()
    {
        QTest::addColumn<QString>("timeZone");
        QTest::addColumn<QString>("due");
        // Milliseconds since 1970 are beyond the range of a 32-bit int; a double holds them
        // exactly and is also what QJsonValue returns for a number.
        QTest::addColumn<double>("milliseconds");
        QTest::newRow("UTC") << "UTC" << "2026-12-24T18:00" << 1798135200000.0;
        QTest::newRow("Tokyo") << "Asia/Tokyo" << "2026-12-24T18:00" << 1798102800000.0;
        QTest::newRow("with seconds, New York") << "America/New_York" << "2026-07-01T09:30:15" << 1782912615000.0;
    }

    void dueIsLocalTime()
    {
        QFETCH(QString, timeZone);
        QFETCH(QString, due);
        QFETCH(double, milliseconds);
        const QString directory = freshDirectory();
        QCOMPARE(run(directory, {"add", "x", "--due", due}, timeZone).exitCode, 0);
        // This second run uses UTC whatever the row's zone was. The result must not depend on it,
        // because the JSON holds an absolute instant and not a local time.
        const QJsonArray tasks = QJsonDocument::fromJson(run(directory, {"list", "--json"}).out.toUtf8()).array();
        QCOMPARE(tasks.size(), 1);
        QCOMPARE(tasks[0].toObject()["dueAt"].toDouble(), milliseconds);
    }

    void addRecognisesTheDeadlineInItsText()
    {
        const QString directory = freshDirectory();
        const Result recognised = run(directory, {"add", "pay rent in 2 hours"});
        QCOMPARE(recognised.exitCode, 0);
        QVERIFY2(recognised.out.contains("Detected due date: "), qPrintable(recognised.out));
        // With --no-due the word "tomorrow" stays plain text.
        QCOMPARE(run(directory, {"add", "--no-due", "call mom tomorrow"}).exitCode, 0);
        // An explicit --due wins over the deadline that the text itself would give.
        QCOMPARE(run(directory, {"add", "tomorrow", "--due", "2026-12-24T18:00"}).exitCode, 0);
        // The two options contradict each other, so nothing is added: the list below has three
        // tasks, not four.
        const Result clash = run(directory, {"add", "x", "--due", "2026-12-24T18:00", "--no-due"});
        QCOMPARE(clash.exitCode, 2); // a usage mistake
        QVERIFY(clash.err.contains("--no-due"));

        const QJsonArray tasks = QJsonDocument::fromJson(run(directory, {"list", "--json"}).out.toUtf8()).array();
        QCOMPARE(tasks.size(), 3);
        // The newest task comes first, so the array runs opposite to the order of the add
        // commands: explicit date, no date, then the recognised "in 2 hours".
        const QJsonObject given = tasks[0].toObject(), none = tasks[1].toObject(), span = tasks[2].toObject();
        QCOMPARE(given["dueAt"].toDouble(), 1798135200000.0);
        QVERIFY(!none.contains("dueAt"));
        // Recognised a moment before the store stamped the task: two hours, give or take that moment.
        const double ahead = span["dueAt"].toDouble() - span["createdAt"].toDouble();
        // Two hours are 7,200,000 ms. The creation time is taken after the deadline was worked
        // out, so the gap can shrink but not exceed two hours; up to five seconds are allowed for
        // a slow machine.
        QVERIFY2(ahead > 7200000.0 - 5000.0 && ahead <= 7200000.0, qPrintable(QString::number(ahead)));
    }

    void jsonHasTheFileTaskForm()
    {
        const QString directory = freshDirectory();
        writeFixture(directory, fixture);
        const Result r = run(directory, {"list", "--all", "--json"});
        QCOMPARE(r.exitCode, 0);
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(r.out.toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QVERIFY(document.isArray());
        const QJsonArray tasks = document.array();
        QCOMPARE(tasks.size(), 3);
        const QJsonObject first = tasks[0].toObject();
        // QJsonObject returns its keys sorted, so the expected list is alphabetical. An open task
        // without a deadline has no dueAt or completedAt key at all, not a null one.
        QCOMPARE(first.keys(), (QStringList{"createdAt", "id", "priority", "text"}));
        QCOMPARE(first["id"].toString(), QStringLiteral("AAAA0000-0000-4000-8000-000000000001"));
        QCOMPARE(first["createdAt"].toDouble(), 3000.0);
        // With --all the tasks come in the order of the file, so the completed one is last.
        QCOMPARE(tasks[2].toObject()["completedAt"].toDouble(), 4000.0);

        const QJsonArray open = QJsonDocument::fromJson(run(directory, {"list", "--json"}).out.toUtf8()).array();
        QCOMPARE(open.size(), 2);
        const QJsonArray done = QJsonDocument::fromJson(run(directory, {"list", "--done", "--json"}).out.toUtf8()).array();
        QCOMPARE(done.size(), 1);
        QCOMPARE(done[0].toObject()["text"].toString(), QStringLiteral("done"));
        // Nothing has been saved in this directory, and that counts as having no tasks, not as an
        // error.
        const QJsonArray none = QJsonDocument::fromJson(run(freshDirectory(), {"list", "--json"}).out.toUtf8()).array();
        QVERIFY(none.isEmpty());
    }

    // These command lines are well formed, but the tasks or the file don't allow them. Each row
    // brings its own file content, because some failures come from the file itself.
    void errors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("add blank text") << QStringList{"add", "  "} << fixture << "Enter a task first.";
        QTest::newRow("unknown prefix") << QStringList{"done", "FFFF"} << fixture << "no task with id 'FFFF'";
        // Four hex digits are an acceptable id, but two tasks in the fixture start with AAAA. The
        // message lists both short ids, so that the user can type one digit more: AAAA0 or AAAA1.
        QTest::newRow("ambiguous prefix") << QStringList{"done", "aaaa"} << fixture
                                          << "id 'aaaa' is ambiguous: it matches AAAA0000, AAAA1111";
        // A line break alone is blank once trimmed, so it is refused like the two spaces given to
        // add.
        QTest::newRow("edit to blank text") << QStringList{"edit", "AAAA0", "--text", "\n"} << fixture << "Enter a task first.";
        // The target AAAA1 is open and valid; it is the completed state of CCCC that rules out the
        // move.
        QTest::newRow("move a done task") << QStringList{"move", "CCCC", "--before", "AAAA1"} << fixture
                                          << "task CCCCCCCC is done";
        QTest::newRow("unreadable file") << QStringList{"list"} << QByteArray("{oops")
                                         << "Couldn’t read the tasks. The original file was preserved.";
        // A command that writes must stop here as well. If it took the damaged file for an empty
        // list, saving the new task would wipe out the old content.
        QTest::newRow("unreadable file, add") << QStringList{"add", "x"} << QByteArray("{oops")
                                              << "Couldn’t read the tasks. The original file was preserved.";
        // The file is valid JSON, but its version is above the 1 used by the fixture, so the
        // program must not rewrite it.
        QTest::newRow("newer file") << QStringList{"add", "x"} << QByteArray(R"({"version":2,"items":[]})")
                                    << "Update tuvelle to open this newer data file.";
    }

    // A failed operation: one line on stderr, status 1, the file as it was.
    void errors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        const QString directory = freshDirectory();
        const QString path = writeFixture(directory, file);
        const Result r = run(directory, arguments);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.out.isEmpty(), qPrintable(r.out));
        // One newline, and that at the very end, means exactly one line. The text in it may go on
        // after the expected message, so the next check uses contains().
        QVERIFY2(r.err.startsWith("tuvelle-cli: ") && r.err.count(u'\n') == 1 && r.err.endsWith(u'\n'), qPrintable(r.err));
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(bytesOf(path), file);
    }

    // Each row has the complaint and the start of the usage text that must follow. Before a
    // command is recognised that is the general usage; afterwards it is the usage of that command
    // alone.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("usage");
        const QString general = QStringLiteral("usage: tuvelle-cli [--lang ");
        QTest::newRow("no arguments") << QStringList{} << "no command given" << general;
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << "unknown command 'frobnicate'" << general;
        QTest::newRow("unknown global option") << QStringList{"--frobnicate"} << "unknown option '--frobnicate'" << general;
        QTest::newRow("language missing") << QStringList{"--lang"} << "--lang needs a language" << general;
        QTest::newRow("add without text") << QStringList{"add"} << "missing the task's text" << "usage: tuvelle-cli add ";
        QTest::newRow("due in words") << QStringList{"add", "x", "--due", "tomorrow"} << "'tomorrow' is not a local time"
                                      << "usage: tuvelle-cli add ";
        QTest::newRow("due without a time") << QStringList{"add", "x", "--due", "2026-12-24"}
                                            << "'2026-12-24' is not a local time" << "usage: tuvelle-cli add ";
        // Has the right shape, but February has no 30th day, so the date itself has to be checked
        // too.
        QTest::newRow("impossible date") << QStringList{"add", "x", "--due", "2026-02-30T10:00"} << "is not a local time"
                                         << "usage: tuvelle-cli add ";
        // Times are always meant as local, so a zone mark such as Z is refused and not quietly
        // ignored.
        QTest::newRow("due with a zone") << QStringList{"add", "x", "--due", "2026-12-24T18:00Z"} << "is not a local time"
                                         << "usage: tuvelle-cli add ";
        QTest::newRow("unknown priority") << QStringList{"add", "x", "--priority", "urgent"} << "'urgent' is not a priority"
                                          << "usage: tuvelle-cli add ";
        QTest::newRow("unknown option") << QStringList{"add", "x", "--colour", "red"} << "add: Unknown option"
                                        << "usage: tuvelle-cli add ";
        QTest::newRow("option without its value") << QStringList{"edit", "AAAA0", "--text"} << "edit: Missing value"
                                                  << "usage: tuvelle-cli edit ";
        // Three digits are one too few; the errors table shows that four are accepted as an id.
        QTest::newRow("prefix too short") << QStringList{"done", "aaa"} << "'aaa' is not a task id"
                                          << "usage: tuvelle-cli done ";
        // Long enough, but x, y, z and w are not hex digits. Such a word is a usage mistake,
        // unlike FFFF, which could be an id and is merely not found.
        QTest::newRow("prefix not hex") << QStringList{"done", "xyzw"} << "'xyzw' is not a task id"
                                        << "usage: tuvelle-cli done ";
        QTest::newRow("done without id") << QStringList{"done"} << "done: give exactly one task id"
                                         << "usage: tuvelle-cli done ";
        QTest::newRow("reopen two ids") << QStringList{"reopen", "CCCC", "AAAA0"} << "reopen: give exactly one task id"
                                        << "usage: tuvelle-cli reopen ";
        // The id alone would be a valid choice of task, but at least one change has to come with
        // it.
        QTest::newRow("edit with nothing to change") << QStringList{"edit", "AAAA0"} << "nothing to change"
                                                     << "usage: tuvelle-cli edit ";
        QTest::newRow("edit with due and no-due") << QStringList{"edit", "AAAA0", "--due", "2026-12-24T18:00", "--no-due"}
                                                  << "either --due or --no-due" << "usage: tuvelle-cli edit ";
        QTest::newRow("move without target") << QStringList{"move", "AAAA0"} << "either --before ID or --after ID"
                                             << "usage: tuvelle-cli move ";
        QTest::newRow("move before and after") << QStringList{"move", "AAAA0", "--before", "AAAA1", "--after", "AAAA1"}
                                               << "either --before ID or --after ID" << "usage: tuvelle-cli move ";
        QTest::newRow("list with two filters") << QStringList{"list", "--open", "--all"} << "only one of"
                                               << "usage: tuvelle-cli list ";
        QTest::newRow("list with an argument") << QStringList{"list", "today"} << "unexpected argument 'today'"
                                               << "usage: tuvelle-cli list ";
    }

    // A command line that doesn't say what to do: what is wrong, then the usage, all on
    // stderr; status 2 and the file as it was.
    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QFETCH(QString, usage);
        const QString directory = freshDirectory();
        const QString path = writeFixture(directory, fixture);
        const Result r = run(directory, arguments);
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.out.isEmpty(), qPrintable(r.out));
        const QStringList lines = r.err.split(u'\n');
        // Splitting leaves an empty string after the final newline, so three entries are the least
        // possible: the complaint, one usage line and that empty tail.
        QVERIFY2(lines.size() >= 3 && r.err.endsWith(u'\n'), qPrintable(r.err));
        QVERIFY2(lines[0].startsWith("tuvelle-cli: ") && lines[0].contains(message), qPrintable(r.err));
        QVERIFY2(lines[1].startsWith(usage), qPrintable(r.err));
        // Several rows name real tasks of the fixture, so this shows that the mistake was caught
        // before anything was saved.
        QCOMPARE(bytesOf(path), fixture);
    }

    // Asking for help or the version succeeds, so the answer belongs on standard output and
    // standard error stays empty.
    void versionAndHelp()
    {
        const QString directory = freshDirectory();
        const Result version = run(directory, {"--version"});
        QCOMPARE(version.exitCode, 0);
        QVERIFY2(QRegularExpression("^tuvelle-cli \\d+\\.\\d+\\.\\d+\n$").match(version.out).hasMatch(),
                 qPrintable(version.out));
        QVERIFY(version.err.isEmpty());
        for (const QString &help : {QStringLiteral("--help"), QStringLiteral("help")}) {
            const Result r = run(directory, {help});
            QCOMPARE(r.exitCode, 0);
            QVERIFY2(r.out.startsWith("usage: tuvelle-cli ") && r.out.contains("Exit status"), qPrintable(r.out));
            QVERIFY(r.err.isEmpty());
        }
        // None of the three runs may create the data directory.
        QVERIFY(!QFileInfo::exists(directory));
    }

    // changedKey is a key that the task must have afterwards. Left empty, it means that the task
    // must not be completed, which suits both reopen and move.
    void jsonPrintsTheChangedTask_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("changedKey");
        QTest::newRow("done") << QStringList{"done", "AAAA0", "--json"} << "AAAA0000-0000-4000-8000-000000000001"
                              << "completedAt";
        // Here --json stands before the id and in the other rows after it; both positions have to
        // work.
        QTest::newRow("reopen") << QStringList{"reopen", "--json", "CCCC"} << "CCCCCCCC-0000-4000-8000-000000000003" << "";
        QTest::newRow("edit") << QStringList{"edit", "AAAA1", "--text", "renamed", "--due", "2026-12-24T18:00", "--json"}
                              << "AAAA1111-0000-4000-8000-000000000002" << "dueAt";
        QTest::newRow("move") << QStringList{"move", "AAAA1", "--before", "AAAA0", "--json"}
                              << "AAAA1111-0000-4000-8000-000000000002" << "";
        // Even when there was nothing to do, --json prints the task, so a script always gets an
        // object to read.
        QTest::newRow("already done") << QStringList{"done", "CCCC", "--json"} << "CCCCCCCC-0000-4000-8000-000000000003"
                                      << "completedAt";
    }

    // One object, exactly as `list --json` shows the task afterwards.
    void jsonPrintsTheChangedTask()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, id);
        QFETCH(QString, changedKey);
        const QString directory = freshDirectory();
        writeFixture(directory, fixture);
        const Result r = run(directory, arguments);
        QCOMPARE(r.exitCode, 0);
        QJsonParseError error;
        const QJsonDocument printed = QJsonDocument::fromJson(r.out.toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QVERIFY(printed.isObject());
        // Stays empty if no listed task has the id, and the comparison with the printed object
        // then fails.
        QJsonObject listed;
        for (const QJsonValue task : QJsonDocument::fromJson(run(directory, {"list", "--all", "--json"}).out.toUtf8()).array()) {
            if (task.toObject()["id"].toString() == id)
                listed = task.toObject();
        }
        QCOMPARE(printed.object(), listed);
        if (!changedKey.isEmpty())
            QVERIFY(listed.contains(changedKey));
        else
            QVERIFY(!listed.contains("completedAt"));
    }

    // The text holds a deadline, yet the output must be the JSON object alone: an extra "Detected
    // due date" line would make it unparsable and leave the text empty.
    void addJson()
    {
        const QString directory = freshDirectory();
        const Result r = run(directory, {"add", "--json", "pay rent in 2 hours"});
        QCOMPARE(r.exitCode, 0);
        const QJsonObject printed = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(printed["text"].toString(), QStringLiteral("pay rent in 2 hours"));
        QVERIFY(printed.contains("dueAt"));
        const QJsonArray listed = QJsonDocument::fromJson(run(directory, {"list", "--json"}).out.toUtf8()).array();
        QCOMPARE(listed.size(), 1);
        QCOMPARE(printed, listed[0].toObject());
    }

    // The rows follow from the fixture's order AAAA0, AAAA1, CCCC: AAAA1 already stands right
    // after AAAA0, and AAAA0 right before AAAA1. A task moved next to itself counts as in place
    // too.
    void nothingToChange_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("said");
        QTest::newRow("done on a done task") << QStringList{"done", "CCCC"} << "already done CCCCCCCC  done\n";
        QTest::newRow("reopen on an open task") << QStringList{"reopen", "AAAA0"} << "already open AAAA0000  first\n";
        QTest::newRow("move before itself") << QStringList{"move", "AAAA0", "--before", "AAAA0"}
                                            << "already in place AAAA0000  first\n";
        QTest::newRow("move where it stands") << QStringList{"move", "AAAA1", "--after", "AAAA0"}
                                              << "already in place AAAA1111  second\n";
        QTest::newRow("move where it stands, before") << QStringList{"move", "AAAA0", "--before", "AAAA1"}
                                                      << "already in place AAAA0000  first\n";
    }

    // Says so, exits 0, and leaves the file byte for byte as it was.
    void nothingToChange()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, said);
        const QString directory = freshDirectory();
        const QString path = writeFixture(directory, fixture);
        const Result r = run(directory, arguments);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, said);
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        QCOMPARE(bytesOf(path), fixture);
    }

    void listShowsControlCharactersAsEscapes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("escape sequence") << QString("red \x1b[31mALERT\x1b[0m") << "red \\x1b[31mALERT\\x1b[0m";
        QTest::newRow("C1 CSI") << QString::fromUtf16(u"a\u009b2Jb") << "a\\x9b2Jb";
        // The literal is split because \x takes as many hex digits as follow: "\x07b" would be the
        // one character 0x7b, not a bell and a b.
        QTest::newRow("DEL and bell") << QString("a\x7f\x07" "b") << "a\\x7f\\x07b";
        QTest::newRow("right-to-left override") << QString::fromUtf16(u"invoice \u202Efdp.exe") << "invoice \\u202efdp.exe";
        QTest::newRow("isolates") << QString::fromUtf16(u"\u2066a\u2067b\u2068c\u2069") << "\\u2066a\\u2067b\\u2068c\\u2069";
        QTest::newRow("embeddings") << QString::fromUtf16(u"\u202Aa\u202Bb\u202Cc\u202Dd") << "\\u202aa\\u202bb\\u202cc\\u202dd";
        QTest::newRow("line breaks and tabs") << QString("one\ntwo\tthree\rfour") << "one\\ntwo\\tthree\\rfour";
        // Escaping must leave ordinary letters alone, including Arabic, which runs right to left
        // without any control character.
        QTest::newRow("plain scripts stay") << QString::fromUtf16(u"买牛奶 مرحبا café") << QString::fromUtf16(u"买牛奶 مرحبا café");
    }

    void listShowsControlCharactersAsEscapes()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        const QString directory = freshDirectory();
        // The "--" ends the options, so the text is taken literally whatever it starts with.
        // --no-due keeps the answer to one line, with no note about a detected date.
        const Result added = run(directory, {"add", "--no-due", "--", text});
        QCOMPARE(added.exitCode, 0);
        QVERIFY2(added.out.contains("  " + shown + "\n"), qPrintable(added.out));
        const Result listed = run(directory, {"list"});
        QCOMPARE(listed.exitCode, 0);
        // In the listing the text is followed by two spaces and the dates in parentheses, so this
        // also proves that it ends where it should.
        QVERIFY2(listed.out.contains("  " + shown + "  ("), qPrintable(listed.out));
        for (const QString &out : {added.out, listed.out}) {
            // A raw line break in the text would make a second line; the single newline is the one
            // that ends the output.
            QCOMPARE(out.count(u'\n'), 1);
            for (const QChar c : out) {
                const char16_t u = c.unicode();
                // Apart from the closing newline this rules out the C0 controls, DEL and C1 (0x7f
                // to 0x9f), the embeddings and overrides (0x202a to 0x202e) and the isolates
                // (0x2066 to 0x2069).
                QVERIFY2(u == u'\n' || !(u < 0x20 || (u >= 0x7f && u <= 0x9f) || (u >= 0x202a && u <= 0x202e)
                                          || (u >= 0x2066 && u <= 0x2069)),
                         qPrintable(QString::number(u, 16)));
            }
        }
        // JSON holds the very text, escaped the JSON way, and reads back as it was written.
        const Result json = run(directory, {"list", "--json"});
        const QByteArray bytes = json.out.toUtf8();
        const QJsonArray tasks = QJsonDocument::fromJson(bytes).array();
        QCOMPARE(tasks.size(), 1);
        QCOMPARE(tasks[0].toObject()["text"].toString(), text);
        // char may be signed, and the bytes of UTF-8 letters would then be negative and fail the
        // comparison, hence the cast.
        for (const char c : bytes)
            QVERIFY(uchar(c) >= 0x20 || c == '\n');
        QVERIFY(!json.out.contains(QChar(0x9b)) && !json.out.contains(QChar(0x202e)) && !json.out.contains(QChar(0x7f)));
    }

    void helpOnEverySubcommand_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"add", "list", "done", "reopen", "edit", "move"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    // Help goes before any work: no id or text is given, yet the run succeeds and creates no data
    // directory.
    void helpOnEverySubcommand()
    {
        QFETCH(QString, name);
        const QString directory = freshDirectory();
        const Result r = run(directory, {name, "--help"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.startsWith("usage: tuvelle-cli " + name + " "), qPrintable(r.out));
        QVERIFY(r.out.contains("--help"));
        QVERIFY(!QFileInfo::exists(directory));
    }

    // A listing redirected to a full disk must not pass for one that was written.
    void outputThatCantBeWrittenFails_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("list") << QStringList{"list", "--all"};
        QTest::newRow("list json") << QStringList{"list", "--json"};
        QTest::newRow("backups json") << QStringList{"backups", "--json"};
        QTest::newRow("parse") << QStringList{"parse", "tomorrow 9am"};
        QTest::newRow("help") << QStringList{"--help"};
    }

    // /dev/full accepts being opened but fails each write as a full disk would. Output is usually
    // buffered, so the program notices only if it also checks the final flush.
    void outputThatCantBeWrittenFails()
    {
        QFETCH(QStringList, arguments);
        if (!QFileInfo::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full here");
        const QString directory = freshDirectory();
        writeFixture(directory, fixture);
        QProcess process;
        process.setProcessEnvironment(environment(directory));
        // run() captures standard output through a pipe, so this test sets up its own process with
        // the same environment and sends the output to the device.
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(QStringLiteral(TUVELLE_CLI), arguments);
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
                 QStringLiteral("tuvelle-cli: the standard output can't be written\n"));
        QCOMPARE(bytesOf(directory + "/todos.json"), fixture);
    }

    // Two shells each add 100 tasks to the same file at the same time. Each add reads the file,
    // changes it and writes it back; if two of them overlapped, one would overwrite the other's
    // task and fewer than 200 would remain.
    void concurrentAddsLoseNothing()
    {
        const QString directory = freshDirectory();
        // With sh -c the arguments after the script become $0 and $1, here the program's path and
        // the writer's name, so neither needs quoting inside the script. The loop stops with 1 at
        // the first add that fails.
        const QString loop = QStringLiteral(
            "for i in $(seq 100); do \"$0\" add \"$1 $i\" >/dev/null || exit 1; done");
        QList<QProcess *> writers;
        for (const QString &name : {QStringLiteral("left"), QStringLiteral("right")}) {
            // The test object is the parent, so a writer is still deleted if a check below returns
            // early.
            auto *writer = new QProcess(this);
            writer->setProcessEnvironment(environment(directory));
            writer->start(QStringLiteral("sh"), {"-c", loop, QStringLiteral(TUVELLE_CLI), name});
            writers.append(writer);
        }
        // Waiting starts only after both shells are running; waiting inside the first loop would
        // run them one after the other and test nothing. Each gets four minutes, as it starts the
        // program 100 times.
        for (QProcess *writer : std::as_const(writers)) {
            QVERIFY(writer->waitForFinished(240000));
            QCOMPARE(writer->exitCode(), 0);
            delete writer;
        }
        const Archive archive = Archive::decode(bytesOf(directory + "/todos.json"));
        QCOMPARE(archive.items.size(), 200);
        QSet<QString> texts;
        for (const TodoItem &task : archive.items)
            texts.insert(task.text);
        // The set counts distinct texts: 200 items with one task stored twice and another lost
        // would pass the size check above but not this one.
        QCOMPARE(texts.size(), 200);
        QVERIFY(texts.contains("left 100") && texts.contains("right 100"));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc file has to be
// included below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestCli)
#include "TestCli.moc"
