#include "window/AppDelegate.h"

#include "menu/AppMenu.h"
#include "menu/LoginItem.h"
#include "AppSettings.h"
#include "window/FrameAutosave.h"
#include "window/MainWindow.h"
#include "window/StartupClock.h"
#include "Language/NoteLanguage.h"
#include "board/NoteView.h"
#include "TodoStore.h"
#include "window/WindowState.h"
#include "language/NoteTranslator.h"
#include "platform/Desktop.h"
#include "reminders/NotificationService.h"
#include "reminders/Reminders.h"
#include "Storage/DataFileWatcher.h"
#include "platform/GraphicsChoice.h"
#include "tray/StatusNotifierItem.h"
#include "tray/TrayMenu.h"
#include "sync/SyncController.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QScreen>

namespace {

const QString frameKey = QStringLiteral("PlumletMain");
// The tray menu: show the note, a separator, quit.
constexpr int showEntry = 0;
constexpr int quitEntry = 2;

QStringList preferredLanguages()
{
    return QLocale::system().uiLanguages();
}

void centre(QWindow &window)
{
    const QRect screen = window.screen()->availableGeometry();
    QRect frame(QPoint(), window.size());
    frame.moveCenter(screen.center());
    window.setPosition(frame.topLeft());
}

} // namespace

AppDelegate::AppDelegate(QObject *parent) : QObject(parent) {}

AppDelegate::~AppDelegate()
{
    // The window's QML refers to the view; take it down first.
    m_frame.reset();
    m_window.reset();
    m_engine.reset();
    m_menu.reset();
    m_sync.reset();
}

bool AppDelegate::launch()
{
    logStartupPhase("launch started");
    const bool preview = isPreviewMode();
    m_settings = openAppSettings();
    m_state = std::make_unique<WindowState>(*m_settings);
    m_store = std::make_unique<TodoStore>();
    m_language = std::make_unique<NoteLanguage>(*m_settings, preferredLanguages);
    m_view = std::make_unique<NoteView>(*m_store, *m_state, *m_language);
    m_sync = std::make_unique<SyncController>(*m_store, *m_language);
    connect(this, &AppDelegate::newNoteRequested, m_view.get(), &NoteView::newNote);
    connect(this, &AppDelegate::homeRequested, m_view.get(), &NoteView::home);
    connect(this, &AppDelegate::historyRequested, m_view.get(), &NoteView::history);
    // Changes from other processes show without any action; the store ignores its own.
    m_watcher = std::make_unique<DataFileWatcher>(m_store->fileURL());
    connect(m_watcher.get(), &DataFileWatcher::changed, m_store.get(), &TodoStore::refresh);
    m_notifications = std::make_unique<NotificationService>();
    m_reminders = std::make_unique<Reminders>(*m_store, *m_language, *m_settings, *m_notifications);
    connect(m_reminders.get(), &Reminders::openRequested, this, [this](const QUuid &id) {
        showWindow();
        m_view->open(id);
    });
    connect(m_reminders.get(), &Reminders::showRequested, this, &AppDelegate::showWindow);

    logStartupPhase("tasks read, view models made");
    GraphicsChoice::apply();
    // Every view imports the Basic style by name, so it compiles ahead of time; the same
    // style at run time keeps anything that asks for the platform's style in step.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    // Without a compositor an alpha channel only shows black behind the note.
    QQuickWindow::setDefaultAlphaBuffer(Desktop::translucentWindows());
    m_engine = std::make_unique<QQmlEngine>();
    // Every text, C++ and QML alike, is worded by this translator from here on.
    new NoteTranslator(*m_language, m_engine.get());
    logStartupPhase("QML engine made");
    // The menu bar is part of the window's QML; it follows the language by itself.
    // A preview must not make the user's own tuvelle start at login.
    if (!preview)
        m_login = std::make_unique<LoginItem>();
    m_menu = std::make_unique<AppMenu>(*m_language, m_login.get());
    connect(m_menu.get(), &AppMenu::showWindowRequested, this, &AppDelegate::showWindow);
    connect(m_menu.get(), &AppMenu::newNoteRequested, this, &AppDelegate::newNote);
    connect(m_menu.get(), &AppMenu::homeRequested, this, &AppDelegate::home);
    connect(m_menu.get(), &AppMenu::historyRequested, this, &AppDelegate::history);
    connect(m_menu.get(), &AppMenu::undoRequested, m_view->undoBanner(), &UndoBannerModel::undo);
    m_menu->setReminders(m_reminders.get());
    m_window.reset(MainWindow::load(*m_engine, *m_view, *m_menu, *m_sync));
    if (!m_window)
        return false;
    m_menu->setWindow(m_window.get());
    m_window->setTitle(QStringLiteral("tuvelle"));
    m_window->installEventFilter(this);
    centre(*m_window);
    if (!preview)
        m_frame = std::make_unique<FrameAutosave>(*m_window, *m_settings, frameKey);
    m_state->attachWindow(m_window.get());
    connect(m_window.get(), &QQuickWindow::frameSwapped, this, &AppDelegate::afterFirstFrame,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    showWindow();
    return true;
}

void AppDelegate::showWindow()
{
    if (!m_window)
        return;
    if (m_window->windowStates().testFlag(Qt::WindowMinimized))
        m_window->setWindowStates(m_window->windowStates() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
    // A window shown again may have been re-created by the platform: put it back on
    // every workspace and at its level.
    m_state->attachWindow(m_window.get());
    m_view->windowShown();
}

void AppDelegate::newNote()
{
    showWindow();
    emit newNoteRequested();
}

void AppDelegate::home()
{
    showWindow();
    emit homeRequested();
}

void AppDelegate::history()
{
    showWindow();
    emit historyRequested();
}

bool AppDelegate::eventFilter(QObject *watched, QEvent *event)
{
    // Closing only hides: the window and everything in it stay for the next showWindow.
    if (watched == m_window.get() && event->type() == QEvent::Close) {
        event->ignore();
        m_window->hide();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void AppDelegate::afterFirstFrame()
{
    // The icon is for the desktop's panels, not for the window's first frame; drawn from its
    // SVG at every size X asks for, it costs several milliseconds.
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/io.github.tuvelle.Tuvelle.svg")));
    if (auto *desktop = m_engine->singletonInstance<Desktop *>(qmlTypeId("Plumlet", 1, 0, "Desktop")))
        desktop->followPortal();
    buildTray();
    m_reminders->check();
    emit firstFrameShown();
}

void AppDelegate::buildTray()
{
    // Outside a desktop session there is no bus to ask, and connecting would try to launch one.
    if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        return;
    m_trayMenu = std::make_unique<TrayMenu>();
    m_tray = std::make_unique<StatusNotifierItem>(QStringLiteral("tuvelle"), QImage(QStringLiteral(":/brand/brand.png")),
                                                  *m_trayMenu, QDBusConnection::sessionBus());
    connect(m_tray.get(), &StatusNotifierItem::activated, this, &AppDelegate::showWindow);
    // The tray's entries are the menu's own commands.
    connect(m_trayMenu.get(), &TrayMenu::triggered, this, [this](int index) {
        if (index == showEntry)
            m_menu->trigger(int(MenuCommand::showWindow));
        else if (index == quitEntry)
            m_menu->trigger(int(MenuCommand::quit));
    });
    connect(m_language.get(), &NoteLanguage::changed, this, &AppDelegate::retitleTray, Qt::QueuedConnection);
    retitleTray();
    m_tray->show();
}

void AppDelegate::retitleTray()
{
    static_assert(showEntry == 0 && quitEntry == 2);
    m_trayMenu->setLabels({tr("显示便签窗口"), QString(),
                           tr("退出 tuvelle")});
}
