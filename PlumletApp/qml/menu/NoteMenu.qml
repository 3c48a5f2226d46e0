import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Plumlet

// A menu on the note's paper: rounded, outlined, in the palette's colours. It is as wide as
// its widest item, title and key equivalent side by side, and never wider than the window,
// which draws it; only what still cannot fit is elided.
Menu {
    id: menu
    padding: 4
    margins: 0
    width: Math.min(Math.max(180, widestItem() + leftPadding + rightPadding),
                    T.Overlay.overlay?.width ?? Number.MAX_VALUE)

    function widestItem() {
        let widest = 0
        for (let index = 0; index < menu.count; ++index)
            widest = Math.max(widest, menu.itemAt(index)?.implicitWidth ?? 0)
        return widest
    }

    // The menu bar this menu belongs to, if any. Escape closes the menu through its title, so
    // the bar knows the menu is closed even while the pointer rests on the title; otherwise
    // the bar takes the next click on a title for a close.
    property MenuBar menuBar: null

    function closeByKey() {
        for (let index = 0; menu.menuBar && index < menu.menuBar.count; ++index) {
            if (menu.menuBar.menuAt(index) === menu) {
                menu.menuBar.itemAt(index).triggered()
                return
            }
        }
        menu.close()
    }

    // Whether some item shows a symbol or a check mark: then every title leaves room for one.
    readonly property bool reservesSymbol: {
        for (let index = 0; index < count; ++index) {
            const entry = itemAt(index)
            if (entry?.checkable || (entry?.symbol ?? "") !== "")
                return true
        }
        return false
    }

    // A submenu's entry looks like the items beside it.
    delegate: AppMenuItem {}

    // Opened by the pointer no item has the focus: the list takes it, so Escape reaches it.
    onOpened: if (!contentItem.activeFocus) contentItem.forceActiveFocus()

    contentItem: ListView {
        implicitHeight: contentHeight
        model: menu.contentModel
        interactive: Window.window ? contentHeight + menu.topPadding + menu.bottomPadding > Window.window.height : false
        clip: true
        currentIndex: menu.currentIndex
        Keys.onEscapePressed: menu.closeByKey()
    }

    background: Rectangle {
        radius: 8
        color: NoteColor.surface
        border.width: 1
        border.color: NoteColor.line
    }
}
