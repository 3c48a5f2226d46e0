pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Plumlet

// The menu bar inside the window, built from the app's menu table. When the language
// changes the table arrives anew and every menu, item and shortcut is made again.
MenuBar {
    id: bar
    required property AppMenu appMenu

    // Key equivalents live on the bar, not on the items, so they work while every menu is closed.
    property var shortcuts: []

    function rebuildShortcuts() {
        for (const shortcut of bar.shortcuts)
            shortcut.destroy()
        const made = []
        for (const menu of bar.appMenu.menus) {
            for (const entry of menu.entries) {
                if (entry.shortcut !== "")
                    made.push(shortcutComponent.createObject(bar, { sequence: entry.shortcut, command: entry.command }))
            }
        }
        bar.shortcuts = made
    }

    Component.onCompleted: rebuildShortcuts()
    Connections {
        target: bar.appMenu
        function onMenusChanged() { bar.rebuildShortcuts() }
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
        leftPadding: 10
        rightPadding: 10
        topPadding: 3
        bottomPadding: 3
        font.pixelSize: 12
        contentItem: Text {
            text: barItem.text
            font: barItem.font
            verticalAlignment: Text.AlignVCenter
            color: barItem.highlighted ? NoteColor.actionText : NoteColor.ink
        }
        background: Rectangle {
            radius: 5
            color: barItem.highlighted ? NoteColor.action : "transparent"
        }
    }

    Component {
        id: shortcutComponent
        Shortcut {
            property int command
            context: Qt.ApplicationShortcut
            onActivated: bar.appMenu.trigger(command)
        }
    }

    Component {
        id: itemComponent
        AppMenuItem {
            onTriggered: bar.appMenu.trigger(command)
        }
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
            Component.onCompleted: {
                for (const entry of modelData.entries) {
                    if (entry.separatorBefore)
                        menu.addItem(separatorComponent.createObject(menu.contentItem))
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
