import QtQuick
import QtQuick.Layouts
import Plumlet

// The one note window: the menu bar, brand bar, the lists (or the editor in their place)
// and the signature, over the glass surface.
Window {
    id: window

    required property NoteView view
    required property AppMenu appMenu
    // While a modal box is up it takes the keys: no key equivalent acts behind it.
    readonly property bool modalOpen: (aboutLoader.item !== null && aboutLoader.item.visible)
                                      || (alertLoader.item !== null && alertLoader.item.visible)
    required property SyncController sync
    // Set once the first frame is on screen: what it does not show is made after it.
    property bool firstFrameShown: false

    width: 432
    height: 562
    minimumWidth: 320
    minimumHeight: 435
    visible: false
    color: "transparent"
    title: "tuvelle"

    GlassWindowSurface {
        anchors.fill: parent
        transparency: window.view.windowState.backgroundTransparency
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        AppMenuBar {
            Layout.fillWidth: true
            appMenu: window.appMenu
            blocked: window.modalOpen
            itemsWanted: window.firstFrameShown
        }

        BrandBar {
            Layout.fillWidth: true
            view: window.view
        }

        Loader {
            Layout.fillWidth: true
            Layout.fillHeight: true
            active: !window.view.editorOpen
            visible: active
            sourceComponent: listsComponent
        }

        Loader {
            Layout.fillWidth: true
            Layout.fillHeight: true
            active: window.view.editorOpen
            visible: active
            focus: true
            sourceComponent: EditorView {
                editor: window.view.taskEditor
                keysBlocked: window.modalOpen
                onCancelled: window.view.cancelEditor()
                onDeleteRequested: window.view.removeEdited()
            }
        }

        Signature {
            Layout.fillWidth: true
        }
    }

    Component {
        id: listsComponent
        Lists {
            view: window.view
            sync: window.sync
            onSyncDialogRequested: syncDialog.open()
        }
    }

    // Find: the history with its search field focused.
    Shortcut {
        sequence: StandardKey.Find
        enabled: !window.modalOpen
        onActivated: window.view.find()
    }

    // The alert and the About box are made the first time they are needed, not with the window.
    Loader {
        id: alertLoader
        anchors.fill: parent
        active: false
        sourceComponent: ErrorAlert {
            report: window.view.errorAlert
        }
    }

    Loader {
        id: aboutLoader
        anchors.fill: parent
        active: false
        sourceComponent: AboutDialog {
            version: window.appMenu.version
        }
    }

    Connections {
        target: window.view.errorAlert
        function onTextChanged() {
            if (window.view.errorAlert.text !== "")
                alertLoader.active = true
        }
    }

    Loader {
        id: syncLoader
        anchors.fill: parent
        active: false
        sourceComponent: SyncDialog {
            sync: window.sync
        }
    }

    Connections {
        target: window.appMenu
        function onAboutRequested() {
            aboutLoader.active = true
            aboutLoader.item.open()
        }
        function onSyncRequested() {
            syncLoader.active = true
            syncLoader.item.open()
        }
    }
}
