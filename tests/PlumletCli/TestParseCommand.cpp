/*
 * Runs the parse command as a separate process and compares exactly what it prints. The helper
 * passes arguments and standard input and collects both output streams with the exit code. Single
 * texts are tested through data rows, and JSON lines through whole inputs whose answers must come
 * back in order. Tests whose result depends on the clock or zone fix both, so the answers don't
 * change with the day or the machine.
 */
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

struct Run {
    int exitCode;
    QString out;
    QString err;
};

Run parse(const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    process.start(QStringLiteral(TUVELLE_CLI), QStringList{u"parse"_s} + arguments);
    process.write(input);
    // Closing the channel gives the command the end of its input once the bytes are written.
    // Without it, a reader of --jsonl input would go on waiting until the timeout below.
    process.closeWriteChannel();
    process.waitForFinished(30000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

class TestParseCommand : public QObject {
    Q_OBJECT

private slots:
    void single_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        const QStringList shanghai{u"--now"_s, u"2025-06-11T10:00:00"_s, u"--tz"_s, u"Asia/Shanghai"_s};
        QTest::newRow("deadline with its offset") << shanghai + QStringList{u"明天下午3点"_s} << 0
                                                  << u"2025-06-12T15:00:00+08:00\n"_s << QString();
        QTest::newRow("no deadline") << shanghai + QStringList{u"buy milk"_s} << 0 << u"none\n"_s << QString();
        QTest::newRow("options after the text, with =")
            << QStringList{u"rendez-vous demain à 15h"_s, u"--now=2025-06-11T10:00"_s, u"--tz=Europe/Paris"_s} << 0
            << u"2025-06-12T15:00:00+02:00\n"_s << QString();
        // Clocks in New York go back on 2025-11-02, so 01:30 happens twice that day. The first one
        // is expected, still at -04:00 and not at -05:00.
        QTest::newRow("western offset") << QStringList{u"--tz"_s, u"America/New_York"_s, u"--now"_s,
                                                       u"2025-11-01T10:00:00"_s, u"明天1点半"_s}
                                        << 0 << u"2025-11-02T01:30:00-04:00\n"_s << QString();
        // A quarter second in --now is carried through: 10:00:00.25 plus one minute is
        // 10:01:00.25. The rows with whole seconds print no fraction.
        QTest::newRow("fraction only when not zero")
            << QStringList{u"--now"_s, u"2025-06-11T10:00:00.25"_s, u"--tz"_s, u"UTC"_s, u"in 1 minute"_s} << 0
            << u"2025-06-11T10:01:00.25+00:00\n"_s << QString();
        QTest::newRow("unknown zone") << QStringList{u"--tz"_s, u"Mars/Olympus"_s, u"明天"_s} << 2 << QString()
                                      << u"tuvelle-cli parse: unknown time zone 'Mars/Olympus'\n"_s;
        // February has no 30th, so the time is refused instead of rolling over into March. The
        // message names the zone the time was read in.
        QTest::newRow("impossible now")
            << QStringList{u"--now"_s, u"2025-02-30T10:00:00"_s, u"--tz"_s, u"Asia/Shanghai"_s, u"明天"_s} << 2
            << QString() << u"tuvelle-cli parse: '2025-02-30T10:00:00' is not a valid local time in Asia/Shanghai\n"_s;
    }

    void single()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const Run run = parse(arguments);
        // QCOMPARE stops at the first mismatch, so the texts come before the exit code and a
        // failure shows what was printed.
        QCOMPARE(run.out, out);
        QCOMPARE(run.err, err);
        QCOMPARE(run.exitCode, exitCode);
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("no text") << QStringList() << u"tuvelle-cli parse: no TEXT given"_s;
        QTest::newRow("two texts") << QStringList{u"明天"_s, u"下午"_s}
                                   << u"tuvelle-cli parse: give one TEXT (quote it if it has spaces)"_s;
        QTest::newRow("missing value") << QStringList{u"明天"_s, u"--now"_s} << u"tuvelle-cli parse: --now needs a value"_s;
        QTest::newRow("unknown option") << QStringList{u"--soon"_s, u"明天"_s}
                                        << u"tuvelle-cli parse: unknown option '--soon'"_s;
    }

    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, firstLine);
        const Run run = parse(arguments);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QString());
        // Only the first line is compared; whatever follows it on standard error is left open.
        QCOMPARE(run.err.section(u'\n', 0, 0), firstLine);
    }

    void linesInOrderWithErrorsInPlace()
    {
        // Eight lines, each with its own answer, including the empty one and the last, which has
        // no line feed. Lines that name no time or zone use the options of the command: "in 2h"
        // counts from 10:00 UTC and gives 12:00+00:00.
        const QByteArray input = "{\"text\": \"明天下午3点\", \"now\": \"2025-06-11T10:00:00\", \"tz\": \"Asia/Shanghai\"}\n"
        "{\"text\": \"call mom\n"
        "{\"text\": \"hello\", \"now\": \"2025-06-11T10:00:00\", \"tz\": \"Asia/Shanghai\"}\n"
        "{\"text\": \"in 2h\"}\n"
        "\n"
        "{\"text\": 7}\n"
        "{\"text\": \"明天\", \"tz\": \"Nowhere\"}\n"
        "{\"text\": \"tomorrow at 5pm\", \"now\": \"2025-06-11T10:00:00\", \"tz\": \"America/New_York\"}";
        const Run run = parse({u"--jsonl"_s, u"--now"_s, u"2025-06-11T10:00:00"_s, u"--tz"_s, u"UTC"_s}, input.trimmed());
        // Errors take the place of the result so that answer n belongs to line n. The broken
        // second line is 18 bytes long, so byte 18 is its end, where the closing quote is missed.
        const QStringList expected{
            u"{\"text\":\"明天下午3点\",\"result\":\"2025-06-12T15:00:00+08:00\"}"_s,
            u"{\"error\":\"not JSON: Missing a closing quotation mark in string. (at byte 18)\"}"_s,
            u"{\"text\":\"hello\",\"result\":null}"_s,
            u"{\"text\":\"in 2h\",\"result\":\"2025-06-11T12:00:00+00:00\"}"_s,
            u"{\"error\":\"not JSON: The document is empty. (at byte 0)\"}"_s,
            u"{\"error\":\"\\\"text\\\" is not a string\"}"_s,
            u"{\"error\":\"unknown time zone 'Nowhere'\"}"_s,
            u"{\"text\":\"tomorrow at 5pm\",\"result\":\"2025-06-12T17:00:00-04:00\"}"_s,
        };
        QCOMPARE(run.out, expected.join(u'\n') + u'\n');
        // Failed lines don't stop the later ones, but they make the exit code 1.
        QCOMPARE(run.exitCode, 1);
    }

    void linesWithoutErrorsSucceed()
    {
        // The first line gives neither time nor zone; its text has no deadline, so the answer is
        // null on any machine. An empty text is valid too and isn't an error.
        const Run run = parse({u"--jsonl"_s}, "{\"text\": \"plain\"}"
                                                "\n"
                                                "{\"text\": \"\", \"now\": \"2025-06-11T10:00:00\", \"tz\": \"UTC\"}");
        QCOMPARE(run.out, u"{\"text\":\"plain\",\"result\":null}\n{\"text\":\"\",\"result\":null}\n"_s);
        QCOMPARE(run.exitCode, 0);
    }
};

QTEST_GUILESS_MAIN(TestParseCommand)
#include "TestParseCommand.moc"
