import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Plumlet

// One of the three priority choices; the three share the row equally.
AbstractButton {
    id: button
    required property int priority
    required property string label
    required property bool selected

    readonly property color tint: NoteColor.priorityTint(priority)

    Layout.fillWidth: true
    Layout.preferredWidth: 1
    implicitHeight: 29
    checkable: false
    Accessible.role: Accessible.RadioButton
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: selected

    FocusRing {
        cornerRadius: 8
    }

    background: Rectangle {
        radius: 8
        color: button.selected ? NoteColor.faded(button.tint, 0.12) : NoteColor.faded(NoteColor.surface, 0.23)
        border.width: 1
        border.color: button.selected ? NoteColor.faded(button.tint, 0.65) : NoteColor.line
    }

    contentItem: Item {
        implicitWidth: content.implicitWidth
        implicitHeight: content.implicitHeight
        Row {
            id: content
            anchors.centerIn: parent
            spacing: 6
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: button.selected ? "checkmark.circle.fill" : "circle"
                size: 12
                color: button.selected ? button.tint : NoteColor.secondary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.label
                font.pixelSize: 12
                font.weight: Font.Medium
                color: button.selected ? button.tint : NoteColor.secondary
                elide: Text.ElideRight
            }
        }
    }
}
