import QtQuick
import QtQuick.Controls
import Plumlet

// A menu on the note's paper: rounded, outlined, in the palette's colours. It is as wide as
// its widest item, title and key equivalent side by side, and never wider than the window,
// which draws it; only what still cannot fit is elided.
Menu {
    id: menu
    padding: 4
    margins: 0
    width: Math.min(Math.max(180, widestItem() + leftPadding + rightPadding),
                    Overlay.overlay?.width ?? Number.MAX_VALUE)

    function widestItem() {
        let widest = 0
        for (let index = 0; index < menu.count; ++index)
            widest = Math.max(widest, menu.itemAt(index)?.implicitWidth ?? 0)
        return widest
    }

    background: Rectangle {
        radius: 8
        color: NoteColor.surface
        border.width: 1
        border.color: NoteColor.line
    }
}
