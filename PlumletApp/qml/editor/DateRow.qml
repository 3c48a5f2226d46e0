import QtQuick
import QtQuick.Layouts
import Plumlet

// One line of the editor's dates: a label on the left, its value on the right.
RowLayout {
    id: row
    required property string label
    required property string value

    Layout.fillWidth: true

    ReadText {
        text: row.label
        font.pixelSize: 11
        color: NoteColor.secondary
    }
    Item { Layout.fillWidth: true }
    ReadText {
        objectName: row.objectName + "-value"
        text: row.value
        font.pixelSize: 11
        color: NoteColor.secondary
    }
}
