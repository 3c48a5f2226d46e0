/*
 * Checks that PLUMLET_DATA_DIR decides between normal and preview mode, and that the settings
 * opened then carry a matching application name, so a preview keeps its settings apart from the
 * real ones.
 */
#include "AppSettings.h"

#include <QTest>

class TestAppSettings : public QObject {
    Q_OBJECT

private slots:
    // Runs after each row, so a variable set for one can't leak into the next.
    void cleanup() { qunsetenv("PLUMLET_DATA_DIR"); }

    void suite_data()
    {
        QTest::addColumn<bool>("set");
        QTest::addColumn<QByteArray>("dataDir");
        QTest::addColumn<bool>("preview");
        QTest::addColumn<QString>("application");
        QTest::newRow("no data directory") << false << QByteArray() << false << "Plumlet";
        QTest::newRow("a data directory") << true << QByteArray("/tmp/plumlet-preview") << true << "Plumlet.Preview";
        // What counts is whether the variable is set, not whether it has a value.
        QTest::newRow("an empty data directory is still a preview") << true << QByteArray() << true << "Plumlet.Preview";
    }

    void suite()
    {
        QFETCH(bool, set);
        QFETCH(QByteArray, dataDir);
        QFETCH(bool, preview);
        QFETCH(QString, application);
        // The other branch unsets it explicitly, since the test may have been started with the
        // variable in its environment.
        if (set)
            qputenv("PLUMLET_DATA_DIR", dataDir);
        else
            qunsetenv("PLUMLET_DATA_DIR");
        QCOMPARE(isPreviewMode(), preview);
        const auto settings = openAppSettings();
        QCOMPARE(settings->organizationName(), QStringLiteral("Plumlet"));
        QCOMPARE(settings->applicationName(), application);
    }
};

QTEST_GUILESS_MAIN(TestAppSettings)
#include "TestAppSettings.moc"
