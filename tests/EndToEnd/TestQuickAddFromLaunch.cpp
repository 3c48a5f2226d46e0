// The real program in a real X server: text typed right after launch lands in the quick
// field, Return adds it, and the task is in the data file.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs a tool to its end and gives its standard output.
QString run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    // A tool that hasn't ended after 20 seconds is killed, and whatever it had printed is
    // returned. The exit code isn't looked at, so callers judge by the output.
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QStringList taskTexts(const QString &dataFile)
{
    // A file that is missing or doesn't parse gives an empty list and no error, so the test can
    // poll from before the first save.
    QFile file(dataFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList texts;
    const QJsonArray items = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("items")).toArray();
    for (const QJsonValue &item : items)
        texts.append(item.toObject().value(QStringLiteral("text")).toString());
    return texts;
}

// Stops a child for good when the test leaves, whatever way it leaves.
struct Child {
    QProcess process;
    ~Child()
    {
        // A failed QVERIFY returns from the test function, so the cleanup has to sit in a
        // destructor. The child gets 3 seconds to end by itself before it is killed.
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(3000)) {
                process.kill();
                process.waitForFinished();
            }
        }
    }
};

} // namespace

class TestQuickAddFromLaunch : public QObject {
    Q_OBJECT

private slots:
    void typedRightAfterLaunchIsStored_data()
    {
        // Each row runs the whole test again with its own X server, program and empty home.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("English") << "en" << "Buy oat milk";
        QTest::newRow("French") << "fr" << "Arroser les plantes";
    }

    void typedRightAfterLaunchIsStored()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (xvfb.isEmpty() || xdotool.isEmpty())
            QSKIP("Xvfb and xdotool are needed");

        // The order of these locals matters: they are destroyed in reverse, so the program stops
        // before its display goes, and the directory is removed last.
        QTemporaryDir home;
        QVERIFY(home.isValid());
        Child server;
        // -displayfd picks a free display and writes its number: tests may run side by side.
        server.process.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                    QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                    QStringLiteral("tcp")});
        QVERIFY(server.process.waitForStarted());
        // Waits for a complete line, so a half-written display number is never used.
        QTRY_VERIFY_WITH_TIMEOUT(server.process.canReadLine(), 20000);
        // The server writes the bare number, so "99" becomes ":99".
        const QString display = QLatin1Char(':') + QString::fromLatin1(server.process.readLine()).trimmed();

        // The program and xdotool both get this environment, which puts them on the same display.
        // The data and config paths lie in the temporary home, apart from the user's own files.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("PLUMLET_DATA_DIR"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("LANGUAGE"), language);
        // LC_ALL overrides the other locale variables of whoever runs the test; "fr" gives
        // "fr.UTF-8".
        environment.insert(QStringLiteral("LC_ALL"), language + QStringLiteral(".UTF-8"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));

        Child app;
        app.process.setProcessEnvironment(environment);
        app.process.setProcessChannelMode(QProcess::ForwardedChannels);
        // The macro must expand to a string literal, since QStringLiteral works at compile time.
        app.process.start(QStringLiteral(TUVELLE_BINARY), {});
        QVERIFY(app.process.waitForStarted());

        // As soon as the window is on screen, type: no click, no Tab first.
        const QString window = run(xdotool, {QStringLiteral("search"), QStringLiteral("--sync"),
                                             QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                             QStringLiteral("^tuvelle$")},
                                   environment).section(QLatin1Char('\n'), 0, 0);
        // The id only proves that the window is visible. It isn't passed on: the keys below go to
        // whatever has the focus, which is the behaviour under test.
        QVERIFY2(!window.isEmpty(), "the window never appeared");
        // run() returns when xdotool has ended, so Return can't overtake the text. At 40 ms a key,
        // the 12 characters of "Buy oat milk" take about half a second.
        run(xdotool, {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text}, environment);
        run(xdotool, {QStringLiteral("key"), QStringLiteral("Return")}, environment);

        const QString dataFile = QDir(home.filePath(QStringLiteral("data"))).filePath(QStringLiteral("todos.json"));
        // Saving happens in another process, so the file is read again until it matches or 15
        // seconds pass. The whole list is compared: a lost first letter or a second task fails
        // too.
        QTRY_COMPARE_WITH_TIMEOUT(taskTexts(dataFile), QStringList{text}, 15000);
    }
};

// The test process opens no window itself, so it needs no display of its own.
QTEST_GUILESS_MAIN(TestQuickAddFromLaunch)
#include "TestQuickAddFromLaunch.moc"
