import QtQuick
import Plumlet

// The glass frame put behind controls. Without the newer glass effect: a thin frosted
// fill, a light diagonal outline and a soft shadow; with Reduce Transparency: the opaque
// note colour and a plain line.
Item {
    id: lens

    property real radius: 0
    // Only the newer glass effect reacts to the pointer; kept for the callers that ask.
    property bool interactive: false
    readonly property bool reduced: Desktop.reduceTransparency

    SoftShadow {
        anchors.fill: parent
        visible: !lens.reduced
        radius: lens.radius
        strength: 0.09
        spread: 3
    }

    Rectangle {
        anchors.fill: parent
        radius: lens.radius
        color: lens.reduced ? NoteColor.surface : NoteColor.faded(NoteColor.surface, 0.38)
    }

    DiagonalGradient {
        anchors.fill: parent
        radius: lens.radius
        outlineWidth: 1
        colors: lens.reduced ? [NoteColor.line]
                             : [Qt.rgba(1, 1, 1, 0.86), Qt.rgba(1, 1, 1, 0.18), Qt.rgba(1, 1, 1, 0.55)]
    }
}
