import QtQuick
import QtQuick.Controls.Basic
import Plumlet

// "Pinned" or "Pin" on a capsule; toggles whether the window floats above others.
Button {
    id: pin

    required property NoteView view
    readonly property bool pinned: view.windowState.pinned
    readonly property color tint: pinned ? NoteColor.actionText : NoteColor.ink

    objectName: "pinButton"
    implicitHeight: 32
    leftPadding: 10
    rightPadding: 10
    topPadding: 0
    bottomPadding: 0
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    text: pinned ? qsTr("已置顶") : qsTr("置顶")
    ToolTip.visible: hovered
    ToolTip.delay: 600
    ToolTip.text: pinned ? qsTr("取消窗口置顶") : qsTr("将便签保持在其他窗口前面")
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: pinned
    onClicked: view.windowState.pinned = !pinned

    FocusRing {
        cornerRadius: pin.height / 2
    }

    contentItem: Row {
        spacing: 4

        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: pin.pinned ? "pin.fill" : "pin"
            size: 13
            color: pin.tint
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: pin.text
            color: pin.tint
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
    }

    background: Rectangle {
        radius: height / 2
        color: pin.pinned ? NoteColor.action : NoteColor.faded(NoteColor.surface, 0.7)
        border.width: 1
        border.color: NoteColor.line
    }
}
