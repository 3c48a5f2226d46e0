import QtQuick
import QtQuick.Layouts
import Plumlet

// Brand mark, the name, and the window controls at the trailing end.
Item {
    id: bar

    required property NoteView view

    implicitHeight: row.implicitHeight + 5 + 17

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 19
        anchors.rightMargin: 19
        anchors.topMargin: 5
        anchors.bottomMargin: 17
        spacing: 6

        BrandMark {
            size: 40
        }

        ReadText {
            objectName: "brandName"
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            text: "tuvelle"
            color: NoteColor.ink
            font.pixelSize: 31
            font.weight: Font.DemiBold
            font.letterSpacing: -1.5
            fontSizeMode: Text.HorizontalFit
            // Small enough for the name to stay whole beside the longest pin label.
            minimumPixelSize: 16
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        WindowControls {
            view: bar.view
        }
    }
}
