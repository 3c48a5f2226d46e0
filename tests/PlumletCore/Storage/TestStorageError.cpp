/*
 * Checks the wording of StorageError values, built by their factory functions, both as
 * description() and as the what() of an exception.
 */
#include "Storage/StorageError.h"

#include <QTest>

class TestStorageError : public QObject {
    Q_OBJECT

private slots:
    void descriptions_data()
    {
        QTest::addColumn<StorageError>("error");
        QTest::addColumn<QString>("description");
        // read and write take a detail, which follows their fixed sentence directly, with no space
        // between; the kinds below have a fixed sentence alone.
        QTest::newRow("read") << StorageError::read(QStringLiteral("todos.json: bad")) << "无法读取便签数据。todos.json: bad";
        QTest::newRow("write") << StorageError::write(QStringLiteral("disk full")) << "未能保存这次更改。disk full";
        QTest::newRow("emptyText") << StorageError::emptyText() << "请先写下待办内容。";
        QTest::newRow("missingItem") << StorageError::missingItem() << "这条待办已不存在。";
        QTest::newRow("unsupportedVersion") << StorageError::unsupportedVersion()
                                            << "便签数据来自更新的版本，请升级应用后再打开。";
        QTest::newRow("duplicateID") << StorageError::duplicateID() << "便签数据中有重复记录，原始文件已保留。";
    }

    void descriptions()
    {
        QFETCH(StorageError, error);
        QFETCH(QString, description);
        QCOMPARE(error.description(), description);
        // what() gives plain bytes, so the Chinese text only survives if they are UTF-8, and both
        // ways of asking must agree.
        QCOMPARE(QString::fromUtf8(error.what()), description);
    }
};

QTEST_GUILESS_MAIN(TestStorageError)
#include "TestStorageError.moc"
