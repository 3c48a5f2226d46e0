/*
 * Drives the task editor through a window, sending clicks and key presses to the loaded items and
 * then checking both those items and the objects behind them. Each test builds its own
 * WindowFixture, waits for ready(), opens the editor and polls with the QTRY macros until the item
 * it needs exists or has focus, since keys sent too early would miss it. The date field is read as
 * numbered pieces whose order depends on the language. The exact date texts rest on a process-wide
 * time zone that is set before the first test.
 */
#include "WindowFixture.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <unicode/timezone.h>

namespace {

// 2026-01-31 23:59 in Paris.
constexpr double endOfJanuary = 1769900340;

// The date field as it reads on screen, piece by piece with the separators between.
QString shownDate(const WindowFixture &app)
{
    QString text;
    // Pieces are numbered from 0 without gaps, so the first index that finds nothing ends the
    // loop. With no pieces at all the result is an empty string.
    for (int index = 0; QQuickItem *piece = app.find("datePiece-" + QString::number(index)); ++index)
        text += piece->property("shown").toString() + piece->property("segment").toMap().value("separator").toString();
    // ICU can put a narrow no-break space (U+202F) before AM or PM. Turning it into a plain space
    // lets the expected texts be written with ordinary spaces.
    return text.replace(QChar(0x202F), QLatin1Char(' '));
}

int focusedPiece(const WindowFixture &app)
{
    // A window has one active focus item, so the first match is the answer. The -1 below means the
    // focus is elsewhere or the field is not loaded.
    for (int index = 0; QQuickItem *piece = app.find("datePiece-" + QString::number(index)); ++index) {
        if (piece->hasActiveFocus())
            return index;
    }
    return -1;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the test of
// the same name, which then runs once per row; initTestCase() runs once at the start and init()
// before each run.
class TestEditorView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // endOfJanuary is an instant, 22:59 UTC, and reads as 23:59 only in a zone one hour ahead.
        // ICU takes ownership of the zone passed here.
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("Europe/Paris"));
    }

    void init()
    {
        // Makes a warning logged during a test fail it, so a broken QML binding shows up even when
        // the checked values happen to be right.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }

    void blankTextDimsSaveAndCtrlSDoesNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("spaces only") << "   ";
    }

    void blankTextDimsSaveAndCtrlSDoesNothing()
    {
        QFETCH(QString, text);
        WindowFixture app;
        QVERIFY(app.ready());
        // The editor takes its starting text from the quick field, so the text has to be there
        // before openQuickEditor().
        app.view.quickAdd()->setText(text);
        app.view.openQuickEditor();
        QTRY_VERIFY(app.find("editorSave"));
        QQuickItem *save = app.find("editorSave");
        QVERIFY(!save->isEnabled());
        QCOMPARE(save->opacity(), 0.5);

        // The shortcut is tried apart from the button, because a disabled button does not by
        // itself stop a key press. The editor must stay open, nothing may be stored and no error
        // may appear.
        app.press(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(app.view.editorOpen());
        QVERIFY(app.store.items().isEmpty());
        QVERIFY(app.view.errorAlert()->text().isEmpty());
    }

    void ctrlSSavesTheTypedTask()
    {
        WindowFixture app;
        QVERIFY(app.ready());
        app.view.openQuickEditor();
        QTRY_VERIFY(app.find("editorText"));
        // Typed keys go to the item with active focus, so finding the text field is not enough;
        // the test waits until it has the focus.
        QTRY_VERIFY(app.find("editorText")->hasActiveFocus());
        app.type(QStringLiteral("milk"));
        QQuickItem *save = app.find("editorSave");
        QVERIFY(save->isEnabled());
        QCOMPARE(save->opacity(), 1.0);

        app.press(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!app.view.editorOpen());
        QCOMPARE(app.store.items().size(), 1);
        QCOMPARE(app.store.items().first().text, QStringLiteral("milk"));
    }

    void escapeClosesWithoutTouchingTheQuickDraft()
    {
        WindowFixture app;
        QVERIFY(app.ready());
        app.view.quickAdd()->setText(QStringLiteral("明天 取快递"));
        app.view.openQuickEditor();
        QTRY_VERIFY(app.find("editorText"));
        QTRY_VERIFY(app.find("editorText")->hasActiveFocus());
        // The leading space and the comparison below show that typing continues at the end of the
        // text taken over from the quick field.
        app.type(QStringLiteral(" abc"));
        QCOMPARE(app.view.taskEditor()->text(), QStringLiteral("明天 取快递 abc"));

        app.press(Qt::Key_Escape);
        QVERIFY(!app.view.editorOpen());
        // The editor works on a copy: its " abc" is gone after Escape, while the quick field keeps
        // its own text and the deadline recognised from 明天 (tomorrow).
        QCOMPARE(app.view.quickAdd()->text(), QStringLiteral("明天 取快递"));
        QVERIFY(app.view.quickAdd()->hasDeadline());
        QVERIFY(app.store.items().isEmpty());
    }

    void theDeadlineSwitchFreezesTheDeadlineAndHidesTheNote()
    {
        WindowFixture app;
        QVERIFY(app.ready());
        app.view.quickAdd()->setText(QStringLiteral("明天 取快递"));
        app.view.openQuickEditor();
        QTRY_VERIFY(app.find("deadlineSwitch"));
        // These pointers are used again after the clicks, so the switch has to hide the note and
        // the field and not destroy them.
        QQuickItem *note = app.find("detectedNote");
        QQuickItem *field = app.find("deadlineField");
        QQuickItem *toggle = app.find("deadlineSwitch");
        QVERIFY(note->isVisible());
        QVERIFY(field->isVisible());
        const double recognised = app.view.taskEditor()->deadline();

        app.click(toggle);
        QVERIFY(!app.view.taskEditor()->hasDeadline());
        QVERIFY(!note->isVisible());
        QVERIFY(!field->isVisible());

        // Switching back on restores the recognised instant, but now as a choice made by hand.
        // That is why the field returns and the note does not.
        app.click(toggle);
        QVERIFY(app.view.taskEditor()->hasDeadline());
        QVERIFY(field->isVisible());
        QVERIFY(!note->isVisible());
        QCOMPARE(app.view.taskEditor()->deadline(), recognised);
    }

    void choosingAPriority()
    {
        WindowFixture app;
        QVERIFY(app.ready());
        app.view.openQuickEditor();
        QTRY_VERIFY(app.find("priority-high"));
        QQuickItem *high = app.find("priority-high");
        app.click(high);
        QCOMPARE(app.view.taskEditor()->priority(), TodoPriority::high);
        QVERIFY(high->property("selected").toBool());
        QVERIFY(!app.find("priority-normal")->property("selected").toBool());
        QVERIFY(!app.find("priority-low")->property("selected").toBool());
    }

    // Every row starts from 31 January 2026, 23:59, and types into one piece. The piece numbers
    // follow the language: in zh-Hans 0 is the year and 4 the minutes, in fr 0 is the day, in en 5
    // is AM/PM, and in ko the day period is 3, ahead of the hour.
    void typingIntoTheDateField_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("piece");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("focusAfter");
        QTest::newRow("day 1 then 4") << "zh-Hans" << 2 << "14" << "2026/01/14 23:59" << 3;
        QTest::newRow("month 1 then 2") << "zh-Hans" << 1 << "12" << "2026/12/31 23:59" << 2;
        // The minutes are the last piece in this language, so a completed value leaves the focus
        // where it is.
        QTest::newRow("minutes 4 then 5") << "zh-Hans" << 4 << "45" << "2026/01/31 23:45" << 4;
        QTest::newRow("a year of four digits") << "zh-Hans" << 0 << "2031" << "2031/01/31 23:59" << 1;
        // Two digits do not complete a year: they are shown as typed and the focus waits for the
        // rest.
        QTest::newRow("a year half typed shows its digits") << "zh-Hans" << 0 << "20" << "20/01/31 23:59" << 0;
        // The first two digits complete the month and move the focus to the day, so 30 lands
        // there. February 2026 has 28 days, so the day ends as 28 and the focus goes on to the
        // hour.
        QTest::newRow("30 February becomes the last of February")
            << "zh-Hans" << 1 << "0230" << "2026/02/28 23:59" << 3;
        // No day of the month starts with 4 and has two digits, so a single key completes the
        // piece as 04 and moves the focus to the month.
        QTest::newRow("a day no second digit can follow moves on") << "fr" << 0 << "4" << "04/01/2026 23:59" << 1;
        QTest::newRow("a picks the morning") << "en" << 5 << "a" << "01/31/2026, 11:59 AM" << 5;
        QTest::newRow("another letter changes nothing") << "en" << 5 << "x" << "01/31/2026, 11:59 PM" << 5;
        // The Korean periods 오전 and 오후 share their first letter, so only the second one, here 전,
        // can pick the morning.
        QTest::newRow("the letter that tells Korean periods apart") << "ko" << 3 << "전" << "2026. 01. 31. 오전 11:59" << 3;
    }

    void typingIntoTheDateField()
    {
        QFETCH(QString, language);
        QFETCH(int, piece);
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        QFETCH(int, focusAfter);
        WindowFixture app(language);
        QVERIFY(app.ready());
        app.view.openQuickEditor();
        app.view.taskEditor()->setHasDeadline(true);
        app.view.taskEditor()->setDeadline(endOfJanuary);
        QTRY_VERIFY(app.find("datePiece-" + QString::number(piece)));
        QTRY_VERIFY(app.find("datePiece-" + QString::number(piece))->isVisible());
        app.click(app.find("datePiece-" + QString::number(piece)));
        QTRY_COMPARE(focusedPiece(app), piece);
        // The character travels as the event's text with an unknown key code, which lets one loop
        // send digits, Latin letters and Hangul alike.
        for (const QChar key : keys)
            QTest::sendKeyEvent(QTest::Click, app.window.get(), Qt::Key_unknown, QString(key), Qt::NoModifier);
        QCOMPARE(shownDate(app), expected);
        QCOMPARE(focusedPiece(app), focusAfter);
    }

    void everythingFitsAtTheNarrowestWidth_data()
    {
        QTest::addColumn<QString>("language");
        for (const char *language : {"zh-Hans", "en", "ko", "ja", "pt", "fr"})
            QTest::newRow(language) << QString::fromLatin1(language);
    }

    void everythingFitsAtTheNarrowestWidth()
    {
        QFETCH(QString, language);
        WindowFixture app(language);
        const TodoItem task = app.store.add(QStringLiteral("Appeler le médecin"), TodoPriority::high, std::nullopt);
        QVERIFY(app.ready());
        // The size is set before the editor opens, so its items are laid out at 320 wide from the
        // start.
        app.window->resize(320, 562);
        app.view.edit(task.id.toString(QUuid::WithoutBraces));
        QTRY_VERIFY(app.find("editorSave"));
        // Quick layouts place their items in the polish step, so positions measured while one is
        // still scheduled could be stale.
        QTRY_VERIFY(!QQuickTest::qIsPolishScheduled(app.window.get()));
        for (const char *name : {"editorSave", "editorBack", "priority-high", "priority-low", "created-value"}) {
            QQuickItem *item = app.find(QString::fromLatin1(name));
            QVERIFY2(item, name);
            // Scene coordinates are compared with the window's width, so an item pushed out by one
            // of its parents is caught as well.
            const QRectF box = item->mapRectToScene(item->boundingRect());
            QVERIFY2(box.left() >= 0 && box.right() <= 320, qPrintable(QStringLiteral("%1 spans %2 to %3").arg(name).arg(box.left()).arg(box.right())));
            // An item can lie inside the window and still be narrower than its content needs. Half
            // a pixel is allowed for rounding.
            QVERIFY2(item->width() >= item->implicitWidth() - 0.5, qPrintable(QStringLiteral("%1 is squeezed").arg(name)));
        }
    }

    // From 11:59 PM, Up gives 11:59 AM and Down returns to PM. The date stays 01/31 both times, so
    // changing the period does not carry into another day.
    void upAndDownSwitchTheDayPeriod()
    {
        WindowFixture app(QStringLiteral("en"));
        QVERIFY(app.ready());
        app.view.openQuickEditor();
        app.view.taskEditor()->setHasDeadline(true);
        app.view.taskEditor()->setDeadline(endOfJanuary);
        QTRY_VERIFY(app.find("datePiece-5"));
        app.click(app.find("datePiece-5"));
        QTRY_COMPARE(focusedPiece(app), 5);
        app.press(Qt::Key_Up);
        QCOMPARE(shownDate(app), QStringLiteral("01/31/2026, 11:59 AM"));
        app.press(Qt::Key_Down);
        QCOMPARE(shownDate(app), QStringLiteral("01/31/2026, 11:59 PM"));
    }
};

QTEST_MAIN(TestEditorView)
#include "TestEditorView.moc"
