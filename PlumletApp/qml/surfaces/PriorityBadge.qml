import QtQuick
import Plumlet

// A small capsule with a dot and the priority's name, in the priority's tint.
Rectangle {
    id: badge

    required property int priority
    required property string label
    readonly property color tint: NoteColor.priorityTint(priority)

    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 8
    baselineOffset: row.y + name.y + name.baselineOffset
    radius: height / 2
    color: NoteColor.faded(tint, 0.09)
    border.width: 0.65
    border.color: NoteColor.faded(tint, 0.14)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 5
            height: 5
            radius: 2.5
            color: badge.tint
        }

        ReadText {
            id: name
            text: badge.label
            color: badge.tint
            font.pixelSize: 11
            font.weight: Font.DemiBold
        }
    }
}
