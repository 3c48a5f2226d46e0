#include "menu/AppMenu.h"

#include "Language/NoteLanguage.h"
#include "menu/LoginItem.h"

#include <QGuiApplication>
#include <QKeyEvent>

AppMenu::AppMenu(NoteLanguage &language, LoginItem *login, QObject *parent)
    : QObject(parent), m_login(login)
{
    connect(&language, &NoteLanguage::changed, this, &AppMenu::rebuild);
    rebuild();
}

void AppMenu::setWindow(QWindow *window)
{
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

bool AppMenu::eventFilter(QObject *, QEvent *event)
{
    // A text field claims Ctrl+Z before the menu's key equivalent can; with no typing to
    // take back it lets the key through, and Undo takes back the latest completion or
    // deletion instead.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Undo)
        && !focusedTextCanUndo()) {
        event->ignore();
        return true;
    }
    return false;
}

void AppMenu::rebuild()
{
    QVariantList menus;
    for (const MenuSection &section : menuTable()) {
        QVariantList entries;
        for (const MenuEntry &entry : section.entries) {
            const bool login = entry.command == MenuCommand::openAtLogin;
            entries.append(QVariantMap{
                {QStringLiteral("title"), tr(entry.titleKey)},
                {QStringLiteral("command"), int(entry.command)},
                {QStringLiteral("shortcut"), QString::fromLatin1(entry.shortcut)},
                {QStringLiteral("separatorBefore"), entry.separatorBefore},
                {QStringLiteral("checkable"), entry.checkable},
                {QStringLiteral("checked"), login && m_login && m_login->isEnabled()},
                {QStringLiteral("enabled"), !login || m_login},
                // "Remind Me Early" goes first in the group of the app's own settings.
                {QStringLiteral("remindersBefore"), login},
            });
        }
        menus.append(QVariantMap{
            {QStringLiteral("title"), section.translated ? tr(section.title) : QString::fromUtf8(section.title)},
            {QStringLiteral("entries"), entries},
        });
    }
    m_menus = menus;
    emit menusChanged();
}

void AppMenu::trigger(int command)
{
    switch (MenuCommand(command)) {
    case MenuCommand::about:
        emit aboutRequested();
        return;
    case MenuCommand::sync:
        emit syncRequested();
        return;
    case MenuCommand::openAtLogin:
        // The check mark shows what is on disk, whether or not the change could be made. The
        // menus are made anew once the triggering item is done with its click.
        if (m_login) {
            m_login->setEnabled(!m_login->isEnabled());
            QMetaObject::invokeMethod(this, &AppMenu::rebuild, Qt::QueuedConnection);
        }
        return;
    case MenuCommand::hide:
    case MenuCommand::closeWindow:
        // The one window is only ever hidden; the app keeps running behind the tray icon.
        if (m_window)
            m_window->hide();
        return;
    case MenuCommand::quit:
        // exit(), not quit(): quit() first closes every window, and the note's window only
        // hides when closed, which would turn the quit down.
        QCoreApplication::exit(0);
        return;
    case MenuCommand::minimize:
        if (m_window)
            m_window->showMinimized();
        return;
    case MenuCommand::showWindow:
        emit showWindowRequested();
        return;
    case MenuCommand::newNote:
        emit newNoteRequested();
        return;
    case MenuCommand::home:
        emit homeRequested();
        return;
    case MenuCommand::history:
        emit historyRequested();
        return;
    case MenuCommand::undo:
        // A text field takes back its own typing; elsewhere, or in a field with no typing to
        // take back (the quick field has the keys while tasks are completed with the pointer),
        // Undo takes back the latest completion or deletion the banner offers.
        if (!focusedTextCanUndo() || !sendToFocusedText("undo"))
            emit undoRequested();
        return;
    case MenuCommand::redo:
        sendToFocusedText("redo");
        return;
    case MenuCommand::cut:
        sendToFocusedText("cut");
        return;
    case MenuCommand::copy:
        sendToFocusedText("copy");
        return;
    case MenuCommand::paste:
        sendToFocusedText("paste");
        return;
    case MenuCommand::selectAll:
        sendToFocusedText("selectAll");
        return;
    }
}

bool AppMenu::focusedTextCanUndo()
{
    const QObject *focused = QGuiApplication::focusObject();
    return focused && focused->property("canUndo").toBool();
}

bool AppMenu::sendToFocusedText(const char *method)
{
    // Text fields and text areas answer these; any other focused item simply ignores them.
    if (QObject *focused = QGuiApplication::focusObject()) {
        const QMetaObject *meta = focused->metaObject();
        if (meta->indexOfMethod(QByteArray(method) + "()") >= 0)
            return QMetaObject::invokeMethod(focused, method);
    }
    return false;
}
