import QtQuick
import QtQuick.Layouts
import Plumlet

// The one note window: the menu bar, brand bar, the lists (or the editor in their place)
// and the signature, over the glass surface.
Window {
    id: window

    required property NoteView view
    required property AppMenu appMenu
    required property SyncController sync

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
                onCancelled: window.view.cancelEditor()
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

    ErrorAlert {
        report: window.view.errorAlert
    }

    AboutDialog {
        id: about
        version: window.appMenu.version
    }

    SyncDialog {
        id: syncDialog
        sync: window.sync
    }

    Connections {
        target: window.appMenu
        function onAboutRequested() { about.open() }
        function onSyncRequested() { syncDialog.open() }
    }
}
