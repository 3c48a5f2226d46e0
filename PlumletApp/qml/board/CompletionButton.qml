import QtQuick
import QtQuick.Controls.Basic
import Plumlet

// The circle that completes an open task or reopens a completed one.
Button {
    id: circle

    required property bool completed
    required property string taskText

    implicitWidth: 22
    implicitHeight: 23
    padding: 0
    focusPolicy: Qt.NoFocus
    Accessible.name: Wording.format(completed ? qsTr("恢复待办：%@") : qsTr("标记完成：%@"), taskText)

    background: null
    contentItem: Item {
        Rectangle {
            anchors.centerIn: parent
            width: 19
            height: 19
            radius: width / 2
            color: circle.completed ? NoteColor.action : NoteColor.faded(NoteColor.surface, 0.24)
            border.width: 1.3
            border.color: circle.completed ? NoteColor.action : NoteColor.faded(NoteColor.secondary, 0.56)

            Symbol {
                anchors.centerIn: parent
                visible: circle.completed
                name: "checkmark"
                size: 10
                color: NoteColor.actionText
            }
        }
    }
}
