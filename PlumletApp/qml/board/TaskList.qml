pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Plumlet

// The visible tasks, each followed by a separator, or the empty state. The list is one
// Tab stop: Up and Down choose the current row, Space completes or reopens it, Return opens
// it in the editor, Alt+Up and Alt+Down move it, the Menu key opens its menu.
Item {
    id: list

    required property NoteView view

    // Gives the keyboard to the list and its current row.
    function takeFocus() {
        rows.forceActiveFocus()
    }

    // The last row left while the list had the keys: they would go nowhere now.
    signal emptiedWithKeys()

    // Pointer height in the list while a drag is over it, -1 otherwise. Within a row's height
    // of the top or bottom edge the list scrolls, so rows off screen can be reached.
    property real dragY: -1
    readonly property real edge: rows.currentItem ? rows.currentItem.height : 60
    readonly property int scrollDirection: dragY < 0 ? 0 : dragY < edge ? -1 : dragY > rows.height - edge ? 1 : 0

    Timer {
        interval: 16
        repeat: true
        running: list.scrollDirection !== 0
        onTriggered: {
            const top = rows.originY
            const bottom = rows.originY + Math.max(0, rows.contentHeight - rows.height)
            rows.contentY = Math.max(top, Math.min(bottom, rows.contentY + list.scrollDirection * 6))
        }
    }

    // One menu serves every row, made the first time one is asked for, so a row costs no
    // menu of its own. It acts on the task it was opened for, whatever the list does meanwhile.
    property NoteMenu rowMenu: null

    // Opens the row menu for the entry at a point in it: Delete on either tab, and first the
    // moves the row can make.
    function openRowMenu(entry, position) {
        if (!list.rowMenu)
            list.rowMenu = rowMenuComponent.createObject(list)
        const menu = list.rowMenu
        menu.taskId = entry.task.id
        menu.canMoveUp = list.view.reorderable && entry.index >= 1
        menu.canMoveDown = list.view.reorderable && entry.index + 1 < rows.count
        menu.returnFocusTo = list.Window.activeFocusItem
        menu.rowAtOpen = entry.index
        const at = entry.mapToItem(list, position.x, position.y)
        menu.popup(at.x, at.y)
    }

    Component {
        id: rowMenuComponent
        NoteMenu {
            id: rowMenu
            objectName: "rowMenu"
            property string taskId
            property bool canMoveUp
            property bool canMoveDown
            // Where the keys were when the menu opened, and the row it was opened for: closed,
            // the menu gives the keys back there, and the list keeps its current row (entering
            // the list from elsewhere starts at the first row).
            property Item returnFocusTo: null
            property int rowAtOpen: -1
            onClosed: {
                const current = rows.currentIndex >= 0 ? rows.currentIndex : rowMenu.rowAtOpen
                if (rowMenu.returnFocusTo && rowMenu.returnFocusTo.visible && rowMenu.returnFocusTo.enabled)
                    rowMenu.returnFocusTo.forceActiveFocus()
                if (rows.activeFocus)
                    rows.currentIndex = Math.min(current, rows.count - 1)
            }
            // One repeater for every entry, so the entries keep their order when the menu is
            // opened for another row.
            Repeater {
                model: [
                    { key: "上移", icon: "arrow.up", name: "rowMoveUp", available: rowMenu.canMoveUp },
                    { key: "下移", icon: "arrow.down", name: "rowMoveDown", available: rowMenu.canMoveDown },
                    { key: "删除", icon: "trash", name: "rowDelete", available: true },
                ].filter((action) => action.available)
                delegate: AppMenuItem {
                    required property var modelData
                    objectName: modelData.name
                    text: qsTr(modelData.key)
                    symbol: modelData.icon
                    onTriggered: {
                        if (modelData.name === "rowMoveUp")
                            list.view.moveUp(rowMenu.taskId)
                        else if (modelData.name === "rowMoveDown")
                            list.view.moveDown(rowMenu.taskId)
                        else
                            list.view.remove(rowMenu.taskId)
                    }
                }
            }
        }
    }

    // A row moved by the keyboard stays the current one and stays in view.
    function moveCurrent(up) {
        const entry = rows.currentItem
        if (!entry || !list.view.reorderable)
            return
        const target = rows.currentIndex + (up ? -1 : 1)
        if (target < 0 || target >= rows.count)
            return
        up ? list.view.moveUp(entry.task.id) : list.view.moveDown(entry.task.id)
        rows.currentIndex = target
        rows.positionViewAtIndex(target, ListView.Contain)
    }

    ListView {
        id: rows
        objectName: "taskList"
        anchors.fill: parent
        visible: count > 0
        clip: true
        model: list.view.tasks
        boundsBehavior: Flickable.StopAtBounds
        reuseItems: true
        // Rows off screen are not bound in advance: a scroll bar drag jumps past them anyway,
        // and every row bound per frame is time taken from that frame.
        cacheBuffer: 0
        activeFocusOnTab: true
        keyNavigationEnabled: true
        // A held key acts once: Delete would take row after row, Space complete one row
        // after another.
        HeldKey {
            id: held
        }
        Keys.onReleased: (event) => held.release(event.key, event.isAutoRepeat)
        // The Delete key takes the current row; undo brings it back.
        Keys.onDeletePressed: (event) => {
            if (!held.repeats(event.key, event.isAutoRepeat) && currentItem)
                list.view.remove(currentItem.task.id)
        }
        highlightFollowsCurrentItem: false
        Accessible.role: Accessible.List
        Accessible.name: qsTr(list.view.navigation.titleKey)

        // Entering the list starts at its first row, whatever rows arrived above it meanwhile;
        // a key let go while the keys were elsewhere is held no longer.
        onActiveFocusChanged: {
            held.forget()
            if (activeFocus && count > 0)
                currentIndex = 0
        }
        onCountChanged: if (count === 0 && activeFocus) list.emptiedWithKeys()

        Keys.onPressed: (event) => {
            // Rows refiltered after the list took the keys leave no current row: start at the first.
            if (rows.currentIndex < 0 && rows.count > 0)
                rows.currentIndex = 0
            const entry = rows.currentItem
            if (!entry)
                return
            if (event.modifiers & Qt.AltModifier && (event.key === Qt.Key_Up || event.key === Qt.Key_Down)) {
                list.moveCurrent(event.key === Qt.Key_Up)
                event.accepted = true
            } else if (event.key === Qt.Key_Space && !held.repeats(event.key, event.isAutoRepeat)) {
                // A completed row leaves the board: the row now in its place becomes current.
                // The last one gone, the keys have gone on and stay there.
                const index = rows.currentIndex
                list.view.toggle(entry.task.id)
                rows.currentIndex = Math.min(index, rows.count - 1)
                if (rows.count > 0)
                    rows.forceActiveFocus()
                event.accepted = true
            } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                list.view.edit(entry.task.id)
                event.accepted = true
            } else if (event.key === Qt.Key_Menu) {
                list.openRowMenu(entry, Qt.point(0, entry.height))
                event.accepted = true
            }
        }
        ScrollBar.vertical: ScrollBar {
            policy: ScrollBar.AsNeeded
        }

        // A row moved by drag or by a move command stays where the eye can follow it.
        Connections {
            target: list.view.tasks
            function onRowsMoved(parent, start, end, destination, row) {
                rows.positionViewAtIndex(row > start ? row - 1 : row, ListView.Contain)
            }
        }

        delegate: Column {
            id: entry
            required property int index
            required property task task

            x: 22
            width: rows.width - 44

            // The current row is the focused element for assistive technologies, named by its text.
            Accessible.role: Accessible.ListItem
            Accessible.name: entry.task.text
            Accessible.focusable: true
            Accessible.focused: activeFocus

            ReorderableTaskRow {
                id: reorderFrame
                width: parent.width
                reorderable: list.view.reorderable
                taskId: entry.task.id
                taskText: entry.task.text
                dragState: list.view.dragState
                canMoveUp: entry.index >= 1
                canMoveDown: entry.index + 1 < rows.count
                onMoveUp: list.view.moveUp(entry.task.id)
                onMoveDown: list.view.moveDown(entry.task.id)
                onMenuRequested: (position) => list.openRowMenu(entry, position)
                // A pressed handle keeps the pointer: the list must not turn the drag into a scroll.
                onHandlePressedChanged: rows.interactive = !handlePressed
                onDragMoved: (y) => list.dragY = mapToItem(rows, 0, y).y
                onDragLeft: list.dragY = -1

                TaskRow {
                    width: parent.width
                    current: rows.activeFocus && entry.ListView.isCurrentItem
                    view: list.view
                    task: entry.task
                    inHistory: !list.view.navigation.onBoard
                }
            }

            Rectangle {
                width: parent.width
                height: 0.7
                color: NoteColor.line
            }
        }
    }

    EmptyState {
        anchors.fill: parent
        visible: rows.count === 0
        symbol: list.view.emptySymbol
        text: qsTr(list.view.emptyKey)
    }
}
