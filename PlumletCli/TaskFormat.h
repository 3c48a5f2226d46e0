#pragma once

#include "TodoItem.h"

#include <QString>

class StorageError;

// Everything tuvelle-cli shows a person, in one place so it can be localised as a whole.
namespace TaskFormat {

// The first 8 hex digits of the id, upper case: enough to name a task on the command line.
QString shortId(const QUuid &id);
// One line of `list`: id, check mark, priority, text, and the deadline or creation time.
QString taskLine(const TodoItem &task);
// What `add`, `done`, `reopen`, `edit` and `move` print about the task they changed.
QString confirmation(const QString &verb, const TodoItem &task);
// The one line printed on stderr for a failure.
QString errorLine(const QString &message);
QString errorLine(const StorageError &error);

} // namespace TaskFormat
