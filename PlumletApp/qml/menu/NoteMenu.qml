import QtQuick
import QtQuick.Controls.Basic
import Plumlet

// A menu on the note's paper: rounded, outlined, in the palette's colours.
Menu {
    id: menu
    padding: 4
    background: Rectangle {
        implicitWidth: 180
        radius: 8
        color: NoteColor.surface
        border.width: 1
        border.color: NoteColor.line
    }
}
