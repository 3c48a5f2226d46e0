import QtQuick
import Plumlet

// Created and due dates (side by side, or stacked when narrow), then the completion time.
Column {
    id: line

    required property double createdAt
    required property bool hasDue
    required property double dueAt
    required property bool completed
    required property double completedAt

    spacing: 6

    Grid {
        columns: created.width + 10 + due.width <= line.width ? 2 : 1
        columnSpacing: 10
        rowSpacing: 4

        ReadText {
            id: created
            text: qsTr("创建") + " " + Wording.date(line.createdAt, false)
            color: NoteColor.secondary
            font.pixelSize: 11
        }

        ReadText {
            id: due
            text: qsTr("截止") + " "
                  + (line.hasDue ? Wording.date(line.dueAt, true) : qsTr("未设置"))
            color: NoteColor.secondary
            font.pixelSize: 11
        }
    }

    ReadText {
        text: qsTr("完成") + "  "
              + (line.completed ? Wording.date(line.completedAt, true) : qsTr("未完成"))
        color: line.completed ? NoteColor.accent : NoteColor.secondary
        font.pixelSize: 11
    }
}
