/*
 * Drives the command-line program through runCli() and checks the daily copies of the data file:
 * when one is made, how it is listed and how it is restored. A second table searches task texts
 * across accents, character widths and scripts. Each case works in its own directory from fresh(),
 * so the tasks and copies of one don't reach another. Outcomes are judged by exit code, printed
 * output and the bytes of the data file.
 */
#include "CliRun.h"
#include "Storage/Archive.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The daily copies from the terminal, and searching the list.
class TestBackupsCommand : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_root;
    int m_count = 0;

    // Only builds a path under m_root and creates nothing on disk. The counter goes up first, so
    // the first directory is data1.
    QString fresh() { return m_root.filePath(QStringLiteral("data%1").arg(++m_count)); }

private slots:
    void initTestCase() { QVERIFY(m_root.isValid()); }

    void deleteThenRestoreTheDaysCopy()
    {
        const QString directory = fresh();
        QCOMPARE(runCli(directory, {"add", "keep me"}).exitCode, 0);
        // The first add had no earlier file to copy, so there is no backup yet.
        QCOMPARE(runCli(directory, {"backups"}).out, QString());
        // The line reads "added XXXXXXXX  text": skipping the six characters of "added " leaves
        // the eight id digits.
        const QString id = runCli(directory, {"add", "typed by mistake"}).out.mid(6, 8);
        const QByteArray beforeDelete = dataFileBytes(directory);
        QCOMPARE(runCli(directory, {"delete", id}).exitCode, 0);

        // The delete was not the day's first change: the copy holds the file before the second add.
        const CliResult listed = runCli(directory, {"backups"});
        QCOMPARE(listed.exitCode, 0);
        const QStringList names = listed.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(names.size(), 1);
        QVERIFY2(QRegularExpression("^todos-\\d{4}-\\d{2}-\\d{2}-\\d{6}\\.json$").match(names.first()).hasMatch(),
                 qPrintable(names.first()));
        QCOMPARE(QJsonDocument::fromJson(runCli(directory, {"backups", "--json"}).out.toUtf8()).array(),
                 QJsonArray{names.first()});

        const CliResult restored = runCli(directory, {"restore", names.first(), "--json"});
        QCOMPARE(restored.exitCode, 0);
        const QJsonObject result = QJsonDocument::fromJson(restored.out.toUtf8()).object();
        QCOMPARE(result["restored"].toString(), names.first());
        // Restoring first keeps a copy of the file it replaces and reports its name here, which is
        // why two backups are listed at the end.
        QVERIFY(!result["previous"].toString().isEmpty());
        QStringList texts;
        for (const TodoItem &task : Archive::decode(dataFileBytes(directory)).items)
            texts.append(task.text);
        QCOMPARE(texts, QStringList{"keep me"});
        QVERIFY(beforeDelete != dataFileBytes(directory));
        QCOMPARE(runCli(directory, {"backups"}).out.split(u'\n', Qt::SkipEmptyParts).size(), 2);
    }

    void restoreRefusesOtherNames_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << QStringList{"restore"} << "give exactly one backup name";
        // Refused for its form alone. The next row has the right form but names a copy that
        // doesn't exist, so its message is the name itself.
        QTest::newRow("a path") << QStringList{"restore", "../todos.json"} << "not a backup's name";
        QTest::newRow("unknown copy") << QStringList{"restore", "todos-2001-01-01-000000.json"} << "todos-2001-01-01-000000.json";
    }

    void restoreRefusesOtherNames()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const QString directory = fresh();
        QCOMPARE(runCli(directory, {"add", "mine"}).exitCode, 0);
        const QByteArray bytes = dataFileBytes(directory);
        const CliResult r = runCli(directory, arguments);
        QVERIFY(r.exitCode != 0);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // A refused restore must leave the current tasks byte for byte as they were.
        QCOMPARE(dataFileBytes(directory), bytes);
    }

    void listGrep_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("French without accents") << "cafe" << QStringList{"Café avec Zoé"};
        QTest::newRow("full width") << "ｒｅｐｏｒｔ" << QStringList{"Weekly REPORT"};
        QTest::newRow("Simplified finds Traditional") << "会议" << QStringList{"明天開會議"};
        QTest::newRow("Korean") << "회의" << QStringList{"팀 회의 준비"};
        QTest::newRow("nothing") << "absent" << QStringList{};
    }

    void listGrep()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, found);
        const QString directory = fresh();
        // With --no-due a text such as 明天開會議, which starts with "tomorrow", isn't read for a
        // deadline.
        for (const char *text : {"Café avec Zoé", "Weekly REPORT", "明天開會議", "팀 회의 준비"})
            QCOMPARE(runCli(directory, {"add", "--no-due", QString::fromUtf8(text)}).exitCode, 0);
        const CliResult r = runCli(directory, {"list", "--all", "--grep", search, "--json"});
        // Finding nothing is still a success: the "nothing" row expects 0 and an empty array.
        QCOMPARE(r.exitCode, 0);
        QStringList texts;
        for (const QJsonValue &task : QJsonDocument::fromJson(r.out.toUtf8()).array())
            texts.append(task.toObject()["text"].toString());
        QCOMPARE(texts, found);
    }
};

QTEST_GUILESS_MAIN(TestBackupsCommand)
#include "TestBackupsCommand.moc"
