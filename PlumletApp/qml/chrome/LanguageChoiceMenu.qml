import QtQuick
import QtQuick.Controls.Basic
import Plumlet

// One item per language choice under the globe button, a checkmark beside the current one.
// Read from its file on first use, not with the window.
Menu {
    id: menu
    // The button the menu opens under.
    required property Item button

    objectName: "languageMenu"

    y: button.height + 6
    x: Math.min(0, button.width - width)

    KeysReturn {
        target: menu
    }

    background: Rectangle {
        implicitWidth: 190
        radius: 10
        color: NoteColor.surface
        border.width: 1
        border.color: NoteColor.line
    }

    Repeater {
        model: Wording.choices

        MenuItem {
            id: choice
            required property var modelData
            readonly property bool current: Wording.selection === modelData.raw

            text: modelData.raw === "system" ? qsTr("跟随系统") : modelData.nativeName
            onTriggered: Wording.selection = modelData.raw
            Accessible.checkable: true
            Accessible.checked: current

            indicator: Symbol {
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                visible: choice.current
                name: "checkmark"
                size: 12
                color: NoteColor.accent
            }

            contentItem: Text {
                leftPadding: 22
                text: choice.text
                color: NoteColor.ink
                font.pixelSize: 13
                verticalAlignment: Text.AlignVCenter
            }

            background: Rectangle {
                color: choice.highlighted ? NoteColor.faded(NoteColor.accent, 0.14) : "transparent"
                radius: 6
            }
        }
    }
}
