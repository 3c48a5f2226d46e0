pragma ComponentBehavior: Bound
import QtQuick
import Plumlet

// "Remind Me Early": None or some minutes before a deadline, besides the reminder at it.
NoteMenu {
    id: early
    required property Reminders reminders

    objectName: "remindEarlyMenu"
    title: qsTr("提前提醒")

    Repeater {
        model: early.reminders.leadChoices
        delegate: AppMenuItem {
            required property int modelData
            objectName: "remindEarly-" + modelData
            readonly property bool current: early.reminders.leadMinutes === modelData
            symbol: "checkmark"
            symbolShown: current
            Accessible.checkable: true
            Accessible.checked: current
            text: modelData === 0 ? qsTr("不提前") : Wording.format(qsTr("提前 %@ 分钟"), String(modelData))
            onTriggered: early.reminders.leadMinutes = modelData
        }
    }
}
