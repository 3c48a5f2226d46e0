pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Plumlet

// The menu bar inside the window, built from the app's menu table. When the language
// changes the table arrives anew and every menu and item is made again.
// A menu borrows the keyboard only while it is open: when it closes, the control that had
// the focus before gets it back, and the Edit commands act on that control.
MenuBar {
    id: bar
    required property AppMenu appMenu
    // While a modal box is up the key equivalents wait: the box takes the keys.
    property bool blocked: false
    // No menu is open on the first frame: the menus' items are made after it (or when a
    // menu opens first), the key equivalents with the bar, so they act at once.
    property bool itemsWanted: true
    // The control outside the menus that had the keyboard last.
    property Item lastFocus: null
    // Where open menus and popups live.
    readonly property Item overlay: T.Overlay.overlay

    // The bar or one of its menus; a dialog opened from a menu shares the overlay with the
    // menus but is not one of them, and keeps the focus it takes.
    function insideMenus(item) {
        for (let ancestor = item; ancestor; ancestor = ancestor.parent) {
            if (ancestor === bar || ancestor.holdsMenuItems === true)
                return true
            if (ancestor.parent === bar.overlay) {
                for (let index = 0; index < ancestor.children.length; ++index) {
                    if (ancestor.children[index].holdsMenuItems === true)
                        return true
                }
                return false
            }
        }
        return false
    }

    function anyMenuOpen() {
        for (let i = 0; i < bar.count; ++i) {
            if (bar.menuAt(i)?.opened)
                return true
        }
        return false
    }

    function closeMenus() {
        for (let i = 0; i < bar.count; ++i)
            bar.menuAt(i)?.close()
    }

    function restoreFocus() {
        const window = bar.Window.window
        const focused = window ? window.activeFocusItem : null
        if (focused && focused !== window.contentItem && !bar.insideMenus(focused))
            return
        if (bar.lastFocus && bar.lastFocus.visible && bar.lastFocus.enabled)
            bar.lastFocus.forceActiveFocus()
        else if (window)
            window.contentItem.forceActiveFocus()
    }

    readonly property Item focused: Window.activeFocusItem
    onFocusedChanged: {
        if (focused && focused !== Window.contentItem && !insideMenus(focused))
            lastFocus = focused
    }

    // F10 opens the first menu; the arrow keys then walk the bar and the items.
    Shortcut {
        sequence: "F10"
        enabled: !bar.blocked
        onActivated: bar.itemAt(0)?.triggered()
    }

    // Key equivalents live on the bar, not on the items, so they work while every menu is
    // closed. They do not depend on the language: made once, they outlive every rebuild of
    // the menus.
    Component.onCompleted: {
        for (const menu of bar.appMenu.menus) {
            for (const entry of menu.entries) {
                if (entry.shortcut !== "")
                    shortcutComponent.createObject(bar, { sequence: entry.shortcut, command: entry.command })
            }
        }
    }

    background: Rectangle {
        implicitHeight: 24
        color: NoteColor.faded(NoteColor.surface, 0.55)
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: NoteColor.line
        }
    }

    delegate: MenuBarItem {
        id: barItem
        // The bar leaves its last title marked once a menu closes and the keys go back.
        readonly property bool marked: highlighted && (hovered || bar.activeFocus || (menu?.visible ?? false))
        objectName: "menuTitle-" + text
        leftPadding: 10
        rightPadding: 10
        topPadding: 3
        bottomPadding: 3
        font.pixelSize: 12
        contentItem: Text {
            text: barItem.text
            font: barItem.font
            verticalAlignment: Text.AlignVCenter
            color: barItem.marked ? NoteColor.actionText : NoteColor.ink
        }
        background: Rectangle {
            radius: 5
            color: barItem.marked ? NoteColor.action : "transparent"
        }
    }

    Component {
        id: shortcutComponent
        Shortcut {
            property int command
            context: Qt.ApplicationShortcut
            enabled: !bar.blocked
            // As with a click on an item, the open menu goes away before the command runs.
            onActivated: {
                bar.closeMenus()
                bar.appMenu.trigger(command)
            }
        }
    }

    Component {
        id: itemComponent
        AppMenuItem {
            onTriggered: {
                bar.restoreFocus()
                bar.appMenu.trigger(command)
            }
        }
    }

    Component {
        id: remindEarlyComponent
        RemindEarlyMenu {}
    }

    Component {
        id: separatorComponent
        MenuSeparator {
            topPadding: 3
            bottomPadding: 3
            contentItem: Rectangle {
                implicitHeight: 1
                color: NoteColor.line
            }
        }
    }

    Instantiator {
        model: bar.appMenu.menus
        delegate: NoteMenu {
            id: menu
            required property var modelData
            required property int index
            title: modelData.title
            menuBar: bar
            // After the bar has finished closing, which hands its title the focus. Walking the
            // bar closes one menu as the next opens: the open one keeps the keys.
            onClosed: Qt.callLater(() => {
                if (!bar.anyMenuOpen())
                    bar.restoreFocus()
            })
            // The items are made once the bar wants them, or as the menu first opens.
            property bool filled: false
            readonly property bool wanted: bar.itemsWanted
            onWantedChanged: fill()
            onAboutToShow: fill()
            Component.onCompleted: if (wanted) fill()

            function fill() {
                if (filled)
                    return
                filled = true
                for (const entry of modelData.entries) {
                    if (entry.separatorBefore)
                        menu.addItem(separatorComponent.createObject(menu.contentItem))
                    if (entry.remindersBefore && bar.appMenu.reminders)
                        menu.addMenu(remindEarlyComponent.createObject(menu, { reminders: bar.appMenu.reminders }))
                    menu.addItem(itemComponent.createObject(menu.contentItem, {
                        text: entry.title, shortcutText: entry.shortcut, command: entry.command,
                        checkable: entry.checkable, checked: entry.checked, enabled: entry.enabled,
                        objectName: "menuItem-" + entry.command
                    }))
                }
            }
        }
        onObjectAdded: (index, menu) => bar.insertMenu(index, menu)
        onObjectRemoved: (index, menu) => bar.removeMenu(menu)
    }
}
