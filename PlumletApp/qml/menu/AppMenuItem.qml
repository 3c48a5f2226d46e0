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

    implicitHeight: 26
    leftPadding: 10
    rightPadding: 10
    font.pixelSize: 13
    // The check mark is drawn in the content, like the symbol.
    indicator: null

    background: Rectangle {
        radius: 5
        color: item.highlighted ? NoteColor.action : "transparent"
    }

    contentItem: RowLayout {
        spacing: 8
        Symbol {
            visible: item.symbol !== "" || item.checkable
            name: item.checkable ? "checkmark" : (item.symbol !== "" ? item.symbol : "circle")
            opacity: !item.checkable || item.checked ? 1 : 0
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
