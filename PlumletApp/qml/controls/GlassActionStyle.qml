import QtQuick
import QtQuick.Controls.Basic
import Plumlet

// The primary button: light text on the action colour, dimmed a little while pressed.
Button {
    id: action

    implicitHeight: Math.max(32, implicitContentHeight)
    leftPadding: 15
    rightPadding: 15
    topPadding: 0
    bottomPadding: 0

    contentItem: Text {
        text: action.text
        color: NoteColor.actionText
        font.pixelSize: 13
        font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    FocusRing {
        cornerRadius: action.height / 2
    }

    background: Rectangle {
        radius: height / 2
        color: NoteColor.action
        opacity: action.pressed ? 0.8 : 1
    }
}
