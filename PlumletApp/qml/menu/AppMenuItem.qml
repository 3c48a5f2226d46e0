import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Plumlet

// A menu item on the note's paper, with an optional symbol before its title (a check mark
// for an on/off setting) and its key equivalent, right-aligned, after it.
MenuItem {
    id: item
    property string shortcutText
    property int command
    property string symbol
    // Whether the symbol is drawn or only keeps its place (an unchosen check mark).
    property bool symbolShown: !checkable || checked

    implicitHeight: 26
    leftPadding: 10
    rightPadding: 10
    font.pixelSize: 13
    // The check mark is drawn in the content, like the symbol.
    indicator: null
    arrow: Symbol {
        x: item.mirrored ? item.leftPadding : item.width - width - item.rightPadding
        y: (item.height - height) / 2
        visible: item.subMenu
        name: "chevron.left"
        size: 11
        color: item.highlighted ? NoteColor.actionText : NoteColor.secondary
        transform: Scale { xScale: item.mirrored ? 1 : -1; origin.x: 5.5 }
    }

    background: Rectangle {
        radius: 5
        color: item.highlighted ? NoteColor.action : "transparent"
    }

    contentItem: RowLayout {
        spacing: 8
        Symbol {
            // A menu where some item has a symbol keeps that column for all, so titles align.
            visible: item.symbol !== "" || item.checkable || (item.menu?.reservesSymbol ?? false)
            name: item.checkable ? "checkmark" : (item.symbol !== "" ? item.symbol : "circle")
            opacity: (item.symbol !== "" || item.checkable) && item.symbolShown ? 1 : 0
            size: 13
            color: item.highlighted ? NoteColor.actionText : NoteColor.ink
        }
        Text {
            text: item.text
            font: item.font
            color: item.highlighted ? NoteColor.actionText : item.enabled ? NoteColor.ink : NoteColor.secondary
            elide: Text.ElideRight
            Layout.fillWidth: true
            Layout.rightMargin: 18
        }
        Text {
            visible: item.shortcutText !== ""
            text: item.shortcutText
            font.pixelSize: item.font.pixelSize - 1
            color: item.highlighted ? NoteColor.actionText : NoteColor.secondary
        }
    }
}
