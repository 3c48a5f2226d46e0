/*
 * Checks how LoginItem turns starting at login on and off by writing and removing a desktop entry,
 * and how it reads an entry that the desktop has switched off. The tests share one temporary
 * folder and one entry path; init() removes the entry file but leaves the folders. The state is in
 * the file, so a new LoginItem on the same path sees what an earlier one wrote.
 */
#include "menu/LoginItem.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestLoginItem : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString entryPath() const { return m_dir.filePath(QStringLiteral("config/autostart/io.github.tuvelle.Tuvelle.desktop")); }

    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void writeEntry(const QByteArray &bytes)
    {
        // Turning the item on first creates the folders, which QFile would not do; the entry it
        // writes is then replaced by the given bytes. The file closes when the method returns, so
        // the bytes are written out before the caller reads the entry.
        QVERIFY(LoginItem(entryPath()).setEnabled(true));
        QFile file(entryPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QFile::remove(entryPath());
    }

    void defaultPathFollowsXdgConfigHome()
    {
        // The variable stays set for the rest of the run; the other tests pass entryPath()
        // themselves.
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("elsewhere")).toUtf8());
        QCOMPARE(LoginItem::defaultPath(),
                 m_dir.filePath(QStringLiteral("elsewhere/autostart/io.github.tuvelle.Tuvelle.desktop")));
    }

    void enablingWritesAnEntryThatStartsTuvelle()
    {
        LoginItem login(entryPath());
        QVERIFY(!login.isEnabled());
        QVERIFY(login.setEnabled(true)); // the autostart folder is made on the way
        QVERIFY(login.isEnabled());
        const QList<QByteArray> lines = bytesOf(entryPath()).split('\n');
        QCOMPARE(lines.first(), QByteArray("[Desktop Entry]"));
        QVERIFY(lines.contains("Type=Application"));
        QVERIFY(lines.contains("Exec=tuvelle"));
        QVERIFY(lines.contains("Icon=io.github.tuvelle.Tuvelle"));
        QVERIFY(login.setEnabled(true)); // again: still one entry, still on
        QVERIFY(login.isEnabled());
    }

    void disablingRemovesTheEntry()
    {
        LoginItem login(entryPath());
        QVERIFY(login.setEnabled(true));
        QVERIFY(login.setEnabled(false));
        QVERIFY(!QFileInfo::exists(entryPath()));
        QVERIFY(!login.isEnabled());
        QVERIFY(login.setEnabled(false)); // nothing there: nothing to do
    }

    void switchedOffByTheDesktop_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("hidden") << QByteArray("[Desktop Entry]\nExec=tuvelle\nHidden=true\n") << false;
        QTest::newRow("GNOME switch off") << QByteArray("[Desktop Entry]\nExec=tuvelle\nX-GNOME-Autostart-enabled=false\n")
                                         << false;
        QTest::newRow("GNOME switch on") << QByteArray("[Desktop Entry]\nExec=tuvelle\nX-GNOME-Autostart-enabled=true\n")
                                        << true;
    }

    void switchedOffByTheDesktop()
    {
        QFETCH(QByteArray, entry);
        QFETCH(bool, enabled);
        writeEntry(entry);
        LoginItem login(entryPath());
        QCOMPARE(login.isEnabled(), enabled);
        // Turning it on writes our own entry over the switched-off one.
        QVERIFY(login.setEnabled(true));
        QVERIFY(login.isEnabled());
    }

    void aFolderInTheWayIsNoEntry()
    {
        // mkpath() makes a folder under the entry's own name, so the path exists but is no file.
        QVERIFY(QDir().mkpath(entryPath()));
        LoginItem login(entryPath());
        QVERIFY(!login.isEnabled());
        QVERIFY(!login.setEnabled(true));
        QVERIFY(QFileInfo(entryPath()).isDir());
        // init() uses QFile::remove(), which does not delete folders, so this one has to go here
        // or it would block a later test.
        QVERIFY(QDir(entryPath()).removeRecursively());
    }
};

// No test here needs a window, so a plain core application is enough and no display is required.
QTEST_GUILESS_MAIN(TestLoginItem)
#include "TestLoginItem.moc"
