import QtQuick
import Plumlet

// Created and due dates (side by side, or stacked when narrow), then the completion time.
Column {
    id: line

    required property NoteView view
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
            text: line.view.words.t("创建") + " " + line.view.words.date(line.createdAt, false)
            color: NoteColor.secondary
            font.pixelSize: 11
        }

        ReadText {
            id: due
            text: line.view.words.t("截止") + " "
                  + (line.hasDue ? line.view.words.date(line.dueAt, true) : line.view.words.t("未设置"))
            color: NoteColor.secondary
            font.pixelSize: 11
        }
    }

    ReadText {
        text: line.view.words.t("完成") + "  "
              + (line.completed ? line.view.words.date(line.completedAt, true) : line.view.words.t("未完成"))
        color: line.completed ? NoteColor.accent : NoteColor.secondary
        font.pixelSize: 11
    }
}
