import QtQuick
import Plumlet

// The quiet line under the board's title: when the last sync was, how far the running one
// is, or why the last one failed. A reason wraps rather than losing its end (often the part
// that says what to do) on a narrow window. Clicking it opens the sync dialog.
Text {
    id: line

    required property SyncController sync
    signal openRequested()

    objectName: "syncStatusLine"
    visible: text !== ""
    text: sync.status
    leftPadding: 21
    rightPadding: 21
    bottomPadding: 4
    color: sync.failed || sync.confirmationNeeded ? NoteColor.coral : NoteColor.secondary
    font.pixelSize: 11
    wrapMode: Text.Wrap
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: line.openRequested()
    }
}
