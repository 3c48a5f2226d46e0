/*
 * Sends key events to the application's window and checks that deleting, undoing, clearing and
 * searching have the right effect and leave the keyboard focus where the next key is of use. A
 * test builds a WindowFixture, checks ready(), finds items by object name and presses keys or
 * clicks; results are read from the view, the store and the items' own properties. Popups, new
 * items and focus may need some turns of the event loop, so such checks mostly go through the QTRY
 * macros, and a key meant for an item is sent after that item is known to be there.
 */
#include "WindowFixture.h"

#include "Uuid.h"

#include <QColor>
#include <QQuickItem>
#include <QScopeGuard>
#include <cmath>

// The keys of deleting and searching, in the real window: Ctrl+F and Escape in the history's
// search, Delete on the list's current row, Ctrl+Z to take it back, Ctrl+Shift+Delete in
// the editor.
class TestDeleteAndSearchKeys : public QObject {
    Q_OBJECT

private:
    static int rows(WindowFixture &w) { return w.view.tasks()->rowCount(); }

    // Goes to the history and presses "Clear Done…" from the keyboard.
    static void pressClearDone(WindowFixture &w)
    {
        w.press(Qt::Key_2, Qt::ControlModifier);
        // The history's items may not exist right after the key press. On a timeout QTRY_VERIFY
        // returns from this helper alone, so callers go on to check for themselves that the
        // confirmation is there.
        QTRY_VERIFY(w.find(QStringLiteral("clearDone")));
        // Focus is given with the reason Tab would give, so that Space presses the button as it
        // does for someone working from the keyboard.
        w.find(QStringLiteral("clearDone"))->forceActiveFocus(Qt::TabFocusReason);
        w.press(Qt::Key_Space);
    }

    // Something for Clear Done… to clear, and one task that stays.
    static void addOneDoneAndOneOpen(WindowFixture &w)
    {
        const TodoItem done = w.store.add(QStringLiteral("Water the plants"), TodoPriority::normal, std::nullopt);
        w.store.add(QStringLiteral("Read"), TodoPriority::normal, std::nullopt);
        w.store.setCompleted(done.id, true);
    }

    // Relative luminance and contrast ratio as accessibility guidelines define them.
    static double luminance(const QColor &color)
    {
        // Turns a colour channel from 0 to 1 into linear light: a straight line near black, a
        // power curve above it. For example, 0.5 becomes (0.555 / 1.055) to the power 2.4, about
        // 0.21.
        const auto channel = [](double value) {
            return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        // The weights add up to 1, so black gives 0 and white gives 1.
        return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
    }

    // The order of the two colours doesn't matter, as the lighter goes on top. Equal colours give
    // 1, black and white give 1.05 / 0.05 = 21, and the added 0.05 keeps the divisor above zero.
    static double contrast(const QColor &one, const QColor &other)
    {
        const double lighter = std::max(luminance(one), luminance(other));
        const double darker = std::min(luminance(one), luminance(other));
        return (lighter + 0.05) / (darker + 0.05);
    }

    // What a text is drawn on: the background of the nearest control around it, itself
    // included, that paints one.
    static QColor backdrop(QQuickItem *text)
    {
        for (QQuickItem *item = text; item; item = item->parentItem()) {
            // An item without a "background" property gives an invalid variant, which the cast
            // turns into null, and the climb goes on to its parent.
            const auto *background = qvariant_cast<QQuickItem *>(item->property("background"));
            const QColor color = background && background->isVisible() ? background->property("color").value<QColor>() : QColor();
            // A background that is half transparent or more lets what lies behind it show through,
            // so it doesn't count as the one the text is read against.
            if (color.isValid() && color.alphaF() > 0.5)
                return color;
        }
        // Nothing up to the root paints a background: the invalid colour tells the caller so.
        return {};
    }

    // Walks the tree depth first. A hidden item cuts off its whole subtree, and empty texts are
    // left out because there is nothing to read in them.
    static QList<QQuickItem *> shownTexts(QQuickItem *item)
    {
        QList<QQuickItem *> texts;
        if (!item->isVisible())
            return texts;
        // The type is asked for by name because QQuickText has no public header; inherits() also
        // accepts types derived from it.
        if (item->inherits("QQuickText") && !item->property("text").toString().isEmpty())
            texts << item;
        for (QQuickItem *child : item->childItems())
            texts << shownTexts(child);
        return texts;
    }

private slots:
    void initTestCase() { QTest::failOnWarning(QRegularExpression(".*")); }

    void findNarrowsTheHistoryAndEscapeClears()
    {
        WindowFixture w;
        QVERIFY(w.ready());
        w.store.add(QStringLiteral("Café avec Léa"), TodoPriority::normal, std::nullopt);
        w.store.add(QStringLiteral("pay rent"), TodoPriority::normal, std::nullopt);
        // Pressed on the board: the shortcut has to change the tab and also put the keys in the
        // search field, with no click in between.
        w.press(Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(!w.view.navigation()->onBoard());
        QQuickItem *field = w.find(QStringLiteral("historySearch"));
        QVERIFY(field);
        QTRY_VERIFY(field->hasActiveFocus());
        // Typed without the accent, it still finds "Café avec Léa" and hides "pay rent".
        w.type(QStringLiteral("cafe"));
        QCOMPARE(w.view.navigation()->search(), QStringLiteral("cafe"));
        QCOMPARE(rows(w), 1);
        QCOMPARE(w.view.count(), 1);
        w.press(Qt::Key_Escape);
        QCOMPARE(w.view.navigation()->search(), QString());
        QCOMPARE(rows(w), 2);
    }

    void clearDoneAsksInThePalettesColours_data()
    {
        QTest::addColumn<QByteArray>("appearance");
        QTest::newRow("light") << QByteArray("light");
        QTest::newRow("dark") << QByteArray("dark");
    }

    // "Clear Done…" asks in a box whose every text reads against what it is drawn on, in
    // either appearance; Escape closes it without deleting.
    void clearDoneAsksInThePalettesColours()
    {
        QFETCH(QByteArray, appearance);
        // The variable is in place before the fixture builds the window.
        qputenv("PLUMLET_APPEARANCE", appearance);
        // Runs on every way out, a failed check included, so the appearance can't leak into later
        // tests. Being declared before the fixture, it acts after the window is destroyed.
        const auto restore = qScopeGuard([] { qunsetenv("PLUMLET_APPEARANCE"); });
        WindowFixture w(QStringLiteral("fr"));
        const TodoItem done = w.store.add(QStringLiteral("Arroser les plantes"), TodoPriority::normal, std::nullopt);
        w.store.setCompleted(done.id, true);
        QVERIFY(w.ready());
        pressClearDone(w);
        auto *confirmation = w.window->findChild<QObject *>(QStringLiteral("clearDoneConfirmation"));
        QVERIFY(confirmation);
        QTRY_VERIFY(confirmation->property("opened").toBool());
        // The content item is just one part of a popup; its parent also holds the title and the
        // buttons, whose texts have to be checked too.
        QQuickItem *box = qvariant_cast<QQuickItem *>(confirmation->property("contentItem"))->parentItem();
        const QList<QQuickItem *> texts = shownTexts(box);
        // The lower limit also keeps the loop below from passing because it found nothing to
        // check.
        QVERIFY(texts.size() >= 4); // the question, the note and two buttons
        for (QQuickItem *text : texts) {
            const QColor ink = text->property("color").value<QColor>();
            const QColor behind = backdrop(text);
            // Without a backdrop the ratio would be worked out against a colour that nobody sees,
            // so this check comes first and names the text.
            QVERIFY2(behind.isValid(), qPrintable(text->property("text").toString()));
            // 4.5 to 1 is the usual least contrast for body text. The message gives the text and
            // both colours, since the loop alone wouldn't tell which one failed.
            QVERIFY2(contrast(ink, behind) >= 4.5,
                     qPrintable(QStringLiteral("“%1”: %2 on %3").arg(text->property("text").toString(), ink.name(), behind.name())));
        }
        w.press(Qt::Key_Escape);
        // The store is looked at after the box has gone, so a deletion set off by the closing
        // itself would show up as well.
        QTRY_VERIFY(!confirmation->property("visible").toBool());
        QCOMPARE(w.store.items().size(), 1);
    }

    // Noun and adjective both change with the number, as in "tarefa concluída" and "tarefas
    // concluídas", so one fixed sentence with a number put in would fail here.
    void clearDoneAsksInTheRightNumber_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("done");
        QTest::addColumn<QString>("question");
        QTest::newRow("one in English") << QStringLiteral("en") << 1 << QStringLiteral("Delete 1 completed task?");
        QTest::newRow("two in English") << QStringLiteral("en") << 2 << QStringLiteral("Delete 2 completed tasks?");
        QTest::newRow("one in French") << QStringLiteral("fr") << 1 << QStringLiteral(u"Supprimer 1 tâche terminée\u00A0?");
        QTest::newRow("one in Portuguese") << QStringLiteral("pt") << 1 << QStringLiteral("Apagar 1 tarefa concluída?");
        QTest::newRow("two in Portuguese") << QStringLiteral("pt") << 2 << QStringLiteral("Apagar 2 tarefas concluídas?");
    }

    void clearDoneAsksInTheRightNumber()
    {
        QFETCH(QString, language);
        QFETCH(int, done);
        QFETCH(QString, question);
        WindowFixture w(language);
        // No other tasks are added, so the number in the question must equal the done column.
        for (int task = 0; task < done; ++task)
            w.store.setCompleted(w.store.add(QStringLiteral("Task %1").arg(task), TodoPriority::normal, std::nullopt).id, true);
        QVERIFY(w.ready());
        w.press(Qt::Key_2, Qt::ControlModifier);
        QTRY_VERIFY(w.find(QStringLiteral("clearDone")));
        // Opened with the mouse here, while the other tests of the confirmation press the button
        // from the keyboard.
        w.click(w.find(QStringLiteral("clearDone")));
        auto *confirmation = w.window->findChild<QObject *>(QStringLiteral("clearDoneConfirmation"));
        QVERIFY(confirmation);
        QTRY_VERIFY(confirmation->property("opened").toBool());
        QCOMPARE(confirmation->property("title").toString(), question);
    }

    // Confirmed, Clear Done… has nothing left to clear and can't keep the keys: they go to
    // the search beside it, not nowhere.
    void confirmedClearDoneLeavesTheKeysInTheSearch()
    {
        WindowFixture w(QStringLiteral("en"));
        addOneDoneAndOneOpen(w);
        QVERIFY(w.ready());
        pressClearDone(w);
        // Looking the button up comes first in the condition because it may not exist until the
        // box opens, and a null item can't be asked whether it is visible.
        QTRY_VERIFY(w.find(QStringLiteral("confirmClearDone")) && w.find(QStringLiteral("confirmClearDone"))->isVisible());
        w.find(QStringLiteral("confirmClearDone"))->forceActiveFocus(Qt::TabFocusReason);
        w.press(Qt::Key_Space);
        // What stays is the open task, "Read".
        QTRY_COMPARE(w.store.items().size(), 1);
        QTRY_VERIFY(w.find(QStringLiteral("historySearch"))->hasActiveFocus());
        // Typed without moving the focus again, so the text arrives in the search only if the
        // field really receives the keys.
        w.type(QStringLiteral("read"));
        QCOMPARE(w.view.navigation()->search(), QStringLiteral("read"));
    }

    void clearDoneAnswersReturnAndEscape_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("cleared");
        QTest::addColumn<QString>("keysTo");
        QTest::newRow("Return confirms") << int(Qt::Key_Return) << true << QStringLiteral("historySearch");
        // Qt tells the main Return key from the keypad's Enter, so handling one of them doesn't
        // cover the other.
        QTest::newRow("Enter confirms") << int(Qt::Key_Enter) << true << QStringLiteral("historySearch");
        // Cancelling leaves the completed task in place, so Clear Done… still has something to
        // clear and can take the focus again.
        QTest::newRow("Escape cancels") << int(Qt::Key_Escape) << false << QStringLiteral("clearDone");
    }

    // The confirmation takes the keys as it opens, as a box does: Return presses its default
    // button, Escape cancels and gives the keys back to Clear Done….
    void clearDoneAnswersReturnAndEscape()
    {
        QFETCH(int, key);
        QFETCH(bool, cleared);
        QFETCH(QString, keysTo);
        WindowFixture w(QStringLiteral("en"));
        addOneDoneAndOneOpen(w);
        QVERIFY(w.ready());
        pressClearDone(w);
        auto *confirmation = w.window->findChild<QObject *>(QStringLiteral("clearDoneConfirmation"));
        QVERIFY(confirmation);
        QTRY_VERIFY(confirmation->property("opened").toBool());
        const auto *box = qvariant_cast<QQuickItem *>(confirmation->property("contentItem"))->parentItem();
        // Focus may rest on an item inside the box or on the box itself. isAncestorOf() doesn't
        // count an item as its own ancestor, hence the second half.
        QVERIFY(box->isAncestorOf(w.window->activeFocusItem()) || w.window->activeFocusItem() == box);
        w.press(key);
        QTRY_VERIFY(!confirmation->property("visible").toBool());
        // Confirming deletes the completed task and leaves one; cancelling leaves both.
        QCOMPARE(w.store.items().size(), cleared ? 1 : 2);
        QTRY_VERIFY(w.find(keysTo)->hasActiveFocus());
    }

    // While the confirmation asks, no key equivalent acts behind it: the tab stays, no
    // editor opens, nothing is taken back, and the box is still there to answer.
    void clearDoneKeepsTheKeysWhileItAsks()
    {
        WindowFixture w(QStringLiteral("en"));
        const TodoItem done = w.store.add(QStringLiteral("Water the plants"), TodoPriority::normal, std::nullopt);
        const TodoItem deleted = w.store.add(QStringLiteral("Read"), TodoPriority::normal, std::nullopt);
        w.store.setCompleted(done.id, true);
        QVERIFY(w.ready());
        // Deleted through the view rather than the store, so that an undo offer is standing.
        // Without one, Ctrl+Z below would have nothing to take back and its silence would prove
        // nothing.
        w.view.remove(deleted.id.toString(QUuid::WithoutBraces));
        QVERIFY(w.view.undoBanner()->shown());
        pressClearDone(w);
        auto *confirmation = w.window->findChild<QObject *>(QStringLiteral("clearDoneConfirmation"));
        QVERIFY(confirmation);
        QTRY_VERIFY(confirmation->property("opened").toBool());
        w.press(Qt::Key_N, Qt::ControlModifier);
        w.press(Qt::Key_1, Qt::ControlModifier);
        w.press(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!w.view.editorOpen());
        QVERIFY(!w.view.navigation()->onBoard());
        // The one task left is the completed one: Ctrl+Z hasn't brought "Read" back, and nothing
        // has been cleared yet.
        QCOMPARE(w.store.items().size(), 1);
        QVERIFY(confirmation->property("visible").toBool());
        // The box still takes its default key after the three shortcuts, and clearing the last
        // task leaves the store empty.
        w.press(Qt::Key_Return);
        QTRY_VERIFY(w.store.items().isEmpty());
    }

    void deleteKeyThenUndoKey()
    {
        WindowFixture w;
        QVERIFY(w.ready());
        w.store.add(QStringLiteral("a"), TodoPriority::normal, std::nullopt);
        w.store.add(QStringLiteral("b"), TodoPriority::normal, std::nullopt);
        QQuickItem *list = w.find(QStringLiteral("taskList"));
        QVERIFY(list);
        // The list must have both rows before a current row is set on it.
        QTRY_COMPARE(list->property("count").toInt(), 2);
        list->forceActiveFocus();
        // "b" was added last and stands on top, so row 1 is "a" and "b" is what remains after
        // Delete.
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
        // simulateEvent() sends a single press or release, with the repeat mark as its last
        // argument; a plain key click always pairs the two and couldn't imitate a held key.
        QTest::simulateEvent(window, true, Qt::Key_Delete, Qt::NoModifier, QString(), false);
        // Three repeats follow the first press. Marked ones are presses alone; unmarked ones are a
        // release and, right after it, a press that looks like a new one. Acting on all of them
        // would empty the list of four; three rows must stay.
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
        // The offer covers the latest deletion alone, so 2 rows become 3, not 4.
        QCOMPARE(rows(w), 3);
    }

    // Undo reached by Tab and pressed with Space: the banner goes, and the keys go back to
    // the list rather than with it.
    void undoPressedByKeyGivesTheListTheKeys()
    {
        WindowFixture w(QStringLiteral("en"));
        w.store.add(QStringLiteral("a"), TodoPriority::normal, std::nullopt);
        w.store.add(QStringLiteral("b"), TodoPriority::normal, std::nullopt);
        QVERIFY(w.ready());
        QQuickItem *list = w.find(QStringLiteral("taskList"));
        QTRY_COMPARE(list->property("count").toInt(), 2);
        list->forceActiveFocus(Qt::TabFocusReason);
        w.press(Qt::Key_Delete);
        QTRY_VERIFY(w.find(QStringLiteral("undoButton")) && w.find(QStringLiteral("undoButton"))->isVisible());
        w.press(Qt::Key_Tab);
        // A single Tab from the list has to reach the button, with no other stop in between.
        QVERIFY(w.find(QStringLiteral("undoButton"))->hasActiveFocus());
        w.press(Qt::Key_Space);
        QCOMPARE(rows(w), 2);
        QVERIFY(!w.view.undoBanner()->shown());
        QTRY_VERIFY(list->hasActiveFocus());
        // Space on the list completes its current row, so one of the two open tasks is left. This
        // shows that the list acts on the keys and doesn't merely hold the focus.
        w.press(Qt::Key_Space);
        QCOMPARE(w.store.pendingItems().size(), 1);
    }

    void editorShortcutDeletes()
    {
        WindowFixture w;
        QVERIFY(w.ready());
        const TodoItem task = w.store.add(QStringLiteral("typed by mistake"), TodoPriority::normal, std::nullopt);
        w.view.edit(QString::fromLatin1(Uuid::canonicalText(task.id)));
        // The shortcut belongs to the editor, so it is pressed once the editor's own delete button
        // can be found.
        QTRY_VERIFY(w.find(QStringLiteral("editorDelete")));
        w.press(Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY(!w.view.editorOpen());
        QVERIFY(w.store.items().isEmpty());
    }
};

QTEST_MAIN(TestDeleteAndSearchKeys)
#include "TestDeleteAndSearchKeys.moc"
