import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Plumlet

// A menu item that also shows its key equivalent, right-aligned.
MenuItem {
    id: item
    property string shortcutText
    property int command

    contentItem: RowLayout {
        spacing: 18
        Text {
            text: item.text
            font: item.font
            color: item.highlighted ? NoteColor.actionText : NoteColor.ink
            Layout.fillWidth: true
        }
        Text {
            visible: item.shortcutText !== ""
            text: item.shortcutText
            font.pixelSize: item.font.pixelSize - 1
            color: item.highlighted ? NoteColor.actionText : NoteColor.secondary
        }
    }
}
