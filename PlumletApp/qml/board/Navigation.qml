pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Plumlet

// The two tabs, sharing the row equally, in a glass lens.
Item {
    id: navigation

    required property NoteView view

    implicitHeight: 29 + 6

    Lens {
        id: lens
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        radius: 22
    }

    RowLayout {
        anchors.fill: lens
        anchors.margins: 3
        spacing: 2

        Repeater {
            model: navigation.view.navigation.tabs

            Button {
                id: tab
                required property var modelData
                objectName: "tab-" + modelData.key
                readonly property bool current: navigation.view.navigation.tab === modelData.value
                readonly property color tint: current ? NoteColor.ink : NoteColor.secondary

                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: 29
                padding: 0
                focusPolicy: Qt.TabFocus
                text: qsTr(modelData.key)
                Accessible.name: text
                Accessible.checkable: true
                Accessible.checked: current
                onClicked: navigation.view.navigation.tab = modelData.value

                FocusRing {
                    cornerRadius: tab.height / 2
                }

                contentItem: Item {
                    Row {
                        anchors.centerIn: parent
                        spacing: 6

                        Symbol {
                            anchors.verticalCenter: parent.verticalCenter
                            name: tab.modelData.symbol
                            size: 12
                            color: tab.tint
                        }

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: tab.text
                            color: tab.tint
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                        }
                    }
                }

                background: Rectangle {
                    radius: height / 2
                    color: tab.current ? NoteColor.faded(NoteColor.surface, 0.64) : "transparent"
                    border.width: tab.current ? 0.7 : 0
                    border.color: Qt.rgba(1, 1, 1, 0.42)
                }
            }
        }
    }
}
