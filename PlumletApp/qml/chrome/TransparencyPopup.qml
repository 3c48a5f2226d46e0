import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Plumlet

// The transparency panel under its button: 252 wide unless a language's words need more,
// never wider than the window. Read from its file on first use, not with the window.
Popup {
    id: panel

    required property NoteView view
    // The button the panel opens under.
    required property Item button

    width: Math.min(Math.max(252, implicitContentWidth + leftPadding + rightPadding),
                    (T.Overlay.overlay?.width ?? Number.MAX_VALUE) - 2 * margins)
    y: button.height + 6
    x: Math.min(0, button.width - width)
    objectName: "transparencyPanel"
    margins: 6
    padding: 16
    focus: true
    KeysReturn {
        target: panel
    }
    background: Rectangle {
        radius: 12
        color: NoteColor.surface
        border.width: 1
        border.color: NoteColor.line
        SoftShadow {
            anchors.fill: parent
            z: -1
            radius: 12
            strength: 0.12
            spread: 4
            offsetY: 2
        }
    }
    contentItem: TransparencyPanel {
        view: panel.view
    }
}
