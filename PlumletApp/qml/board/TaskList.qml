pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Plumlet

// The visible tasks, each followed by a separator, or the empty state.
Item {
    id: list

    required property NoteView view

    ListView {
        id: rows
        objectName: "taskList"
        anchors.fill: parent
        visible: count > 0
        clip: true
        model: list.view.tasks
        boundsBehavior: Flickable.StopAtBounds
        reuseItems: true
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
            required property string taskId
            required property string text
            required property string priority
            required property double createdAt
            required property bool hasDue
            required property double dueAt
            required property bool completed
            required property double completedAt

            x: 22
            width: rows.width - 44

            ReorderableTaskRow {
                width: parent.width
                reorderable: list.view.reorderable
                taskId: entry.taskId
                taskText: entry.text
                dragState: list.view.dragState
                canMoveUp: entry.index >= 1
                canMoveDown: entry.index + 1 < rows.count
                onMoveUp: list.view.moveUp(entry.taskId)
                onMoveDown: list.view.moveDown(entry.taskId)
                // A pressed handle keeps the pointer: the list must not turn the drag into a scroll.
                onHandlePressedChanged: rows.interactive = !handlePressed

                TaskRow {
                    width: parent.width
                    view: list.view
                    taskId: entry.taskId
                    text: entry.text
                    priority: entry.priority
                    createdAt: entry.createdAt
                    hasDue: entry.hasDue
                    dueAt: entry.dueAt
                    completed: entry.completed
                    completedAt: entry.completedAt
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
