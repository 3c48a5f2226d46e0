pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Plumlet

// The task editor: takes the place of the lists while one task is written or changed.
FocusScope {
    id: view
    required property TaskEditor editor
    // A modal box over the editor takes Escape and Ctrl+S for itself.
    property bool keysBlocked: false
    signal cancelled()
    signal deleteRequested()

    Shortcut {
        sequences: [StandardKey.Cancel]
        enabled: !view.keysBlocked
        onActivated: view.cancelled()
    }
    Shortcut {
        sequence: "Ctrl+S"
        enabled: !view.keysBlocked
        onActivated: view.editor.save()
    }
    // A combination no text field uses, so it never deletes while the user means to edit.
    Shortcut {
        sequence: "Ctrl+Shift+Delete"
        enabled: !view.editor.isNew
        onActivated: view.deleteRequested()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 22
        anchors.rightMargin: 22
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.bottomMargin: 12

            AbstractButton {
                id: back
                objectName: "editorBack"
                focusPolicy: Qt.TabFocus
                Accessible.name: qsTr("返回")
                onClicked: view.cancelled()
                contentItem: Row {
                    spacing: 4
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron.left"
                        size: 11
                        color: NoteColor.secondary
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("返回")
                        font.pixelSize: 12
                        font.weight: Font.Medium
                        color: NoteColor.secondary
                    }
                }
                background: FocusRing {
                    cornerRadius: 4
                }
            }
            // The title gives way first: Back and Save keep their whole words at any width.
            ReadText {
                Layout.fillWidth: true
                text: qsTr(view.editor.titleKey)
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: NoteColor.ink
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
            }
            GlassActionStyle {
                objectName: "editorSave"
                text: qsTr("保存")
                enabled: view.editor.canSave
                opacity: enabled ? 1 : 0.5
                onClicked: view.editor.save()
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: NoteColor.line
        }

        ScrollView {
            id: scroll
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            ScrollBar.vertical.policy: ScrollBar.AsNeeded

            ColumnLayout {
                width: scroll.availableWidth
                spacing: 16

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 14
                    spacing: 7
                    SectionLabel { text: qsTr("待办内容") }
                    ScrollView {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 68
                        background: Rectangle {
                            radius: 12
                            color: NoteColor.faded(NoteColor.surface, 0.58)
                            border.width: 1
                            border.color: NoteColor.line
                        }
                        TextArea {
                            id: textArea
                            objectName: "editorText"
                            focus: true
                            text: view.editor.text
                            onTextChanged: view.editor.setText(text)
                            font.pixelSize: 15
                            wrapMode: TextEdit.Wrap
                            padding: 6
                            color: NoteColor.ink
                            selectionColor: NoteColor.faded(NoteColor.accent, 0.35)
                            selectedTextColor: NoteColor.ink
                            background: null
                            Accessible.name: qsTr("待办内容")
                            // A task is one line of text: Tab moves on instead of typing a tab.
                            Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                            Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                            Component.onCompleted: {
                                cursorPosition = length
                                forceActiveFocus()
                            }
                        }
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 7
                    SectionLabel { text: qsTr("优先级") }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 6
                        Repeater {
                            model: view.editor.priorities
                            delegate: PriorityButton {
                                required property var modelData
                                objectName: "priority-" + modelData.name
                                priority: modelData.priority
                                label: qsTr(modelData.key)
                                selected: view.editor.priority === modelData.priority
                                onClicked: view.editor.priority = modelData.priority
                            }
                        }
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 10
                    RowLayout {
                        Layout.fillWidth: true
                        SectionLabel { text: qsTr("截止时间") }
                        Item { Layout.fillWidth: true }
                        ReadText {
                            objectName: "detectedNote"
                            visible: view.editor.showsDetectedNote
                            text: qsTr("从文字识别")
                            font.pixelSize: 11
                            color: NoteColor.secondary
                        }
                        MiniSwitch {
                            objectName: "deadlineSwitch"
                            checked: view.editor.hasDeadline
                            onToggled: view.editor.hasDeadline = checked
                            Accessible.name: qsTr("设置截止时间")
                        }
                    }
                    DateTimeField {
                        objectName: "deadlineField"
                        visible: view.editor.hasDeadline
                        value: view.editor.deadline
                        languageTag: Wording.current
                        accessibleName: qsTr("截止日期与时间")
                        onEdited: (seconds) => view.editor.deadline = seconds
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    visible: view.editor.showsDates
                    spacing: 7
                    Rectangle {
                        Layout.fillWidth: true
                        Layout.bottomMargin: 3
                        implicitHeight: 1
                        color: NoteColor.line
                    }
                    DateRow {
                        objectName: "created"
                        label: qsTr("创建时间")
                        // Reads the language to follow its change (see Wording).
                        value: view.editor.showsDates && Wording.current ? Wording.date(view.editor.created, true) : ""
                    }
                    DateRow {
                        label: qsTr("完成时间")
                        value: view.editor.isCompleted && Wording.current ? Wording.date(view.editor.completed, true)
                                                       : qsTr("未完成")
                    }
                }

                Button {
                    objectName: "editorDelete"
                    visible: !view.editor.isNew
                    Layout.alignment: Qt.AlignLeft
                    padding: 0
                    focusPolicy: Qt.TabFocus
                    text: qsTr("删除")
                    Accessible.name: text
                    onClicked: view.deleteRequested()
                    background: null
                    contentItem: Text {
                        text: parent.text
                        color: NoteColor.coral
                        font.pixelSize: 12
                        font.weight: Font.Medium
                    }
                }

                Item { implicitHeight: 12 - parent.spacing }
            }
        }
    }
}
