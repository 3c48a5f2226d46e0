import QtQuick
import QtQuick.Controls.Basic
import Plumlet

// The globe button and its menu: one item per language choice, a checkmark beside the
// current one.
ToolIcon {
    id: button

    required property NoteView view

    objectName: "languageButton"
    symbol: "globe"
    tip: qsTr("语言")
    popupOpen: menuLoader.item?.visible ?? false
    // The menu is made on first use: nothing of it is needed for the first frame.
    onClicked: {
        menuLoader.active = true
        const menu = menuLoader.item
        menu.opened ? menu.close() : menu.open()
    }

    Loader {
        id: menuLoader
        active: false
        sourceComponent: menuComponent
    }

    Component {
        id: menuComponent

        Menu {
            id: menu
            y: button.height + 6
            x: Math.min(0, button.width - width)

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
    }
}
