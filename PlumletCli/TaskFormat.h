#pragma once

#include "TodoItem.h"

#include <QString>
#include <exception>

class NoteLanguage;

// Everything tuvelle-cli shows a person, in one place so it can be localised as a whole.
namespace TaskFormat {

// `text` made safe to show on a terminal as one line: every control character (C0, DEL and
// C1, whose U+009B starts an escape sequence) and every bidirectional override, embedding or
// isolate shows as an escape such as \x1b or \u202e, so a task can neither drive the
// terminal nor reorder the line; line and paragraph separators too.
QString visible(const QString &text);
// JSON text (UTF-8) as printed: the same value, with the characters `visible` escapes written
// as \u escapes, so printing it is just as safe.
QString json(const QByteArray &utf8);

// The first 8 hex digits of the id, upper case: enough to name a task on the command line.
QString shortId(const QUuid &id);
// One line of `list`: id, check mark, priority, text, then the task's dates in `language`
// and, while it is open, the time left until its deadline (or how long it is overdue).
QString taskLine(const TodoItem &task, const NoteLanguage &language, Instant now);
// What `add`, `done`, `reopen`, `edit` and `move` print about the task they changed.
QString confirmation(const QString &verb, const TodoItem &task);
// The one line printed on stderr for a failure.
QString errorLine(const QString &message);
// A failure worded by `language`, followed by what a storage failure carries inside
// (the file and the reason).
QString errorLine(const std::exception &error, const NoteLanguage &language);

} // namespace TaskFormat
