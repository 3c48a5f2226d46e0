import QtQuick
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
        // The panel is read from its file and made on first use: nothing of it is needed for
        // the first frame.
        onClicked: {
            if (panelLoader.item === null)
                panelLoader.setSource("TransparencyPopup.qml", { view: controls.view, button: transparencyButton })
            const panel = panelLoader.item
            panel.opened ? panel.close() : panel.open()
        }

        Loader {
            id: panelLoader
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
