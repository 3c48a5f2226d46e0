/*
 * Loads the main window from QML over a real store and checks what a user would see on it. Each
 * test builds its own Window over a fresh temporary directory, so no task or setting passes from
 * one test to the next. Tests act through the store, the view, key events or a control's signal,
 * then search the visible items for exact text. Changes that may reach the screen only after a
 * turn of the event loop are awaited with the QTRY_ macros; plain checks expect the state to hold
 * already.
 */
#include "menu/AppMenu.h"
#include "window/MainWindow.h"
#include "Language/NoteLanguage.h"
#include "board/NoteView.h"
#include "language/NoteTranslator.h"
#include "look/NoteColor.h"
#include "sync/SyncController.h"
#include "TodoStore.h"
#include "window/WindowState.h"

#include <QFile>
#include <QFont>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <unicode/timezone.h>

// A statically linked QML module has to be imported by its plugin class, or the engine may not
// find its types at run time.
Q_IMPORT_QML_PLUGIN(PlumletPlugin)

namespace {

// The real window over a temporary data directory.
struct Window {
    // Members are destroyed in reverse order, so the directory outlives the settings and store
    // that use paths in it, and the engine goes before the language its translator was given.
    QTemporaryDir dir;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<TodoStore> store;
    std::unique_ptr<WindowState> windowState;
    std::unique_ptr<NoteLanguage> language;
    std::unique_ptr<NoteView> view;
    std::unique_ptr<AppMenu> menu;
    std::unique_ptr<SyncController> sync;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;

    explicit Window(const QByteArray &dataFile = {})
    {
        if (!dataFile.isNull()) {
            // The inner scope closes and flushes the file before the store is built on the same
            // directory.
            QFile file(dir.filePath(QStringLiteral("todos.json")));
            file.open(QIODevice::WriteOnly);
            file.write(dataFile);
        }
        settings = std::make_unique<QSettings>(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        store = std::make_unique<TodoStore>(dir.path());
        windowState = std::make_unique<WindowState>(*settings);
        // The fixed language list keeps the result from varying with the machine's own settings.
        language = std::make_unique<NoteLanguage>(*settings, [] { return QStringList{QStringLiteral("zh-CN")}; });
        // Set before the view and window are built, so the first texts shown are already Chinese.
        language->setSelection(LanguageChoice::zhHans);
        new NoteTranslator(*language, &engine);
        view = std::make_unique<NoteView>(*store, *windowState, *language);
        menu = std::make_unique<AppMenu>(*language);
        sync = std::make_unique<SyncController>(*store, *language);
        window.reset(MainWindow::load(engine, *view, *menu, *sync));
    }

    ~Window()
    {
        window.reset();
    }

    // Matches objectName through the QObject tree, hidden items included, and gives null when
    // nothing has that name.
    QQuickItem *item(const char *name) const { return window->findChild<QQuickItem *>(QLatin1String(name)); }

    // Whether a visible text item in the window shows exactly this text.
    bool showsText(const QString &text) const { return textItem(text) != nullptr; }

    // The first visible text item that shows exactly this text.
    QQuickItem *textItem(const QString &text) const { return textItem(window->contentItem(), text); }

    // Walks the visual tree depth first. Only the visible property counts: an item that is
    // clipped, scrolled away or fully transparent still matches.
    static QQuickItem *textItem(QQuickItem *item, const QString &text)
    {
        if (!item->isVisible())
            return nullptr;
        // Text and types derived from it match, but input fields don't, so text typed into a field
        // is never mistaken for a row.
        if (item->inherits("QQuickText") && item->property("text").toString() == text)
            return item;
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *found = textItem(child, text))
                return found;
        }
        return nullptr;
    }

    // Keys go to whichever item has focus, so focus the field first. The character travels as the
    // event's text because Chinese has no key codes. A character outside the basic plane would be
    // split into two events.
    void type(const QString &text)
    {
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, window.get(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
};

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    // Fixes ICU's default zone for the whole process, so deadline phrases don't depend on the
    // machine's zone. adoptDefault takes ownership of the zone.
    void initTestCase()
    {
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("Asia/Shanghai"));
    }

    // The setting lasts for one test function, so it is made again before each. The pattern
    // matches any message, so a QML binding warning fails a test whose checks all pass.
    void init()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }

    void typingShowsTheHintAndReturnAddsTheTask()
    {
        Window w;
        QVERIFY(w.window);
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        QVERIFY(w.showsText(QStringLiteral("记下第一件小事")));

        QQuickItem *field = w.item("quickTaskText");
        QVERIFY(field);
        field->forceActiveFocus();
        QVERIFY(w.view->quickAdd()->typing());
        w.type(QStringLiteral("明天下午3点交报告"));
        QCOMPARE(w.view->quickAdd()->text(), QStringLiteral("明天下午3点交报告"));

        QQuickItem *hint = w.item("deadlineHint");
        QVERIFY(hint);
        QVERIFY(hint->isVisible());
        // The phrase is relative to the day of the run, so only the fixed start of the hint is
        // compared.
        QVERIFY(w.view->quickAdd()->hint().startsWith(QStringLiteral("识别到截止时间：")));
        QVERIFY(w.showsText(w.view->quickAdd()->hint()));

        QTest::keyClick(w.window.get(), Qt::Key_Return);
        // The model has its row as soon as Return is handled; the item that draws it may come
        // later, hence the wait below.
        QCOMPARE(w.view->tasks()->rowCount(), 1);
        QTRY_VERIFY(w.showsText(QStringLiteral("明天下午3点交报告")));
        QVERIFY(!hint->isVisible());
        QCOMPARE(field->property("text").toString(), QString());
        QVERIFY(field->hasActiveFocus());
        QVERIFY(!w.showsText(QStringLiteral("记下第一件小事")));

        // Reading the file directly shows that the task reached the disk and isn't merely held in
        // memory.
        QFile file(w.dir.filePath(QStringLiteral("todos.json")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(file.readAll()).contains(QStringLiteral("明天下午3点交报告")));
    }

    // Completing the only task brings up both the undo notice and the all-done text; undoing it
    // must bring the row back and take the notice away.
    void clickingTheCircleCompletesWithUndo()
    {
        Window w;
        w.store->add(QStringLiteral("浇花"), TodoPriority::high, std::nullopt);
        QTRY_COMPARE(w.view->tasks()->rowCount(), 1);
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        QVERIFY(w.showsText(QStringLiteral("高优先")));

        w.view->toggle(w.view->tasks()->index(0).data(TaskListModel::TaskRole).value<Task>().id());
        QTRY_VERIFY(w.showsText(QStringLiteral("已完成待办")));
        QTRY_VERIFY(w.showsText(QStringLiteral("待办都完成了")));
        QQuickItem *undo = w.item("undoButton");
        QVERIFY(undo);
        // Emitting the signal by name runs the button's handler without a mouse position or hit
        // test.
        QMetaObject::invokeMethod(undo, "clicked");
        QTRY_VERIFY(w.showsText(QStringLiteral("浇花")));
        QVERIFY(!w.showsText(QStringLiteral("已完成待办")));
    }

    void aRowShowsItsPriority()
    {
        Window w;
        QVERIFY(w.window);
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        w.store->add(QStringLiteral("交季度报告"), TodoPriority::high, std::nullopt);
        w.store->add(QStringLiteral("浇花"), TodoPriority::low, std::nullopt);
        QTRY_VERIFY(w.showsText(QStringLiteral("交季度报告")));
        QCOMPARE(w.textItem(QStringLiteral("交季度报告"))->property("font").value<QFont>().weight(), QFont::DemiBold);
        QCOMPARE(w.textItem(QStringLiteral("浇花"))->property("font").value<QFont>().weight(), QFont::Medium);
        QQuickItem *high = w.textItem(QStringLiteral("高优先"));
        QQuickItem *low = w.textItem(QStringLiteral("低优先"));
        QVERIFY(high && low);
        // The expected tints come from NoteColor, so a change of palette needs no edit here.
        const NoteColor colors;
        QCOMPARE(high->property("color").value<QColor>(), colors.priorityTint(TodoPriority::high));
        QCOMPARE(low->property("color").value<QColor>(), colors.priorityTint(TodoPriority::low));
    }

    // The window isn't loaded again, so its texts have to change in place; the last check catches
    // an old title left behind.
    void languageChangeRewordsTheWindow()
    {
        Window w;
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        QVERIFY(w.showsText(QStringLiteral("待办事项")));
        w.language->setSelection(LanguageChoice::en);
        QTRY_VERIFY(w.showsText(QStringLiteral("To-dos")));
        QVERIFY(w.showsText(QStringLiteral("Pinned")));
        QVERIFY(!w.showsText(QStringLiteral("待办事项")));
    }

    void windowControlsOpenTheirPanels()
    {
        Window w;
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        // Checked first, so that finding the text later proves the click opened the panel.
        QVERIFY(!w.showsText(QStringLiteral("不透明")));
        QMetaObject::invokeMethod(w.item("transparencyButton"), "clicked");
        QTRY_VERIFY(w.showsText(QStringLiteral("不透明")));
        // Fresh settings give a transparency of 0.3, shown as 0.3 × 100 = 30%.
        QVERIFY(w.showsText(QStringLiteral("30%")));
        QQuickItem *slider = w.item("transparencySlider");
        QVERIFY(slider);
        QCOMPARE(slider->property("value").toDouble(), 0.3);
        QCOMPARE(slider->property("stepSize").toDouble(), 0.05);

        QMetaObject::invokeMethod(w.item("languageButton"), "clicked");
        QTRY_VERIFY(w.showsText(QStringLiteral("한국어")));
        QVERIFY(w.showsText(QStringLiteral("跟随系统")));

        QMetaObject::invokeMethod(w.item("pinButton"), "clicked");
        // A fresh state starts pinned, so a single click unpins it.
        QVERIFY(!w.windowState->pinned());
        QTRY_VERIFY(w.showsText(QStringLiteral("置顶")));
    }

    void storeErrorsShowTheAlertUntilDismissed()
    {
        Window w;
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        w.view->openQuickEditor();
        // This is a copy of the open editor's draft, so the editor must be opened first; editing
        // the copy changes nothing until save() gets it.
        NoteDraft draft = *w.view->editor();
        draft.setText(QStringLiteral("   "));
        w.view->save(draft);
        QTRY_VERIFY(w.showsText(QStringLiteral("未能保存")));
        QVERIFY(w.showsText(QStringLiteral("请先写下待办内容。")));
        QVERIFY(w.showsText(QStringLiteral("知道了")));

        // Searched as a QObject because a popup isn't a QQuickItem and item() would miss it.
        QObject *alert = w.window->findChild<QObject *>(QStringLiteral("errorAlert"));
        QVERIFY(alert);
        QMetaObject::invokeMethod(alert, "close");
        // Closing the alert on screen must also clear its text in the view.
        QTRY_COMPARE(w.view->errorAlert()->text(), QString());
        QTRY_VERIFY(!w.showsText(QStringLiteral("未能保存")));
        // The editor stays open after a refused save, so the user can correct the draft.
        QVERIFY(w.view->editorOpen());
    }

    void unreadableFileShowsItsLineOnBothTabsAndLocksQuickAdd()
    {
        Window w("{ this is not json");
        QVERIFY(w.store->loadIssue());
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        // The expected wording comes from the language object, so the test checks where the line
        // appears, not how it is phrased.
        const QString line = w.language->error(*w.store->loadIssue());
        QVERIFY(w.showsText(line));
        QQuickItem *field = w.item("quickTaskText");
        QVERIFY(field);
        QVERIFY(!field->isEnabled());
        w.view->navigation()->setTab(NavigationModel::Tab::history);
        QTRY_VERIFY(w.showsText(line));
    }
};

QTEST_MAIN(TestMainWindow)
#include "TestMainWindow.moc"
