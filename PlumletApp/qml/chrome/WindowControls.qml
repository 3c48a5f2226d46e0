import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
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
        popupOpen: panelLoader.item?.visible ?? false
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

            // 252 wide unless a language's words need more; never wider than the window.
            Popup {
                id: panel
                width: Math.min(Math.max(252, implicitContentWidth + leftPadding + rightPadding),
                                (T.Overlay.overlay?.width ?? Number.MAX_VALUE) - 2 * margins)
                y: transparencyButton.height + 6
                x: Math.min(0, transparencyButton.width - width)
                margins: 6
                padding: 16
                focus: true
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
