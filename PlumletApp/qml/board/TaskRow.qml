import QtQuick
import QtQuick.Controls.Basic
import Plumlet

// One task: the completion circle, then its text with the priority badge and a line of
// dates. The row only calls the view; it knows nothing of the store.
Item {
    id: row

    required property NoteView view
    required property string taskId
    required property string text
    required property string priority
    required property double createdAt
    required property bool hasDue
    required property double dueAt
    required property bool completed
    required property double completedAt
    required property bool inHistory

    implicitHeight: Math.max(circle.height, content.height) + 26

    HoverHandler {
        id: hover
    }

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: hover.hovered ? NoteColor.faded(NoteColor.surface, 0.2) : "transparent"
    }

    CompletionButton {
        id: circle
        y: 13
        completed: row.completed
        taskText: row.text
        onClicked: row.view.toggle(row.taskId)
    }

    // The text area, empty parts included, opens the task in the editor.
    MouseArea {
        objectName: "edit-" + row.taskId
        x: content.x
        width: content.width
        height: row.height
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: row.view.edit(row.taskId)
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

            Text {
                id: title
                width: parent.width - badge.width - 7
                text: row.text
                color: row.completed ? NoteColor.secondary : NoteColor.ink
                font.pixelSize: 14
                font.weight: row.priority === "high" ? Font.DemiBold : Font.Medium
                font.strikeout: row.completed
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }

            PriorityBadge {
                id: badge
                anchors.right: parent.right
                y: Math.max(0, title.baselineOffset - baselineOffset)
                value: row.priority
                label: row.priority === "high" ? qsTr("高优先") : row.priority === "low" ? qsTr("低优先") : qsTr("普通")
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
            createdAt: row.createdAt
            hasDue: row.hasDue
            dueAt: row.dueAt
        }
    }

    Component {
        id: historyLine
        HistoryDateLine {
            createdAt: row.createdAt
            hasDue: row.hasDue
            dueAt: row.dueAt
            completed: row.completed
            completedAt: row.completedAt
        }
    }
}
