// A second start finds the running copy for its data folder however the folder is named,
// and only that copy.
#include "window/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

// Compares the names that nameFor() gives for different spellings of a path. The tests share one
// tree, made once in initTestCase: data, data/inner, and link pointing at data.
class TestSingleInstance : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_root;
    QString m_data;

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_data = m_root.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(m_data + QStringLiteral("/inner")));
        QVERIFY(QFile::link(m_data, m_root.filePath(QStringLiteral("link"))));
    }

    // Data slots run after initTestCase, so m_data is already set when the rows are built.
    void oneFolderOneName_data()
    {
        QTest::addColumn<QString>("other");
        QTest::newRow("a trailing slash") << m_data + QStringLiteral("/");
        QTest::newRow("a detour through ..") << m_data + QStringLiteral("/inner/..");
        QTest::newRow("a doubled slash") << m_root.path() + QStringLiteral("//data");
        QTest::newRow("a link to it") << m_root.filePath(QStringLiteral("link"));
        // This row holds only while the process keeps its current directory.
        QTest::newRow("a relative name") << QDir::current().relativeFilePath(m_data);
    }

    void oneFolderOneName()
    {
        QFETCH(QString, other);
        QCOMPARE(SingleInstance::nameFor(other), SingleInstance::nameFor(m_data));
    }

    // The parent and a child of the folder must both get other names. An empty path falls back to
    // one name per user, such as tuvelle-1000 for user id 1000.
    void otherFoldersOtherNames()
    {
        const QString name = SingleInstance::nameFor(m_data);
        QVERIFY(name != SingleInstance::nameFor(m_data + QStringLiteral("/inner")));
        QVERIFY(name != SingleInstance::nameFor(m_root.path()));
        QVERIFY(name != SingleInstance::nameFor(QString()));
        QCOMPARE(SingleInstance::nameFor(QString()), QStringLiteral("tuvelle-%1").arg(getuid()));
    }

    // The first copy starts before its folder exists; a second one started after the first
    // change made it must still find it.
    void aFolderKeepsItsNameOnceMade_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << QStringLiteral("fresh");
        QTest::newRow("two levels") << QStringLiteral("fresh/deeper");
        QTest::newRow("through a link") << QStringLiteral("../link/fresh");
        QTest::newRow("with a trailing slash") << QStringLiteral("fresh/");
    }

    // For "../link/fresh" the path goes from here back to root, then through link, so the folder
    // is really made inside the shared m_data. A new row through the link needs a name not yet
    // used there, or the folder would already exist.
    void aFolderKeepsItsNameOnceMade()
    {
        QFETCH(QString, name);
        QTemporaryDir root;
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("here"))));
        QVERIFY(QFile::link(m_data, root.filePath(QStringLiteral("link"))));
        const QString path = root.filePath(QStringLiteral("here/")) + name;
        // Has to be taken before mkpath, since the point is to compare the name with and without
        // the folder.
        const QString before = SingleInstance::nameFor(path);
        QVERIFY(QDir().mkpath(path));
        QCOMPARE(SingleInstance::nameFor(path), before);
        // canonicalPath() is empty for a missing folder, so this check can only follow mkpath.
        QCOMPARE(SingleInstance::nameFor(QDir(path).canonicalPath()), before);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "TestSingleInstance.moc"
