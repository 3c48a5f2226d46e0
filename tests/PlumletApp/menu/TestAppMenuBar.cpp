/*
 * Drives a whole window through its menu bar and checks that commands reach the right place: the
 * tab, the task editor, the quick field or the box on top. WindowFixture supplies the window,
 * view, store, language and menu; the tests send keys, clicks or direct trigger() calls, then read
 * the view or look up QML items by object name. Menu items are named by command number, which
 * holds in any language, but menu titles are named by their text. Parts that appear or close later
 * are awaited with the QTRY macros.
 */
#include "WindowFixture.h"

#include <QRegularExpression>
#include <QTest>

class TestAppMenuBar : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Qt drops these patterns when a test function ends, so init() sets this one again each
        // time. It matches any text, so a single QML warning fails the running test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }

    void ctrlTwoThenCtrlOneSwitchTabs()
    {
        WindowFixture app;
        QVERIFY(app.ready());
        QCOMPARE(app.view.navigation()->tab(), NavigationModel::Tab::board);
        // Ctrl+2 goes first since the window opens on the board, where Ctrl+1 alone would prove
        // nothing.
        app.press(Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(app.view.navigation()->tab(), NavigationModel::Tab::history);
        app.press(Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(app.view.navigation()->tab(), NavigationModel::Tab::board);
    }

    // The menus' items are made after the first frame, without any menu being opened; the
    // key equivalents act before that, from the moment the window is shown.
    void keyEquivalentsActBeforeTheMenusAreMade()
    {
        WindowFixture app;
        // ready() is called further down; here the window is enough, as the first key has to
        // arrive while no menu item exists.
        QVERIFY(app.window);
        const auto items = [&] {
            return app.window->findChildren<QQuickItem *>(QRegularExpression("^menuItem-")).size();
        };
        QCOMPARE(items(), 0);
        app.press(Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(app.view.navigation()->tab(), NavigationModel::Tab::history);
        QVERIFY(app.ready());
        // 5 items in the app menu, 2 in File, 6 in Edit and 4 in Window. An item added to AppMenu
        // changes this count here and in menuTitlesChangeWithTheLanguage().
        QTRY_COMPARE(items(), 17);
        app.press(Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(app.view.navigation()->tab(), NavigationModel::Tab::board);
    }

    void ctrlNOpensTheEditorOnTheQuickText()
    {
        WindowFixture app;
        QVERIFY(app.ready());
        // Starting from History shows that the command also brings the board back.
        app.press(Qt::Key_2, Qt::ControlModifier);
        app.view.quickAdd()->setText(QStringLiteral("买牛奶"));
        app.press(Qt::Key_N, Qt::ControlModifier);
        QVERIFY(app.view.editorOpen());
        QCOMPARE(app.view.navigation()->tab(), NavigationModel::Tab::board);
        QCOMPARE(app.view.taskEditor()->text(), QStringLiteral("买牛奶"));
        QTRY_VERIFY(app.find("editorText"));
        QCOMPARE(app.find("editorText")->property("text").toString(), QStringLiteral("买牛奶"));
        // Opening the editor copies the quick text and leaves the field as it was.
        QCOMPARE(app.view.quickAdd()->text(), QStringLiteral("买牛奶"));
    }

    void commandsAreIgnoredWhileTheEditorIsOpen_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("new task") << int(Qt::Key_N);
        QTest::newRow("history") << int(Qt::Key_2);
        QTest::newRow("notes") << int(Qt::Key_1);
    }

    void commandsAreIgnoredWhileTheEditorIsOpen()
    {
        QFETCH(int, key);
        WindowFixture app;
        QVERIFY(app.ready());
        app.view.quickAdd()->setText(QStringLiteral("买牛奶"));
        app.view.openQuickEditor();
        TaskEditor *editor = app.view.taskEditor();
        // The text now differs from the quick field, so an editor filled afresh from that field
        // would show up as 买牛奶 in the check below.
        editor->setText(QStringLiteral("买牛奶和面包"));
        app.press(key, Qt::ControlModifier);
        QVERIFY(app.view.editorOpen());
        QCOMPARE(app.view.taskEditor(), editor);
        QCOMPARE(editor->text(), QStringLiteral("买牛奶和面包"));
        QCOMPARE(app.view.navigation()->tab(), NavigationModel::Tab::board);
    }

    void editCommandsActOnTheFocusedField()
    {
        WindowFixture app;
        QVERIFY(app.ready());
        app.view.openQuickEditor();
        QTRY_VERIFY(app.find("editorText"));
        // The edit commands go to the field with the focus, so typing and triggering wait for it.
        QTRY_VERIFY(app.find("editorText")->hasActiveFocus());
        app.type(QStringLiteral("abc"));
        // Select All goes first because Cut takes the selection. The text then goes from abc to
        // empty on Cut, back to abc on Undo and to empty again on Redo.
        app.menu.trigger(int(MenuCommand::selectAll));
        app.menu.trigger(int(MenuCommand::cut));
        QCOMPARE(app.view.taskEditor()->text(), QString());
        app.menu.trigger(int(MenuCommand::undo));
        QCOMPARE(app.view.taskEditor()->text(), QStringLiteral("abc"));
        app.menu.trigger(int(MenuCommand::redo));
        QCOMPARE(app.view.taskEditor()->text(), QString());
    }

    void undoGoesToTheFieldOnlyWhenItHasTypingToTakeBack_data()
    {
        // byKey picks the shortcut or the menu command, typed is put in the quick field first, and
        // reopened says whether the undo should reach the task.
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("reopened");
        QTest::newRow("Ctrl+Z, nothing typed: the completion is taken back") << true << QString() << true;
        QTest::newRow("Ctrl+Z, typing: the typing is taken back") << true << QStringLiteral("tea") << false;
        QTest::newRow("Edit menu, nothing typed: the completion is taken back") << false << QString() << true;
        QTest::newRow("Edit menu, typing: the typing is taken back") << false << QStringLiteral("tea") << false;
    }

    // The quick field has the keys from the start, while tasks are completed with the pointer:
    // Ctrl+Z there takes back the completion unless the field has typing of its own to undo.
    void undoGoesToTheFieldOnlyWhenItHasTypingToTakeBack()
    {
        QFETCH(bool, byKey);
        QFETCH(QString, typed);
        QFETCH(bool, reopened);
        WindowFixture app(QStringLiteral("en"));
        const TodoItem task = app.store.add(QStringLiteral("Buy oat milk"), TodoPriority::normal, std::nullopt);
        QVERIFY(app.ready());
        QTRY_VERIFY(app.find("quickTaskText")->hasActiveFocus());
        app.type(typed);
        // Calls the view directly in place of a click, so the quick field keeps the focus and, in
        // the typing rows, undo has two things it could take back.
        app.view.toggle(task.id.toString(QUuid::WithoutBraces));
        QVERIFY(app.store.items().first().isCompleted());
        if (byKey)
            app.press(Qt::Key_Z, Qt::ControlModifier);
        else
            app.menu.trigger(int(MenuCommand::undo));
        // With tea typed, undo empties the field and the task stays completed; with nothing typed,
        // the task is open again. The field ends empty in both cases, so this line tells them
        // apart.
        QCOMPARE(!app.store.items().first().isCompleted(), reopened);
        QCOMPARE(app.view.quickAdd()->text(), QString());
    }

    // The fixture's menu has no login item, as in a preview run: shown, checkable, disabled.
    void openAtLoginIsACheckableItem()
    {
        WindowFixture app(QStringLiteral("en"));
        QVERIFY(app.ready());
        const QString name = "menuItem-" + QString::number(int(MenuCommand::openAtLogin));
        QTRY_VERIFY(app.find(name));
        QQuickItem *item = app.find(name);
        QCOMPARE(item->property("text").toString(), QStringLiteral("Open at Login"));
        QCOMPARE(item->property("checkable").toBool(), true);
        QCOMPARE(item->property("checked").toBool(), false);
        QCOMPARE(item->property("enabled").toBool(), false);
    }

    void menuTitlesChangeWithTheLanguage()
    {
        WindowFixture app;
        QVERIFY(app.ready());
        const QString history = "menuItem-" + QString::number(int(MenuCommand::history));
        const auto items = [&] {
            return app.window->findChildren<QQuickItem *>(QRegularExpression("^menuItem-")).size();
        };
        QTRY_COMPARE(items(), 17);
        app.lang.setSelectionRawValue(QStringLiteral("en"));
        // The item is looked up again at each try, since a language change replaces the items.
        QTRY_COMPARE(app.find(history)->property("text").toString(), QStringLiteral("History"));
        app.lang.setSelectionRawValue(QStringLiteral("fr"));
        QTRY_COMPARE(app.find(history)->property("text").toString(), QStringLiteral("Historique"));
        QTRY_COMPARE(items(), 17); // the old menus go with their items
    }

    void shortcutsSurviveLanguageChanges_data()
    {
        // Languages are set from left to right, starting from the fixture's Simplified Chinese.
        // Neighbours need different words for History, as the test waits for that title to change.
        QTest::addColumn<QStringList>("languages");
        QTest::newRow("one change") << QStringList{"en"};
        QTest::newRow("three changes") << QStringList{"fr", "ja", "ko"};
        QTest::newRow("back to the first") << QStringList{"en", "zh-Hans"};
    }

    void shortcutsSurviveLanguageChanges()
    {
        QFETCH(QStringList, languages);
        WindowFixture app;
        QVERIFY(app.ready());
        const QString history = "menuItem-" + QString::number(int(MenuCommand::history));
        QTRY_VERIFY(app.find(history));
        for (const QString &language : languages) {
            const QString before = app.find(history)->property("text").toString();
            app.lang.setSelectionRawValue(language);
            // The changed title shows that this rebuild has arrived before the next change is
            // made.
            QTRY_VERIFY(app.find(history)->property("text").toString() != before);
        }
        // A shortcut left over from an old menu could make the key ambiguous, and Qt then
        // activates neither one as usual. The keys for History, Notes and New task are tried for
        // that reason.
        app.press(Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(app.view.navigation()->tab(), NavigationModel::Tab::history);
        app.press(Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(app.view.navigation()->tab(), NavigationModel::Tab::board);
        app.press(Qt::Key_N, Qt::ControlModifier);
        QVERIFY(app.view.editorOpen());
    }

    void editItemsChosenWithThePointerActOnTheField()
    {
        WindowFixture app;
        QVERIFY(app.ready());
        app.view.openQuickEditor();
        QTRY_VERIFY(app.find("editorText") && app.find("editorText")->hasActiveFocus());
        app.type(QStringLiteral("abc"));
        // Works as a user would: opens Edit by its title, waits for the item, clicks it and waits
        // for the menu to close, so the next call starts with a closed menu. The title's object
        // name is in Simplified Chinese, so this depends on the fixture's default language.
        const auto choose = [&app](MenuCommand command) {
            app.click(app.find(QStringLiteral("menuTitle-编辑")));
            const QString name = "menuItem-" + QString::number(int(command));
            QTRY_VERIFY(app.find(name) && app.find(name)->isVisible());
            app.click(app.find(name));
            QTRY_VERIFY(!app.find(name)->isVisible());
        };
        choose(MenuCommand::selectAll);
        choose(MenuCommand::cut);
        QCOMPARE(app.view.taskEditor()->text(), QString());
        choose(MenuCommand::undo);
        QCOMPARE(app.view.taskEditor()->text(), QStringLiteral("abc"));
        // After three trips to the menu the field must have the focus again.
        QVERIFY(app.find("editorText")->hasActiveFocus());
    }

    void escapeFromAMenuGivesTheKeysBack()
    {
        WindowFixture app;
        QVERIFY(app.ready());
        QTRY_VERIFY(app.find("quickTaskText")->hasActiveFocus());
        QQuickItem *window = app.find(QStringLiteral("menuTitle-窗口"));
        app.click(window); // the pointer stays on the title
        const QString home = "menuItem-" + QString::number(int(MenuCommand::home));
        QTRY_VERIFY(app.find(home) && app.find(home)->isVisible());
        app.press(Qt::Key_Escape);
        QTRY_VERIFY(!app.find(home)->isVisible());
        // Nothing clicks the field first, so the text arrives there just if closing the menu
        // returned the focus.
        app.type(QStringLiteral("tea"));
        QCOMPARE(app.view.quickAdd()->text(), QStringLiteral("tea"));

        // The next click on another title opens its menu at once.
        app.click(app.find(QStringLiteral("menuTitle-编辑")));
        const QString cut = "menuItem-" + QString::number(int(MenuCommand::cut));
        QTRY_VERIFY(app.find(cut) && app.find(cut)->isVisible());
        app.press(Qt::Key_Escape);
        QTRY_VERIFY(!app.find(cut)->isVisible());
    }

    // F10 opens the first menu and Right walks the bar; each menu keeps the keys while it is
    // open, even after the one before it hands the focus back on closing.
    void f10AndTheArrowsWalkEveryMenu()
    {
        WindowFixture app;
        QVERIFY(app.ready());
        QTRY_VERIFY(app.find("quickTaskText")->hasActiveFocus());
        const auto item = [&app](MenuCommand command) {
            return app.find("menuItem-" + QString::number(int(command)));
        };
        app.press(Qt::Key_F10);
        QTRY_VERIFY(item(MenuCommand::about) && item(MenuCommand::about)->isVisible());
        // One item stands for each menu: about for the first, then newNote for File, cut for Edit
        // and home for Window. Three presses of Right therefore reach the fourth menu.
        for (const MenuCommand command : {MenuCommand::newNote, MenuCommand::cut, MenuCommand::home}) {
            // Time for whatever the closing menu queued to run before the next key.
            QTest::qWait(50);
            app.press(Qt::Key_Right);
            QTRY_VERIFY(item(command) && item(command)->isVisible());
        }
        QTest::qWait(50);
        // Moves within the Window menu. Escape then has to close that menu, and the focus goes
        // back to the field that had it before F10.
        app.press(Qt::Key_Down);
        app.press(Qt::Key_Escape);
        QTRY_VERIFY(!item(MenuCommand::home)->isVisible());
        QTRY_VERIFY(app.find("quickTaskText")->hasActiveFocus());
        app.type(QStringLiteral("tea"));
        QCOMPARE(app.view.quickAdd()->text(), QStringLiteral("tea"));
    }

    // A key equivalent pressed while a menu is open closes it, then acts; no menu is left
    // open without the keys.
    void aKeyEquivalentClosesTheOpenMenu()
    {
        WindowFixture app;
        QVERIFY(app.ready());
        const QString about = "menuItem-" + QString::number(int(MenuCommand::about));
        app.press(Qt::Key_F10);
        QTRY_VERIFY(app.find(about) && app.find(about)->isVisible());
        app.press(Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(app.view.navigation()->tab(), NavigationModel::Tab::history);
        // The tab changes at once, while the menu may take longer to disappear and is awaited.
        QTRY_VERIFY(!app.find(about)->isVisible());
        app.press(Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(app.view.navigation()->tab(), NavigationModel::Tab::board);
    }

    void theAboutBoxTakesTheKeys()
    {
        WindowFixture app;
        QVERIFY(app.ready());
        app.menu.trigger(int(MenuCommand::about));
        QTRY_VERIFY(app.find("aboutVersion") && app.find("aboutVersion")->isVisible());
        // The shortcut must have no effect while the box is up, so the tab stays on the board; the
        // same key after Escape shows that it works again.
        app.press(Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(app.view.navigation()->tab(), NavigationModel::Tab::board);
        app.press(Qt::Key_Escape);
        QTRY_VERIFY(!app.find("aboutVersion")->isVisible());
        app.press(Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(app.view.navigation()->tab(), NavigationModel::Tab::history);
    }

    // The sync box keeps the keys while it is up: no key equivalent changes the tab or opens
    // the editor behind it, and the field being typed in keeps the keyboard.
    void theSyncBoxTakesTheKeys()
    {
        WindowFixture app(QStringLiteral("en"));
        QVERIFY(app.ready());
        app.menu.trigger(int(MenuCommand::sync));
        QTRY_VERIFY(app.find("syncDialog") && app.find("syncDialog")->isVisible());
        // Lets work queued by the opening box finish before the keys go in.
        QTest::qWait(50);
        app.press(Qt::Key_2, Qt::ControlModifier);
        app.press(Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(app.view.navigation()->tab(), NavigationModel::Tab::board);
        QVERIFY(!app.view.editorOpen());
        // No field is clicked, so the text reaches syncServer just if the box gave it the focus
        // and the two shortcuts left it there.
        app.type(QStringLiteral("dav"));
        QCOMPARE(app.find("syncServer")->property("text").toString(), QStringLiteral("dav"));
        app.press(Qt::Key_Escape);
        QTRY_VERIFY(!app.find("syncDialog")->isVisible());
        app.press(Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(app.view.navigation()->tab(), NavigationModel::Tab::history);
    }

    void closingTheAboutBoxGivesTheKeysBack_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Escape") << true;
        QTest::newRow("a click outside") << false;
    }

    // Chosen from the menu with the pointer, the About box gives the keyboard back to the
    // board when it closes, whichever way it is closed.
    void closingTheAboutBoxGivesTheKeysBack()
    {
        QFETCH(bool, byEscape);
        WindowFixture app;
        QVERIFY(app.ready());
        QTRY_VERIFY(app.find("quickTaskText")->hasActiveFocus());
        app.click(app.find(QStringLiteral("menuTitle-tuvelle")));
        const QString about = "menuItem-" + QString::number(int(MenuCommand::about));
        QTRY_VERIFY(app.find(about) && app.find(about)->isVisible());
        app.click(app.find(about));
        QTRY_VERIFY(app.find("aboutVersion") && app.find("aboutVersion")->isVisible());
        // The menu must be gone before the box is closed, so that the focus seen at the end comes
        // from closing the box.
        QTRY_VERIFY(!app.find(about)->isVisible());
        // The click lands 5 pixels in from the lower left corner, away from the box; in a window
        // 600 high that is the point (5, 595).
        if (byEscape)
            app.press(Qt::Key_Escape);
        else
            QTest::mouseClick(app.window.get(), Qt::LeftButton, {}, QPoint(5, app.window->height() - 5));
        QTRY_VERIFY(!app.find("aboutVersion")->isVisible());
        QTRY_VERIFY(app.find("quickTaskText")->hasActiveFocus());
        app.type(QStringLiteral("tea"));
        QCOMPARE(app.view.quickAdd()->text(), QStringLiteral("tea"));
    }
};

QTEST_MAIN(TestAppMenuBar)
#include "TestAppMenuBar.moc"
