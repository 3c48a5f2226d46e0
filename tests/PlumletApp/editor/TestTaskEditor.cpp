/*
 * Tests the editor object without any window, first alone and then inside a board with a view and
 * a store. Alone, it is built on a NoteDraft, and the tests watch its properties and its
 * saveRequested signal. On a board, the view creates it from the quick field or from a stored
 * task, and save() goes through to the store. A successful save closes the editor, while a failed
 * one leaves it open with its text. Only saving a new task empties the quick field.
 */
#include "BoardFixture.h"
#include "editor/TaskEditor.h"

#include <QSignalSpy>
#include <QTest>

class TestTaskEditor : public QObject {
    Q_OBJECT

private slots:
    void blankTextCannotBeSaved_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("canSave");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("spaces") << "   " << false;
        QTest::newRow("line breaks and tabs") << "\n\t\r\n" << false;
        // U+3000 is the full-width space that Chinese and Japanese input produces; it has to count
        // as blank like an ASCII space.
        QTest::newRow("ideographic space") << QStringLiteral("\u3000") << false;
        QTest::newRow("text among blanks") << "  buy milk \n" << true;
        QTest::newRow("one letter") << "x" << true;
    }

    void blankTextCannotBeSaved()
    {
        QFETCH(QString, text);
        QFETCH(bool, canSave);
        TaskEditor editor{NoteDraft()};
        // The spy is attached before save() so that it sees the signal. For blank text save() must
        // stay silent on its own, not rely on a disabled button.
        QSignalSpy saves(&editor, &TaskEditor::saveRequested);
        editor.setText(text);
        QCOMPARE(editor.canSave(), canSave);
        editor.save();
        QCOMPARE(saves.size(), canSave ? 1 : 0);
    }

    void switchingTheDeadlineOffAndOnFreezesIt()
    {
        TaskEditor editor{NoteDraft()};
        editor.setText(QStringLiteral("明天交报告"));
        QVERIFY(editor.hasDeadline());
        QVERIFY(editor.showsDetectedNote());
        // The value is compared with itself later, so the test does not depend on today's date.
        const double recognised = editor.deadline();

        editor.setHasDeadline(false);
        QVERIFY(!editor.hasDeadline());
        QVERIFY(!editor.showsDetectedNote());
        editor.setHasDeadline(true);
        QCOMPARE(editor.deadline(), recognised); // the chosen date is kept while switched off
        QVERIFY(!editor.showsDetectedNote());

        // The new text means the day after tomorrow. An editor that still followed its text would
        // move the deadline by a day.
        editor.setText(QStringLiteral("后天交报告"));
        QCOMPARE(editor.deadline(), recognised); // no longer follows the text
        QVERIFY(editor.hasDeadline());
    }

    void typingMovesARecognisedDeadlineUntilTheDateIsPicked()
    {
        TaskEditor editor{NoteDraft()};
        editor.setText(QStringLiteral("明天交报告"));
        const double tomorrow = editor.deadline();
        editor.setText(QStringLiteral("后天交报告"));
        // The text goes from tomorrow to the day after, so the recognised deadline moves by one
        // day, 86400 seconds.
        QCOMPARE(editor.deadline(), tomorrow + 86400);
        QVERIFY(editor.showsDetectedNote());

        // One hour past the recognised time is a value the text could not give, so the last check
        // can tell a kept choice from a new recognition.
        editor.setDeadline(tomorrow + 3600);
        QVERIFY(!editor.showsDetectedNote());
        editor.setText(QStringLiteral("明天交报告"));
        QCOMPARE(editor.deadline(), tomorrow + 3600);
    }

    void anExistingTaskShowsItsDatesAndNeverTheNote()
    {
        // The last three fields are the creation, due and completion times. Small distinct values,
        // 1000 and 5000 seconds, make a mix-up of the two dates visible.
        TodoItem item{QUuid::createUuid(), QStringLiteral("明天开会"), TodoPriority::high,
                      instantFromSeconds(1000), std::nullopt, instantFromSeconds(5000)};
        TaskEditor editor{NoteDraft(item)};
        QVERIFY(!editor.isNew());
        QCOMPARE(editor.titleKey(), QStringLiteral("待办详情"));
        QVERIFY(editor.showsDates());
        QCOMPARE(editor.created(), 1000.0);
        QVERIFY(editor.isCompleted());
        QCOMPARE(editor.completed(), 5000.0);
        QCOMPARE(editor.priority(), QStringLiteral("high"));
        QVERIFY(!editor.hasDeadline());
        // The text now names both a day and a time, yet the task stays without a deadline: for an
        // existing task the text is not searched for dates.
        editor.setText(QStringLiteral("明天下午三点开会"));
        QVERIFY(!editor.hasDeadline());
        QVERIFY(!editor.showsDetectedNote());
    }

    void aNewTaskHasNoDates()
    {
        TaskEditor editor{NoteDraft()};
        QVERIFY(editor.isNew());
        QCOMPARE(editor.titleKey(), QStringLiteral("新建待办"));
        QVERIFY(!editor.showsDates());
    }

    void priorityChoices_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("stored");
        QTest::newRow("low") << "low" << "low";
        QTest::newRow("high") << "high" << "high";
        // A new draft starts at normal, so a rejected value is seen as normal staying in place.
        QTest::newRow("unknown keeps the choice") << "urgent" << "normal";
        QTest::newRow("letter case matters") << "High" << "normal";
    }

    void priorityChoices()
    {
        QFETCH(QString, raw);
        QFETCH(QString, stored);
        TaskEditor editor{NoteDraft()};
        editor.setPriority(raw);
        QCOMPARE(editor.priority(), stored);
    }

    void savingANewTaskAddsItAndClearsTheQuickField()
    {
        BoardFixture board;
        board.view.quickAdd()->setText(QStringLiteral("买牛奶"));
        // Opening copies the quick field's text into the editor. From here on the two texts are
        // separate.
        board.view.openQuickEditor();
        TaskEditor *editor = board.view.taskEditor();
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("买牛奶"));
        editor->setText(QStringLiteral("买牛奶和面包"));
        editor->setPriority(QStringLiteral("high"));
        editor->save();

        // After saving, the checks go through the view and the store and no longer use the editor
        // pointer, since the editor has been closed.
        QVERIFY(!board.view.editorOpen());
        QCOMPARE(board.view.quickAdd()->text(), QString());
        QCOMPARE(board.store.items().size(), 1);
        QCOMPARE(board.store.items().first().text, QStringLiteral("买牛奶和面包"));
        QCOMPARE(board.store.items().first().priority, TodoPriority::high);
    }

    void savingAnExistingTaskUpdatesItAndLeavesTheQuickField()
    {
        BoardFixture board;
        const TodoItem item = board.store.add(QStringLiteral("写周报"), TodoPriority::normal, std::nullopt);
        // An unfinished text in the quick field has nothing to do with the task being edited, so
        // it must survive the save. Compare the previous test, where the saved draft came from
        // that field.
        board.view.quickAdd()->setText(QStringLiteral("半成品"));
        // This id has braces, while the window tests pass one without them; edit() has to open the
        // task in both forms.
        board.view.edit(item.id.toString());
        TaskEditor *editor = board.view.taskEditor();
        QVERIFY(editor);
        QVERIFY(!editor->isNew());
        editor->setText(QStringLiteral("写周报并发出"));
        editor->setHasDeadline(true);
        // The task had no deadline, so switching it on takes the draft's default date. It is read
        // before save() because the editor closes then.
        const double due = editor->deadline();
        editor->save();

        QVERIFY(!board.view.editorOpen());
        QCOMPARE(board.view.quickAdd()->text(), QStringLiteral("半成品"));
        QCOMPARE(board.store.items().size(), 1);
        QCOMPARE(board.store.items().first().text, QStringLiteral("写周报并发出"));
        QCOMPARE(board.store.items().first().dueAt, std::optional(instantFromSeconds(due)));
    }

    void aFailedSaveKeepsTheEditorAndShowsTheError()
    {
        BoardFixture board;
        board.view.quickAdd()->setText(QStringLiteral("买牛奶"));
        board.view.openQuickEditor();
        TaskEditor *editor = board.view.taskEditor();
        editor->setText(QStringLiteral("买牛奶和面包"));
        // Spoiled only after the editor is open and changed, so that save() is the step that
        // fails.
        board.spoilDataFile();
        editor->save();

        QVERIFY(board.view.editorOpen());
        // The very same editor must still be there. A new one opened after the failure could have
        // lost the user's changes.
        QCOMPARE(board.view.taskEditor(), editor);
        QCOMPARE(editor->text(), QStringLiteral("买牛奶和面包"));
        QVERIFY(!board.view.errorAlert()->text().isEmpty());
        // The quick field is cleared only once the task is stored; here it still has the text from
        // before the editor opened.
        QCOMPARE(board.view.quickAdd()->text(), QStringLiteral("买牛奶"));
    }

    void cancellingLeavesTheQuickDraftAsItWas()
    {
        BoardFixture board;
        board.view.quickAdd()->setText(QStringLiteral("明天 取快递"));
        board.view.openQuickEditor();
        TaskEditor *editor = board.view.taskEditor();
        editor->setText(QStringLiteral("别的"));
        // Changes both the text and the deadline switch, so either one reaching the quick field
        // would be noticed below.
        editor->setHasDeadline(false);
        board.view.cancelEditor();
        QVERIFY(!board.view.editorOpen());
        QCOMPARE(board.view.quickAdd()->text(), QStringLiteral("明天 取快递"));
        QVERIFY(board.view.quickAdd()->hasDeadline());
    }
};

QTEST_GUILESS_MAIN(TestTaskEditor)
#include "TestTaskEditor.moc"
