/*
 * Supplies a task's id as canonical text and the catalogue key for its priority; a value outside
 * the enum reads as normal.
 */
#include "board/Task.h"

#include "Uuid.h"

QString Task::priorityKey(TodoPriority priority)
{
    switch (priority) {
    case TodoPriority::low:
        return QStringLiteral("低优先");
    case TodoPriority::normal:
        return QStringLiteral("普通");
    case TodoPriority::high:
        return QStringLiteral("高优先");
    }
    return QStringLiteral("普通");
}

QString Task::id() const
{
    return QString::fromLatin1(Uuid::canonicalText(m_item.id));
}
