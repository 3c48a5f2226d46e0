import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Plumlet

// "Sync…": the CalDAV account (server, user name, password, calendar) and "Sync Now". New
// account details are checked first; the same ones just sync. A run that would delete most
// tasks waits here for the user's word.
Popup {
    id: dialog

    required property SyncController sync

    modal: true
    anchors.centerIn: T.Overlay.overlay
    width: Math.min(340, (parent ? parent.width : 340) - 32)
    padding: 18
    closePolicy: Popup.CloseOnEscape

    // A changed field or a typed password means the account is to be checked again.
    readonly property bool accountEdited: server.text.trim() !== dialog.sync.serverUrl
        || user.text.trim() !== dialog.sync.user || password.text !== ""
        || (calendar.text.trim() !== "" && calendar.text.trim() !== dialog.sync.calendarName)

    KeysReturn {
        target: dialog
    }

    onAboutToShow: {
        server.text = dialog.sync.serverUrl
        user.text = dialog.sync.user
        password.text = ""
        calendar.text = dialog.sync.calendarName
    }

    // Once open, after the control that had the keyboard has been noted.
    onOpened: server.forceActiveFocus()

    function syncNow() {
        if (dialog.accountEdited || !dialog.sync.configured)
            dialog.sync.setUp(server.text, user.text, password.text, calendar.text)
        else
            dialog.sync.syncNow()
        password.text = ""
    }

    background: Rectangle {
        radius: 14
        color: NoteColor.surface
        border.width: 1
        border.color: NoteColor.line
    }

    contentItem: ColumnLayout {
        objectName: "syncDialog"
        spacing: 8

        Text {
            text: qsTr("同步")
            color: NoteColor.ink
            font.pixelSize: 15
            font.weight: Font.DemiBold
        }

        SyncField {
            id: server
            objectName: "syncServer"
            Layout.fillWidth: true
            label: qsTr("服务器地址")
            placeholderText: "https://dav.example.org/"
            inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
            onAccepted: user.forceActiveFocus()
        }

        SyncField {
            id: user
            objectName: "syncUser"
            Layout.fillWidth: true
            label: qsTr("用户名")
            inputMethodHints: Qt.ImhNoAutoUppercase
            onAccepted: password.forceActiveFocus()
        }

        SyncField {
            id: password
            objectName: "syncPassword"
            Layout.fillWidth: true
            label: qsTr("密码")
            echoMode: TextInput.Password
            onAccepted: dialog.syncNow()
        }

        SyncField {
            id: calendar
            objectName: "syncCalendar"
            Layout.fillWidth: true
            label: qsTr("日历")
            placeholderText: "tuvelle"
            onAccepted: dialog.syncNow()
        }

        Text {
            objectName: "syncDialogStatus"
            Layout.fillWidth: true
            visible: text !== ""
            text: dialog.sync.status
            color: dialog.sync.failed ? NoteColor.coral : NoteColor.secondary
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }

        Text {
            Layout.fillWidth: true
            visible: dialog.sync.sessionPasswordOnly
            text: qsTr("没有可用的密钥服务：密码只保留到本次退出。")
            color: NoteColor.secondary
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }

        // Right-aligned; on a narrow window with long labels the buttons go onto two lines
        // rather than out of the dialog.
        Flow {
            Layout.fillWidth: true
            layoutDirection: Qt.RightToLeft
            spacing: 8
            visible: dialog.sync.confirmationNeeded

            GlassActionStyle {
                objectName: "syncConfirmDeletion"
                text: qsTr("仍然同步")
                onClicked: dialog.sync.confirmDeletion()
            }
            GlassActionStyle {
                objectName: "syncDeclineDeletion"
                text: qsTr("取消")
                onClicked: dialog.sync.declineDeletion()
            }
        }

        Flow {
            Layout.fillWidth: true
            layoutDirection: Qt.RightToLeft
            spacing: 8
            visible: !dialog.sync.confirmationNeeded

            GlassActionStyle {
                objectName: "syncNow"
                text: qsTr("立即同步")
                enabled: !dialog.sync.running && server.text.trim() !== "" && user.text.trim() !== ""
                onClicked: dialog.syncNow()
            }
            GlassActionStyle {
                objectName: "syncClose"
                text: qsTr("关闭")
                onClicked: dialog.close()
            }
        }
    }
}
