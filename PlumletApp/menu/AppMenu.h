#pragma once

#include "menu/MenuTable.h"
#include "reminders/Reminders.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QVariantList>
#include <QWindow>

class LoginItem;
class NoteLanguage;

// The in-window menu bar: the menu table worded in the display language, rebuilt whenever
// the language changes, and the commands its items run.
class AppMenu : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made once at start-up")
    Q_PROPERTY(QVariantList menus READ menus NOTIFY menusChanged)
    Q_PROPERTY(QString version READ version CONSTANT)
    // Behind "Remind Me Early", in the application menu after About; none in a bare window.
    Q_PROPERTY(Reminders *reminders READ reminders CONSTANT)

public:
    // Without a login item (a preview run) "Open at Login" is shown disabled.
    explicit AppMenu(NoteLanguage &language, LoginItem *login = nullptr, QObject *parent = nullptr);

    // Each menu: {title, entries: [{title, command, shortcut, separatorBefore, checkable,
    // checked, enabled}]}.
    QVariantList menus() const { return m_menus; }
    // The window whose commands these are; its text fields pass Undo on to the menu when
    // they have no typing of their own to take back.
    void setWindow(QWindow *window);
    // Set before the window's QML is loaded.
    void setReminders(Reminders *reminders) { m_reminders = reminders; }
    Reminders *reminders() const { return m_reminders; }
    // For the About dialog.
    static QString version() { return QStringLiteral(TUVELLE_VERSION); }

    Q_INVOKABLE void trigger(int command);

public slots:
    void rebuild();

signals:
    void menusChanged();
    void aboutRequested();
    void syncRequested();
    // The app's own commands; the delegate brings the window back before acting on them.
    void showWindowRequested();
    void newNoteRequested();
    void homeRequested();
    void historyRequested();
    // Undo with no text field focused, or one with no typing to take back.
    void undoRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether a focused text item took the command.
    bool sendToFocusedText(const char *method);
    static bool focusedTextCanUndo();

    LoginItem *m_login;
    QPointer<QWindow> m_window;
    Reminders *m_reminders = nullptr;
    QVariantList m_menus;
};
