import QtQuick
import QtQuick.Layouts
import Plumlet

// The history's filters and its search field, above its list.
ColumnLayout {
    id: bars

    required property NoteView view

    spacing: 0

    FilterBar {
        Layout.fillWidth: true
        view: bars.view
    }

    SearchField {
        Layout.fillWidth: true
        view: bars.view
    }
}
