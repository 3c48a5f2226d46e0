import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Plumlet

// One labelled text field of the sync dialog.
ColumnLayout {
    id: field

    required property string label
    property alias text: input.text
    property alias placeholderText: input.placeholderText
    property alias echoMode: input.echoMode
    property alias inputMethodHints: input.inputMethodHints
    signal accepted()

    function forceActiveFocus() { input.forceActiveFocus() }

    spacing: 3

    Text {
        text: field.label
        color: NoteColor.secondary
        font.pixelSize: 11
    }

    TextField {
        id: input
        Layout.fillWidth: true
        font.pixelSize: 13
        color: NoteColor.ink
        selectByMouse: true
        Accessible.name: field.label
        onAccepted: field.accepted()
    }
}
