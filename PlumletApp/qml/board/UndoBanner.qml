import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Plumlet

// "Task completed" or "Task deleted" with Undo, under the list while the latest completion
// or deletion can be taken back.
Item {
    id: banner

    required property UndoBannerModel offer
    // Undo was pressed from the keyboard: the banner goes away with the keys it had.
    signal keysReleased()

    implicitHeight: box.implicitHeight + 7

    Rectangle {
        id: box
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 22
        anchors.rightMargin: 22
        implicitHeight: row.implicitHeight + 16
        radius: 8
        color: NoteColor.faded(NoteColor.accent, 0.1)

        RowLayout {
            id: row
            anchors.fill: parent
            anchors.leftMargin: 11
            anchors.rightMargin: 11
            anchors.topMargin: 8
            anchors.bottomMargin: 8
            spacing: 8

            Symbol {
                name: banner.offer.deletion ? "trash" : "checkmark.circle.fill"
                size: 13
                color: NoteColor.ink
            }

            ReadText {
                Layout.fillWidth: true
                objectName: "undoMessage"
                text: Wording.format(qsTr(banner.offer.messageKey), String(banner.offer.count))
                color: NoteColor.ink
                font.pixelSize: 12
                font.weight: Font.Medium
                elide: Text.ElideRight
            }

            Button {
                objectName: "undoButton"
                padding: 0
                focusPolicy: Qt.TabFocus
                text: qsTr("撤销")
                onClicked: {
                    const hadKeys = activeFocus
                    banner.offer.undo()
                    if (hadKeys)
                        banner.keysReleased()
                }
                background: FocusRing {
                    cornerRadius: 3
                }
                contentItem: Text {
                    text: parent.text
                    color: NoteColor.ink
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    font.underline: true
                }
            }
        }
    }
}
