import QtQuick
import QtQuick.Controls.Basic
import Plumlet

// A small switch in the accent colour; its label is for assistive technologies only.
Switch {
    id: control
    padding: 0
    spacing: 0
    implicitWidth: indicator.implicitWidth
    implicitHeight: indicator.implicitHeight
    text: Accessible.name
    contentItem: null
    indicator: Rectangle {
        implicitWidth: 26
        implicitHeight: 15
        radius: height / 2
        color: control.checked ? NoteColor.accent : NoteColor.faded(NoteColor.ink, 0.16)
        border.width: control.visualFocus ? 2 : 0
        border.color: NoteColor.faded(NoteColor.accent, 0.5)
        Rectangle {
            x: control.checked ? parent.width - width - 2 : 2
            anchors.verticalCenter: parent.verticalCenter
            width: 11
            height: 11
            radius: 5.5
            color: "white"
            border.width: 0.5
            border.color: NoteColor.faded("black", 0.12)
        }
    }
}
