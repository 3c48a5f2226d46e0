import QtQuick
import Plumlet

// Time left until the deadline, re-read every 15 seconds while the row is shown; coral
// once less than a day is left.
Row {
    id: countdown

    required property double dueAt
    property double now: Date.now() / 1000
    readonly property color tint: Wording.dueSoon(dueAt, now) ? NoteColor.coral : NoteColor.secondary

    spacing: 4

    Timer {
        interval: 15000
        running: true
        repeat: true
        onTriggered: countdown.now = Date.now() / 1000
    }

    Symbol {
        anchors.verticalCenter: parent.verticalCenter
        name: "clock"
        size: 11
        color: countdown.tint
    }

    ReadText {
        anchors.verticalCenter: parent.verticalCenter
        // A hidden countdown (a row without deadline) lays out no text.
        // Reads the language to follow its change (see Wording).
        text: countdown.visible && Wording.current ? Wording.deadline(countdown.dueAt, countdown.now) : ""
        color: countdown.tint
        font.pixelSize: 11
    }
}
