import QtQuick
import QtQuick.Controls.Basic
import Plumlet

// Created date and countdown side by side, or stacked when they don't fit the width.
Grid {
    id: line

    required property double createdAt
    required property bool hasDue
    required property double dueAt

    columns: !hasDue || created.width + 8 + countdown.width <= width ? 2 : 1
    columnSpacing: 8
    rowSpacing: 4

    Row {
        id: created
        spacing: 4

        HoverHandler {
            id: hover
        }
        ToolTip.visible: hover.hovered
        ToolTip.delay: 600
        ToolTip.text: qsTr("创建时间")

        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: "calendar"
            size: 11
            color: NoteColor.secondary
        }

        ReadText {
            anchors.verticalCenter: parent.verticalCenter
            // Reads the language to follow its change (see Wording).
            text: Wording.current ? Wording.date(line.createdAt, false) : ""
            color: NoteColor.secondary
            font.pixelSize: 11
        }
    }

    // Kept rather than made and dropped with the deadline: a reused row keeps its items.
    Countdown {
        id: countdown
        visible: line.hasDue
        dueAt: line.dueAt
    }
}
