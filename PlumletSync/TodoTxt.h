#pragma once

// Tasks as todo.txt lines: "x" and dates for completion and creation, (A) for high and (C)
// for low priority, and due:, pri: and id: tags. Every exported line carries its task's id,
// so importing the same file again adds nothing.
#include "TodoItem.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace TodoTxt {

QByteArray write(const QList<TodoItem> &tasks);

// One task per non-blank line; a line without an id: tag gets an id made from its text, the
// same every time. Lines that hold no task, or a text longer than a calendar's summary may
// be, are reported in `skipped`.
QList<TodoItem> read(const QByteArray &text, Instant now, QStringList &skipped);

} // namespace TodoTxt
