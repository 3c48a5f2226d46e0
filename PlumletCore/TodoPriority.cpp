/*
 * Converts priorities to and from their text names, with `rawValue` as the one table both
 * directions use.
 */
#include "TodoPriority.h"

namespace Priority {

QString rawValue(TodoPriority priority)
{
    switch (priority) {
    case TodoPriority::low:
        return QStringLiteral("low");
    case TodoPriority::normal:
        return QStringLiteral("normal");
    case TodoPriority::high:
        return QStringLiteral("high");
    }
    return QStringLiteral("normal");
}

std::optional<TodoPriority> fromRawValue(QStringView raw)
{
    // The comparison is exact and case-sensitive, so "High" or an empty text gives no value.
    for (TodoPriority priority : allCases) {
        if (raw == rawValue(priority))
            return priority;
    }
    return std::nullopt;
}

} // namespace Priority
