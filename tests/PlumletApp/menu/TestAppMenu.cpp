/*
 * Tests AppMenu apart from any menu bar: it reads the plain data that menus() returns, sends
 * commands in through trigger() and watches the signals that come out. init() gives each test a
 * fresh chain of settings, language and translator, and the tests build their own AppMenu on that
 * language. Item data is a snapshot, so it is read again after a change instead of being kept. One
 * test runs a real event loop to see that Quit ends it.
 */
#include "menu/AppMenu.h"
#include "Language/NoteLanguage.h"
#include "language/NoteTranslator.h"
#include "menu/LoginItem.h"

#include <QFileInfo>

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

// Every title of the bar in order: a menu's title, then its items' titles.
QStringList titles(const AppMenu &menu)
{
    QStringList list;
    for (const QVariant &section : menu.menus()) {
        list.append(section.toMap().value("title").toString());
        for (const QVariant &entry : section.toMap().value("entries").toList())
            list.append("  " + entry.toMap().value("title").toString());
    }
    return list;
}

} // namespace

class TestAppMenu : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The translator was built on the language replaced below, so it goes first; before the
        // first test there is nothing to reset.
        m_translator.reset();
        m_settings = std::make_unique<QSettings>(m_dir.filePath("settings.ini"), QSettings::IniFormat);
        // m_dir outlives the single test, so the file may still hold a language picked by an
        // earlier one.
        m_settings->clear();
        m_language = std::make_unique<NoteLanguage>(*m_settings, [] { return QStringList{"en-US"}; });
        m_translator = std::make_unique<NoteTranslator>(*m_language);
    }

    void titlesFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("English") << "en" << QStringList{
            "tuvelle", "  About tuvelle", "  Sync…", "  Open at Login", "  Hide tuvelle", "  Quit tuvelle",
            "File", "  New task", "  Close Window",
            "Edit", "  Undo", "  Redo", "  Cut", "  Copy", "  Paste", "  Select All",
            "Window", "  Notes", "  History", "  Show Notes Window", "  Minimize"};
        QTest::newRow("Korean") << "ko" << QStringList{
            "tuvelle", "  tuvelle에 관하여", "  동기화…", "  로그인 시 열기", "  tuvelle 가리기", "  tuvelle 종료",
            "파일", "  새로운 할 일", "  윈도우 닫기",
            "편집", "  실행 취소", "  다시 실행", "  오려두기", "  복사하기", "  붙여넣기", "  모두 선택",
            "윈도우", "  메모", "  기록", "  메모 창 보기", "  최소화"};
        QTest::newRow("Simplified Chinese") << "zh-Hans" << QStringList{
            "tuvelle", "  关于 tuvelle", "  同步…", "  登录时打开", "  隐藏 tuvelle", "  退出 tuvelle",
            "文件", "  新建待办", "  关闭窗口",
            "编辑", "  撤销", "  重做", "  剪切", "  复制", "  粘贴", "  全选",
            "窗口", "  便签", "  历史", "  显示便签窗口", "  最小化"};
    }

    void titlesFollowTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, expected);
        AppMenu menu(*m_language);
        // Made after the menu, so it counts rebuilds caused by the language change and none from
        // construction. The English row expects one too, although it starts from en-US.
        QSignalSpy rebuilt(&menu, &AppMenu::menusChanged);
        m_language->setSelectionRawValue(language);
        QVERIFY(!rebuilt.isEmpty());
        QCOMPARE(titles(menu), expected);
    }

    void keyEquivalents()
    {
        AppMenu menu(*m_language);
        QStringList shortcuts;
        QList<int> separators;
        // Counts items across the menus without starting again at each title. About is 0, Sync… 1,
        // Open at Login 2 and Hide 3, so the expected separators 1 and 3 sit before Sync… and
        // Hide.
        int position = 0;
        for (const QVariant &section : menu.menus()) {
            for (const QVariant &entry : section.toMap().value("entries").toList()) {
                shortcuts.append(entry.toMap().value("shortcut").toString());
                if (entry.toMap().value("separatorBefore").toBool())
                    separators.append(position);
                ++position;
            }
        }
        // An empty string is an item without a key: the first three of the app menu and, at index
        // 15, Show Notes Window.
        QCOMPARE(shortcuts, (QStringList{"", "", "", "Ctrl+H", "Ctrl+Q", "Ctrl+N", "Ctrl+W", "Ctrl+Z",
                                         "Ctrl+Shift+Z", "Ctrl+X", "Ctrl+C", "Ctrl+V", "Ctrl+A",
                                         "Ctrl+1", "Ctrl+2", "", "Ctrl+M"}));
        // About, then the app's own group (Sync…, Open at Login), then Hide.
        QCOMPARE(separators, (QList<int>{1, 3}));
    }

    void ownCommandsReachTheDelegate_data()
    {
        QTest::addColumn<int>("command");
        // The signal travels as the text that SIGNAL() makes, which lets one test body spy on a
        // different signal in each row.
        QTest::addColumn<QByteArray>("signal");
        QTest::newRow("new task") << int(MenuCommand::newNote) << QByteArray(SIGNAL(newNoteRequested()));
        QTest::newRow("notes") << int(MenuCommand::home) << QByteArray(SIGNAL(homeRequested()));
        QTest::newRow("history") << int(MenuCommand::history) << QByteArray(SIGNAL(historyRequested()));
        QTest::newRow("show window") << int(MenuCommand::showWindow) << QByteArray(SIGNAL(showWindowRequested()));
        QTest::newRow("about") << int(MenuCommand::about) << QByteArray(SIGNAL(aboutRequested()));
        QTest::newRow("sync") << int(MenuCommand::sync) << QByteArray(SIGNAL(syncRequested()));
    }

    void ownCommandsReachTheDelegate()
    {
        QFETCH(int, command);
        QFETCH(QByteArray, signal);
        AppMenu menu(*m_language);
        QSignalSpy spy(&menu, signal.constData());
        QSignalSpy others(&menu, SIGNAL(menusChanged()));
        menu.trigger(command);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(others.size(), 0);
    }

    void openAtLoginTogglesTheAutostartEntry()
    {
        LoginItem login(m_dir.filePath("autostart/io.github.tuvelle.Tuvelle.desktop"));
        AppMenu menu(*m_language, &login);
        QCOMPARE(loginEntry(menu).value("checkable").toBool(), true);
        QCOMPARE(loginEntry(menu).value("enabled").toBool(), true);
        QCOMPARE(loginEntry(menu).value("checked").toBool(), false);
        QSignalSpy rebuilt(&menu, &AppMenu::menusChanged);

        menu.trigger(int(MenuCommand::openAtLogin));
        QVERIFY(login.isEnabled());
        // The entry on disk changes within trigger(), while the rebuild is waited for, as it may
        // come on a later turn of the event loop. The spy is not cleared, so the second toggle
        // expects 2.
        QTRY_COMPARE(rebuilt.size(), 1);
        QCOMPARE(loginEntry(menu).value("checked").toBool(), true);

        menu.trigger(int(MenuCommand::openAtLogin));
        QVERIFY(!login.isEnabled());
        QVERIFY(!QFileInfo::exists(login.path()));
        QTRY_COMPARE(rebuilt.size(), 2);
        QCOMPARE(loginEntry(menu).value("checked").toBool(), false);
    }

    void openAtLoginIsDisabledWithoutALoginItem()
    {
        AppMenu menu(*m_language);
        QCOMPARE(loginEntry(menu).value("enabled").toBool(), false);
        QCOMPARE(loginEntry(menu).value("checked").toBool(), false);
        QSignalSpy rebuilt(&menu, &AppMenu::menusChanged);
        menu.trigger(int(MenuCommand::openAtLogin));
        // Gives a late rebuild time to show up before the count is taken.
        QTest::qWait(10);
        QCOMPARE(rebuilt.size(), 0);
    }

    // The note's window only hides when it is closed; Quit must end the app all the same.
    void quitEndsTheAppThoughTheWindowOnlyHides()
    {
        AppMenu menu(*m_language);
        QWindow window;
        HideOnClose hideOnClose;
        window.installEventFilter(&hideOnClose);
        menu.setWindow(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Runs once exec() is going, as a quit asked for earlier would find no loop to end.
        QTimer::singleShot(0, &menu, [&menu] { menu.trigger(int(MenuCommand::quit)); });
        // Still running after this long means the quit was turned down.
        QTimer::singleShot(5000, &menu, [] { QCoreApplication::exit(1); });
        // Quit makes exec() return 0; the five-second timer makes it return 1, so a refused quit
        // fails the test instead of hanging it.
        QCOMPARE(QCoreApplication::exec(), 0);
    }

private:
    // Closing only hides, as the app's own window does.
    class HideOnClose : public QObject {
    protected:
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() != QEvent::Close)
                return false;
            // An ignored close event tells Qt that the window refuses to close, and returning true
            // keeps the window's own handling from running after this.
            event->ignore();
            static_cast<QWindow *>(watched)->hide();
            return true;
        }
    };

    // Looks the item up by its command, so neither its place nor its language matters. Without a
    // match the map is empty and its values read as false, so the checks for true in the toggle
    // test also show that the item exists.
    static QVariantMap loginEntry(const AppMenu &menu)
    {
        for (const QVariant &section : menu.menus()) {
            for (const QVariant &entry : section.toMap().value("entries").toList()) {
                if (entry.toMap().value("command").toInt() == int(MenuCommand::openAtLogin))
                    return entry.toMap();
            }
        }
        return {};
    }

    // Members are destroyed in reverse order: the translator goes before the language it uses, the
    // language before its settings, and the folder last.
    QTemporaryDir m_dir;
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<NoteLanguage> m_language;
    std::unique_ptr<NoteTranslator> m_translator;
};

QTEST_MAIN(TestAppMenu)
#include "TestAppMenu.moc"
