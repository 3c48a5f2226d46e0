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

        delegate: Column {
            id: entry
            required property int index
            required property string taskId
            required property string text
            required property string priority
            required property double createdAt
            required property bool hasDue
            required property var dueAt
            required property bool completed
            required property var completedAt

            x: 22
            width: rows.width - 44

            ReorderableTaskRow {
                width: parent.width
                reorderable: list.view.reorderable
                taskId: entry.taskId
                taskText: entry.text
                dragState: list.view.dragState
                words: list.view.words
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
                    dueAt: typeof entry.dueAt === "number" ? entry.dueAt : 0
                    completed: entry.completed
                    completedAt: typeof entry.completedAt === "number" ? entry.completedAt : 0
                    inHistory: !list.view.onBoard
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
        text: list.view.words.t(list.view.emptyKey)
    }
}
