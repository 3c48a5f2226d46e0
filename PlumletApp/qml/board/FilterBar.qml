pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Plumlet

// All / Open / Done for the history, and clearing the done ones.
Item {
    id: bar

    required property NoteView view
    readonly property bool asking: clearDone.asking

    implicitHeight: 25 + 7

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.bottomMargin: 7
        spacing: 4

        Repeater {
            model: bar.view.navigation.filters

            Button {
                id: filter
                required property var modelData
                objectName: "filter-" + modelData.key
                readonly property bool current: bar.view.navigation.filter === modelData.value

                implicitHeight: 25
                leftPadding: 10
                rightPadding: 10
                topPadding: 0
                bottomPadding: 0
                focusPolicy: Qt.TabFocus
                text: qsTr(modelData.key)
                Accessible.name: text
                Accessible.checkable: true
                Accessible.checked: current
                onClicked: bar.view.navigation.filter = modelData.value

                FocusRing {
                    cornerRadius: filter.height / 2
                }

                contentItem: Text {
                    text: filter.text
                    color: filter.current ? NoteColor.actionText : NoteColor.secondary
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    verticalAlignment: Text.AlignVCenter
                }

                background: Rectangle {
                    radius: height / 2
                    color: filter.current ? NoteColor.action : "transparent"
                }
            }
        }

        Item {
            Layout.fillWidth: true
        }

        ClearDoneButton {
            id: clearDone
            view: bar.view
            Layout.fillWidth: true
            Layout.minimumWidth: 33
            Layout.maximumWidth: implicitWidth
        }
    }
}
