import QtQuick
import QtQuick.Controls.Basic
import Plumlet

// "Couldn't save" with the error's one line and a single OK.
Dialog {
    id: alert

    required property ErrorAlertModel report

    objectName: "errorAlert"
    anchors.centerIn: parent
    width: Math.min(300, (parent ? parent.width : 300) - 40)
    modal: true
    padding: 18
    topPadding: 16
    closePolicy: Popup.CloseOnEscape
    visible: report.text !== ""
    onClosed: report.dismiss()

    background: Rectangle {
        radius: 14
        color: NoteColor.surface
        border.width: 1
        border.color: NoteColor.line
    }

    contentItem: Column {
        spacing: 12

        ReadText {
            width: alert.availableWidth
            text: qsTr("未能保存")
            color: NoteColor.ink
            font.pixelSize: 15
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
        }

        ReadText {
            width: alert.availableWidth
            text: alert.report.text
            color: NoteColor.secondary
            font.pixelSize: 13
            wrapMode: Text.Wrap
        }

        GlassActionStyle {
            anchors.right: parent.right
            text: qsTr("知道了")
            onClicked: alert.close()
        }
    }
}
