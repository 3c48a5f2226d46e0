import QtQuick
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
    // The menu is read from its file and made on first use: nothing of it is needed for the
    // first frame.
    onClicked: {
        if (menuLoader.item === null)
            menuLoader.setSource("LanguageChoiceMenu.qml", { button: button })
        const menu = menuLoader.item
        menu.opened ? menu.close() : menu.open()
    }

    Loader {
        id: menuLoader
    }
}
