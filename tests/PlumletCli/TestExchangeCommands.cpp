#include "CliRun.h"
#include "Storage/Archive.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// An open high task with a deadline, an open low one, and a done one; board order: second, first.
const QByteArray fixture = R"({"version":1,"boardOrder":["AAAA1111-0000-4000-8000-000000000002","AAAA0000-0000-4000-8000-000000000001","CCCCCCCC-0000-4000-8000-000000000003"],"items":[
    {"id":"AAAA0000-0000-4000-8000-000000000001","text":"first","priority":"high","createdAt":1765000000000,"dueAt":1766595600000},
    {"id":"AAAA1111-0000-4000-8000-000000000002","text":"second","priority":"low","createdAt":1764000000000},
    {"id":"CCCCCCCC-0000-4000-8000-000000000003","text":"done","priority":"normal","createdAt":1763000000000,"completedAt":1765100000000}]})";

// A file that can't be opened gives empty bytes, so callers can't tell a missing file from an
// empty one.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The parent directories are created first because freshDirectory only makes up a path, and
// opening a file for writing doesn't create its directory. A short write counts as failure.
bool write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

Archive archiveIn(const QString &directory)
{
    return Archive::decode(bytesOf(directory + QStringLiteral("/todos.json")));
}

// Keeps the order of the list it is given, so the caller chooses between board order (boardItems)
// and stored order (items).
QStringList textsOf(const QList<TodoItem> &tasks)
{
    QStringList texts;
    for (const TodoItem &task : tasks)
        texts << task.text;
    return texts;
}

} // namespace

class TestExchangeCommands : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_root;
    int m_count = 0;
    // Names a directory without creating it, so a test can start with no data at all. The counter
    // also numbers the exchange files: the first row of the round trip, if run first, uses data1,
    // export-1 and data2, the second data3, export-3 and data4.
    QString freshDirectory() { return m_root.filePath(QStringLiteral("data%1").arg(++m_count)); }

private slots:
    void roundTripKeepsTasksAndOrder_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("iCalendar") << QStringLiteral("ics");
        QTest::newRow("todo.txt") << QStringLiteral("todotxt");
    }

    void roundTripKeepsTasksAndOrder()
    {
        QFETCH(QString, format);
        const QString source = freshDirectory();
        QVERIFY(write(source + QStringLiteral("/todos.json"), fixture));
        // The name has no extension and the import below is given no format, so the importer has
        // to recognise both formats from the content.
        const QString file = m_root.filePath(QStringLiteral("export-%1").arg(m_count));
        const CliResult exported = runCli(source, {QStringLiteral("export"), QStringLiteral("--format"), format,
                                                   QStringLiteral("-o"), file});
        QCOMPARE(exported.exitCode, 0);

        const QString target = freshDirectory();
        const CliResult imported = runCli(target, {QStringLiteral("import"), file});
        QCOMPARE(imported.exitCode, 0);
        QVERIFY2(imported.out.contains(QStringLiteral("imported 3 new tasks")), qPrintable(imported.out));
        const Archive original = archiveIn(source);
        const Archive copy = archiveIn(target);
        // The fixture stores "first" before "second" but its board order is the reverse, so this
        // fails if an export or import falls back to stored order.
        QCOMPARE(textsOf(copy.boardItems()), textsOf(original.boardItems()));
        // Tasks are paired by id because the two item lists needn't be in the same order. This
        // also requires ids to survive both formats.
        for (const TodoItem &task : original.items) {
            const auto match = std::find_if(copy.items.cbegin(), copy.items.cend(),
                                            [&task](const TodoItem &other) { return other.id == task.id; });
            QVERIFY2(match != copy.items.cend(), qPrintable(task.text));
            QCOMPARE(match->priority, task.priority);
            QCOMPARE(match->isCompleted(), task.isCompleted());
            // QCOMPARE leaves the slot on a mismatch, so the dereferences below are reached only
            // when both tasks have a deadline.
            QCOMPARE(match->dueAt.has_value(), task.dueAt.has_value());
            if (task.dueAt)
                QCOMPARE(secondsSince1970(*match->dueAt), secondsSince1970(*task.dueAt));
        }

        // The same file again: all three tasks are now in the target, so none may be added a
        // second time.
        const CliResult again = runCli(target, {QStringLiteral("import"), file});
        QCOMPARE(again.exitCode, 0);
        QVERIFY2(again.out.contains(QStringLiteral("imported 0 new tasks, 3 already here")), qPrintable(again.out));
        QCOMPARE(archiveIn(target).items.size(), 3);
    }

    void todoTxtFromAnotherToolImportsOnce()
    {
        const QString directory = freshDirectory();
        const QString file = m_root.filePath(QStringLiteral("plain.txt"));
        // Neither line carries an id, yet the second import has to recognise both tasks. The empty
        // line between them counts as nothing, which is why the total is 2. The priority, dates
        // and due: tag must leave the text, while +family stays in it.
        QVERIFY(write(file, "(A) 2026-12-01 Call mom due:2026-12-24 +family\n\nx 2026-12-02 2026-11-30 Pay rent\n"));
        QCOMPARE(runCli(directory, {QStringLiteral("import"), file}).exitCode, 0);
        const CliResult again = runCli(directory, {QStringLiteral("import"), file});
        QVERIFY2(again.out.contains(QStringLiteral("imported 0 new tasks, 2 already here")), qPrintable(again.out));
        const Archive archive = archiveIn(directory);
        QCOMPARE(archive.items.size(), 2);
        const TodoItem call = archive.boardItems().first();
        QCOMPARE(call.text, QStringLiteral("Call mom +family"));
        QCOMPARE(call.priority, TodoPriority::high);
        // A deadline date alone is the end of that day.
        QCOMPARE(secondsSince1970(*call.dueAt), double(QDateTime(QDate(2026, 12, 25), QTime(0, 0), Qt::UTC).toSecsSinceEpoch()));
        QVERIFY(archive.boardItems().last().isCompleted());
    }

    void badItemsAreSkippedWithTheirReason()
    {
        const QString directory = freshDirectory();
        const QString file = m_root.filePath(QStringLiteral("mixed.ics"));
        // The task without a UID comes first, so the test also shows that reading goes on after a
        // bad item. Skipping one doesn't make the command fail.
        QVERIFY(write(file, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//y//EN\r\n"
                            "BEGIN:VTODO\r\nSUMMARY:no uid here\r\nEND:VTODO\r\n"
                            "BEGIN:VTODO\r\nUID:good-one\r\nSUMMARY:Good one\r\nEND:VTODO\r\n"
                            "END:VCALENDAR\r\n"));
        const CliResult result = runCli(directory, {QStringLiteral("import"), file});
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(result.out.contains(QStringLiteral("imported 1 new tasks, 0 already here, 1 skipped")), qPrintable(result.out));
        QVERIFY2(result.err.contains(QStringLiteral("without UID")), qPrintable(result.err));
        QCOMPARE(archiveIn(directory).items.first().text, QStringLiteral("Good one"));
    }

    void calendarsWrittenOtherWaysImport_data()
    {
        QTest::addColumn<QByteArray>("content");
        const QByteArray calendar = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//y//EN\r\n"
                                    "BEGIN:VTODO\r\nUID:rent\r\nSUMMARY:Pay rent\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
        QTest::newRow("after a byte order mark") << QByteArray("\xEF\xBB\xBF") + calendar;
        // Lowering everything changes property names and the BEGIN and END values alike. The
        // summary is then put back, because all rows are compared with the same "Pay rent".
        QTest::newRow("in lower case") << calendar.toLower().replace("pay rent", "Pay rent");
        // QByteArray::replace changes the array in place, so it works on a copy of the const
        // calendar.
        QTest::newRow("with bare line feeds") << QByteArray(calendar).replace("\r\n", "\n");
    }

    void calendarsWrittenOtherWaysImport()
    {
        QFETCH(QByteArray, content);
        const QString directory = freshDirectory();
        const QString file = m_root.filePath(QStringLiteral("other-%1.ics").arg(m_count));
        QVERIFY(write(file, content));
        const CliResult result = runCli(directory, {QStringLiteral("import"), file});
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(result.out.contains(QStringLiteral("imported 1 new tasks, 0 already here, 0 skipped")), qPrintable(result.out));
        QCOMPARE(textsOf(archiveIn(directory).items), QStringList{QStringLiteral("Pay rent")});
    }

    void aSecondTaskWithTheSameIdIsSkipped()
    {
        const QString directory = freshDirectory();
        const QString file = m_root.filePath(QStringLiteral("twice.ics"));
        // The first task with a UID wins. The second is counted as skipped, not as already here,
        // since the directory held nothing before this import.
        QVERIFY(write(file, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//y//EN\r\n"
                            "BEGIN:VTODO\r\nUID:same\r\nSUMMARY:First\r\nEND:VTODO\r\n"
                            "BEGIN:VTODO\r\nUID:same\r\nSUMMARY:Second\r\nEND:VTODO\r\n"
                            "END:VCALENDAR\r\n"));
        const CliResult result = runCli(directory, {QStringLiteral("import"), file});
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(result.out.contains(QStringLiteral("imported 1 new tasks, 0 already here, 1 skipped")), qPrintable(result.out));
        QVERIFY2(result.err.contains(QStringLiteral("Second")), qPrintable(result.err));
        QCOMPARE(textsOf(archiveIn(directory).items), QStringList{QStringLiteral("First")});
    }

    void importingNothingNewLeavesTheFileAlone()
    {
        const QString directory = freshDirectory();
        for (const QString &text : {QStringLiteral("one"), QStringLiteral("two")})
            QCOMPARE(runCli(directory, {QStringLiteral("add"), text}).exitCode, 0);
        const QString file = m_root.filePath(QStringLiteral("mine-%1.ics").arg(m_count));
        QCOMPARE(runCli(directory, {QStringLiteral("export"), QStringLiteral("--format"), QStringLiteral("ics"),
                                    QStringLiteral("-o"), file}).exitCode, 0);
        const QByteArray before = bytesOf(directory + QStringLiteral("/todos.json"));
        // Plain adds leave no boardOrder in the file. If the import wrote the archive back with an
        // order filled in, the byte comparison at the end would catch it.
        QVERIFY(!before.contains("boardOrder"));
        const CliResult result = runCli(directory, {QStringLiteral("import"), file});
        QVERIFY2(result.out.contains(QStringLiteral("imported 0 new tasks, 2 already here")), qPrintable(result.out));
        QCOMPARE(bytesOf(directory + QStringLiteral("/todos.json")), before);
    }

    void refusesWhatItCantRead_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        // The length is given because the data contains zero bytes, which would otherwise end the
        // string: eight bytes up to the last line feed plus three zeros make 11.
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11) << QStringLiteral("neither");
        QTest::newRow("invalid UTF-8") << QByteArray("task \xff\xfe here\n") << QStringLiteral("neither");
        const QByteArray task = "BEGIN:VTODO\r\nUID:a\r\nSUMMARY:A\r\nEND:VTODO\r\n";
        // A complete task comes before the break, and refusesWhatItCantRead expects no data file,
        // so even the readable part mustn't be imported.
        QTest::newRow("cut short") << QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n") + task + "BEGIN:VTODO\r\nUID:b\r\nSUMM"
                                   << QStringLiteral("cut short");
        // Every BEGIN has its END, so the depth is the reason for refusal here, not a missing end.
        QTest::newRow("nested a thousand deep")
            << QByteArray("BEGIN:VCALENDAR\r\n") + QByteArray("BEGIN:VTODO\r\n").repeated(1000)
                   + QByteArray("END:VTODO\r\n").repeated(1000) + "END:VCALENDAR\r\n"
            << QStringLiteral("nested");
    }

    void refusesWhatItCantRead()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        const QString directory = freshDirectory();
        const QString file = m_root.filePath(QStringLiteral("bad-%1").arg(m_count));
        QVERIFY(write(file, content));
        const CliResult result = runCli(directory, {QStringLiteral("import"), file});
        // A file that can't be read gives 1, while the bad argument in exportNeedsAKnownFormat
        // gives 2.
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        QVERIFY(!QFile::exists(directory + QStringLiteral("/todos.json")));
    }

    void exportNeedsAKnownFormat()
    {
        const CliResult result = runCli(freshDirectory(), {QStringLiteral("export"), QStringLiteral("--format"), QStringLiteral("csv")});
        QCOMPARE(result.exitCode, 2);
        QVERIFY(result.err.contains(QStringLiteral("--format ics")));
    }
};

QTEST_GUILESS_MAIN(TestExchangeCommands)
#include "TestExchangeCommands.moc"
