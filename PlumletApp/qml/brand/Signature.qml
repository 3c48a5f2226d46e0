import QtQuick
import Plumlet

// The footer; its two lines read the same in every language.
Item {
    implicitHeight: lines.implicitHeight + 9 + 14

    Column {
        id: lines
        anchors.right: parent.right
        anchors.rightMargin: 21
        anchors.top: parent.top
        anchors.topMargin: 9
        spacing: 3

        ReadText {
            anchors.right: parent.right
            text: "From: mosswick"
            color: NoteColor.faded(NoteColor.secondary, 0.78)
            font.pixelSize: 9
            font.family: "monospace"
        }

        ReadText {
            anchors.right: parent.right
            text: "Leave the world a little better."
            color: NoteColor.faded(NoteColor.secondary, 0.78)
            font.pixelSize: 11
            font.family: "serif"
            font.italic: true
        }
    }
}
