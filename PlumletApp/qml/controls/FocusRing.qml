import QtQuick
import Plumlet

// The keyboard focus ring: an accent outline just outside the control it sits in, shown
// while that control has the focus from the keyboard (Tab, arrows), not from a click.
Rectangle {
    property bool shown: parent?.visualFocus ?? false
    property real cornerRadius: 6

    x: -2
    y: -2
    width: (parent?.width ?? 0) + 4
    height: (parent?.height ?? 0) + 4
    radius: cornerRadius + 2
    color: "transparent"
    border.width: 2
    border.color: NoteColor.accent
    visible: shown
}
