#pragma once

// Tasks in and out of the data file as an iCalendar file or todo.txt. Import merges: a task
// whose id (from its UID or id: tag) is already there is left as it is, so importing the
// same file twice adds nothing.
#include "TodoItem.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

class TodoStore;

namespace TaskExchange {

enum class Format { ics, todoTxt };

// Import files bigger than this are refused before reading.
inline constexpr qsizetype maxImportBytes = qsizetype(64) << 20;

// `tasks` in board order, open and done ones alike.
QByteArray write(const QList<TodoItem> &tasks, Format format, Instant now);

// An iCalendar file is recognised by its first line, anything else that is text is todo.txt.
Format recognise(const QByteArray &content);

struct ImportResult {
    int added = 0;
    int alreadyThere = 0;
    QStringList skipped;
};

// New tasks go to the top of the board in the file's order. Throws `SyncError` for content
// that is no text at all, and the store's `StorageError` when the change fails.
ImportResult import(TodoStore &store, const QByteArray &content, Instant now);

} // namespace TaskExchange
