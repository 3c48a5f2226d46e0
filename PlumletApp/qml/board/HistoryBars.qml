import QtQuick
import QtQuick.Layouts
import Plumlet

// The history's filters and its search field, above its list.
ColumnLayout {
    id: bars

    required property NoteView view
    // Clear Done… is asking for the user's word.
    readonly property bool asking: filters.asking

    spacing: 0

    FilterBar {
        id: filters
        Layout.fillWidth: true
        view: bars.view
    }

    SearchField {
        Layout.fillWidth: true
        view: bars.view
    }
}
