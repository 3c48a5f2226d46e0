#include "WindowFixture.h"

#include "Uuid.h"

#include <QQuickItem>

// The keys of deleting and searching, in the real window: Ctrl+F and Escape in the history's
// search, Delete on the list's current row, Ctrl+Z to take it back, Ctrl+Shift+Delete in
// the editor.
class TestDeleteAndSearchKeys : public QObject {
    Q_OBJECT

private:
    static int rows(WindowFixture &w) { return w.view.tasks()->rowCount(); }

private slots:
    void initTestCase() { QTest::failOnWarning(QRegularExpression(".*")); }

    void findNarrowsTheHistoryAndEscapeClears()
    {
        WindowFixture w;
        QVERIFY(w.ready());
        w.store.add(QStringLiteral("Café avec Léa"), TodoPriority::normal, std::nullopt);
        w.store.add(QStringLiteral("pay rent"), TodoPriority::normal, std::nullopt);
        w.press(Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(!w.view.navigation()->onBoard());
        QQuickItem *field = w.find(QStringLiteral("historySearch"));
        QVERIFY(field);
        QTRY_VERIFY(field->hasActiveFocus());
        w.type(QStringLiteral("cafe"));
        QCOMPARE(w.view.navigation()->search(), QStringLiteral("cafe"));
        QCOMPARE(rows(w), 1);
        QCOMPARE(w.view.count(), 1);
        w.press(Qt::Key_Escape);
        QCOMPARE(w.view.navigation()->search(), QString());
        QCOMPARE(rows(w), 2);
    }

    void deleteKeyThenUndoKey()
    {
        WindowFixture w;
        QVERIFY(w.ready());
        w.store.add(QStringLiteral("a"), TodoPriority::normal, std::nullopt);
        w.store.add(QStringLiteral("b"), TodoPriority::normal, std::nullopt);
        QQuickItem *list = w.find(QStringLiteral("taskList"));
        QVERIFY(list);
        QTRY_COMPARE(list->property("count").toInt(), 2);
        list->forceActiveFocus();
        list->setProperty("currentIndex", 1);
        w.press(Qt::Key_Delete);
        QCOMPARE(rows(w), 1);
        QCOMPARE(w.view.tasks()->index(0).data(Qt::DisplayRole).toString(), QStringLiteral("b"));
        QVERIFY(w.view.undoBanner()->shown());
        QQuickItem *message = w.find(QStringLiteral("undoMessage"));
        QVERIFY(message);
        QTRY_COMPARE(message->property("text").toString(), QStringLiteral("待办已删除"));
        w.press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rows(w), 2);
        QVERIFY(!w.view.undoBanner()->shown());
    }

    // A Delete key held down repeats; only its first press deletes, or rows would go one
    // after another while undo could bring back only the last of them. Repeats come marked
    // as such, or (X11) as a release and a press delivered together.
    void heldDeleteKeyTakesOneRow_data()
    {
        QTest::addColumn<bool>("marked");
        QTest::newRow("marked repeats") << true;
        QTest::newRow("release and press pairs") << false;
    }

    void heldDeleteKeyTakesOneRow()
    {
        QFETCH(bool, marked);
        WindowFixture w;
        QVERIFY(w.ready());
        for (const char *text : {"a", "b", "c", "d"})
            w.store.add(QString::fromLatin1(text), TodoPriority::normal, std::nullopt);
        QQuickItem *list = w.find(QStringLiteral("taskList"));
        QVERIFY(list);
        QTRY_COMPARE(list->property("count").toInt(), 4);
        list->forceActiveFocus();
        list->setProperty("currentIndex", 0);
        QWindow *window = w.window.get();
        QTest::simulateEvent(window, true, Qt::Key_Delete, Qt::NoModifier, QString(), false);
        for (int repeat = 0; repeat < 3; ++repeat) {
            if (!marked)
                QTest::simulateEvent(window, false, Qt::Key_Delete, Qt::NoModifier, QString(), false);
            QTest::simulateEvent(window, true, Qt::Key_Delete, Qt::NoModifier, QString(), marked);
        }
        QTest::simulateEvent(window, false, Qt::Key_Delete, Qt::NoModifier, QString(), false);
        QCOMPARE(rows(w), 3);
        // Let go for good, the next press deletes again.
        QTest::qWait(400);
        w.press(Qt::Key_Delete);
        QCOMPARE(rows(w), 2);
        w.press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rows(w), 3);
    }

    void editorShortcutDeletes()
    {
        WindowFixture w;
        QVERIFY(w.ready());
        const TodoItem task = w.store.add(QStringLiteral("typed by mistake"), TodoPriority::normal, std::nullopt);
        w.view.edit(QString::fromLatin1(Uuid::canonicalText(task.id)));
        QTRY_VERIFY(w.find(QStringLiteral("editorDelete")));
        w.press(Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY(!w.view.editorOpen());
        QVERIFY(w.store.items().isEmpty());
    }
};

QTEST_MAIN(TestDeleteAndSearchKeys)
#include "TestDeleteAndSearchKeys.moc"
