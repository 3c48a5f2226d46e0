// Texts and instants no user types but a damaged file or a stray call could bring: the
// recogniser and the deadline label answer soundly, never with a crash or a wild value, and
// the store and the parse command read broken UTF-16 alike, one U+FFFD per lone surrogate.
#include "CliRun.h"
#include "Language/Deadline.h"
#include "DeadlineParser/DeadlineParser.h"
#include "DeadlineParser/UserCalendar.h"
#include "TodoStore.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <limits>
#include <unicode/calendar.h>
#include <unicode/timezone.h>

namespace {

const icu::Calendar &shanghai()
{
    static const std::unique_ptr<icu::Calendar> calendar = [] {
        std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone("Asia/Shanghai"));
        return userCalendar(*zone);
    }();
    return *calendar;
}

constexpr double june2025 = 1749636000.0; // Wednesday 11 June 2025, 18:00 in Shanghai

const QString replacement(QChar(0xFFFD));

// Whole seconds, which milliseconds in the file hold exactly, so that a store's tasks can be
// compared with the file's as they are.
Instant fixedNow()
{
    return instantFromSeconds(1765000000.0);
}

QByteArray fileWithText(const QByteArray &escapedText)
{
    return "{\"version\":1,\"items\":[{\"id\":\"6F1C0B8E-3A2D-4B5C-9D7E-0A1B2C3D4E5F\",\"text\":\"" + escapedText
        + "\",\"priority\":\"low\",\"createdAt\":1}]}";
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The rows shared by the data file and the parse command: a text as JSON spells it, and
// the text it must read as.
void addEscapedTextRows()
{
    QTest::addColumn<QByteArray>("escaped");
    QTest::addColumn<QString>("text");
    const QString r = replacement;
    QTest::newRow("a lone low surrogate") << QByteArray("a\\udc00b") << QStringLiteral("a") + r + QStringLiteral("b");
    QTest::newRow("a lone high surrogate") << QByteArray("a\\ud800b") << QStringLiteral("a") + r + QStringLiteral("b");
    QTest::newRow("a high surrogate ending the text") << QByteArray("a\\uD800") << QStringLiteral("a") + r;
    QTest::newRow("two high surrogates") << QByteArray("\\ud800\\udbff") << r + r;
    QTest::newRow("a pair the wrong way round") << QByteArray("\\udc00\\ud800") << r + r;
    QTest::newRow("a high surrogate before a letter's escape") << QByteArray("\\ud800\\u0041") << r + QStringLiteral("A");
    QTest::newRow("a lone high before a whole pair") << QByteArray("\\ud800\\ud83d\\ude00")
                                                     << r + QStringLiteral("\U0001F600");
    QTest::newRow("a whole pair") << QByteArray("\\ud83d\\ude00") << QStringLiteral("\U0001F600");
    QTest::newRow("an escaped backslash before u") << QByteArray("\\\\ud800") << QStringLiteral("\\ud800");
}

} // namespace

class TestHostileTexts : public QObject {
    Q_OBJECT

private slots:
    void inferWithOddNow_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("now");
        QTest::addColumn<bool>("answers");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double infinity = std::numeric_limits<double>::infinity();
        QTest::newRow("span from a NaN now") << QStringLiteral("99分钟后") << nan << false;
        QTest::newRow("span from an infinite now") << QStringLiteral("in 2 hours") << infinity << false;
        QTest::newRow("span from minus infinity") << QStringLiteral("2小时后") << -infinity << false;
        QTest::newRow("named day from a NaN now") << QStringLiteral("明天下午3点") << nan << false;
        QTest::newRow("span from an ordinary now") << QStringLiteral("in 2 hours") << june2025 << true;
    }

    void inferWithOddNow()
    {
        QFETCH(QString, text);
        QFETCH(double, now);
        QFETCH(bool, answers);
        const std::optional<Instant> deadline = DeadlineParser::infer(text, instantFromSeconds(now), shanghai());
        QCOMPARE(deadline.has_value(), answers);
        if (deadline)
            QVERIFY(std::isfinite(secondsSince1970(*deadline)));
    }

    void inferWithHugeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("a megabyte of digits") << QString(1 << 20, QLatin1Char('9'));
        QTest::newRow("a long run of date words") << QStringLiteral("明天后天下周三 ").repeated(20000);
        QTest::newRow("unpaired surrogates") << QString(4096, QChar(0xD800)) + QStringLiteral("明天");
        QTest::newRow("nothing but nulls") << QString(65536, QChar(0));
    }

    void inferWithHugeText()
    {
        QFETCH(QString, text);
        const std::optional<Instant> deadline = DeadlineParser::infer(text, instantFromSeconds(june2025), shanghai());
        if (deadline)
            QVERIFY(std::isfinite(secondsSince1970(*deadline)));
    }

    // A lone surrogate in the data file reads as one U+FFFD, the file stays readable, and
    // the next change writes exactly what the lists hold.
    void loneSurrogatesInTheDataFile_data() { addEscapedTextRows(); }

    void loneSurrogatesInTheDataFile()
    {
        QFETCH(QByteArray, escaped);
        QFETCH(QString, text);
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("todos.json"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(fileWithText(escaped));
        }
        TodoStore store(directory.path(), fixedNow);
        QVERIFY2(!store.loadIssue(), store.loadIssue() ? store.loadIssue()->what() : "");
        QCOMPARE(store.items().last().text, text);
        store.add(QStringLiteral("next"), TodoPriority::normal, std::nullopt);
        // Written back as one U+FFFD per lone surrogate, in UTF-8 like any other character.
        QCOMPARE(contentsOf(path).count("\xEF\xBF\xBD"), text.count(replacement));
        TodoStore reread(directory.path());
        QCOMPARE(reread.items(), store.items());
    }

    // Typed or given to add, a text with lone surrogates is stored with U+FFFD in their
    // place, and memory holds just what the file does.
    void loneSurrogatesInAddedTexts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        const QString r = replacement;
        QTest::newRow("a lone high surrogate") << QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b")
                                               << QStringLiteral("a") + r + QStringLiteral("b");
        QTest::newRow("a lone low surrogate") << QString(QChar(0xDC00)) + QStringLiteral("b") << r + QStringLiteral("b");
        QTest::newRow("a high surrogate at the end") << QStringLiteral("a") + QChar(0xDBFF) << QStringLiteral("a") + r;
        QTest::newRow("a pair the wrong way round") << QString(QChar(0xDC00)) + QChar(0xD800) << r + r;
        QTest::newRow("a whole pair") << QStringLiteral("\U0001F600") << QStringLiteral("\U0001F600");
    }

    void loneSurrogatesInAddedTexts()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QTemporaryDir directory;
        TodoStore store(directory.path(), fixedNow);
        const TodoItem added = store.add(typed, TodoPriority::normal, std::nullopt);
        QCOMPARE(added.text, stored);
        QCOMPARE(store.items().first().text, stored);
        store.update(added.id, QStringLiteral("x") + typed, TodoPriority::high, std::nullopt);
        QCOMPARE(store.items().first().text, QStringLiteral("x") + stored);
        TodoStore reread(directory.path());
        QCOMPARE(reread.items(), store.items());
    }

    // parse --jsonl reads a line's text as the data file does.
    void loneSurrogatesInParsedLines_data() { addEscapedTextRows(); }

    void loneSurrogatesInParsedLines()
    {
        QFETCH(QByteArray, escaped);
        QFETCH(QString, text);
        const CliRun run = runCli({QStringLiteral("parse"), QStringLiteral("--jsonl")}, "{\"text\":\"" + escaped + "\"}\n");
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.isValidUtf8(), run.out.constData());
        const QJsonObject answer = QJsonDocument::fromJson(run.out).object();
        QCOMPARE(answer.value(QStringLiteral("text")).toString(), text);
    }

    // Lines nested far deeper than any stack allows: each gets its own error, and the lines
    // after them are still answered.
    void deeplyNestedParsedLines()
    {
        const QList<QByteArray> hostile{
            QByteArray(300000, '['),
            QByteArray("{\"a\":").repeated(300000),
            QByteArray(300000, '[') + QByteArray(300000, ']'),
            "{\"text\":" + QByteArray(300000, '[') + "\"x\"" + QByteArray(300000, ']') + "}",
        };
        QByteArray input;
        for (const QByteArray &line : hostile)
            input += line + "\n";
        input += "{\"text\":\"in 2 hours\",\"now\":\"2025-06-11T10:00:00\",\"tz\":\"UTC\"}\n";
        const CliRun run = runCli({QStringLiteral("parse"), QStringLiteral("--jsonl")}, input, {}, 60000);
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 1);
        const QList<QByteArray> answers = run.out.trimmed().split('\n');
        QCOMPARE(answers.size(), hostile.size() + 1);
        for (qsizetype i = 0; i < hostile.size(); ++i)
            QVERIFY2(QJsonDocument::fromJson(answers[i]).object().contains(QStringLiteral("error")), answers[i].constData());
        QCOMPARE(QJsonDocument::fromJson(answers.last()).object().value(QStringLiteral("result")).toString(),
                 QStringLiteral("2025-06-11T12:00:00+00:00"));
    }

    // A date that a hand-edited file can hold: the label is produced, with a positive count,
    // in every language.
    void labelForAbsurdDates_data()
    {
        QTest::addColumn<double>("dueAt");
        QTest::addColumn<double>("now");
        QTest::newRow("1e305 seconds ahead") << 1e305 << june2025;
        QTest::newRow("1e305 seconds overdue") << -1e305 << june2025;
        QTest::newRow("largest double ahead of the lowest") << std::numeric_limits<double>::max()
                                                             << -std::numeric_limits<double>::max();
        QTest::newRow("just past the 64-bit day count") << 9.3e18 * 86400.0 << 0.0;
        QTest::newRow("smallest step overdue") << june2025 - 1e-6 << june2025;
    }

    void labelForAbsurdDates()
    {
        QFETCH(double, dueAt);
        QFETCH(double, now);
        for (const LanguageChoice language : Language::allCases) {
            const QString label = Deadline::label(instantFromSeconds(dueAt), instantFromSeconds(now), language);
            QVERIFY2(!label.isEmpty(), qPrintable(Language::rawValue(language)));
            QVERIFY2(!label.contains(QLatin1Char('-')), qPrintable(label));
            QVERIFY2(!label.contains(QLatin1String("nan"), Qt::CaseInsensitive), qPrintable(label));
        }
    }
};

QTEST_GUILESS_MAIN(TestHostileTexts)
#include "TestHostileTexts.moc"
