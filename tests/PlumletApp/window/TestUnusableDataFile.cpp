// The real window over a data file it can't use: a FIFO, a device, a link planted at the
// lock, a dangling link, a file in place of the data folder. The window opens at once,
// shows the load-issue line on both tabs, refuses quick add and keeps answering the user.
#include "WindowFixture.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <sys/stat.h>

namespace {

// Plants one kind of unusable data in `root` and gives the data folder to use.
QString plant(const QString &kind, const QString &root)
{
    const QString data = root + QStringLiteral("/data");
    QDir().mkpath(data);
    const QString file = data + QStringLiteral("/todos.json");
    if (kind == QLatin1String("fifo")) {
        ::mkfifo(QFile::encodeName(file).constData(), 0600);
    } else if (kind == QLatin1String("device")) {
        QFile::link(QStringLiteral("/dev/zero"), file);
    } else if (kind == QLatin1String("lock link")) {
        QFile plain(file);
        if (plain.open(QIODevice::WriteOnly))
            plain.write("{\"version\":1,\"items\":[]}");
        QFile::link(root + QStringLiteral("/elsewhere"), file + QStringLiteral(".lock"));
    } else if (kind == QLatin1String("dangling")) {
        QFile::link(root + QStringLiteral("/synced/todos.json"), file);
    } else {
        QFile plain(root + QStringLiteral("/plain"));
        if (plain.open(QIODevice::WriteOnly))
            plain.write("not a folder");
        return plain.fileName() + QStringLiteral("/data");
    }
    return data;
}

} // namespace

class TestUnusableDataFile : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }

    void showsTheLineAndKeepsWorking_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a FIFO") << "fifo";
        QTest::newRow("a link to /dev/zero") << "device";
        QTest::newRow("a link planted at the lock") << "lock link";
        QTest::newRow("a dangling link") << "dangling";
        QTest::newRow("a file in place of the data folder") << "file as folder";
    }

    void showsTheLineAndKeepsWorking()
    {
        QFETCH(QString, kind);
        WindowFixture app(QStringLiteral("en"), [&kind](const QString &root) { return plant(kind, root); });
        QVERIFY(app.store.loadIssue());
        QVERIFY(app.ready());

        const QString line = app.lang.error(*app.store.loadIssue());
        QCOMPARE(line, QStringLiteral("Couldn’t read the tasks. The original file was preserved."));
        QQuickItem *issue = app.find(QStringLiteral("loadIssueLine"));
        QVERIFY(issue);
        QTRY_VERIFY(issue->isVisible());
        QCOMPARE(issue->property("text").toString(), line);
        QQuickItem *field = app.find(QStringLiteral("quickTaskText"));
        QVERIFY(field);
        QVERIFY(!field->isEnabled());

        // The keyboard still drives the window: to the history and back, the line stays.
        app.press(Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(app.view.navigation()->tab(), NavigationModel::Tab::history);
        QTRY_VERIFY(issue->isVisible());
        app.press(Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(app.view.navigation()->tab(), NavigationModel::Tab::board);
        QVERIFY(issue->isVisible());
        QVERIFY(!app.view.editorOpen());
        app.press(Qt::Key_N, Qt::ControlModifier);
        QVERIFY(app.view.editorOpen());
    }

    // A data folder named in bytes that aren't UTF-8 can't be used at all: the app says so,
    // naming the variable, and opens no window.
    void refusesADataFolderThatIsNotUtf8()
    {
        QTemporaryDir root;
        const QByteArray previous = qgetenv("PLUMLET_DATA_DIR");
        qputenv("PLUMLET_DATA_DIR", QFile::encodeName(root.path()) + "/tasks-\xff");
        QProcess app;
        app.start(QStringLiteral(TUVELLE_APP), {});
        const bool finished = app.waitForFinished(10000);
        if (!finished)
            app.kill();
        app.waitForFinished();
        qputenv("PLUMLET_DATA_DIR", previous);
        QVERIFY(finished);
        QCOMPARE(app.exitCode(), 2);
        QVERIFY(app.readAllStandardError().contains("PLUMLET_DATA_DIR"));
        QVERIFY(QDir(root.path()).isEmpty());
    }
};

QTEST_MAIN(TestUnusableDataFile)
#include "TestUnusableDataFile.moc"
