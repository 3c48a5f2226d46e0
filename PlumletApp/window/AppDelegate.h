#pragma once

#include <QObject>
#include <QQuickWindow>
#include <QSettings>
#include <memory>

class AppMenu;
class DataFileWatcher;
class NotificationService;
class Reminders;
class FrameAutosave;
class LoginItem;
class NoteLanguage;
class NoteView;
class QQmlEngine;
class StatusNotifierItem;
class SyncController;
class TodoStore;
class TrayMenu;
class WindowState;

// Owns everything that lives as long as the process: settings, window state, store,
// language, the main view and its one window, which is hidden on close, never destroyed.
// Only what the first frame shows is made before it; the rest (the window's and the tray's
// icons, anything on D-Bus) waits for firstFrameShown.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    explicit AppDelegate(QObject *parent = nullptr);
    ~AppDelegate() override;

    // Builds everything in launch order and shows the window; false if the window's QML
    // could not be loaded.
    bool launch();
    QQuickWindow *window() const { return m_window.get(); }

public slots:
    void showWindow();
    void newNote();
    void home();
    void history();

signals:
    void newNoteRequested();
    void homeRequested();
    void historyRequested();
    // The window has put its first frame on screen: time to make what it does not show.
    void firstFrameShown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void afterFirstFrame();
    void buildTray();
    void retitleTray();

    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<WindowState> m_state;
    std::unique_ptr<TodoStore> m_store;
    std::unique_ptr<NoteLanguage> m_language;
    std::unique_ptr<NoteView> m_view;
    std::unique_ptr<SyncController> m_sync;
    std::unique_ptr<LoginItem> m_login; // none in a preview run
    std::unique_ptr<DataFileWatcher> m_watcher;
    std::unique_ptr<NotificationService> m_notifications;
    std::unique_ptr<Reminders> m_reminders;
    std::unique_ptr<AppMenu> m_menu;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<FrameAutosave> m_frame;
    std::unique_ptr<TrayMenu> m_trayMenu;
    std::unique_ptr<StatusNotifierItem> m_tray;
};
