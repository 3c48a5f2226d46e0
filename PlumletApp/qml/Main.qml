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
                                      || (syncLoader.item !== null && syncLoader.item.visible)
                                      || (listsLoader.item?.asking ?? false)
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
            id: listsLoader
            Layout.fillWidth: true
            Layout.fillHeight: true
            active: !window.view.editorOpen
            visible: active
            sourceComponent: listsComponent
        }

        // The editor is read from its file when a task is first opened, not with the window.
        Loader {
            id: editorLoader
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: item !== null
            focus: true

            function follow() {
                if (!window.view.editorOpen)
                    source = ""
                else if (item === null)
                    setSource("editor/EditorView.qml", { editor: window.view.taskEditor, keysBlocked: window.modalOpen })
            }

            Component.onCompleted: follow()
            Connections {
                target: window.view
                function onEditorChanged() { editorLoader.follow() }
            }
            Binding {
                target: editorLoader.item
                when: editorLoader.item !== null
                property: "editor"
                value: window.view.taskEditor
            }
            Binding {
                target: editorLoader.item
                when: editorLoader.item !== null
                property: "keysBlocked"
                value: window.modalOpen
            }
            Connections {
                target: editorLoader.item
                function onCancelled() { window.view.cancelEditor() }
                function onDeleteRequested() { window.view.removeEdited() }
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
            extrasWanted: window.firstFrameShown
            onSyncDialogRequested: window.openSyncDialog()
        }
    }

    // Find: the history with its search field focused.
    Shortcut {
        sequence: StandardKey.Find
        enabled: !window.modalOpen
        onActivated: window.view.find()
    }

    // The alert and the boxes are read from their files and made the first time they are
    // needed, not with the window.
    Loader {
        id: alertLoader
        anchors.fill: parent
    }

    Loader {
        id: aboutLoader
        anchors.fill: parent
    }

    Connections {
        target: window.view.errorAlert
        function onTextChanged() {
            if (window.view.errorAlert.text !== "" && alertLoader.item === null)
                alertLoader.setSource("board/ErrorAlert.qml", { report: window.view.errorAlert })
        }
    }

    Loader {
        id: syncLoader
        anchors.fill: parent
    }

    function openSyncDialog() {
        if (syncLoader.item === null)
            syncLoader.setSource("sync/SyncDialog.qml", { sync: window.sync })
        syncLoader.item.open()
    }

    Connections {
        target: window.appMenu
        function onAboutRequested() {
            if (aboutLoader.item === null)
                aboutLoader.setSource("menu/AboutDialog.qml", { version: window.appMenu.version })
            aboutLoader.item.open()
        }
        function onSyncRequested() { window.openSyncDialog() }
    }
}
