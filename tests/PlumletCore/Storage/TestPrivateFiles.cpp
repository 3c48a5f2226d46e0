// Tasks are personal: a data folder the store creates is 0700 and the data file and its
// lock 0600, whatever the umask; files and folders that already exist keep their modes.
#include "TodoStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace {

// Gives the permission, set-id and sticky bits without the file type, or 0 when the path can't be
// read, so a file that was never created fails the checks below.
mode_t modeOf(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return status.st_mode & 07777;
}

// Sets the umask for one test and puts the old one back.
struct Umask {
    // umask returns the old mask as it sets the new one, and the mask belongs to the whole
    // process, so it must not outlive the block that needs it.
    explicit Umask(mode_t mask) : previous(::umask(mask)) {}
    // Runs as well when a failed check returns early or the store throws, so the next row starts
    // from the usual mask.
    ~Umask() { ::umask(previous); }
    mode_t previous;
};

} // namespace

class TestPrivateFiles : public QObject {
    Q_OBJECT

private slots:
    void newFilesArePrivate_data()
    {
        QTest::addColumn<int>("mask");
        QTest::newRow("umask 022") << 0022;
        QTest::newRow("umask 000") << 0000;
        QTest::newRow("umask 077") << 0077;
        // A mask can only take bits away: 0700 would become 0500 and 0600 would become 0400.
        // Getting the full modes here means they can't rest on the creation mode alone.
        QTest::newRow("umask 277, no write for the owner") << 0277;
    }

    void newFilesArePrivate()
    {
        QFETCH(int, mask);
        QTemporaryDir root;
        // Neither "share" nor the folder in it exists yet, so both are made by the store and both
        // are checked.
        const QString outer = root.filePath(QStringLiteral("share"));
        const QString directory = outer + QStringLiteral("/Plumlet");
        {
            const Umask narrowed{mode_t(mask)};
            TodoStore store(directory);
            QVERIFY(!store.loadIssue());
            store.add(QStringLiteral("private"), TodoPriority::normal, std::nullopt);
        }
        QCOMPARE(modeOf(outer), mode_t(0700));
        QCOMPARE(modeOf(directory), mode_t(0700));
        QCOMPARE(modeOf(directory + QStringLiteral("/todos.json")), mode_t(0600));
        QCOMPARE(modeOf(directory + QStringLiteral("/todos.json.lock")), mode_t(0600));
    }

    void existingFilesKeepTheirModes_data()
    {
        QTest::addColumn<int>("fileMode");
        QTest::newRow("shared with the group") << 0640;
        QTest::newRow("readable by all") << 0644;
        QTest::newRow("private") << 0600;
    }

    void existingFilesKeepTheirModes()
    {
        QFETCH(int, fileMode);
        QTemporaryDir root;
        const QString directory = root.filePath(QStringLiteral("data"));
        const QString dataFile = directory + QStringLiteral("/todos.json");
        const QString lockFile = dataFile + QStringLiteral(".lock");
        {
            TodoStore store(directory);
            store.add(QStringLiteral("first"), TodoPriority::normal, std::nullopt);
        }
        // The modes are changed only after a first store has created the files. chmod ignores the
        // umask, so the values are set exactly.
        QCOMPARE(::chmod(QFile::encodeName(directory).constData(), 0755), 0);
        for (const QString &path : {dataFile, lockFile})
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(fileMode)), 0);
        {
            // The store replaces the data file whole, and a new file made under this mask would
            // lose its group and other bits, 0640 becoming 0600. The old mode therefore has to be
            // carried over.
            const Umask narrowed(0077);
            TodoStore store(directory);
            store.add(QStringLiteral("second"), TodoPriority::normal, std::nullopt);
            QCOMPARE(store.items().size(), 2);
        }
        QCOMPARE(modeOf(directory), mode_t(0755));
        QCOMPARE(modeOf(dataFile), mode_t(fileMode));
        QCOMPARE(modeOf(lockFile), mode_t(fileMode));
    }
};

QTEST_GUILESS_MAIN(TestPrivateFiles)
#include "TestPrivateFiles.moc"
