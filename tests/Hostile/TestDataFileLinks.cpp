// A data file that is a symbolic link, as people keep one in a synced folder: every change
// is written through the link to its target, the link stays a link, and the lock and the
// temporary file live beside the target, never beside the link.
#include "Storage/DataFile.h"
#include "TodoStore.h"
#include "TreeSnapshot.h"

#include <QDir>
#include <cmath>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <unistd.h>

class TestDataFileLinks : public QObject {
    Q_OBJECT

private slots:
    void writesThroughTheLink_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("an absolute link") << "absolute";
        QTest::newRow("a relative link") << "relative";
        QTest::newRow("a link to a link") << "chain";
        QTest::newRow("a link through a linked folder") << "linked folder";
    }

    void writesThroughTheLink()
    {
        QFETCH(QString, how);
        QTemporaryDir root;
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("data"))));
        const QString synced = root.filePath(QStringLiteral("synced"));
        {
            TodoStore first(synced);
            first.add(QStringLiteral("kept in the synced folder"), TodoPriority::normal, std::nullopt);
        }
        const QString target = synced + QStringLiteral("/todos.json");
        const QString link = root.filePath(QStringLiteral("data/todos.json"));
        if (how == QLatin1String("absolute")) {
            QVERIFY(QFile::link(target, link));
        } else if (how == QLatin1String("relative")) {
            QCOMPARE(::symlink("../synced/todos.json", QFile::encodeName(link).constData()), 0);
        } else if (how == QLatin1String("chain")) {
            QVERIFY(QFile::link(target, root.filePath(QStringLiteral("middle.json"))));
            QCOMPARE(::symlink("../middle.json", QFile::encodeName(link).constData()), 0);
        } else {
            QVERIFY(QFile::link(synced, root.filePath(QStringLiteral("cloud"))));
            QVERIFY(QFile::link(root.filePath(QStringLiteral("cloud/todos.json")), link));
        }
        QCOMPARE(DataFile::resolvedPath(link), QFileInfo(target).canonicalFilePath());

        // Whole seconds (and after the task already there), so the file and the lists hold the
        // very same instants.
        const Clock wholeSeconds = [] { return Instant(Seconds(std::floor(secondsSince1970(currentInstant())) + 1.0)); };
        TodoStore store(root.filePath(QStringLiteral("data")), wholeSeconds);
        QVERIFY2(!store.loadIssue(), store.loadIssue() ? store.loadIssue()->what() : "");
        QCOMPARE(store.items().size(), 1);
        store.add(QStringLiteral("added through the link"), TodoPriority::high, std::nullopt);

        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QDir(root.filePath(QStringLiteral("data"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                                          | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("todos.json")});
        // The day's first change keeps a copy of the file as it stood, beside the target too.
        QCOMPARE(QDir(synced).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("backups"), QStringLiteral("todos.json"), QStringLiteral("todos.json.lock")}));
        TodoStore reread(synced);
        QCOMPARE(reread.items(), store.items());
        QCOMPARE(reread.items().first().text, QStringLiteral("added through the link"));
    }

    // Two links to one file name one place, so they share one lock and one file.
    void twoLinksShareOneLock()
    {
        QTemporaryDir root;
        const QString synced = root.filePath(QStringLiteral("synced"));
        const QString target = synced + QStringLiteral("/todos.json");
        QVERIFY(QDir().mkpath(synced));
        {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("{\"version\":1,\"items\":[]}");
        }
        QStringList folders;
        for (const QString &name : {QStringLiteral("laptop"), QStringLiteral("desktop")}) {
            folders.append(root.filePath(name));
            QVERIFY(QDir().mkpath(folders.last()));
            QVERIFY(QFile::link(target, folders.last() + QStringLiteral("/todos.json")));
        }
        QCOMPARE(DataFile::resolvedPath(folders[0] + QStringLiteral("/todos.json")),
                 DataFile::resolvedPath(folders[1] + QStringLiteral("/todos.json")));

        TodoStore laptop(folders[0]);
        TodoStore desktop(folders[1]);
        laptop.add(QStringLiteral("from the laptop"), TodoPriority::normal, std::nullopt);
        desktop.add(QStringLiteral("from the desktop"), TodoPriority::normal, std::nullopt);

        QCOMPARE(desktop.items().size(), 2);
        QStringList tree = treeOf(root.path());
        // One copy of the day's first state, kept beside the one target.
        const QStringList backups = tree.filter(QRegularExpression(QStringLiteral("^synced/backups/.")));
        QCOMPARE(backups.size(), 1);
        tree.removeOne(backups.first());
        QVERIFY(tree.removeOne(QStringLiteral("synced/backups/")));
        QCOMPARE(tree,
                 (QStringList{QStringLiteral("desktop/"), QStringLiteral("desktop/todos.json -> ") + target,
                              QStringLiteral("laptop/"), QStringLiteral("laptop/todos.json -> ") + target,
                              QStringLiteral("synced/"),
                              QStringLiteral("synced/todos.json (%1 bytes)").arg(QFileInfo(target).size()),
                              QStringLiteral("synced/todos.json.lock (0 bytes)")}));
    }

    // A target whose name isn't UTF-8 can't be carried through text: a change must not go
    // to some other file of a similar name, so it is refused and the target kept as it was.
    void targetNamedInBytesThatArentText()
    {
        QTemporaryDir root;
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("data"))));
        const QByteArray target = QFile::encodeName(root.path()) + "/tasks-\xff.json";
        const QByteArray original = "{\"version\":1,\"items\":[]}";
        {
            const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, original.constData(), size_t(original.size())), ssize_t(original.size()));
            ::close(fd);
        }
        QCOMPARE(::symlink(target.constData(), QFile::encodeName(root.filePath(QStringLiteral("data/todos.json"))).constData()), 0);
        const QStringList before = treeOf(root.path());
        TodoStore store(root.filePath(QStringLiteral("data")));
        try {
            store.add(QStringLiteral("x"), TodoPriority::low, std::nullopt);
            QFAIL("a change was made to a file the link doesn't lead to");
        } catch (const StorageError &error) {
            QCOMPARE(error.kind(), StorageError::Case::read);
        }
        QCOMPARE(treeOf(root.path()), before);
        const int fd = ::open(target.constData(), O_RDONLY);
        QVERIFY(fd >= 0);
        QByteArray bytes(256, Qt::Uninitialized);
        const ssize_t count = ::read(fd, bytes.data(), size_t(bytes.size()));
        ::close(fd);
        QCOMPARE(bytes.left(count), original);
    }

    // A link whose target disappears after loading: the change is refused as a read error,
    // and nothing is created in its place.
    void targetRemovedAfterLoading()
    {
        QTemporaryDir root;
        const QString synced = root.filePath(QStringLiteral("synced"));
        {
            TodoStore first(synced);
            first.add(QStringLiteral("soon gone"), TodoPriority::normal, std::nullopt);
        }
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("data"))));
        QVERIFY(QFile::link(synced + QStringLiteral("/todos.json"), root.filePath(QStringLiteral("data/todos.json"))));
        TodoStore store(root.filePath(QStringLiteral("data")));
        QCOMPARE(store.items().size(), 1);
        QVERIFY(QDir(synced).removeRecursively());
        const QStringList before = treeOf(root.path());
        try {
            store.add(QStringLiteral("x"), TodoPriority::low, std::nullopt);
            QFAIL("a change was made through a dangling link");
        } catch (const StorageError &error) {
            QCOMPARE(error.kind(), StorageError::Case::read);
        }
        QCOMPARE(treeOf(root.path()), before);
        QCOMPARE(store.items().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDataFileLinks)
#include "TestDataFileLinks.moc"
