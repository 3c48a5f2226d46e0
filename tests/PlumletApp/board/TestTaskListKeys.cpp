#include "WindowFixture.h"

#include <QRegularExpression>
#include <QTest>

// The board by keyboard alone: the quick field has the keys from the start, Tab walks the
// controls in visual order, and the list answers its keys on its current row.
class TestTaskListKeys : public QObject {
    Q_OBJECT

    static QString activeName(const WindowFixture &app)
    {
        QQuickItem *focused = app.window->activeFocusItem();
        // The list's current row holds the focus inside the list: report the list.
        for (QQuickItem *item = focused; item; item = item->parentItem()) {
            if (item->objectName() == QLatin1String("taskList"))
                return item->objectName();
        }
        return focused ? focused->objectName() : QString();
    }

    static int currentRow(const WindowFixture &app)
    {
        return app.find("taskList")->property("currentIndex").toInt();
    }

    // Two open tasks, newest first: "Water the plants" above "Buy oat milk".
    static void addTwo(WindowFixture &app)
    {
        app.store.add(QStringLiteral("Buy oat milk"), TodoPriority::normal, std::nullopt);
        app.store.add(QStringLiteral("Water the plants"), TodoPriority::normal, std::nullopt);
    }

    // Two tasks, the first done, so the history has Clear Done… to offer and take the focus.
    static void addTwoOneDone(WindowFixture &app)
    {
        addTwo(app);
        app.store.setCompleted(app.store.items().first().id, true);
    }

    // The rows' menu, a popup rather than an item of the window: found by ownership.
    static QObject *rowMenu(const WindowFixture &app)
    {
        return app.window->findChild<QObject *>(QStringLiteral("rowMenu"));
    }

    static QStringList menuTitles(QObject *menu)
    {
        QStringList titles;
        for (int index = 0; index < menu->property("count").toInt(); ++index) {
            QQuickItem *item = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, index));
            titles.append(item ? item->property("text").toString() : QString());
        }
        return titles;
    }

    // Holds a key down: its first press, three repeats, then its release. Repeats come
    // marked as such or (X11) as a release and a press of their own.
    static void hold(const WindowFixture &app, Qt::Key key, const QString &text, bool marked)
    {
        QWindow *window = app.window.get();
        QTest::simulateEvent(window, true, key, Qt::NoModifier, text, false);
        for (int repeat = 0; repeat < 3; ++repeat) {
            if (!marked)
                QTest::simulateEvent(window, false, key, Qt::NoModifier, text, false);
            QTest::simulateEvent(window, true, key, Qt::NoModifier, text, marked);
        }
        QTest::simulateEvent(window, false, key, Qt::NoModifier, text, false);
        QCoreApplication::processEvents();
    }

private slots:
    void init()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }

    void textTypedAtLaunchLandsInTheQuickField()
    {
        WindowFixture app(QStringLiteral("en"));
        QVERIFY(app.ready());
        app.type(QStringLiteral("milk"));
        QCOMPARE(app.view.quickAdd()->text(), QStringLiteral("milk"));
        QVERIFY(app.view.quickAdd()->typing());
        app.press(Qt::Key_Return);
        QCOMPARE(app.store.items().size(), 1);
    }

    void tabWalksTheBoardInVisualOrder_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("stops");
        QTest::newRow("Tab from the quick field reaches the first row")
            << int(Qt::Key_Tab) << QStringList{"quickOptions", "quickAdd", "taskList"};
        QTest::newRow("Shift+Tab goes back to the tabs")
            << int(Qt::Key_Backtab) << QStringList{"tab-历史", "tab-便签", "pinButton", "languageButton", "transparencyButton"};
    }

    void tabWalksTheBoardInVisualOrder()
    {
        QFETCH(int, key);
        QFETCH(QStringList, stops);
        WindowFixture app(QStringLiteral("en"));
        addTwo(app);
        QVERIFY(app.ready());
        QTRY_COMPARE(activeName(app), QStringLiteral("quickTaskText"));
        QStringList reached;
        for (qsizetype step = 0; step < stops.size(); ++step) {
            app.press(key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            reached << activeName(app);
        }
        QCOMPARE(reached, stops);
        if (stops.last() == QLatin1String("taskList"))
            QCOMPARE(currentRow(app), 0);
    }

    // In the history the list has the keys first; Shift+Tab walks back up through the
    // search, Clear Done… and the filters.
    void shiftTabWalksTheHistoryControls()
    {
        WindowFixture app(QStringLiteral("en"));
        addTwoOneDone(app);
        QVERIFY(app.ready());
        app.press(Qt::Key_2, Qt::ControlModifier);
        QTRY_COMPARE(activeName(app), QStringLiteral("taskList"));
        const QStringList stops{"historySearch", "clearDone", "filter-已完成", "filter-待办", "filter-全部"};
        QStringList reached;
        for (qsizetype step = 0; step < stops.size(); ++step) {
            app.press(Qt::Key_Backtab, Qt::ShiftModifier);
            reached << activeName(app);
        }
        QCOMPARE(reached, stops);
    }

    void listKeysActOnTheCurrentRow()
    {
        WindowFixture app(QStringLiteral("en"));
        addTwo(app);
        QVERIFY(app.ready());
        QTRY_COMPARE(activeName(app), QStringLiteral("quickTaskText"));
        app.find("taskList")->forceActiveFocus(Qt::TabFocusReason);
        QCOMPARE(currentRow(app), 0);

        app.press(Qt::Key_Down);
        QCOMPARE(currentRow(app), 1);
        app.press(Qt::Key_Up, Qt::AltModifier); // Move up
        QCOMPARE(app.store.pendingItems().first().text, QStringLiteral("Buy oat milk"));
        QCOMPARE(currentRow(app), 0);

        app.press(Qt::Key_Down, Qt::AltModifier); // Move down
        QCOMPARE(app.store.pendingItems().last().text, QStringLiteral("Buy oat milk"));
        QCOMPARE(currentRow(app), 1);

        app.press(Qt::Key_Space); // completes "Buy oat milk"
        QCOMPARE(app.store.pendingItems().size(), 1);
        QCOMPARE(app.store.pendingItems().first().text, QStringLiteral("Water the plants"));
        QVERIFY(app.view.undoBanner()->shown());

        app.press(Qt::Key_Return);
        QVERIFY(app.view.editorOpen());
        QCOMPARE(app.view.taskEditor()->text(), QStringLiteral("Water the plants"));
    }

    // A held Space completes one row, not each row that comes up under it, whether its
    // repeats come marked or (X11) as a release and a press delivered together.
    void heldSpaceCompletesOneRow_data()
    {
        QTest::addColumn<bool>("marked");
        QTest::newRow("marked repeats") << true;
        QTest::newRow("release and press pairs") << false;
    }

    void heldSpaceCompletesOneRow()
    {
        QFETCH(bool, marked);
        WindowFixture app(QStringLiteral("en"));
        for (const char *text : {"one", "two", "three"})
            app.store.add(QString::fromLatin1(text), TodoPriority::normal, std::nullopt);
        QVERIFY(app.ready());
        app.find("taskList")->forceActiveFocus(Qt::TabFocusReason);
        QCOMPARE(currentRow(app), 0);
        QWindow *window = app.window.get();
        QTest::simulateEvent(window, true, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), false);
        for (int repeat = 0; repeat < 3; ++repeat) {
            if (!marked)
                QTest::simulateEvent(window, false, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), false);
            QTest::simulateEvent(window, true, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), marked);
        }
        QTest::simulateEvent(window, false, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), false);
        QCOMPARE(app.store.pendingItems().size(), 2);
        QTest::qWait(400);
        app.press(Qt::Key_Space);
        QCOMPARE(app.store.pendingItems().size(), 1);
    }

    void menuKeyOpensTheCurrentRowsMenu_data()
    {
        QTest::addColumn<bool>("history");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("first on the board") << false << 0 << QStringList{"Move down", "Delete"};
        QTest::newRow("middle of the board") << false << 1 << QStringList{"Move up", "Move down", "Delete"};
        QTest::newRow("last on the board") << false << 2 << QStringList{"Move up", "Delete"};
        QTest::newRow("history") << true << 1 << QStringList{"Delete"};
    }

    // The Menu key opens the menu of the current row, with the moves that row can make, and
    // what is chosen there acts on that row's task.
    void menuKeyOpensTheCurrentRowsMenu()
    {
        QFETCH(bool, history);
        QFETCH(int, row);
        QFETCH(QStringList, titles);
        WindowFixture app(QStringLiteral("en"));
        addTwo(app);
        app.store.add(QStringLiteral("Call the bank"), TodoPriority::normal, std::nullopt);
        QVERIFY(app.ready());
        QTRY_COMPARE(activeName(app), QStringLiteral("quickTaskText"));
        if (history)
            app.press(Qt::Key_2, Qt::ControlModifier);
        QTRY_COMPARE(app.find("taskList")->property("count").toInt(), 3);
        app.find("taskList")->forceActiveFocus(Qt::TabFocusReason);
        for (int step = 0; step < row; ++step)
            app.press(Qt::Key_Down);
        QCOMPARE(currentRow(app), row);
        const QString chosen = app.view.tasks()->index(row).data(Qt::DisplayRole).toString();

        app.press(Qt::Key_Menu);
        QTRY_VERIFY(rowMenu(app) && rowMenu(app)->property("opened").toBool());
        QCOMPARE(menuTitles(rowMenu(app)), titles);

        QQuickItem *remove = app.find("rowDelete");
        QVERIFY(remove);
        app.click(remove);
        QTRY_VERIFY(!rowMenu(app)->property("visible").toBool());
        QStringList left;
        for (const TodoItem &item : app.store.items())
            left.append(item.text);
        QCOMPARE(left.size(), 2);
        QVERIFY(!left.contains(chosen));
    }

    // Escape closes the row menu and leaves the keys with the list, on the same row.
    void escapeLeavesTheRowMenuForTheList()
    {
        WindowFixture app(QStringLiteral("en"));
        addTwo(app);
        QVERIFY(app.ready());
        QTRY_COMPARE(activeName(app), QStringLiteral("quickTaskText"));
        app.find("taskList")->forceActiveFocus(Qt::TabFocusReason);
        app.press(Qt::Key_Down);
        app.press(Qt::Key_Menu);
        QTRY_VERIFY(rowMenu(app) && rowMenu(app)->property("opened").toBool());
        app.press(Qt::Key_Escape);
        QTRY_VERIFY(!rowMenu(app)->property("visible").toBool());
        QTRY_COMPARE(activeName(app), QStringLiteral("taskList"));
        QCOMPARE(currentRow(app), 1);
        app.press(Qt::Key_Up);
        QCOMPARE(currentRow(app), 0);
    }

    void spaceReopensADoneTaskInTheHistory()
    {
        WindowFixture app(QStringLiteral("en"));
        const TodoItem task = app.store.add(QStringLiteral("Buy oat milk"), TodoPriority::normal, std::nullopt);
        app.store.setCompleted(task.id, true);
        QVERIFY(app.ready());
        app.press(Qt::Key_2, Qt::ControlModifier);
        QTRY_COMPARE(activeName(app), QStringLiteral("taskList"));
        app.press(Qt::Key_Space);
        QVERIFY(!app.store.items().first().isCompleted());
    }

    void ctrlOneGivesTheQuickFieldTheKeys()
    {
        WindowFixture app(QStringLiteral("en"));
        addTwoOneDone(app);
        QVERIFY(app.ready());
        app.press(Qt::Key_2, Qt::ControlModifier);
        QTRY_COMPARE(activeName(app), QStringLiteral("taskList"));
        app.press(Qt::Key_1, Qt::ControlModifier);
        QTRY_COMPARE(activeName(app), QStringLiteral("quickTaskText"));
        app.type(QStringLiteral("tea"));
        QCOMPARE(app.view.quickAdd()->text(), QStringLiteral("tea"));
    }

    // A completed task arriving at the top of the history must not push the list's current
    // row down: entering the history starts at its first row.
    void enteringTheHistoryStartsAtItsFirstRow()
    {
        WindowFixture app(QStringLiteral("en"));
        addTwo(app);
        const TodoItem newest = app.store.add(QStringLiteral("Call the bank"), TodoPriority::normal, std::nullopt);
        app.store.setCompleted(newest.id, true);
        QVERIFY(app.ready());
        QTRY_COMPARE(activeName(app), QStringLiteral("quickTaskText"));
        app.press(Qt::Key_2, Qt::ControlModifier);
        QTRY_COMPARE(activeName(app), QStringLiteral("taskList"));
        QTRY_VERIFY(!QQuickTest::qIsPolishScheduled(app.window.get()));
        QCOMPARE(app.view.tasks()->index(0).data(Qt::DisplayRole).toString(), QStringLiteral("Call the bank"));
        QCOMPARE(currentRow(app), 0);
        app.press(Qt::Key_Space);
        QVERIFY(!app.store.items().first().isCompleted());
    }

    void theLastRowGoneTheKeysGoOn_data()
    {
        QTest::addColumn<bool>("history");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("keysTo");
        QTest::newRow("deleted on the board") << false << int(Qt::Key_Delete) << QStringLiteral("quickTaskText");
        QTest::newRow("completed on the board") << false << int(Qt::Key_Space) << QStringLiteral("quickTaskText");
        QTest::newRow("deleted in the history") << true << int(Qt::Key_Delete) << QStringLiteral("historySearch");
    }

    // The list's last row leaves by a key: the keys go where typing makes sense on that tab,
    // not nowhere, and Ctrl+Z there still brings the row back.
    void theLastRowGoneTheKeysGoOn()
    {
        QFETCH(bool, history);
        QFETCH(int, key);
        QFETCH(QString, keysTo);
        WindowFixture app(QStringLiteral("en"));
        app.store.add(QStringLiteral("Buy oat milk"), TodoPriority::normal, std::nullopt);
        QVERIFY(app.ready());
        QTRY_COMPARE(activeName(app), QStringLiteral("quickTaskText"));
        if (history)
            app.press(Qt::Key_2, Qt::ControlModifier);
        app.find("taskList")->forceActiveFocus(Qt::TabFocusReason);
        QTRY_COMPARE(activeName(app), QStringLiteral("taskList"));
        app.press(key);
        QTRY_COMPARE(app.find("taskList")->property("count").toInt(), 0);
        QTRY_COMPARE(activeName(app), keysTo);
        app.press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(app.store.pendingItems().size(), 1);
        QTRY_COMPARE(app.find("taskList")->property("count").toInt(), 1);
        app.type(QStringLiteral("tea"));
        QCOMPARE(app.find(keysTo)->property("text").toString(), QStringLiteral("tea"));
    }

    void aHeldKeyStaysWhereItWentDown_data()
    {
        QTest::addColumn<QString>("pressedOn");
        QTest::addColumn<bool>("marked");
        for (const bool marked : {true, false}) {
            const char *repeats = marked ? "marked repeats" : "release and press pairs";
            QTest::addRow("Space on the add button, %s", repeats) << QStringLiteral("quickAdd") << marked;
            QTest::addRow("Space on the last row, %s", repeats) << QStringLiteral("spaceOnRow") << marked;
            QTest::addRow("Return on a row, %s", repeats) << QStringLiteral("returnOnRow") << marked;
        }
    }

    // A press that hands the keys on (the add button to the quick field, the last row to the
    // field beside it, a row to the editor) acts once: the key's repeats neither type into
    // what takes the keys nor press anything there.
    void aHeldKeyStaysWhereItWentDown()
    {
        QFETCH(QString, pressedOn);
        QFETCH(bool, marked);
        WindowFixture app(QStringLiteral("en"));
        QVERIFY(app.ready());
        QTRY_COMPARE(activeName(app), QStringLiteral("quickTaskText"));
        if (pressedOn == QLatin1String("quickAdd")) {
            app.type(QStringLiteral("tea"));
            app.find("quickAdd")->forceActiveFocus(Qt::TabFocusReason);
            hold(app, Qt::Key_Space, QStringLiteral(" "), marked);
            QCOMPARE(app.store.items().size(), 1);
            QCOMPARE(app.store.items().first().text, QStringLiteral("tea"));
            QTRY_COMPARE(activeName(app), QStringLiteral("quickTaskText"));
            QCOMPARE(app.view.quickAdd()->text(), QString());
        } else if (pressedOn == QLatin1String("spaceOnRow")) {
            app.store.add(QStringLiteral("Buy oat milk"), TodoPriority::normal, std::nullopt);
            QTRY_COMPARE(app.find("taskList")->property("count").toInt(), 1);
            app.find("taskList")->forceActiveFocus(Qt::TabFocusReason);
            hold(app, Qt::Key_Space, QStringLiteral(" "), marked);
            QVERIFY(app.store.pendingItems().isEmpty());
            QTRY_COMPARE(activeName(app), QStringLiteral("quickTaskText"));
            QCOMPARE(app.view.quickAdd()->text(), QString());
        } else {
            app.store.add(QStringLiteral("Buy oat milk"), TodoPriority::normal, std::nullopt);
            QTRY_COMPARE(app.find("taskList")->property("count").toInt(), 1);
            app.find("taskList")->forceActiveFocus(Qt::TabFocusReason);
            hold(app, Qt::Key_Return, QStringLiteral("\r"), marked);
            QTRY_VERIFY(app.view.editorOpen());
            QCOMPARE(app.view.taskEditor()->text(), QStringLiteral("Buy oat milk"));
        }
        // Let go for good, the key types again.
        QTest::qWait(400);
        if (pressedOn != QLatin1String("returnOnRow")) {
            app.press(Qt::Key_Space);
            QCOMPARE(app.view.quickAdd()->text(), QStringLiteral(" "));
        }
    }

    void theChromesPopupsGiveTheKeysBack_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("popup");
        QTest::addColumn<int>("downs");
        QTest::newRow("language menu, Escape") << QStringLiteral("languageButton") << QStringLiteral("languageMenu") << 0;
        QTest::newRow("language menu, a language chosen")
            << QStringLiteral("languageButton") << QStringLiteral("languageMenu") << 4;
        QTest::newRow("transparency panel, Escape")
            << QStringLiteral("transparencyButton") << QStringLiteral("transparencyPanel") << 0;
    }

    // The language menu and the transparency panel, opened with the pointer while the quick
    // field has the keys, give them back to it as they close.
    void theChromesPopupsGiveTheKeysBack()
    {
        QFETCH(QString, button);
        QFETCH(QString, popup);
        QFETCH(int, downs);
        WindowFixture app(QStringLiteral("en"));
        QVERIFY(app.ready());
        QTRY_COMPARE(activeName(app), QStringLiteral("quickTaskText"));
        const QString language = app.lang.currentRawValue();
        app.click(app.find(button));
        QTRY_VERIFY(app.window->findChild<QObject *>(popup) && app.window->findChild<QObject *>(popup)->property("opened").toBool());
        QObject *opened = app.window->findChild<QObject *>(popup);
        for (int down = 0; down < downs; ++down)
            app.press(Qt::Key_Down);
        app.press(downs > 0 ? Qt::Key_Return : Qt::Key_Escape);
        QTRY_VERIFY(!opened->property("visible").toBool());
        QCOMPARE(app.lang.currentRawValue(), language);
        QTRY_COMPARE(activeName(app), QStringLiteral("quickTaskText"));
        app.type(QStringLiteral("tea"));
        QCOMPARE(app.view.quickAdd()->text(), QStringLiteral("tea"));
    }

    // Opened with the pointer, the transparency panel's slider has the keys at once: the
    // arrow keys step it.
    void theTransparencySliderTakesTheArrowsAtOnce()
    {
        WindowFixture app(QStringLiteral("en"));
        QVERIFY(app.ready());
        const double before = app.view.windowState()->backgroundTransparency();
        app.click(app.find("transparencyButton"));
        QTRY_VERIFY(app.window->findChild<QObject *>("transparencyPanel")
                    && app.window->findChild<QObject *>("transparencyPanel")->property("opened").toBool());
        app.press(Qt::Key_Right);
        QCOMPARE(app.view.windowState()->backgroundTransparency(), before + 0.05);
        app.press(Qt::Key_Left);
        app.press(Qt::Key_Left);
        QCOMPARE(app.view.windowState()->backgroundTransparency(), before - 0.05);
    }

    void theEditorTakesNoTabCharacter()
    {
        WindowFixture app(QStringLiteral("en"));
        QVERIFY(app.ready());
        app.view.openQuickEditor();
        QTRY_VERIFY(app.find("editorText") && app.find("editorText")->hasActiveFocus());
        app.type(QStringLiteral("tea"));
        app.press(Qt::Key_Tab);
        QCOMPARE(app.view.taskEditor()->text(), QStringLiteral("tea"));
        QCOMPARE(activeName(app), QStringLiteral("priority-low"));
    }
};

QTEST_MAIN(TestTaskListKeys)
#include "TestTaskListKeys.moc"
