/*
 * Runs a NoteView over a real store in a temporary directory, without a window, and checks quick
 * add, the two tabs, completion with its undo, the editor, moves, alerts, wording and focus. Tests
 * act through the view and its smaller models, and read the outcome from the list model, the store
 * or signal spies. The expected orders rest on new tasks going on top: adding a, b and c shows c,
 * b, a. Expected texts are Simplified Chinese, which the fixture selects, unless a test changes
 * the language itself.
 */
#include "Language/Localization.h"
#include "Language/NoteLanguage.h"
#include "board/NoteView.h"
#include "language/NoteTranslator.h"
#include "language/Wording.h"
#include "TodoStore.h"
#include "window/WindowState.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <unicode/timezone.h>

namespace {

// Everything a NoteView stands on, over a fresh data directory and settings file.
struct Fixture {
    // The order of the members matters: they are built from the top down and destroyed from the
    // bottom up. The directory therefore outlives the settings and the store kept in it, and the
    // view goes before the objects it was given.
    QTemporaryDir dir;
    QSettings settings{dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat};
    TodoStore store{dir.path()};
    WindowState windowState{settings};
    NoteLanguage language{settings, [] { return QStringList{QStringLiteral("zh-Hans-CN")}; }};
    NoteTranslator translator{language};
    NoteView view{store, windowState, language};

    // Selected outright, so that the literal Chinese texts expected below don't depend on how a
    // language would be picked by default.
    Fixture() { language.setSelection(LanguageChoice::zhHans); }

    // Gives the id in upper case and without braces, because tests compare it as text with the
    // banner's taskIdText(), where case counts.
    QString add(const QString &text)
    {
        const QUuid id = store.add(text, TodoPriority::normal, std::nullopt).id;
        return id.toString(QUuid::WithoutBraces).toUpper();
    }

    QStringList shownTexts()
    {
        QStringList texts;
        for (int row = 0; row < view.tasks()->rowCount(); ++row)
            texts.append(view.tasks()->index(row).data(Qt::DisplayRole).toString());
        return texts;
    }
};

} // namespace

class TestNoteView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Sets ICU's default zone for the whole process, so code that relies on it gives the same
        // clock times on every machine. adoptDefault() takes ownership of the zone, so it must not
        // be deleted here.
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("Asia/Shanghai"));
    }

    void quickAddStoresTheTypedTaskWithItsDeadline()
    {
        Fixture f;
        QSignalSpy draftChanged(f.view.quickAdd(), &QuickAddModel::draftChanged);
        f.view.quickAdd()->setText(QStringLiteral("明天下午3点交报告"));
        QVERIFY(f.view.quickAdd()->hasDeadline());
        QVERIFY(f.view.quickAdd()->hint().startsWith(QStringLiteral("识别到截止时间：")));
        // The prefix alone would satisfy the check above; the greater length shows that a date
        // follows it.
        QVERIFY(f.view.quickAdd()->hint().size() > QStringLiteral("识别到截止时间：").size());
        QVERIFY(!draftChanged.isEmpty());
        // Read before add() clears the draft. "Tomorrow at 3" depends on the day of the run, so
        // the stored deadline is compared with this instant and not with a fixed date.
        const Instant recognised = f.view.quickAdd()->draft().deadline();

        f.view.quickAdd()->add();
        QCOMPARE(f.view.errorAlert()->text(), QString());
        QCOMPARE(f.store.items().size(), 1);
        const TodoItem stored = f.store.items().first();
        // Recognising a deadline takes nothing out of the text: the words for it are stored too.
        QCOMPARE(stored.text, QStringLiteral("明天下午3点交报告"));
        QCOMPARE(stored.priority, TodoPriority::normal);
        QCOMPARE(stored.dueAt, std::optional<Instant>(recognised));

        QCOMPARE(f.view.quickAdd()->text(), QString());
        QVERIFY(!f.view.quickAdd()->hasDeadline());
        QCOMPARE(f.view.quickAdd()->hint(), QString());
        // The field keeps the keys after adding, ready for the next task.
        QVERIFY(f.view.quickAdd()->typing());
        QCOMPARE(f.shownTexts(), QStringList{QStringLiteral("明天下午3点交报告")});
        QCOMPARE(f.view.count(), 1);
    }

    void quickAddPutsTheNewTaskOnTop()
    {
        Fixture f;
        f.add(QStringLiteral("first"));
        // The blanks at both ends are gone from the stored text, as the comparison below shows.
        f.view.quickAdd()->setText(QStringLiteral("  second  "));
        f.view.quickAdd()->add();
        QCOMPARE(f.shownTexts(), (QStringList{QStringLiteral("second"), QStringLiteral("first")}));
    }

    void blankQuickAddOnlyFocusesTheField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("spaces") << QStringLiteral("   ");
        QTest::newRow("line breaks and tabs") << QStringLiteral("\n\t \n");
    }

    // Blank text counts as nothing entered yet: no task, no alert, and the field keeps exactly
    // what was typed. Saving a blank draft from the editor, by contrast, does raise an alert.
    void blankQuickAddOnlyFocusesTheField()
    {
        QFETCH(QString, text);
        Fixture f;
        f.view.quickAdd()->setText(text);
        f.view.quickAdd()->add();
        QVERIFY(f.store.items().isEmpty());
        QCOMPARE(f.view.errorAlert()->text(), QString());
        QVERIFY(f.view.quickAdd()->typing());
        QCOMPARE(f.view.quickAdd()->text(), text);
    }

    void visibleTasksAndCounts_data()
    {
        QTest::addColumn<bool>("history");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("count");
        // The test completes b, so the board shows and counts the other two.
        QTest::newRow("board shows open tasks in board order")
            << false << int(NavigationModel::Filter::all) << QStringList{"c", "a"} << 2;
        QTest::newRow("history all, newest first") << true << int(NavigationModel::Filter::all) << QStringList{"c", "b", "a"} << 3;
        QTest::newRow("history open only; count stays all")
            << true << int(NavigationModel::Filter::pending) << QStringList{"c", "a"} << 3;
        QTest::newRow("history done only; count stays all")
            << true << int(NavigationModel::Filter::complete) << QStringList{"b"} << 3;
    }

    void visibleTasksAndCounts()
    {
        QFETCH(bool, history);
        QFETCH(int, filter);
        QFETCH(QStringList, shown);
        QFETCH(int, count);
        Fixture f;
        f.add(QStringLiteral("a"));
        const QString b = f.add(QStringLiteral("b"));
        f.add(QStringLiteral("c"));
        f.view.toggle(b);
        f.view.navigation()->setFilter(NavigationModel::Filter(filter));
        f.view.navigation()->setTab(history ? NavigationModel::Tab::history : NavigationModel::Tab::board);
        QCOMPARE(f.shownTexts(), shown);
        QCOMPARE(f.view.count(), count);
        // Says that the history can't be reordered; for the board it asks nothing.
        QVERIFY(!f.view.reorderable() || !history);
    }

    void filterSurvivesATripToTheBoard()
    {
        Fixture f;
        f.view.navigation()->setTab(NavigationModel::Tab::history);
        // Set while the history is open and read after a round trip, so a tab switch that reset
        // the filter would be caught.
        f.view.navigation()->setFilter(NavigationModel::Filter::complete);
        f.view.navigation()->setTab(NavigationModel::Tab::board);
        f.view.navigation()->setTab(NavigationModel::Tab::history);
        QCOMPARE(f.view.navigation()->filter(), NavigationModel::Filter::complete);
    }

    void emptyStateKeys_data()
    {
        QTest::addColumn<bool>("history");
        QTest::addColumn<int>("tasks");
        QTest::addColumn<bool>("allDone");
        QTest::addColumn<QString>("key");
        // A board can be empty because nothing was ever added or because everything is done, and
        // the two have different words.
        QTest::newRow("board of a new user") << false << 0 << false << QStringLiteral("记下第一件小事");
        QTest::newRow("board with everything done") << false << 2 << true << QStringLiteral("待办都完成了");
        QTest::newRow("history without any task") << true << 0 << false << QStringLiteral("还没有这样的记录");
        QTest::newRow("board with open tasks has no empty state") << false << 1 << false << QString();
    }

    void emptyStateKeys()
    {
        QFETCH(bool, history);
        QFETCH(int, tasks);
        QFETCH(bool, allDone);
        QFETCH(QString, key);
        Fixture f;
        for (int i = 0; i < tasks; ++i) {
            const QString id = f.add(QStringLiteral("task %1").arg(i));
            if (allDone)
                f.view.toggle(id);
        }
        f.view.navigation()->setTab(history ? NavigationModel::Tab::history : NavigationModel::Tab::board);
        // With open tasks on the board no empty state applies, so only the rows are checked and
        // emptyKey() is left alone.
        if (key.isEmpty())
            QVERIFY(f.view.tasks()->rowCount() > 0);
        else
            QCOMPARE(f.view.emptyKey(), key);
    }

    void completionShowsTheBannerUntilTheDelayPasses()
    {
        Fixture f;
        // The times are chosen to tell a restarted delay from one that runs on: a is completed at
        // 0 ms and b at about 100. At about 200 the first delay of 150 would be over, while one
        // restarted for b lasts until about 250.
        f.view.undoBanner()->setDelay(std::chrono::milliseconds(150));
        const QString a = f.add(QStringLiteral("a"));
        const QString b = f.add(QStringLiteral("b"));
        f.view.toggle(a);
        QCOMPARE(f.view.undoBanner()->taskIdText(), a);
        QVERIFY(f.view.undoBanner()->shown());
        QCOMPARE(f.shownTexts(), QStringList{QStringLiteral("b")});

        // A second completion restarts the delay for the newer task.
        QTest::qWait(100);
        f.view.toggle(b);
        QCOMPARE(f.view.undoBanner()->taskIdText(), b);
        QTest::qWait(100);
        QCOMPARE(f.view.undoBanner()->taskIdText(), b);
        // Polled for up to two seconds instead of waiting a fixed time, since a timer can fire
        // late on a busy machine.
        QTRY_COMPARE_WITH_TIMEOUT(f.view.undoBanner()->taskIdText(), QString(), 2000);
        QVERIFY(!f.view.undoBanner()->shown());
    }

    void undoReopensTheTaskCompletedLast()
    {
        Fixture f;
        const QString a = f.add(QStringLiteral("a"));
        const QString b = f.add(QStringLiteral("b"));
        f.view.toggle(a);
        f.view.toggle(b);
        f.view.undoBanner()->undo();
        QCOMPARE(f.view.undoBanner()->taskIdText(), QString());
        QCOMPARE(f.shownTexts(), QStringList{QStringLiteral("b")});
        // The store lists the newest task first, so index 0 is b, reopened, and index 1 is a,
        // still completed.
        QVERIFY(f.store.items().at(0).id == QUuid::fromString(b) && !f.store.items().at(0).isCompleted());
        QVERIFY(f.store.items().at(1).isCompleted());
    }

    void reopeningAnyTaskClearsTheBanner()
    {
        Fixture f;
        const QString a = f.add(QStringLiteral("a"));
        const QString b = f.add(QStringLiteral("b"));
        f.view.toggle(a);
        f.view.navigation()->setTab(NavigationModel::Tab::history);
        // In the history shown() is false for a completion even while its offer stands, so the
        // checks that follow ask taskIdText() instead.
        QVERIFY(!f.view.undoBanner()->shown());
        f.view.toggle(b);
        QCOMPARE(f.view.undoBanner()->taskIdText(), b);
        // Completed earlier, a is reopened while the offer stands for b: the banner clears
        // although the task isn't its own.
        f.view.toggle(a);
        QCOMPARE(f.view.undoBanner()->taskIdText(), QString());
        // Back on the board, where an offer that was merely hidden would show again.
        f.view.navigation()->setTab(NavigationModel::Tab::board);
        QVERIFY(!f.view.undoBanner()->shown());
    }

    // A completion's offer is hidden in the history, not dropped, and returns with the board. A
    // deletion's banner stays on both tabs.
    void bannerWaitsOnTheBoardWhileTheHistoryIsShown()
    {
        Fixture f;
        const QString a = f.add(QStringLiteral("a"));
        f.view.toggle(a);
        f.view.navigation()->setTab(NavigationModel::Tab::history);
        QVERIFY(!f.view.undoBanner()->shown());
        f.view.navigation()->setTab(NavigationModel::Tab::board);
        QVERIFY(f.view.undoBanner()->shown());
    }

    void menuCommandsAreIgnoredWhileTheEditorIsOpen()
    {
        Fixture f;
        const QString a = f.add(QStringLiteral("a"));
        f.view.edit(a);
        QVERIFY(f.view.editorOpen());
        // The identity is remembered to tell this opening of the editor from a new one: it would
        // change if newNote() replaced the draft being edited.
        const QUuid identity = f.view.editor()->identity();
        f.view.history();
        QCOMPARE(f.view.navigation()->tab(), NavigationModel::Tab::board);
        f.view.newNote();
        QCOMPARE(f.view.editor()->identity(), identity);
        QCOMPARE(f.view.editor()->id(), std::optional<QUuid>(QUuid::fromString(a)));
        // With the editor closed the same commands work again, so it was the open editor that held
        // them back.
        f.view.cancelEditor();
        f.view.history();
        QCOMPARE(f.view.navigation()->tab(), NavigationModel::Tab::history);
        f.view.home();
        QCOMPARE(f.view.navigation()->tab(), NavigationModel::Tab::board);
    }

    void newTaskCommandOpensTheEditorOnTheQuickDraft()
    {
        Fixture f;
        f.view.navigation()->setTab(NavigationModel::Tab::history);
        // Set after the tab switch, which takes the focus away; otherwise the check that newNote()
        // ends typing would pass by itself.
        f.view.quickAdd()->setTyping(true);
        f.view.quickAdd()->setText(QStringLiteral("明天买牛奶"));
        f.view.newNote();
        QCOMPARE(f.view.navigation()->tab(), NavigationModel::Tab::board);
        QVERIFY(!f.view.quickAdd()->typing());
        QVERIFY(f.view.editorOpen());
        QCOMPARE(f.view.editor()->text(), QStringLiteral("明天买牛奶"));
        QVERIFY(f.view.editor()->hasDeadline());
        QVERIFY(f.view.editor()->identity() != QUuid());
        // The text is copied into the editor, not moved, so it is still in the quick field if the
        // editor is cancelled.
        QCOMPARE(f.view.quickAdd()->text(), QStringLiteral("明天买牛奶"));
    }

    void failedSaveKeepsTheEditorAndTheQuickText()
    {
        Fixture f;
        f.view.quickAdd()->setText(QStringLiteral("x"));
        f.view.openQuickEditor();
        // save() is handed a draft of its own, so the test edits a copy and can offer it again
        // after the failure.
        NoteDraft draft = *f.view.editor();
        draft.setText(QStringLiteral("   "));
        QSignalSpy errors(f.view.errorAlert(), &ErrorAlertModel::textChanged);
        f.view.save(draft);
        QCOMPARE(errors.size(), 1);
        QCOMPARE(f.view.errorAlert()->text(), f.language.t(QStringLiteral("请先写下待办内容。")));
        QVERIFY(f.view.editorOpen());
        QCOMPARE(f.view.quickAdd()->text(), QStringLiteral("x"));
        f.view.errorAlert()->dismiss();
        QCOMPARE(f.view.errorAlert()->text(), QString());

        // The same draft, now with text, goes through. Only this successful save closes the editor
        // and clears the quick text it was opened on.
        draft.setText(QStringLiteral("写周报"));
        f.view.save(draft);
        QVERIFY(!f.view.editorOpen());
        QCOMPARE(f.view.quickAdd()->text(), QString());
        QCOMPARE(f.shownTexts(), QStringList{QStringLiteral("写周报")});
    }

    // The quick text is cleared by saving the draft that came from it. Saving a stored task must
    // leave alone what is still being typed.
    void savingAnExistingTaskLeavesTheQuickTextAlone()
    {
        Fixture f;
        const QString a = f.add(QStringLiteral("a"));
        f.view.quickAdd()->setText(QStringLiteral("typing"));
        f.view.edit(a);
        NoteDraft draft = *f.view.editor();
        draft.setText(QStringLiteral("a, edited"));
        draft.setPriority(TodoPriority::high);
        f.view.save(draft);
        QVERIFY(!f.view.editorOpen());
        QCOMPARE(f.view.quickAdd()->text(), QStringLiteral("typing"));
        QCOMPARE(f.store.items().first().text, QStringLiteral("a, edited"));
        QCOMPARE(f.store.items().first().priority, TodoPriority::high);
    }

    // The list starts as c, b, a, so moving b up swaps it with c. At either end the move changes
    // nothing, and no alert appears.
    void movesFollowTheVisibleOrder_data()
    {
        QTest::addColumn<QString>("move");
        QTest::addColumn<QString>("task");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("middle up") << "up" << "b" << QStringList{"b", "c", "a"};
        QTest::newRow("middle down") << "down" << "b" << QStringList{"c", "a", "b"};
        QTest::newRow("first cannot go up") << "up" << "c" << QStringList{"c", "b", "a"};
        QTest::newRow("last cannot go down") << "down" << "a" << QStringList{"c", "b", "a"};
    }

    void movesFollowTheVisibleOrder()
    {
        QFETCH(QString, move);
        QFETCH(QString, task);
        QFETCH(QStringList, order);
        Fixture f;
        // Ids are new in every run, so the data rows name tasks by their text and this table finds
        // the id.
        QHash<QString, QString> ids;
        for (const QString &text : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
            ids[text] = f.add(text);
        QVERIFY(f.view.reorderable());
        if (move == QLatin1String("up"))
            f.view.moveUp(ids[task]);
        else
            f.view.moveDown(ids[task]);
        QCOMPARE(f.shownTexts(), order);
        QCOMPARE(f.view.errorAlert()->text(), QString());
    }

    void boardChangesReachTheListAsRowMovesInsertsAndRemoves()
    {
        Fixture f;
        const QString a = f.add(QStringLiteral("a"));
        f.add(QStringLiteral("b"));
        const QString c = f.add(QStringLiteral("c"));
        QSignalSpy moved(f.view.tasks(), &QAbstractItemModel::rowsMoved);
        QSignalSpy inserted(f.view.tasks(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(f.view.tasks(), &QAbstractItemModel::rowsRemoved);
        // A reset makes a view rebuild its rows and forget where it was, so a change has to arrive
        // as moves, inserts and removals of rows, with no reset at all.
        QSignalSpy reset(f.view.tasks(), &QAbstractItemModel::modelReset);
        // From c, b, a this gives b, c, a; the next call puts a before c, which gives b, a, c.
        f.view.moveDown(c);
        f.view.move(a, c, false);
        QCOMPARE(f.shownTexts(), (QStringList{"b", "a", "c"}));
        QCOMPARE(moved.size(), 2);
        f.view.quickAdd()->setText(QStringLiteral("d"));
        f.view.quickAdd()->add();
        QCOMPARE(inserted.size(), 1);
        f.view.toggle(a);
        QCOMPARE(removed.size(), 1);
        // The reopened task returns to its place between b and c, not to the top like a new one,
        // and arrives as one more inserted row.
        f.view.undoBanner()->undo();
        QCOMPARE(inserted.size(), 2);
        QCOMPARE(f.shownTexts(), (QStringList{"d", "b", "a", "c"}));
        QCOMPARE(reset.size(), 0);
    }

    void dropMovesBeforeOrAfterTheTarget()
    {
        Fixture f;
        const QString a = f.add(QStringLiteral("a"));
        f.add(QStringLiteral("b"));
        const QString c = f.add(QStringLiteral("c"));
        // With true the task lands after the target and with false before it: c, b, a becomes b,
        // a, c, and then b, c, a.
        f.view.move(c, a, true);
        QCOMPARE(f.shownTexts(), (QStringList{"b", "a", "c"}));
        f.view.move(c, a, false);
        QCOMPARE(f.shownTexts(), (QStringList{"b", "c", "a"}));
        // Text that is no UUID names no task, so the order stays as it was.
        f.view.move(QStringLiteral("not a uuid"), a, false);
        QCOMPARE(f.shownTexts(), (QStringList{"b", "c", "a"}));
    }

    void listFollowsChangesMadeStraightInTheStore()
    {
        Fixture f;
        // Nothing is called on the view here: it has to hear of the change from the store.
        f.store.add(QStringLiteral("from elsewhere"), TodoPriority::low, std::nullopt);
        QCOMPARE(f.shownTexts(), QStringList{QStringLiteral("from elsewhere")});
    }

    // The time left is in seconds and the limit of a day is exclusive: 86340 counts as soon, 86400
    // doesn't. A negative value means overdue and counts as soon too.
    void dueSoonMeansLessThanADay_data()
    {
        QTest::addColumn<double>("left");
        QTest::addColumn<bool>("soon");
        QTest::newRow("23 h 59 min left") << 86340.0 << true;
        QTest::newRow("exactly 24 h left") << 86400.0 << false;
        QTest::newRow("two days left") << 172800.0 << false;
        QTest::newRow("overdue") << -60.0 << true;
    }

    void dueSoonMeansLessThanADay()
    {
        QFETCH(double, left);
        QFETCH(bool, soon);
        // The due time comes first, then the present; a fixed present keeps the machine's clock
        // out of the result.
        QCOMPARE(Wording::dueSoon(1'700'000'000 + left, 1'700'000'000), soon);
    }

    void anAlertOnShowFollowsTheLanguage()
    {
        Fixture f;
        f.view.quickAdd()->setText(QStringLiteral("x"));
        f.view.openQuickEditor();
        NoteDraft draft = *f.view.editor();
        draft.setText(QStringLiteral("   "));
        f.view.save(draft);
        const QString chinese = f.view.errorAlert()->text();
        QCOMPARE(chinese, QStringLiteral("请先写下待办内容。"));
        // Made once the alert is up, so the single change it counts is the rewording and not the
        // first appearance.
        QSignalSpy reworded(f.view.errorAlert(), &ErrorAlertModel::textChanged);
        f.language.setSelection(LanguageChoice::fr);
        QCOMPARE(reworded.size(), 1);
        QCOMPARE(f.view.errorAlert()->text(), Localization::text(chinese, LanguageChoice::fr));
        // Rules out a translation equal to the Chinese text, with which the comparison above could
        // pass without any rewording.
        QVERIFY(f.view.errorAlert()->text() != chinese);
    }

    void languageChangeRewordsTheHint()
    {
        Fixture f;
        // Watching from before the typing starts, it also shows that typing alone doesn't announce
        // new words: the one signal comes from the language change.
        QSignalSpy words(&f.view, &NoteView::wordsChanged);
        f.view.quickAdd()->setText(QStringLiteral("明天交报告"));
        f.language.setSelection(LanguageChoice::en);
        QCOMPARE(words.size(), 1);
        QVERIFY(f.view.quickAdd()->hint().startsWith(QStringLiteral("Detected due date: ")));
    }

    void tabSwitchTakesTheFocusAway()
    {
        Fixture f;
        f.view.quickAdd()->setTyping(true);
        f.view.navigation()->setTab(NavigationModel::Tab::history);
        QVERIFY(!f.view.quickAdd()->typing());
        QCOMPARE(f.view.navigation()->titleKey(), QStringLiteral("历史记录"));
    }

    // typing() says whether the quick field should have the keys. Going to the board or closing
    // the editor there sets it, the history and the editor clear it, and windowShown() must not
    // set it again while either is open.
    void theBoardGivesTheQuickFieldTheKeys()
    {
        Fixture f;
        QVERIFY(f.view.quickAdd()->typing()); // at launch

        f.view.history();
        QVERIFY(!f.view.quickAdd()->typing());
        f.view.windowShown(); // brought forward on the history: the list keeps the keys
        QVERIFY(!f.view.quickAdd()->typing());
        f.view.home();
        QVERIFY(f.view.quickAdd()->typing());

        f.view.newNote();
        QVERIFY(!f.view.quickAdd()->typing());
        f.view.windowShown(); // the editor keeps the keys
        QVERIFY(!f.view.quickAdd()->typing());
        f.view.cancelEditor();
        QVERIFY(f.view.quickAdd()->typing());
    }
};

// Models, signals and timers need an event loop but no window, so the core application is enough.
QTEST_GUILESS_MAIN(TestNoteView)
#include "TestNoteView.moc"
