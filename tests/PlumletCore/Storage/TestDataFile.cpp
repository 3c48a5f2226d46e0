// Creating the data folder: missing folders above it come too, and a name that can't be a
// folder is refused rather than tried for ever.
#include "Storage/DataFile.h"
#include "Storage/StorageError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(StorageError::Case)

class TestDataFile : public QObject {
    Q_OBJECT

private slots:
    void createsMissingFoldersAbove()
    {
        QTemporaryDir root;
        // The temporary root exists already, while a, b and c are all missing, so one call has to
        // make three levels.
        const QString deep = root.filePath(QStringLiteral("a/b/c"));
        DataFile::createFolder(deep);
        QVERIFY(QFileInfo(deep).isDir());
    }

    void refusesWhatCantBeAFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("an empty name") << QString();
        QTest::newRow("a file on the way") << QStringLiteral("file/inside");
        QTest::newRow("a file of that name") << QStringLiteral("file");
    }

    void refusesWhatCantBeAFolder()
    {
        QFETCH(QString, name);
        QTemporaryDir root;
        QFile file(root.filePath(QStringLiteral("file")));
        // Created for every row, so that "file" is a plain file: one row asks for a folder at that
        // path, another for a folder inside it.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The empty name is passed on as it is. Joined to the root it would name the root folder,
        // which exists and would not be refused.
        const QString directory = name.isEmpty() ? name : root.filePath(name);
        std::optional<StorageError::Case> failure;
        // `failure` stays empty when nothing is thrown, so a call that wrongly succeeds fails the
        // comparison too.
        try {
            DataFile::createFolder(directory);
        } catch (const StorageError &error) {
            failure = error.kind();
        }
        QCOMPARE(failure, StorageError::Case::write);
    }
};

QTEST_GUILESS_MAIN(TestDataFile)
#include "TestDataFile.moc"
