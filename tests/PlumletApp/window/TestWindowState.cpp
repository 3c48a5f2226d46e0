/*
 * Checks how WindowState loads, limits and stores the pin and the background transparency, and how
 * the pin reaches a QWindow. Tests prepare an ini file, build a state over it, and then look at
 * the state, the settings or the window's flags. The window is handed over separately through
 * attachWindow(), so changes made before and after that call are both covered. All ini files lie
 * in one temporary directory, kept apart by name.
 */
#include "window/WindowState.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <limits>

class TestWindowState : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Two calls with the same name open the same file, so each test or data row passes its own.
    std::unique_ptr<QSettings> settings(const QString &name)
    {
        return std::make_unique<QSettings>(m_dir.filePath(name + QStringLiteral(".ini")), QSettings::IniFormat);
    }

private slots:
    void firstLaunchIsPinnedAtThirtyPercent()
    {
        auto defaults = settings(QStringLiteral("fresh"));
        const WindowState state(*defaults);
        QVERIFY(state.pinned());
        QCOMPARE(state.backgroundTransparency(), 0.3);
        // Falling back to a default must leave the key absent, so a file without a choice stays
        // distinguishable from one where 0.3 was chosen.
        QVERIFY(!defaults->contains(QStringLiteral("pinned")));
        QVERIFY(!defaults->contains(QStringLiteral("backgroundTransparency")));
    }

    void storedTransparencyIsClamped_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<double>("expected");
        QTest::newRow("inside the range") << QVariant(0.45) << 0.45;
        QTest::newRow("zero") << QVariant(0.0) << 0.0;
        QTest::newRow("one") << QVariant(1.0) << 1.0;
        QTest::newRow("negative becomes 0") << QVariant(-0.2) << 0.0;
        QTest::newRow("above 1 becomes 1") << QVariant(7.5) << 1.0;
        // NaN needs a row of its own because every ordered comparison with it is false, so a plain
        // range check would let it through.
        QTest::newRow("not a number becomes 0") << QVariant(std::numeric_limits<double>::quiet_NaN()) << 0.0;
        // Text that isn't a number converts to 0, which is already in range.
        QTest::newRow("text becomes 0") << QVariant(QStringLiteral("clear")) << 0.0;
    }

    void storedTransparencyIsClamped()
    {
        QFETCH(QVariant, stored);
        QFETCH(double, expected);
        // The row's tag serves as the file name, which gives each row a separate file.
        auto defaults = settings(QString::fromLatin1(QTest::currentDataTag()));
        defaults->setValue(QStringLiteral("backgroundTransparency"), stored);
        const WindowState state(*defaults);
        QCOMPARE(state.backgroundTransparency(), expected);
        // Clamping on read never writes the value back.
        QCOMPARE(defaults->value(QStringLiteral("backgroundTransparency")).toString(), stored.toString());
    }

    void changesAreStoredAtOnce()
    {
        auto defaults = settings(QStringLiteral("changes"));
        WindowState state(*defaults);
        QSignalSpy pinned(&state, &WindowState::pinnedChanged);
        QSignalSpy transparency(&state, &WindowState::backgroundTransparencyChanged);
        state.setPinned(false);
        state.setBackgroundTransparency(0.65);
        QCOMPARE(pinned.size(), 1);
        QCOMPARE(transparency.size(), 1);
        QCOMPARE(defaults->value(QStringLiteral("pinned")).toBool(), false);
        QCOMPARE(defaults->value(QStringLiteral("backgroundTransparency")).toDouble(), 0.65);

        // A second state over the same settings shows that the values come from storage, not from
        // the first object's fields.
        const WindowState reread(*defaults);
        QVERIFY(!reread.pinned());
        QCOMPARE(reread.backgroundTransparency(), 0.65);
    }

    void pinningFloatsTheWindowWithoutMovingIt()
    {
        auto defaults = settings(QStringLiteral("window"));
        // A fresh file would start pinned, and setPinned(true) would then have nothing to change.
        defaults->setValue(QStringLiteral("pinned"), false);
        WindowState state(*defaults);
        QWindow window;
        window.setGeometry(120, 140, 432, 562);
        state.attachWindow(&window);
        QVERIFY(!window.flags().testFlag(Qt::WindowStaysOnTopHint));

        state.setPinned(true);
        QVERIFY(window.flags().testFlag(Qt::WindowStaysOnTopHint));
        // Changing a window's flags must leave both position and size as they were.
        QCOMPARE(window.geometry(), QRect(120, 140, 432, 562));
        state.setPinned(false);
        QVERIFY(!window.flags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(window.geometry(), QRect(120, 140, 432, 562));
    }

    // With no window attached, setPinned() still has to store the choice. The default is pinned,
    // so the flag being off at the end shows that attachWindow() applied the stored value.
    void pinningBeforeTheWindowExistsIsStillStored()
    {
        auto defaults = settings(QStringLiteral("nowindow"));
        WindowState state(*defaults);
        state.setPinned(false);
        QCOMPARE(defaults->value(QStringLiteral("pinned")).toBool(), false);
        QWindow window;
        state.attachWindow(&window);
        QVERIFY(!window.flags().testFlag(Qt::WindowStaysOnTopHint));
    }
};

QTEST_MAIN(TestWindowState)
#include "TestWindowState.moc"
