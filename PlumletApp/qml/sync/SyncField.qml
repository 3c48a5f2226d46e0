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

    // Drawn in the palette's colours, so it reads in the dark appearance too.
    TextField {
        id: input
        Layout.fillWidth: true
        font.pixelSize: 13
        color: NoteColor.ink
        placeholderTextColor: NoteColor.faded(NoteColor.secondary, 0.8)
        selectionColor: NoteColor.faded(NoteColor.accent, 0.35)
        selectedTextColor: NoteColor.ink
        selectByMouse: true
        background: Rectangle {
            implicitHeight: 34
            radius: 8
            color: NoteColor.surface
            border.width: 1
            border.color: input.activeFocus ? NoteColor.accent : NoteColor.line
        }
        Accessible.name: field.label
        onAccepted: field.accepted()
    }
}
