#include "WindowFixture.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

class TestEditorView : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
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
        app.view.quickAdd()->setText(text);
        app.view.openQuickEditor();
        QTRY_VERIFY(app.find("editorSave"));
        QQuickItem *save = app.find("editorSave");
        QVERIFY(!save->isEnabled());
        QCOMPARE(save->opacity(), 0.5);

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
        app.type(QStringLiteral(" abc"));
        QCOMPARE(app.view.taskEditor()->text(), QStringLiteral("明天 取快递 abc"));

        app.press(Qt::Key_Escape);
        QVERIFY(!app.view.editorOpen());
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
        QCOMPARE(app.view.taskEditor()->priority(), QStringLiteral("high"));
        QVERIFY(high->property("selected").toBool());
        QVERIFY(!app.find("priority-normal")->property("selected").toBool());
        QVERIFY(!app.find("priority-low")->property("selected").toBool());
    }
};

QTEST_MAIN(TestEditorView)
#include "TestEditorView.moc"
