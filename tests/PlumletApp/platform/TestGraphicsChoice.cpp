/*
 * Feeds GraphicsChoice::drawInSoftware a table of desktop situations and compares its answer with
 * the expected one. The rows pass in a platform name and three flags as plain values, so the test
 * needs neither a display nor a GPU.
 */
#include "platform/GraphicsChoice.h"

#include <QTest>

class TestGraphicsChoice : public QObject {
    Q_OBJECT

private slots:
    void drawInSoftware_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("userChose");
        QTest::addColumn<bool>("renderNode");
        QTest::addColumn<bool>("directRendering");
        QTest::addColumn<bool>("software");
        QTest::newRow("X11 desktop on a GPU") << "xcb" << false << true << true << false;
        QTest::newRow("Xvfb on a machine with a GPU") << "xcb" << false << true << false << true;
        QTest::newRow("X11 without any GPU") << "xcb" << false << false << false << true;
        // The same flags as the Xvfb row with the opposite answer: on Wayland a render node is
        // enough, while xcb also needs direct rendering.
        QTest::newRow("Wayland on a GPU") << "wayland" << false << true << false << false;
        QTest::newRow("Wayland without any GPU") << "wayland" << false << false << false << true;
        QTest::newRow("the user chose a renderer") << "xcb" << true << false << false << false;
        QTest::newRow("offscreen picks its own") << "offscreen" << false << false << false << false;
        QTest::newRow("minimal picks its own") << "minimal" << false << false << false << false;
    }

    void drawInSoftware()
    {
        QFETCH(QString, platform);
        QFETCH(bool, userChose);
        QFETCH(bool, renderNode);
        QFETCH(bool, directRendering);
        QFETCH(bool, software);
        // The braces fill the argument by position, and three of the values are bools, so a
        // swapped pair would still compile.
        QCOMPARE(GraphicsChoice::drawInSoftware({platform, userChose, renderNode, directRendering}), software);
    }
};

QTEST_GUILESS_MAIN(TestGraphicsChoice)
#include "TestGraphicsChoice.moc"
