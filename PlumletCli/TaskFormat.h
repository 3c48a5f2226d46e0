#pragma once

#include "TodoItem.h"

#include <QString>
#include <exception>

class NoteLanguage;

// Everything tuvelle-cli shows a person, in one place so it can be localised as a whole.
namespace TaskFormat {

// The first 8 hex digits of the id, upper case: enough to name a task on the command line.
QString shortId(const QUuid &id);
// One line of `list`: id, check mark, priority, text, then the task's dates in `language`
// and, while it is open, the time left until its deadline (or how long it is overdue).
QString taskLine(const TodoItem &task, const NoteLanguage &language, Instant now);
// What `add`, `done`, `reopen`, `edit` and `move` print about the task they changed.
QString confirmation(const QString &verb, const TodoItem &task);
// The one line printed on stderr for a failure.
QString errorLine(const QString &message);
// A failure worded by `language`; what a storage failure carries inside is never shown.
QString errorLine(const std::exception &error, const NoteLanguage &language);

} // namespace TaskFormat
