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

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestCli : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_root;
    int m_count = 0;

    QString freshDirectory() { return m_root.filePath(QStringLiteral("data%1").arg(++m_count)); }

    static QProcessEnvironment environment(const QString &directory, const QString &timeZone = QStringLiteral("UTC"))
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PLUMLET_DATA_DIR"), directory);
        env.insert(QStringLiteral("TZ"), timeZone);
        // Settings of their own (no stored language) and an English system: English output.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), directory + QStringLiteral("-settings"));
        env.remove(QStringLiteral("LANGUAGE"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
        return env;
    }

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

    void addListCompleteEditMove()
    {
        const QString directory = freshDirectory();
        Result r = run(directory, {"add", "buy", "milk", "--priority", "high", "--due", "2026-12-24T18:00"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(QRegularExpression("^added [0-9A-F]{8}  buy milk\n$").match(r.out).hasMatch(), qPrintable(r.out));
        const QString milk = r.out.mid(6, 8);
        r = run(directory, {"add", "  call mom \n"});
        QCOMPARE(r.exitCode, 0);
        const QString mom = r.out.mid(6, 8);

        r = run(directory, {"list"});
        QCOMPARE(r.exitCode, 0);
        QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith(mom) && lines[0].contains("[ ]") && lines[0].contains("call mom"), qPrintable(lines[0]));
        QVERIFY2(lines[1].startsWith(milk) && lines[1].contains("!") && lines[1].contains("Due 12/24/2026, 6:00\u202FPM"),
                 qPrintable(lines[1]));

        QCOMPARE(run(directory, {"done", milk.toLower().left(5)}).exitCode, 0);
        QCOMPARE(run(directory, {"list"}).out.split(u'\n', Qt::SkipEmptyParts).size(), 1);
        r = run(directory, {"list", "--done"});
        QVERIFY2(r.out.startsWith(milk) && r.out.contains("[x]"), qPrintable(r.out));
        QCOMPARE(run(directory, {"reopen", milk}).exitCode, 0);

        QCOMPARE(run(directory, {"move", mom, "--after", milk}).exitCode, 0);
        lines = run(directory, {"list"}).out.split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(lines[0].startsWith(milk) && lines[1].startsWith(mom));

        QCOMPARE(run(directory, {"edit", milk, "--text", "buy oat milk", "--no-due", "--priority", "low"}).exitCode, 0);
        const Archive archive = Archive::decode(bytesOf(directory + "/todos.json"));
        const TodoItem edited = archive.boardItems().first();
        QCOMPARE(edited.text, QStringLiteral("buy oat milk"));
        QCOMPARE(edited.priority, TodoPriority::low);
        QVERIFY(!edited.dueAt);
        QCOMPARE(archive.items.size(), 2);
    }

    void dueIsLocalTime_data()
    {
        QTest::addColumn<QString>("timeZone");
        QTest::addColumn<QString>("due");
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
        QCOMPARE(run(directory, {"add", "--no-due", "call mom tomorrow"}).exitCode, 0);
        QCOMPARE(run(directory, {"add", "tomorrow", "--due", "2026-12-24T18:00"}).exitCode, 0);
        const Result clash = run(directory, {"add", "x", "--due", "2026-12-24T18:00", "--no-due"});
        QCOMPARE(clash.exitCode, 1);
        QVERIFY(clash.err.contains("--no-due"));

        const QJsonArray tasks = QJsonDocument::fromJson(run(directory, {"list", "--json"}).out.toUtf8()).array();
        QCOMPARE(tasks.size(), 3);
        const QJsonObject given = tasks[0].toObject(), none = tasks[1].toObject(), span = tasks[2].toObject();
        QCOMPARE(given["dueAt"].toDouble(), 1798135200000.0);
        QVERIFY(!none.contains("dueAt"));
        // Recognised a moment before the store stamped the task: two hours, give or take that moment.
        const double ahead = span["dueAt"].toDouble() - span["createdAt"].toDouble();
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
        QCOMPARE(first.keys(), (QStringList{"createdAt", "id", "priority", "text"}));
        QCOMPARE(first["id"].toString(), QStringLiteral("AAAA0000-0000-4000-8000-000000000001"));
        QCOMPARE(first["createdAt"].toDouble(), 3000.0);
        QCOMPARE(tasks[2].toObject()["completedAt"].toDouble(), 4000.0);

        const QJsonArray open = QJsonDocument::fromJson(run(directory, {"list", "--json"}).out.toUtf8()).array();
        QCOMPARE(open.size(), 2);
        const QJsonArray done = QJsonDocument::fromJson(run(directory, {"list", "--done", "--json"}).out.toUtf8()).array();
        QCOMPARE(done.size(), 1);
        QCOMPARE(done[0].toObject()["text"].toString(), QStringLiteral("done"));
        const QJsonArray none = QJsonDocument::fromJson(run(freshDirectory(), {"list", "--json"}).out.toUtf8()).array();
        QVERIFY(none.isEmpty());
    }

    void errors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << fixture << "unknown command 'frobnicate'";
        QTest::newRow("add without text") << QStringList{"add"} << fixture << "missing the task's text";
        QTest::newRow("add blank text") << QStringList{"add", "  "} << fixture << "Enter a task first.";
        QTest::newRow("due in words") << QStringList{"add", "x", "--due", "tomorrow"} << fixture
                                      << "'tomorrow' is not a local time";
        QTest::newRow("due without a time") << QStringList{"add", "x", "--due", "2026-12-24"} << fixture
                                            << "'2026-12-24' is not a local time";
        QTest::newRow("impossible date") << QStringList{"add", "x", "--due", "2026-02-30T10:00"} << fixture
                                         << "is not a local time";
        QTest::newRow("due with a zone") << QStringList{"add", "x", "--due", "2026-12-24T18:00Z"} << fixture
                                         << "is not a local time";
        QTest::newRow("unknown priority") << QStringList{"add", "x", "--priority", "urgent"} << fixture
                                          << "'urgent' is not a priority";
        QTest::newRow("unknown option") << QStringList{"add", "x", "--colour", "red"} << fixture << "add: Unknown option";
        QTest::newRow("prefix too short") << QStringList{"done", "aaa"} << fixture << "'aaa' is not a task id";
        QTest::newRow("prefix not hex") << QStringList{"done", "xyzw"} << fixture << "'xyzw' is not a task id";
        QTest::newRow("unknown prefix") << QStringList{"done", "FFFF"} << fixture << "no task with id 'FFFF'";
        QTest::newRow("ambiguous prefix") << QStringList{"done", "aaaa"} << fixture
                                          << "id 'aaaa' is ambiguous: it matches AAAA0000, AAAA1111";
        QTest::newRow("done without id") << QStringList{"done"} << fixture << "done: give exactly one task id";
        QTest::newRow("reopen two ids") << QStringList{"reopen", "CCCC", "AAAA0"} << fixture
                                        << "reopen: give exactly one task id";
        QTest::newRow("edit with nothing to change") << QStringList{"edit", "AAAA0"} << fixture << "nothing to change";
        QTest::newRow("edit with due and no-due") << QStringList{"edit", "AAAA0", "--due", "2026-12-24T18:00", "--no-due"}
                                                  << fixture << "either --due or --no-due";
        QTest::newRow("edit to blank text") << QStringList{"edit", "AAAA0", "--text", "\n"} << fixture << "Enter a task first.";
        QTest::newRow("move without target") << QStringList{"move", "AAAA0"} << fixture << "either --before ID or --after ID";
        QTest::newRow("move before and after") << QStringList{"move", "AAAA0", "--before", "AAAA1", "--after", "AAAA1"}
                                               << fixture << "either --before ID or --after ID";
        QTest::newRow("move a done task") << QStringList{"move", "CCCC", "--before", "AAAA1"} << fixture
                                          << "task CCCCCCCC is done";
        QTest::newRow("list with two filters") << QStringList{"list", "--open", "--all"} << fixture << "only one of";
        QTest::newRow("unreadable file") << QStringList{"list"} << QByteArray("{oops")
                                         << "Couldn’t read the tasks. The original file was preserved.";
        QTest::newRow("unreadable file, add") << QStringList{"add", "x"} << QByteArray("{oops")
                                              << "Couldn’t read the tasks. The original file was preserved.";
        QTest::newRow("newer file") << QStringList{"add", "x"} << QByteArray(R"({"version":2,"items":[]})")
                                    << "Update tuvelle to open this newer data file.";
    }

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
        QVERIFY2(r.err.startsWith("tuvelle-cli: ") && r.err.count(u'\n') == 1 && r.err.endsWith(u'\n'), qPrintable(r.err));
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(bytesOf(path), file);
    }

    void helpOnEverySubcommand_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"add", "list", "done", "reopen", "edit", "move"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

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

    void concurrentAddsLoseNothing()
    {
        const QString directory = freshDirectory();
        const QString loop = QStringLiteral(
            "for i in $(seq 100); do \"$0\" add \"$1 $i\" >/dev/null || exit 1; done");
        QList<QProcess *> writers;
        for (const QString name : {QStringLiteral("left"), QStringLiteral("right")}) {
            auto *writer = new QProcess(this);
            writer->setProcessEnvironment(environment(directory));
            writer->start(QStringLiteral("sh"), {"-c", loop, QStringLiteral(TUVELLE_CLI), name});
            writers.append(writer);
        }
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
        QCOMPARE(texts.size(), 200);
        QVERIFY(texts.contains("left 100") && texts.contains("right 100"));
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "TestCli.moc"
