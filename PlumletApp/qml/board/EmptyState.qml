import QtQuick
import Plumlet

// A symbol on a faint circle and one line saying why the list is empty.
Item {
    id: empty

    required property string symbol
    required property string text

    Column {
        anchors.centerIn: parent
        width: parent.width
        spacing: 10

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 49
            height: 49
            radius: width / 2
            color: NoteColor.faded(NoteColor.accent, 0.1)

            Symbol {
                anchors.centerIn: parent
                name: empty.symbol
                size: 26
                color: NoteColor.accent
            }
        }

        ReadText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: empty.text
            color: NoteColor.secondary
            font.pixelSize: 14
            font.weight: Font.Medium
            wrapMode: Text.Wrap
        }
    }
}
