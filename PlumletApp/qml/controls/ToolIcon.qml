import QtQuick
import QtQuick.Controls.Basic
import Plumlet

// A round 32 × 32 control in a glass lens holding one symbol; the whole circle is the
// click target.
Button {
    id: tool

    required property string symbol
    property string tip

    implicitWidth: 32
    implicitHeight: 32
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    ToolTip.visible: hovered && tip !== ""
    ToolTip.delay: 600
    ToolTip.text: tip
    Accessible.name: tip

    background: Lens {
        radius: 17
        interactive: true
    }

    contentItem: Item {
        Symbol {
            anchors.centerIn: parent
            name: tool.symbol
            size: 14
            color: NoteColor.ink
        }
    }
}
