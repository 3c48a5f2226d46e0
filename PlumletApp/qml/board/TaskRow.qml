import QtQuick
import QtQuick.Controls.Basic
import Plumlet

// One task: the completion circle, then its text with the priority badge and a line of
// dates. The row only calls the view; it knows nothing of the store.
Item {
    id: row

    required property NoteView view
    required property task task
    required property bool inHistory
    // The list's current row while the list has the keyboard: drawn with the focus ring.
    property bool current: false

    implicitHeight: Math.max(circle.height, content.height) + 26

    HoverHandler {
        id: hover
    }

    // Shown only while hovered or current: a row at rest draws nothing here.
    Rectangle {
        anchors.fill: parent
        visible: hover.hovered || row.current
        radius: 10
        color: hover.hovered ? NoteColor.faded(NoteColor.surface, 0.2) : "transparent"
        border.width: row.current ? 2 : 0
        border.color: NoteColor.accent
    }

    CompletionButton {
        id: circle
        y: 13
        completed: row.task.completed
        taskText: row.task.text
        onClicked: row.view.toggle(row.task.id)
    }

    // The text area, empty parts included, opens the task in the editor.
    MouseArea {
        objectName: "edit-" + row.task.id
        x: content.x
        width: content.width
        height: row.height
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: row.view.edit(row.task.id)
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("查看和编辑待办")
        Accessible.description: row.task.text
        Accessible.onPressAction: row.view.edit(row.task.id)
        ToolTip.visible: containsMouse
        ToolTip.delay: 700
        ToolTip.text: qsTr("查看和编辑待办")
    }

    Column {
        id: content
        x: circle.width + 11
        y: 13
        width: row.width - x
        spacing: 6

        Item {
            width: parent.width
            height: Math.max(title.height, badge.y + badge.height)

            ReadText {
                id: title
                width: parent.width - badge.width - 7
                text: row.task.text
                // At the leading edge of the interface whatever the text's own direction.
                horizontalAlignment: Text.AlignLeft
                color: row.task.completed ? NoteColor.secondary : NoteColor.ink
                font.pixelSize: 14
                font.weight: row.task.priorityLevel === Todo.Priority.high ? Font.DemiBold : Font.Medium
                font.strikeout: row.task.completed
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }

            PriorityBadge {
                id: badge
                anchors.right: parent.right
                y: Math.max(0, title.baselineOffset - baselineOffset)
                priority: row.task.priorityLevel
                label: qsTr(row.task.priorityKey)
            }
        }

        Loader {
            width: parent.width
            sourceComponent: row.inHistory ? historyLine : boardLine
        }
    }

    Component {
        id: boardLine
        BoardDateLine {
            createdAt: row.task.createdAt
            hasDue: row.task.hasDue
            dueAt: row.task.dueAt
        }
    }

    Component {
        id: historyLine
        HistoryDateLine {
            createdAt: row.task.createdAt
            hasDue: row.task.hasDue
            dueAt: row.task.dueAt
            completed: row.task.completed
            completedAt: row.task.completedAt
        }
    }
}
