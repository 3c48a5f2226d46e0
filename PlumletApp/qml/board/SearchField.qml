import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Plumlet

// The history's search, full width under the filters: narrows the list as the user types;
// Escape clears it. Ctrl+F brings the history here with the field focused.
Item {
    id: search

    required property NoteView view

    implicitHeight: 32 + 7

    Lens {
        anchors.fill: box
        radius: 16
    }

    Rectangle {
        id: box
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        height: 32
        radius: height / 2
        color: "transparent"
        border.width: 1
        border.color: field.activeFocus ? NoteColor.faded(NoteColor.accent, 0.65) : "transparent"

        TextField {
            id: field
            objectName: "historySearch"
            anchors.fill: parent
            leftPadding: 14
            rightPadding: 14
            text: search.view.navigation.search
            placeholderText: qsTr("搜索待办")
            placeholderTextColor: NoteColor.faded(NoteColor.secondary, 0.8)
            color: NoteColor.ink
            selectionColor: NoteColor.faded(NoteColor.accent, 0.35)
            selectedTextColor: NoteColor.ink
            font.pixelSize: 13
            background: null
            Accessible.name: placeholderText
            onTextEdited: search.view.navigation.search = text
            Keys.onEscapePressed: (event) => {
                event.accepted = text !== ""
                search.view.navigation.search = ""
            }
        }
    }

    Connections {
        target: search.view
        function onSearchRequested() {
            field.forceActiveFocus()
            field.selectAll()
        }
    }
}
