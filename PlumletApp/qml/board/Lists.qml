import QtQuick
import QtQuick.Layouts
import Plumlet

// Everything between the brand bar and the signature while no editor is open.
ColumnLayout {
    id: lists

    required property NoteView view
    required property SyncController sync
    signal syncDialogRequested()
    // Turns true once the window's first frame is on screen.
    property bool extrasWanted: true
    readonly property bool onBoard: view.navigation.onBoard
    // A box of the lists' own (Clear Done…'s question) is up.
    readonly property bool asking: historyBars.item?.asking ?? false

    spacing: 0

    Navigation {
        Layout.fillWidth: true
        view: lists.view
    }

    LoadIssueLine {
        objectName: "loadIssueLine"
        Layout.fillWidth: true
        visible: lists.view.loadIssue !== ""
        text: lists.view.loadIssue
    }

    SectionTitle {
        Layout.fillWidth: true
        view: lists.view
    }

    SyncStatusLine {
        Layout.fillWidth: true
        visible: lists.onBoard && text !== ""
        sync: lists.sync
        onOpenRequested: lists.syncDialogRequested()
    }

    QuickAdd {
        Layout.fillWidth: true
        visible: lists.onBoard
        view: lists.view
    }

    // The history's filters and search are read from their file and made the first time the
    // history shows, and then kept: the board starts without them.
    Loader {
        id: historyBars
        Layout.fillWidth: true
        visible: !lists.onBoard
        readonly property bool wanted: !lists.onBoard
        onWantedChanged: follow()
        Component.onCompleted: follow()

        function follow() {
            if (wanted && item === null)
                setSource("HistoryBars.qml", { view: lists.view })
        }
    }

    TaskList {
        id: taskList
        Layout.fillWidth: true
        Layout.fillHeight: true
        view: lists.view
        // The board's keys go to the quick field, the history's to its search.
        onEmptiedWithKeys: lists.onBoard ? lists.view.home() : lists.view.find()
    }

    // The history has no field to type in: its list takes the keys, once the view has given
    // it the history's rows (this handler hears the change before the view does), unless the
    // search has them by then (Find).
    Connections {
        target: lists.view.navigation
        function onTabChanged() {
            if (!lists.onBoard)
                Qt.callLater(lists.keysToHistory)
        }
    }

    function keysToHistory() {
        if (!lists.onBoard && !historyBars.activeFocus)
            taskList.takeFocus()
    }

    // Hidden until a completion or deletion can be taken back: made just after the first
    // frame, so that frame doesn't lay out its text, and in place before any offer.
    Loader {
        Layout.fillWidth: true
        active: lists.extrasWanted
        visible: lists.view.undoBanner.shown
        sourceComponent: UndoBanner {
            offer: lists.view.undoBanner
            // The task taken back is in the list again: the keys go there.
            onKeysReleased: taskList.takeFocus()
        }
    }
}
