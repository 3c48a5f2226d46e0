/*
 * Checks the fixed light and dark colours that NoteColor gives, first through the static resolve()
 * and tint(), then through an object that follows the application palette. Three of the tests are
 * table driven: Qt Test runs a slot once per row filled in by the slot of the same name ending in
 * _data. The last test changes the palette, which the whole process shares, so it sets its own
 * light palette before it makes the object.
 */
#include "look/NoteColor.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

class TestNoteColor : public QObject {
    Q_OBJECT

private slots:
    void members_data()
    {
        // Columns are fetched by name and type, so the strings and types here must match the
        // QFETCH lines in members().
        QTest::addColumn<NoteColor::Member>("member");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("expected");
        using M = NoteColor::Member;
        QTest::newRow("ink light") << M::ink << false << QColor(0x18, 0x2F, 0x3C);
        QTest::newRow("ink dark") << M::ink << true << QColor(0xF2, 0xF9, 0xFF);
        QTest::newRow("secondary light") << M::secondary << false << QColor(0x40, 0x56, 0x66);
        QTest::newRow("secondary dark") << M::secondary << true << QColor(0xC5, 0xD6, 0xE1);
        QTest::newRow("accent light") << M::accent << false << QColor(0x22, 0x66, 0x80);
        QTest::newRow("accent dark") << M::accent << true << QColor(0xA8, 0xDF, 0xEC);
        QTest::newRow("action goes from dark to light") << M::action << false << QColor(0x29, 0x5F, 0x73);
        QTest::newRow("action dark") << M::action << true << QColor(0xB3, 0xE3, 0xF0);
        QTest::newRow("actionText is white in light") << M::actionText << false << QColor(Qt::white);
        QTest::newRow("actionText is dark in dark") << M::actionText << true << QColor(0x11, 0x2D, 0x38);
        QTest::newRow("surface light") << M::surface << false << QColor(0xF2, 0xF8, 0xFB);
        QTest::newRow("surface dark") << M::surface << true << QColor(0x22, 0x2F, 0x39);
        QTest::newRow("veil light") << M::veil << false << QColor(0xF3, 0xFA, 0xFF);
        QTest::newRow("veil dark") << M::veil << true << QColor(0x17, 0x25, 0x2E);
        QTest::newRow("coral light") << M::coral << false << QColor(0x9A, 0x40, 0x2C);
        QTest::newRow("coral dark") << M::coral << true << QColor(0xFF, 0xB0, 0x9E);
    }

    void members()
    {
        QFETCH(NoteColor::Member, member);
        QFETCH(bool, dark);
        QFETCH(QColor, expected);
        QCOMPARE(NoteColor::resolve(member, dark), expected);
    }

    void lineIsInkAtTwelvePercent_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void lineIsInkAtTwelvePercent()
    {
        QFETCH(bool, dark);
        const QColor line = NoteColor::resolve(NoteColor::Member::line, dark);
        const QColor ink = NoteColor::resolve(NoteColor::Member::ink, dark);
        // rgb() leaves the alpha out, so this compares the colour channels alone; the alpha is
        // checked on its own below.
        QCOMPARE(line.rgb(), ink.rgb());
        // The tolerance leaves room for alpha stored in 8 bits: 0.12 * 255 is 30.6, and rounding
        // it to 31 gives about 0.1216, which is 0.0016 off and passes, while 32 gives about 0.1255
        // and fails.
        QVERIFY(qAbs(line.alphaF() - 0.12) < 0.005);
    }

    void priorityTints_data()
    {
        QTest::addColumn<TodoPriority>("priority");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("low light green") << TodoPriority::low << false << QColor(0x32, 0x68, 0x56);
        QTest::newRow("low dark green") << TodoPriority::low << true << QColor(0xAB, 0xDA, 0xC4);
        QTest::newRow("normal light amber") << TodoPriority::normal << false << QColor(0x74, 0x5A, 0x23);
        QTest::newRow("normal dark amber") << TodoPriority::normal << true << QColor(0xF1, 0xD4, 0x98);
        // The high rows repeat the coral values from members_data(), so a change to coral has to
        // be made in both tables.
        QTest::newRow("high is coral in light") << TodoPriority::high << false << QColor(0x9A, 0x40, 0x2C);
        QTest::newRow("high is coral in dark") << TodoPriority::high << true << QColor(0xFF, 0xB0, 0x9E);
    }

    void priorityTints()
    {
        QFETCH(TodoPriority, priority);
        QFETCH(bool, dark);
        QFETCH(QColor, expected);
        QCOMPARE(NoteColor::tint(priority, dark), expected);
    }

    void followsThePaletteAtRunTime()
    {
        QPalette light;
        light.setColor(QPalette::Window, QColor(0xEE, 0xEE, 0xEE));
        light.setColor(QPalette::WindowText, Qt::black);
        // Set before the object is made, so that it starts out light whatever palette the desktop
        // gave the test.
        QGuiApplication::setPalette(light);
        NoteColor colors;
        QVERIFY(!colors.dark());
        QCOMPARE(colors.ink(), QColor(0x18, 0x2F, 0x3C));

        QSignalSpy changed(&colors, &NoteColor::changed);
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
        dark.setColor(QPalette::WindowText, QColor(0xF0, 0xF0, 0xF0));
        QGuiApplication::setPalette(dark);
        // No event loop runs between setPalette() and this check, so the signal has to come during
        // that call, and exactly once though two palette roles were set.
        QCOMPARE(changed.size(), 1);
        QVERIFY(colors.dark());
        QCOMPARE(colors.ink(), QColor(0xF2, 0xF9, 0xFF));
        QCOMPARE(colors.surface(), QColor(0x22, 0x2F, 0x39));
        QCOMPARE(colors.priorityTint(TodoPriority::high), QColor(0xFF, 0xB0, 0x9E));
        QCOMPARE(colors.priorityTint(TodoPriority::normal), QColor(0xF1, 0xD4, 0x98));
    }
};

QTEST_MAIN(TestNoteColor)
#include "TestNoteColor.moc"
