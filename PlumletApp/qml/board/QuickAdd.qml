import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Plumlet

// The field row in its lens, and under it the recognised deadline while there is one. The
// options button and the hint open the editor on what has been typed so far.
ColumnLayout {
    id: quick

    required property NoteView view

    spacing: 0

    Item {
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.bottomMargin: 7
        implicitHeight: 45
        enabled: quick.view.loadIssue === ""
        opacity: enabled ? 1 : 0.45

        Lens {
            anchors.fill: parent
            radius: 24
        }

        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: "transparent"
            border.width: 1
            border.color: field.activeFocus ? NoteColor.faded(NoteColor.accent, 0.65) : "transparent"
        }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 15
            anchors.rightMargin: 6
            spacing: 7

            TextField {
                id: field
                objectName: "quickTaskText"
                Layout.fillWidth: true
                leftPadding: 0
                rightPadding: 0
                text: quick.view.quickAdd.text
                placeholderText: qsTr("记下一件事…")
                placeholderTextColor: NoteColor.faded(NoteColor.secondary, 0.8)
                color: NoteColor.ink
                selectionColor: NoteColor.faded(NoteColor.accent, 0.35)
                selectedTextColor: NoteColor.ink
                font.pixelSize: 14
                background: null
                Accessible.name: placeholderText
                onTextEdited: quick.view.quickAdd.setText(text)
                onAccepted: quick.view.quickAdd.add()
                onActiveFocusChanged: quick.view.quickAdd.typing = activeFocus
                Component.onCompleted: if (quick.view.quickAdd.typing) forceActiveFocus()

                Connections {
                    target: quick.view.quickAdd
                    function onTypingChanged() {
                        if (quick.view.quickAdd.typing)
                            field.forceActiveFocus()
                        else
                            field.focus = false
                    }
                }
            }

            Button {
                objectName: "quickOptions"
                implicitWidth: 25
                implicitHeight: 32
                padding: 0
                focusPolicy: Qt.TabFocus
                hoverEnabled: true
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: qsTr("设置优先级与截止时间")
                Accessible.name: qsTr("设置待办选项")
                onClicked: quick.view.openQuickEditor()
                background: FocusRing {
                    cornerRadius: 6
                }
                contentItem: Item {
                    Symbol {
                        anchors.centerIn: parent
                        name: "slider.horizontal.3"
                        size: 14
                        color: NoteColor.secondary
                    }
                }
            }

            Button {
                objectName: "quickAdd"
                implicitWidth: 33
                implicitHeight: 33
                padding: 0
                focusPolicy: Qt.TabFocus
                hoverEnabled: true
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: qsTr("添加待办（回车）")
                Accessible.name: qsTr("添加待办")
                onClicked: quick.view.quickAdd.add()
                background: Rectangle {
                    radius: width / 2
                    color: NoteColor.action
                    FocusRing {
                        shown: parent.parent.visualFocus
                        cornerRadius: parent.radius
                    }
                }
                contentItem: Item {
                    Symbol {
                        anchors.centerIn: parent
                        name: "plus"
                        size: 15
                        color: NoteColor.actionText
                    }
                }
            }
        }
    }

    Button {
        id: hint
        objectName: "deadlineHint"
        Layout.fillWidth: true
        Layout.leftMargin: 25
        Layout.rightMargin: 25
        Layout.bottomMargin: 7
        visible: quick.view.quickAdd.hasDeadline
        padding: 0
        focusPolicy: Qt.TabFocus
        hoverEnabled: true
        text: quick.view.quickAdd.hint
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: qsTr("设置优先级与截止时间")
        onClicked: quick.view.openQuickEditor()
        background: Item {
            FocusRing {
                width: hintRow.implicitWidth + 4
                shown: hint.visualFocus
            }
        }
        contentItem: Row {
            id: hintRow
            spacing: 5

            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: "calendar"
                size: 12
                color: NoteColor.accent
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: quick.view.quickAdd.hint
                color: NoteColor.accent
                font.pixelSize: 11
            }
        }
    }
}
