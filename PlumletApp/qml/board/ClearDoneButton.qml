import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Plumlet

// "Clear Done…" in the history: asks first, saying how many completed tasks would go.
Button {
    id: button

    required property NoteView view
    // While it asks, the window's key equivalents wait.
    readonly property bool asking: confirmation.visible

    objectName: "clearDone"
    implicitHeight: 25
    leftPadding: 10
    rightPadding: 10
    topPadding: 0
    bottomPadding: 0
    focusPolicy: Qt.TabFocus
    enabled: view.completedCount > 0
    opacity: enabled ? 1 : 0.45
    text: qsTr("清除已完成…")
    Accessible.name: text
    onClicked: confirmation.open()

    FocusRing {
        cornerRadius: button.height / 2
    }

    // Where its words don't fit (French or Portuguese at the narrowest width) the bin alone
    // stands for them, named by its tooltip.
    readonly property bool wordsFit: availableWidth >= words.implicitWidth
    ToolTip.visible: hovered && !wordsFit
    ToolTip.text: text
    ToolTip.delay: 600

    contentItem: Item {
        implicitWidth: words.implicitWidth
        implicitHeight: words.implicitHeight
        Text {
            id: words
            anchors.fill: parent
            visible: button.wordsFit
            text: button.text
            color: NoteColor.secondary
            font.pixelSize: 11
            font.weight: Font.DemiBold
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignRight
        }
        Symbol {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: !button.wordsFit
            name: "trash"
            size: 13
            color: NoteColor.secondary
        }
    }
    background: null

    Dialog {
        id: confirmation
        objectName: "clearDoneConfirmation"
        anchors.centerIn: T.Overlay.overlay
        modal: true
        // The box takes the keys while it is up, and gives them back as it goes.
        focus: true
        // A set width: sized by its buttons, the box re-measures itself in a loop whenever
        // their words change language.
        width: 280
        leftPadding: 18
        rightPadding: 18
        title: Wording.format(qsTr(button.view.clearDoneQuestionKey), String(button.view.completedCount))
        // Nothing is left to clear then and the button can't keep the keys: the search beside
        // it takes them.
        onAccepted: {
            button.view.clearDone()
            button.view.find()
        }
        KeysReturn {
            target: confirmation
        }
        // Return confirms, as a box's default button does; Escape cancels.
        Shortcut {
            sequences: ["Return", "Enter"]
            enabled: confirmation.opened
            onActivated: confirmation.accept()
        }
        // In the palette's colours, like the note's other boxes, so it reads in the dark too.
        background: Rectangle {
            radius: 14
            color: NoteColor.surface
            border.width: 1
            border.color: NoteColor.line
        }
        header: ReadText {
            text: confirmation.title
            leftPadding: 18
            rightPadding: 18
            topPadding: 16
            color: NoteColor.ink
            font.pixelSize: 15
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
        }
        footer: DialogButtonBox {
            padding: 18
            topPadding: 0
            spacing: 8
            background: null
            GlassActionStyle {
                text: qsTr("取消")
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            }
            GlassActionStyle {
                objectName: "confirmClearDone"
                text: qsTr("删除")
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            }
        }

        ReadText {
            text: qsTr("可以撤销。")
            color: NoteColor.secondary
            font.pixelSize: 12
        }
    }
}
