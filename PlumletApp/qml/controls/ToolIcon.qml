import QtQuick
import QtQuick.Controls.Basic
import Plumlet

// A round 32 × 32 control in a glass lens holding one symbol; the whole circle is the
// click target.
Button {
    id: tool

    required property string symbol
    property string tip
    // While the menu or panel this button opens is up, its tooltip would cover it.
    property bool popupOpen: false

    implicitWidth: 32
    implicitHeight: 32
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    ToolTip.visible: hovered && tip !== "" && !popupOpen
    ToolTip.delay: 600
    ToolTip.text: tip
    Accessible.name: tip

    background: Lens {
        radius: 17
        interactive: true
    }

    FocusRing {
        cornerRadius: 16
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
