import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Plumlet

// "About tuvelle": the brand mark, the name and the version.
Popup {
    id: about
    required property string version
    modal: true
    focus: true
    anchors.centerIn: T.Overlay.overlay
    padding: 22
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    KeysReturn {
        target: about
    }

    background: Rectangle {
        radius: 14
        color: NoteColor.surface
        border.width: 1
        border.color: NoteColor.line
    }

    contentItem: ColumnLayout {
        spacing: 8
        BrandMark {
            size: 64
            Layout.alignment: Qt.AlignHCenter
        }
        ReadText {
            Layout.alignment: Qt.AlignHCenter
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            text: "tuvelle"
            font.pixelSize: 20
            font.weight: Font.DemiBold
            color: NoteColor.ink
        }
        ReadText {
            objectName: "aboutVersion"
            Layout.alignment: Qt.AlignHCenter
            text: about.version
            font.pixelSize: 11
            color: NoteColor.secondary
        }
    }
}
