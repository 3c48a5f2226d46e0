import QtQuick
import QtQuick.Controls.Basic
import Plumlet

// Transparency, language and pin, at the trailing end of the brand bar.
Row {
    id: controls

    required property NoteView view

    spacing: 6

    ToolIcon {
        id: transparencyButton
        objectName: "transparencyButton"
        anchors.verticalCenter: parent.verticalCenter
        symbol: "circle.lefthalf.filled"
        tip: qsTr("背景透明度")
        // The panel is made on first use: nothing of it is needed for the first frame.
        onClicked: {
            panelLoader.active = true
            const panel = panelLoader.item
            panel.opened ? panel.close() : panel.open()
        }

        Loader {
            id: panelLoader
            active: false
            sourceComponent: panelComponent
        }

        Component {
            id: panelComponent

            Popup {
                id: panel
                width: 252
                y: transparencyButton.height + 6
                x: Math.min(0, transparencyButton.width - width)
                padding: 16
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
                    view: controls.view
                }
            }
        }
    }

    LanguageMenu {
        anchors.verticalCenter: parent.verticalCenter
        view: controls.view
    }

    PinButton {
        anchors.verticalCenter: parent.verticalCenter
        view: controls.view
    }
}
