import QtQuick
import QtQuick.Layouts
import Plumlet

// "To-dos" or "History" with the count on a small capsule.
Item {
    id: section

    required property NoteView view

    implicitHeight: row.implicitHeight + 19 + 10

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 21
        anchors.rightMargin: 21
        anchors.topMargin: 19
        anchors.bottomMargin: 10
        spacing: 9

        ReadText {
            Layout.minimumWidth: 0
            Layout.fillWidth: false
            text: qsTr(section.view.navigation.titleKey)
            color: NoteColor.ink
            font.pixelSize: 22
            font.weight: Font.DemiBold
            font.letterSpacing: -0.4
            elide: Text.ElideRight
        }

        Rectangle {
            implicitWidth: Math.max(20, count.implicitWidth + 14)
            implicitHeight: 20
            radius: height / 2
            color: NoteColor.faded(NoteColor.ink, 0.065)

            ReadText {
                id: count
                anchors.centerIn: parent
                text: section.view.count
                color: NoteColor.secondary
                font.pixelSize: 11
                font.weight: Font.DemiBold
            }
        }

        Item {
            Layout.fillWidth: true
        }
    }
}
