import QtQuick
import Plumlet

// The window background: the desktop (frosted where a compositor shows it, a plain veil
// where none does), a veil gradient, and the note's paper whose strength follows the
// transparency setting. With Reduce Transparency only the opaque paper.
Item {
    id: surface

    property real transparency: 0
    readonly property bool reduced: Desktop.reduceTransparency
    readonly property bool dark: NoteColor.dark

    Rectangle {
        anchors.fill: parent
        visible: !surface.reduced
        color: NoteColor.faded(NoteColor.veil, Desktop.translucentWindows ? 0.48 : 1)
    }

    DiagonalGradient {
        anchors.fill: parent
        visible: !surface.reduced
        colors: [NoteColor.faded(NoteColor.veil, surface.dark ? 0.42 : 0.32),
                 NoteColor.faded(NoteColor.veil, surface.dark ? 0.28 : 0.15),
                 NoteColor.faded(NoteColor.veil, 0.25)]
    }

    Rectangle {
        anchors.fill: parent
        color: NoteColor.surface
        opacity: surface.reduced ? 1 : 1 - surface.transparency
    }
}
